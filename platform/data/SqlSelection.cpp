#include "platform/data/SqlSelection.h"

#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/core/Exception.h"
#include "platform/data/DatabaseFailure.h"
#include "platform/data/SqlDialect.h"

namespace platform {

BoundStatement selectionStatement(const QSqlDatabase& db, const BoundStatement& query,
                                  const QVector<StoreColumn>& columns,
                                  const SqlSelection& selection) {
    const SqlDialect& dialect = SqlDialect::of(db);
    const QSqlDriver* driver = db.driver();
    // Copies of a name are renamed, for the databases that refuse them.
    QStringList names;
    bool renamed = false;
    for (const StoreColumn& column : columns) {
        QString name = column.name;
        for (int copy = 2; names.contains(name, Qt::CaseInsensitive); ++copy) {
            name = QStringLiteral("%1_%2").arg(column.name).arg(copy);
            renamed = true;
        }
        names << name;
    }
    const auto reference = [&](int column) {
        return QStringLiteral("selected.") +
               driver->escapeIdentifier(names.at(column), QSqlDriver::FieldName);
    };

    BoundStatement statement;
    statement.sql = QStringLiteral("SELECT * FROM (%1) AS selected").arg(query.sql);
    statement.values = query.values;
    if (renamed && dialect.namesSubqueryColumns()) {
        QStringList quoted;
        for (const QString& name : names) {
            quoted << driver->escapeIdentifier(name, QSqlDriver::FieldName);
        }
        statement.sql += QStringLiteral("(%1)").arg(quoted.join(QStringLiteral(", ")));
    }

    QStringList conditions;
    for (auto it = selection.filters.cbegin(); it != selection.filters.cend(); ++it) {
        if (it.key() < 0 || it.key() >= columns.size() || it.value().isEmpty()) {
            continue;
        }
        const StoreColumn& column = columns.at(it.key());
        const SqlDialect::Condition condition =
            dialect.matchCondition(db, reference(it.key()), names.at(it.key()), column.type,
                                   it.value(), column.scale);
        conditions << condition.sql;
        statement.values << condition.values;
    }
    if (!conditions.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }

    if (selection.sortColumn >= 0 && selection.sortColumn < columns.size()) {
        QString order = reference(selection.sortColumn);
        if (columns.at(selection.sortColumn).type == FieldType::String) {
            order += dialect.textCollation(db);
        }
        // Rows without a value come first going up, last going down, as in memory.
        const auto direction = [&](bool ascending) {
            return ascending != selection.backwards ? QStringLiteral(" ASC NULLS FIRST")
                                                    : QStringLiteral(" DESC NULLS LAST");
        };
        order += direction(selection.sortOrder == Qt::AscendingOrder);
        for (const int key : selection.keyColumns) {
            if (key >= 0 && key < columns.size() && key != selection.sortColumn) {
                order += QStringLiteral(", ") + reference(key) + direction(true);
            }
        }
        statement.sql += QStringLiteral(" ORDER BY ") + order;
    }
    return statement;
}

namespace {

// Connections closed here because they broke, and not yet opened again: unlike one the caller
// never opened, each request tries to open them.
QMutex brokenMutex;
QSet<QString> brokenConnections;

bool isBroken(const QString& name) {
    QMutexLocker lock(&brokenMutex);
    return brokenConnections.contains(name);
}

void setBroken(const QString& name, bool broken) {
    QMutexLocker lock(&brokenMutex);
    if (broken) {
        brokenConnections.insert(name);
    } else {
        brokenConnections.remove(name);
    }
}

}  // namespace

QSqlQuery runStatement(const QString& connectionName, const BoundStatement& statement) {
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const SqlDialect& dialect = SqlDialect::of(db);
    if (!db.isOpen() && !isBroken(connectionName)) {
        throw DatabaseError(QStringLiteral("Connection '%1' is not open").arg(connectionName));
    }
    for (bool reopened = false;; reopened = true) {
        const bool lost = !db.isOpen() || dialect.connectionLost(db);
        if (const QString file = dialect.file(db); lost && !file.isEmpty()) {
            throw DatabaseError(databaseMessage(DatabaseFailure::FileMissing, {}, file));
        }
        if (lost) {
            db.close();
            setBroken(connectionName, !db.open());
            if (!db.isOpen()) {
                throw DatabaseError(
                    databaseMessage(db, DatabaseFailure::CannotConnect, db.lastError()));
            }
            dialect.prepare(db);
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        bool done = query.prepare(statement.sql);
        if (done) {
            for (const QVariant& value : statement.values) {
                query.addBindValue(value);
            }
            done = query.exec();
        }
        if (done) {
            return query;
        }
        const QSqlError error = query.lastError();
        const DatabaseFailure failure = dialect.failureOf(db, error);
        // Qt's PostgreSQL driver finds a broken connection only when a statement fails on it.
        if (failure != DatabaseFailure::ConnectionLost || reopened || lost) {
            throw DatabaseError(databaseMessage(db, failure, error));
        }
        db.close();
        setBroken(connectionName, !db.open());
        if (!db.isOpen()) {
            throw DatabaseError(databaseMessage(db, DatabaseFailure::ConnectionLost, error));
        }
        dialect.prepare(db);
    }
}

}  // namespace platform
