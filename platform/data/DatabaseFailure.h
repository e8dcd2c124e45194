#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace platform {

// What went wrong with the database, as the user is told it.
enum class DatabaseFailure {
    Refused,         // the database refused the statement
    ConnectionLost,  // the connection broke while in use
    CannotConnect,   // the connection could not be opened
    FileMissing,     // the SQLite file is not there any more
    Damaged,         // the SQLite file is not a sound database
};

// The one place where a database failure becomes the text the user reads: a Portuguese sentence
// that says what happened and what to do, then the database's own text. `file` names a missing
// SQLite file; `password`, when given, never appears in the text.
QString databaseMessage(DatabaseFailure failure, const QString& databaseText,
                        const QString& file = {}, const QString& password = {});
// The failure `error` of a statement or an open on `db` is, and its message.
DatabaseFailure failureOf(const QSqlDatabase& db, const QSqlError& error);
QString databaseMessage(const QSqlDatabase& db, const QSqlError& error);
QString databaseMessage(const QSqlDatabase& db, DatabaseFailure failure, const QSqlError& error);

// Whether an open connection is gone although Qt still holds it open: Qt's PostgreSQL driver does
// not notice a server that went away, nor SQLite a file deleted under an open connection.
bool connectionLost(const QSqlDatabase& db);

// The file of a SQLite connection, its name or the path of its URI; empty for any other.
QString sqliteFile(const QSqlDatabase& db);

}  // namespace platform
