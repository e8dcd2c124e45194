#include "platform/data/PostgresSupport.h"

#include <libpq-fe.h>
#include <QSqlDriver>
#include <QVariant>

namespace platform::postgres {
namespace {

PGconn* handleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    // Qt names the type as libpq declares it.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0) {
        return nullptr;
    }
    return *static_cast<PGconn* const*>(handle.data());
}

}  // namespace

bool connectionBad(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

Canceller::~Canceller() {
    PQfreeCancel(static_cast<PGcancel*>(m_cancel));
}

std::shared_ptr<Canceller> Canceller::of(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    PGcancel* cancel = connection ? PQgetCancel(connection) : nullptr;
    return cancel ? std::shared_ptr<Canceller>(new Canceller(cancel)) : nullptr;
}

void Canceller::cancel() {
    char error[256];
    PQcancel(static_cast<PGcancel*>(m_cancel), error, sizeof error);
}

}  // namespace platform::postgres
