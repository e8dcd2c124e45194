#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <variant>

#include "platform/data/ColumnStore.h"
#include "platform/data/SqlSelection.h"

struct sqlite3;

namespace platform {

// Runs statements of one named connection on a thread of its own, so that a slow one never holds
// the user-interface thread. The thread works on a clone of the connection
// (QSqlDatabase::cloneDatabase), made and used there only: the clone of an in-memory SQLite
// database is another, empty database, so what it reads must be in a file or on a server.
//
// Requests are made and answered on the thread that made the loader: each answer is a call of the
// function given with the request, queued to that thread. The latest request waiting runs first,
// as it is the one the user looks at now. supersede() cancels the statement running (SQLite's
// interrupt, PostgreSQL's pg_cancel_backend from the caller's connection) and drops the requests
// waiting: no answer of an earlier request comes after it.
class SqlLoader final : public QObject {
    Q_OBJECT

public:
    using RowsRead = std::function<void(std::unique_ptr<ColumnStore> rows)>;
    using Counted = std::function<void(qint64 count)>;
    using Failed = std::function<void(const QString& message)>;

    explicit SqlLoader(QString connectionName, QObject* parent = nullptr);
    ~SqlLoader() override;

    // Reads at most maxRows rows of `statement` into a store of `columns`. Returns the request.
    int readRows(BoundStatement statement, QVector<StoreColumn> columns, int maxRows, RowsRead done,
                 Failed failed);
    // Runs `statement`, which gives one number.
    int readNumber(BoundStatement statement, Counted done, Failed failed);
    // Takes back a request that has not started; false when it runs or has run, and will answer.
    bool withdraw(int request);
    void supersede();

private:
    struct Job {
        int request;
        BoundStatement statement;
        QVector<StoreColumn> columns;
        int maxRows;  // -1 reads one number
    };
    using Answer = std::variant<std::unique_ptr<ColumnStore>, qint64, QString>;
    struct Callbacks {
        RowsRead rowsRead;
        Counted counted;
        Failed failed;
    };

    int enqueue(Job job, Callbacks callbacks);
    void work();
    Answer run(const Job& job);
    void answer(int request, std::shared_ptr<Answer> result);
    void cancelRunning();
    bool cancelled(int request) const { return request != 0 && m_cancelled == request; }
    // SQLite forgets an interrupt that comes while nothing runs, as when a statement is
    // cancelled just before it starts: asked now and then while a statement runs, this stops
    // that one too.
    static int stopsCancelled(void* loader);

    const QString m_connectionName;
    const QString m_workerConnectionName;
    QHash<int, Callbacks> m_waiting;  // requests still to be answered; on this thread only
    int m_lastRequest = 0;

    // Shared with the worker thread, under m_mutex.
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    // Written under m_mutex; read without it while a SQLite statement runs (stopsCancelled).
    std::atomic<int> m_running = 0;     // the request whose statement runs now
    std::atomic<int> m_cancelled = 0;   // the request whose statement was cancelled on purpose
    sqlite3* m_sqliteHandle = nullptr;  // the worker connection's, for its interrupt
    qint64 m_backendPid = 0;            // the worker connection's, for pg_cancel_backend

    std::unique_ptr<QThread> m_thread;
};

}  // namespace platform
