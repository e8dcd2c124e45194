#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <functional>

#include "platform/data/CompanyDatabase.h"
#include "platform/data/DatabaseFailure.h"
#include "platform/data/FieldValue.h"

class QSqlDriver;
class QSqlField;
class QSqlQuery;

namespace platform {

// What one database engine does its own way: the rest of the data layer writes one statement and
// asks here for the engine's part of it. One object per engine, chosen by the connection's
// driver; another engine is a file of its own with its dialect, and a line in SqlDialect.cpp.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The dialect of the connection's driver; SQLite's for a driver no dialect claims.
    static const SqlDialect& of(const QSqlDatabase& db);
    static const SqlDialect& of(const QSqlDriver* driver);
    // The dialect of a Qt SQL driver's name ("QSQLITE"); none for a driver no dialect claims.
    static const SqlDialect* named(const QString& driverName);

    // Adds the connection `settings` describe, not yet open. Throws DatabaseError, before adding
    // it, for settings the engine cannot use.
    virtual QSqlDatabase addConnection(const QString& connectionName,
                                       const CompanyDatabaseSettings& settings) const = 0;
    // Sets up a clone of a connection (QSqlDatabase::cloneDatabase), made for another thread,
    // before it opens.
    virtual void setUpClone(QSqlDatabase& clone) const = 0;
    // Makes an open connection able to run what selectionStatement writes. Harmless when called
    // again.
    virtual void prepare(const QSqlDatabase& db) const = 0;

    // Stops the statement running on the connection it was made for; may be called from any
    // thread, and returns at once.
    using Canceller = std::function<void()>;
    // What the thread that runs the connection's statements tells a canceller, on any thread.
    struct CancelWatch {
        // Whether the statement running, or about to start, is one meant to be cancelled: a
        // cancel that came before it started would be missed, and it ends as cancelled.
        std::function<bool()> cancelled;
        // As cancelled; when it is, no other statement starts until the hold it returns goes,
        // so that a cancel sent meanwhile cannot reach the statement after. Null otherwise.
        std::function<std::shared_ptr<void>()> hold;
    };
    // Made on the thread that runs the open connection's statements, and kept while they run.
    // Empty when the connection cannot be cancelled.
    virtual Canceller canceller(const QSqlDatabase& db, CancelWatch watch) const = 0;

    // What `error`, of a statement or of an open on `db`, is to the user.
    virtual DatabaseFailure failureOf(const QSqlDatabase& db, const QSqlError& error) const = 0;
    // Whether an open connection is gone although Qt still holds it open.
    virtual bool connectionLost(const QSqlDatabase& db) const = 0;
    // The file the connection reads; empty for a server.
    virtual QString file(const QSqlDatabase& db) const = 0;

    // The type of a result column whose driver tells `told`.
    virtual FieldType columnType(const QSqlQuery& query, int column, FieldType told) const = 0;
    // The decimals the database declares for a result column (`field` in the query's record) of
    // fixed-point numbers, NUMERIC(15,2) giving 2; -1 where it declares none, as for a value the
    // statement computes.
    virtual int columnScale(const QSqlQuery& query, int column, const QSqlField& field) const = 0;

    // A condition that holds when the text a cell of `column` (an expression holding values of
    // `type`, shown with `scale` decimals: StoreColumn) shows contains `typed`, as the grid's
    // filter matches it; the typed text is bound. `name` is the column's name in the result, by
    // which the engine may know an index over it on `db`, where the statement will run.
    struct Condition {
        QString sql;
        QVariantList values;
    };
    virtual Condition matchCondition(const QSqlDatabase& db, const QString& column,
                                     const QString& name, FieldType type, const QString& typed,
                                     int scale) const = 0;
    // What follows a text column in ORDER BY to order it as Brazilian Portuguese does; empty
    // where the database cannot.
    virtual QString textCollation(const QSqlDatabase& db) const = 0;
    // Whether a subquery whose columns share a name must rename them after its alias.
    virtual bool namesSubqueryColumns() const = 0;
    // What orders the rows of a statement that orders none (its subquery named `alias`), where
    // the engine may give them in another order each time it runs; empty where it never does.
    virtual QString stableOrder(const QString& alias) const = 0;
};

}  // namespace platform
