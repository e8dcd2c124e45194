#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>

namespace platform {

// Trigram indexes (PostgreSQL's pg_trgm) over the folded text of the columns the searches of the
// large tables filter: the PostgreSQL dialect finds them on a connection and pre-filters a typed
// text through them, keeping its exact match as the final condition.
struct SearchIndex {
    QString table;   // as the company database names it, lower case
    QString column;  // lower case
    QString name;    // the index's name, by which the dialect finds it
};

// Every index the company database may get, table by table.
const QVector<SearchIndex>& searchIndexes();

// The IMMUTABLE PL/pgSQL function the indexes fold the text with: the filter's own fold (TextMatch),
// character by character, written out for the server.
QString searchFoldFunction();
// Its body as the server keeps it (pg_proc.prosrc), which tells an index made by another fold.
QString searchFoldBody();
// The expression an index holds for `column`, as a condition must write it for the planner to use
// the index.
QString searchFoldedColumn(const QString& column);

struct SearchIndexStatement {
    QString description;  // for the user, in Portuguese
    QString sql;
};

// What creates the indexes on `db`'s database, in order: the extension, the function, one index
// per column of a table the database holds (all of them when `db` is not open), each with a finer
// statistics sample, and an ANALYZE of each table indexed. The indexes are made CONCURRENTLY,
// outside a transaction, and IF NOT EXISTS.
QVector<SearchIndexStatement> searchIndexCreation(const QSqlDatabase& db);
// What removes them and the function; the extension stays, as other things may use it.
QVector<SearchIndexStatement> searchIndexRemoval();

// Runs `statements` on `db` one by one, telling `progress` before each (its number from 0). An
// index left invalid by a failed concurrent build is dropped before the error is thrown. Throws
// DatabaseError when a statement fails, or when the database holds the function with another
// body (indexes of an older fold: removed first).
void runSearchIndexStatements(
    QSqlDatabase& db, const QVector<SearchIndexStatement>& statements,
    const std::function<void(int number, const SearchIndexStatement&)>& progress = {});

}  // namespace platform
