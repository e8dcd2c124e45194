#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "platform/data/RowStore.h"

namespace platform {

// What a grid asks of a query's result when the database does the work: the rows whose shown
// text contains, column by column, the text typed for that column (as TextPattern matches it),
// in the order of one column.
struct SqlSelection {
    QMap<int, QString> filters;  // result column → typed text
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Columns together unique in the result, ordered by after the sort column (going up, as in
    // memory rows of equal values keep the table's order), so that they keep one order from one
    // page's statement to the next.
    QVector<int> keyColumns;
    // The rows in exactly the opposite order, to read a sorted result from its end.
    bool backwards = false;

    bool isEmpty() const { return filters.isEmpty() && sortColumn < 0; }
};

// A statement and the values of its positional placeholders, in order.
struct BoundStatement {
    QString sql;
    QVariantList values;
};

// `query` as a subquery restricted and ordered as `selection` asks, written for the database of
// `db` in its dialect (SqlDialect), which the caller has prepared; the query's own values come
// first. `columns` are the result's
// columns of `query`. Typed text is bound, never written into the statement.
BoundStatement selectionStatement(const QSqlDatabase& db, const BoundStatement& query,
                                  const QVector<StoreColumn>& columns,
                                  const SqlSelection& selection);

// Runs `statement` on the named connection, which the caller has opened, and returns it ready to
// read. A connection found broken is opened again and the statement run once more there, never
// twice on the broken one; a SQLite file that is gone is reported, never made anew. Throws
// DatabaseError with the message of databaseMessage.
QSqlQuery runStatement(const QString& connectionName, const BoundStatement& statement);

}  // namespace platform
