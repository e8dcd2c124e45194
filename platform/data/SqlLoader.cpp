#include "platform/data/SqlLoader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/data/DatabaseFailure.h"
#include "platform/data/SqlDialect.h"

namespace platform {
namespace {

// A loader's connection is named by its number: the thread of a loader gone may still hold its
// own, under a name that a loader made at the same address would otherwise take.
std::atomic<quint64> loadersMade = 0;

// The threads of the loaders that have not ended yet.
QMutex threadsMutex;
QWaitCondition threadsEnded;
int threadsRunning = 0;

void startThread(std::function<void()> work) {
    {
        QMutexLocker lock(&threadsMutex);
        ++threadsRunning;
    }
    std::thread([work = std::move(work)] {
        work();
        QMutexLocker lock(&threadsMutex);
        --threadsRunning;
        threadsEnded.wakeAll();
    }).detach();
}

// Longer than a connection's time-out, at which a thread still opening one ends.
constexpr qint64 kLongestWaitAtExitMs = 30000;

}  // namespace

struct SqlLoader::Worker : std::enable_shared_from_this<SqlLoader::Worker> {
    struct Job {
        int request;
        Writer write;
        QVector<StoreColumn> columns;
        int maxRows;  // -1 reads one number
    };

    Worker(QString connectionName, QString workerConnectionName)
        : connectionName(std::move(connectionName)),
          workerConnectionName(std::move(workerConnectionName)) {}

    void work();
    Answer run(const Job& job);
    // Opens the clone, made on first use; the message of the failure otherwise.
    QString open();
    void close();
    // Called with mutex held: the worker cannot finish its statement and start the next one in
    // between, so the cancel reaches only the statement it was meant for.
    void cancelRunning();
    bool cancelled(int request) const { return request != 0 && cancelledRequest == request; }

    const QString connectionName;
    const QString workerConnectionName;
    bool isOpen = false;  // the worker thread's only

    QMutex mutex;
    QWaitCondition wake;
    std::deque<Job> jobs;
    bool stopping = false;
    SqlLoader* receiver = nullptr;  // the loader, until it goes
    // Written under mutex; read without it while a statement runs (the canceller's check).
    std::atomic<int> running = 0;           // the request whose statement runs now
    std::atomic<int> cancelledRequest = 0;  // the request whose statement was cancelled on purpose
    SqlDialect::Canceller canceller;        // the clone's, while it is open
    // Cancels being sent for a statement that was running (CancelWatch::hold): the next
    // statement starts once none is, under mutex.
    int cancelsOnTheirWay = 0;
    QWaitCondition cancelsSent;
};

SqlLoader::SqlLoader(QString connectionName, QObject* parent)
    : QObject(parent),
      m_worker(std::make_shared<Worker>(std::move(connectionName),
                                        QStringLiteral("vantrel-loader-%1").arg(++loadersMade))) {
    static std::once_flag waitAtExit;
    std::call_once(waitAtExit, [] { qAddPostRoutine(&SqlLoader::waitForThreads); });
    m_worker->receiver = this;
    startThread([worker = m_worker] { worker->work(); });
}

SqlLoader::~SqlLoader() {
    QMutexLocker lock(&m_worker->mutex);
    m_worker->stopping = true;
    m_worker->receiver = nullptr;
    m_worker->jobs.clear();
    m_worker->cancelRunning();
    m_worker->wake.wakeAll();
}

void SqlLoader::waitForThreads() {
    // A statement on a server that stopped answering may never end: the program still ends.
    QDeadlineTimer deadline(kLongestWaitAtExitMs);
    QMutexLocker lock(&threadsMutex);
    while (threadsRunning > 0 && threadsEnded.wait(&threadsMutex, deadline)) {
    }
}

namespace {

SqlLoader::Writer written(BoundStatement statement) {
    return [statement = std::move(statement)](const QSqlDatabase&) { return statement; };
}

}  // namespace

int SqlLoader::readRows(BoundStatement statement, QVector<StoreColumn> columns, int maxRows,
                        RowsRead done, Failed failed) {
    return readRows(written(std::move(statement)), std::move(columns), maxRows, std::move(done),
                    std::move(failed));
}

int SqlLoader::readRows(Writer write, QVector<StoreColumn> columns, int maxRows, RowsRead done,
                        Failed failed) {
    return enqueue(std::move(write), std::move(columns), std::max(maxRows, 0),
                   {std::move(done), {}, std::move(failed)});
}

int SqlLoader::readNumber(BoundStatement statement, Counted done, Failed failed) {
    return enqueue(written(std::move(statement)), {}, -1, {{}, std::move(done), std::move(failed)});
}

int SqlLoader::enqueue(Writer write, QVector<StoreColumn> columns, int maxRows,
                       Callbacks callbacks) {
    const int request = ++m_lastRequest;
    m_waiting.insert(request, std::move(callbacks));
    QMutexLocker lock(&m_worker->mutex);
    m_worker->jobs.push_back({request, std::move(write), std::move(columns), maxRows});
    m_worker->wake.wakeOne();
    return request;
}

bool SqlLoader::withdraw(int request) {
    QMutexLocker lock(&m_worker->mutex);
    auto& jobs = m_worker->jobs;
    const auto job = std::find_if(jobs.begin(), jobs.end(), [request](const Worker::Job& job) {
        return job.request == request;
    });
    if (job == jobs.end()) {
        return false;
    }
    jobs.erase(job);
    m_waiting.remove(request);
    return true;
}

void SqlLoader::supersede() {
    m_waiting.clear();
    QMutexLocker lock(&m_worker->mutex);
    m_worker->jobs.clear();
    m_worker->cancelRunning();
}

bool SqlLoader::busy() const {
    return !m_waiting.isEmpty();
}

void SqlLoader::Worker::cancelRunning() {
    if (running == 0 || cancelled(running)) {
        return;
    }
    cancelledRequest = running.load();
    if (canceller) {
        canceller();
    }
}

void SqlLoader::Worker::work() {
    for (;;) {
        QMutexLocker lock(&mutex);
        while (jobs.empty() && !stopping) {
            wake.wait(&mutex);
        }
        if (stopping) {
            break;
        }
        Job job = std::move(jobs.back());
        jobs.pop_back();
        running = job.request;
        lock.unlock();

        auto result = std::make_shared<Answer>(run(job));
        lock.relock();
        running = 0;
        if (!cancelled(job.request) && !stopping && receiver) {
            SqlLoader* loader = receiver;
            // Queued to the loader: should it go first, the answer goes with it.
            QMetaObject::invokeMethod(
                loader,
                [loader, request = job.request, result] { loader->answer(request, result); },
                Qt::QueuedConnection);
        }
    }
    close();
    QSqlDatabase::removeDatabase(workerConnectionName);
}

QString SqlLoader::Worker::open() {
    QSqlDatabase db = QSqlDatabase::database(workerConnectionName, false);
    if (!db.isValid()) {
        db = QSqlDatabase::cloneDatabase(connectionName, workerConnectionName);
        SqlDialect::of(db).setUpClone(db);
    }
    if (!db.open()) {
        return databaseMessage(db, db.lastError());
    }
    const SqlDialect& dialect = SqlDialect::of(db);
    dialect.prepare(db);
    // Asked by a cancel that may outlive the loader.
    SqlDialect::CancelWatch watch;
    watch.cancelled = [worker = weak_from_this()] {
        const std::shared_ptr<Worker> alive = worker.lock();
        return alive && alive->cancelled(alive->running);
    };
    watch.hold = [worker = weak_from_this()]() -> std::shared_ptr<void> {
        const std::shared_ptr<Worker> alive = worker.lock();
        if (!alive) {
            return nullptr;
        }
        QMutexLocker lock(&alive->mutex);
        if (!alive->cancelled(alive->running)) {
            return nullptr;
        }
        ++alive->cancelsOnTheirWay;
        struct Hold {
            explicit Hold(std::shared_ptr<Worker> held) : worker(std::move(held)) {}
            Hold(const Hold&) = delete;
            Hold& operator=(const Hold&) = delete;
            ~Hold() {
                QMutexLocker lock(&worker->mutex);
                --worker->cancelsOnTheirWay;
                worker->cancelsSent.wakeAll();
            }
            const std::shared_ptr<Worker> worker;
        };
        return std::make_shared<Hold>(alive);
    };
    SqlDialect::Canceller cancel = dialect.canceller(db, std::move(watch));
    QMutexLocker lock(&mutex);
    canceller = std::move(cancel);
    isOpen = true;
    return {};
}

void SqlLoader::Worker::close() {
    {
        QMutexLocker lock(&mutex);
        canceller = nullptr;
    }
    QSqlDatabase::database(workerConnectionName, false).close();
    isOpen = false;
}

SqlLoader::Answer SqlLoader::Worker::run(const Job& job) {
    if (!isOpen) {
        if (QString failure = open(); !failure.isEmpty()) {
            return failure;
        }
    }
    const QSqlDatabase db = QSqlDatabase::database(workerConnectionName, false);
    const SqlDialect& dialect = SqlDialect::of(db);
    if (dialect.connectionLost(db)) {
        const QString file = dialect.file(db);
        close();
        return file.isEmpty() ? databaseMessage(DatabaseFailure::ConnectionLost, {})
                              : databaseMessage(DatabaseFailure::FileMissing, {}, file);
    }
    // A cancel still being sent was meant for the statement before (CancelWatch::hold): it
    // must reach neither this one nor what writing it asks the server.
    {
        QMutexLocker lock(&mutex);
        while (cancelsOnTheirWay > 0) {
            cancelsSent.wait(&mutex);
        }
    }
    const BoundStatement statement = job.write(db);
    // Cancelled before it reached the database, where a cancel could have stopped it.
    if (cancelled(job.request)) {
        return QStringLiteral("cancelled");
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.prepare(statement.sql)) {
        for (const QVariant& value : statement.values) {
            query.addBindValue(value);
        }
        if (query.exec()) {
            Answer result;
            if (job.maxRows < 0) {
                if (query.next()) {
                    result = query.value(0).toLongLong();
                }
            } else {
                auto rows = std::make_unique<ColumnStore>(job.columns);
                rows->appendRows(query, job.maxRows);
                result = std::move(rows);
            }
            // An interrupted read ends as if the result had ended.
            if (!query.lastError().isValid() &&
                (job.maxRows >= 0 || std::holds_alternative<qint64>(result))) {
                // Done with the statement before another can be cancelled in its place.
                query.finish();
                return result;
            }
        }
    }
    const QSqlError error = query.lastError();
    const DatabaseFailure failure = dialect.failureOf(db, error);
    const QString message = databaseMessage(db, failure, error);
    // Never run again on a connection known to be broken: the next request opens it anew.
    if (failure == DatabaseFailure::ConnectionLost || failure == DatabaseFailure::FileMissing) {
        close();
    }
    return message;
}

void SqlLoader::answer(int request, const std::shared_ptr<Answer>& result) {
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
