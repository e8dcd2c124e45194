#include "platform/data/PostgresSupport.h"

#include <libpq-fe.h>
#include <QSqlDriver>
#include <QVariant>
#include <optional>

#include "platform/data/DriverLibrary.h"

namespace platform::postgres {
namespace {

// libpq's calls, from the library the driver loaded.
struct Api {
    decltype(&PQstatus) status = nullptr;
    decltype(&PQgetCancel) getCancel = nullptr;
    decltype(&PQfreeCancel) freeCancel = nullptr;
    decltype(&PQcancel) cancel = nullptr;
};

// Null when the library or one of its calls is not found.
const Api* api() {
    static const std::optional<Api> resolved = []() -> std::optional<Api> {
        DriverLibrary library(QStringLiteral("pq"), 5, QStringLiteral("libpq"));
        Api a;
        if (library.resolve(a.status, "PQstatus") && library.resolve(a.getCancel, "PQgetCancel") &&
            library.resolve(a.freeCancel, "PQfreeCancel") &&
            library.resolve(a.cancel, "PQcancel")) {
            return a;
        }
        // Statements then run to their end instead of being cancelled.
        qWarning("libpq not found (%s): PostgreSQL statements cannot be cancelled",
                 qPrintable(library.errorString()));
        return std::nullopt;
    }();
    return resolved ? &*resolved : nullptr;
}

// Null unless the connection is an open PostgreSQL one, whose driver has loaded libpq.
PGconn* handleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    // Qt names the type as libpq declares it.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0) {
        return nullptr;
    }
    return api() ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
}

}  // namespace

bool connectionBad(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    return connection && api()->status(connection) == CONNECTION_BAD;
}

const void* connectionHandle(const QSqlDatabase& db) {
    return handleOf(db);
}

Canceller::~Canceller() {
    api()->freeCancel(static_cast<PGcancel*>(m_cancel));
}

std::shared_ptr<Canceller> Canceller::of(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    PGcancel* cancel = connection ? api()->getCancel(connection) : nullptr;
    return cancel ? std::shared_ptr<Canceller>(new Canceller(cancel)) : nullptr;
}

void Canceller::cancel() {
    char error[256];
    api()->cancel(static_cast<PGcancel*>(m_cancel), error, sizeof error);
}

}  // namespace platform::postgres
