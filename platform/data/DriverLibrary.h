#pragma once

#include <QLibrary>
#include <QString>

namespace platform {

// A C library that a Qt SQL driver loads (SQLite, libpq), reached through the copy the driver has
// loaded instead of being linked into the program: what is registered on or asked of a
// connection's handle then lives in the very library that runs the driver's statements, and a
// workstation that never opens that engine does not load and relocate it at every start-up.
class DriverLibrary {
public:
    // `unixName` and `version` as the driver links it ("pq", 5 for libpq.so.5); Windows names the
    // DLL itself.
    DriverLibrary(const QString& unixName, int version, const QString& windowsName) {
#ifdef Q_OS_WIN
        Q_UNUSED(unixName);
        Q_UNUSED(version);
        m_library.setFileName(windowsName);
#else
        Q_UNUSED(windowsName);
        m_library.setFileNameAndVersion(unixName, version);
#endif
    }

    // Sets `function` to the library's `symbol`; false when there is none.
    template <typename Function>
    bool resolve(Function& function, const char* symbol) {
        function = reinterpret_cast<Function>(m_library.resolve(symbol));
        return function != nullptr;
    }

    QString errorString() const {
        return m_library.errorString();
    }

private:
    QLibrary m_library;
};

}  // namespace platform
