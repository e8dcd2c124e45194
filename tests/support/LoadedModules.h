#pragma once

#include <QFile>
#include <QString>

namespace testing_support {

// Whether this process has mapped a file whose path contains `name`. Reads /proc/self/maps, so
// it answers false where there is none.
inline bool processHasMapped(const QString& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromUtf8(maps.readAll()).contains(name);
}

}  // namespace testing_support
