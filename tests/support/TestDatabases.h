#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>

namespace testing_support {

// Runs `sql` on the named connection; a statement the database refuses ends the test program,
// since every later case would read a table that is not there.
QSqlQuery runSql(const QString& sql, const QString& connection);

// Whether scripts/with-postgres gave the tests a PostgreSQL server (VANTREL_TEST_POSTGRES).
bool testPostgresGiven();

// Opens a connection named `connection` to that server, as VANTREL_TEST_POSTGRES describes it
// ("host=… port=… user=… dbname=…"), in a database of the test program's own, made on first
// use; `moreKeywords` adds libpq keywords of the settings ("connect_timeout=2"). Returns the
// database's error text, empty once it is open.
QString openTestPostgres(const QString& connection, const QString& moreKeywords = {});

// Closes and forgets the named connections, those never opened included.
void closeConnections(const QStringList& connections);

// The message of the DatabaseError `action` throws; empty when it throws none.
QString databaseErrorOf(const std::function<void()>& action);

// Why a case that needs the server is skipped.
inline constexpr char kNoTestPostgres[] =
    "No PostgreSQL server: VANTREL_TEST_POSTGRES names none (scripts/with-postgres)";

}  // namespace testing_support
