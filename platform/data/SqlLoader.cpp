#include "platform/data/SqlLoader.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/data/SqliteSupport.h"

namespace platform {
namespace {

void bindAll(QSqlQuery& query, const BoundStatement& statement) {
    for (const QVariant& value : statement.values) {
        query.addBindValue(value);
    }
}

}  // namespace

SqlLoader::SqlLoader(QString connectionName, QObject* parent)
    : QObject(parent),
      m_connectionName(std::move(connectionName)),
      m_workerConnectionName(QStringLiteral("vantrel-loader-%1").arg(quintptr(this), 0, 16)),
      m_thread(QThread::create([this] { work(); })) {
    m_thread->start();
}

SqlLoader::~SqlLoader() {
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_jobs.clear();
        cancelRunning();
        m_wake.wakeAll();
    }
    m_thread->wait();
}

int SqlLoader::readRows(BoundStatement statement, QVector<StoreColumn> columns, int maxRows,
                        RowsRead done, Failed failed) {
    return enqueue({0, std::move(statement), std::move(columns), std::max(maxRows, 0)},
                   {std::move(done), {}, std::move(failed)});
}

int SqlLoader::readNumber(BoundStatement statement, Counted done, Failed failed) {
    return enqueue({0, std::move(statement), {}, -1}, {{}, std::move(done), std::move(failed)});
}

int SqlLoader::enqueue(Job job, Callbacks callbacks) {
    job.request = ++m_lastRequest;
    m_waiting.insert(job.request, std::move(callbacks));
    QMutexLocker lock(&m_mutex);
    m_jobs.push_back(std::move(job));
    m_wake.wakeOne();
    return m_lastRequest;
}

bool SqlLoader::withdraw(int request) {
    QMutexLocker lock(&m_mutex);
    const auto job = std::find_if(m_jobs.begin(), m_jobs.end(),
                                  [request](const Job& job) { return job.request == request; });
    if (job == m_jobs.end()) {
        return false;
    }
    m_jobs.erase(job);
    m_waiting.remove(request);
    return true;
}

void SqlLoader::supersede() {
    m_waiting.clear();
    QMutexLocker lock(&m_mutex);
    m_jobs.clear();
    cancelRunning();
}

// Called with m_mutex held: the worker cannot finish its statement and start the next one in
// between, so the cancel reaches only the statement it was meant for.
void SqlLoader::cancelRunning() {
    if (m_running == 0 || cancelled(m_running)) {
        return;
    }
    m_cancelled = m_running.load();
    if (m_sqliteHandle) {
        sqlite::interrupt(m_sqliteHandle);
    } else if (m_backendPid != 0) {
        // A cancel asks for a connection of its own: the caller's, on its own thread.
        QSqlQuery cancel(QSqlDatabase::database(m_connectionName, false));
        cancel.prepare(QStringLiteral("SELECT pg_cancel_backend(?)"));
        cancel.addBindValue(m_backendPid);
        cancel.exec();
    }
}

int SqlLoader::stopsCancelled(void* loader) {
    const auto* self = static_cast<const SqlLoader*>(loader);
    return self->cancelled(self->m_running) ? 1 : 0;
}

void SqlLoader::work() {
    QString openError;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_connectionName, m_workerConnectionName);
        if (db.open()) {
            prepareConnection(db);
            sqlite3* sqliteHandle = sqlite::handleOf(db);
            qint64 backendPid = 0;
            if (sqliteHandle) {
                sqlite::setStopCheck(sqliteHandle, &SqlLoader::stopsCancelled, this);
            } else if (db.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
                QSqlQuery pid(db);
                if (pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next()) {
                    backendPid = pid.value(0).toLongLong();
                }
            }
            QMutexLocker lock(&m_mutex);
            m_sqliteHandle = sqliteHandle;
            m_backendPid = backendPid;
        } else {
            openError = db.lastError().text();
        }
    }
    for (;;) {
        QMutexLocker lock(&m_mutex);
        while (m_jobs.empty() && !m_stopping) {
            m_wake.wait(&m_mutex);
        }
        if (m_stopping) {
            break;
        }
        Job job = std::move(m_jobs.back());
        m_jobs.pop_back();
        m_running = job.request;
        lock.unlock();

        auto result = std::make_shared<Answer>(openError.isEmpty() ? run(job) : Answer(openError));
        lock.relock();
        // A cancel meant for the statement before may have reached this one: it runs again.
        if (std::holds_alternative<QString>(*result) && openError.isEmpty() &&
            !cancelled(job.request) && !m_stopping) {
            lock.unlock();
            *result = run(job);
            lock.relock();
        }
        m_running = 0;
        if (!cancelled(job.request) && !m_stopping) {
            QMetaObject::invokeMethod(
                this, [this, request = job.request, result] { answer(request, result); },
                Qt::QueuedConnection);
        }
    }
    QSqlDatabase::database(m_workerConnectionName, false).close();
    QSqlDatabase::removeDatabase(m_workerConnectionName);
}

SqlLoader::Answer SqlLoader::run(const Job& job) {
    QSqlQuery query(QSqlDatabase::database(m_workerConnectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(job.statement.sql)) {
        return query.lastError().text();
    }
    // Cancelled before it reached the database, where a cancel could have stopped it.
    if (cancelled(job.request)) {
        return QStringLiteral("cancelled");
    }
    bindAll(query, job.statement);
    if (!query.exec()) {
        return query.lastError().text();
    }
    Answer result;
    if (job.maxRows < 0) {
        if (!query.next()) {
            return query.lastError().text();
        }
        result = query.value(0).toLongLong();
    } else {
        auto rows = std::make_unique<ColumnStore>(job.columns);
        rows->appendRows(query, job.maxRows);
        result = std::move(rows);
    }
    // An interrupted read ends as if the result had ended.
    if (query.lastError().isValid()) {
        return query.lastError().text();
    }
    // Done with the statement before another can be cancelled in its place.
    query.finish();
    return result;
}

void SqlLoader::answer(int request, std::shared_ptr<Answer> result) {
    const Callbacks callbacks = m_waiting.take(request);
    if (auto* rows = std::get_if<std::unique_ptr<ColumnStore>>(result.get())) {
        if (callbacks.rowsRead) {
            callbacks.rowsRead(std::move(*rows));
        }
    } else if (const auto* count = std::get_if<qint64>(result.get())) {
        if (callbacks.counted) {
            callbacks.counted(*count);
        }
    } else if (callbacks.failed) {
        callbacks.failed(std::get<QString>(*result));
    }
}

}  // namespace platform
