#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace platform::sqlite {

// The function and collation that filtered and sorted statements use on SQLite:
//   vantrel_match(value, field type, typed text) — 1 when the value's shown text matches the typed
//   text as the grid's filter matches it (TextPattern), 0 otherwise;
//   COLLATE vantrel_text — texts in the order of Brazilian Portuguese.
// Registered on the connection's own database handle, which Qt's SQLite driver shares with us
// through the system SQLite library.
void registerFunctions(const QSqlDatabase& db);

// A result column's declared type ("DATE", "NUMERIC(15,2)"); empty for an expression.
QString declaredType(const QSqlQuery& query, int column);

// Stops the statement running on the connection, from any thread.
void interrupt(const QSqlDatabase& db);

}  // namespace platform::sqlite
