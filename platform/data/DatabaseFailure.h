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
// The message of `error`, the failure of a statement or of an open on `db`, as its engine's
// dialect classifies it.
QString databaseMessage(const QSqlDatabase& db, const QSqlError& error);
QString databaseMessage(const QSqlDatabase& db, DatabaseFailure failure, const QSqlError& error);

}  // namespace platform
