#pragma once

#include <QSqlDatabase>
#include <memory>

namespace platform::postgres {

// Whether libpq has found the connection broken (PQstatus), which Qt's driver does not check.
bool connectionBad(const QSqlDatabase& db);

// What tells one open connection from another, and from the same one opened again (its PGconn);
// null when the connection is not open or libpq cannot be reached.
const void* connectionHandle(const QSqlDatabase& db);

// What cancels the statement running on a connection (PQcancel): made on the connection's own
// thread, used from any other, where it opens a connection of its own to the server and so may
// wait on the network.
class Canceller {
public:
    ~Canceller();
    static std::shared_ptr<Canceller> of(const QSqlDatabase& db);
    void cancel();

private:
    explicit Canceller(void* cancel) : m_cancel(cancel) {}
    void* m_cancel;  // PGcancel*
};

}  // namespace platform::postgres
