#include "platform/data/SqlDialect.h"

#include <QSqlDriver>

namespace platform {

// Each engine's dialect, in a file of its own.
const SqlDialect& sqliteDialect();
const SqlDialect& postgresDialect();

namespace {

struct KnownDialect {
    QSqlDriver::DbmsType engine;
    const char* driverName;
    const SqlDialect& (*dialect)();
};

const KnownDialect kDialects[] = {
    {QSqlDriver::SQLite, "QSQLITE", sqliteDialect},
    {QSqlDriver::PostgreSQL, "QPSQL", postgresDialect},
};

}  // namespace

const SqlDialect& SqlDialect::of(const QSqlDriver* driver) {
    if (driver) {
        for (const KnownDialect& known : kDialects) {
            if (known.engine == driver->dbmsType()) {
                return known.dialect();
            }
        }
    }
    return sqliteDialect();
}

const SqlDialect& SqlDialect::of(const QSqlDatabase& db) {
    return of(db.driver());
}

const SqlDialect* SqlDialect::named(const QString& driverName) {
    for (const KnownDialect& known : kDialects) {
        if (driverName == QLatin1String(known.driverName)) {
            return &known.dialect();
        }
    }
    return nullptr;
}

}  // namespace platform
