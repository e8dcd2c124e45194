#include "platform/data/PostgresSupport.h"

#include <libpq-fe.h>
#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>

namespace platform::postgres {
namespace {

// libpq is resolved from the copy Qt's PostgreSQL driver has loaded, never linked: linked, it
// and the two dozen libraries it brings are loaded and relocated at every start-up, also on a
// workstation that only ever opens a SQLite file.
struct LibPq {
    decltype(&PQstatus) status = nullptr;
    decltype(&PQgetCancel) getCancel = nullptr;
    decltype(&PQfreeCancel) freeCancel = nullptr;
    decltype(&PQcancel) cancel = nullptr;

    bool complete() const { return status && getCancel && freeCancel && cancel; }
};

const LibPq& libpq() {
    static const LibPq resolved = [] {
#ifdef Q_OS_WIN
        QLibrary library(QStringLiteral("libpq"));
#else
        QLibrary library(QStringLiteral("pq"), 5);
#endif
        LibPq pq;
        pq.status = reinterpret_cast<decltype(pq.status)>(library.resolve("PQstatus"));
        pq.getCancel = reinterpret_cast<decltype(pq.getCancel)>(library.resolve("PQgetCancel"));
        pq.freeCancel = reinterpret_cast<decltype(pq.freeCancel)>(library.resolve("PQfreeCancel"));
        pq.cancel = reinterpret_cast<decltype(pq.cancel)>(library.resolve("PQcancel"));
        if (!pq.complete()) {
            // Statements then run to their end instead of being cancelled.
            qWarning("libpq not found (%s): PostgreSQL statements cannot be cancelled",
                     qPrintable(library.errorString()));
            return LibPq{};
        }
        return pq;
    }();
    return resolved;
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
    if (!libpq().complete()) {
        return nullptr;
    }
    return *static_cast<PGconn* const*>(handle.data());
}

}  // namespace

bool connectionBad(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    return connection && libpq().status(connection) == CONNECTION_BAD;
}

Canceller::~Canceller() {
    libpq().freeCancel(static_cast<PGcancel*>(m_cancel));
}

std::shared_ptr<Canceller> Canceller::of(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    PGcancel* cancel = connection ? libpq().getCancel(connection) : nullptr;
    return cancel ? std::shared_ptr<Canceller>(new Canceller(cancel)) : nullptr;
}

void Canceller::cancel() {
    char error[256];
    libpq().cancel(static_cast<PGcancel*>(m_cancel), error, sizeof error);
}

}  // namespace platform::postgres
