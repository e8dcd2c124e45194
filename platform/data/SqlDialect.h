#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "platform/data/FieldValue.h"

class QSqlDriver;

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

    // A condition that holds when the text a cell of `column` (an expression holding values of
    // `type`) shows contains `typed`, as the grid's filter matches it; the typed text is bound.
    struct Condition {
        QString sql;
        QVariantList values;
    };
    virtual Condition matchCondition(const QString& column, FieldType type,
                                     const QString& typed) const = 0;
    // What follows a text column in ORDER BY to order it as Brazilian Portuguese does; empty
    // where the database cannot.
    virtual QString textCollation(const QSqlDatabase& db) const = 0;
    // Whether a subquery whose columns share a name must rename them after its alias.
    virtual bool namesSubqueryColumns() const = 0;
};

}  // namespace platform
