#pragma once

#include <QSqlDatabase>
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

// Opens a connection named `connection` on the SQLite file `file`, made when missing. Returns
// the database's error text, empty once it is open.
QString openTestSqlite(const QString& connection, const QString& file);

// Opens the engines a database test runs its cases on: `sqlite` on the file `sqliteFile` and,
// when scripts/with-postgres names a server, `postgres` there as openTestPostgres does, with
// `tables` dropped so that the test makes them afresh. Returns the error text, empty once all
// is open.
QString openTestEngines(const QString& sqlite, const QString& sqliteFile, const QString& postgres,
                        const QStringList& tables);

// Those of the named connections that are open: the SQLite file's, and the server's when there
// is one.
QStringList openConnections(const QStringList& connections);

// Invoices keyed by code and series, codes 1 to `codes` in series 1 and 2, stored last first
// and series 2 before 1, so that a table read in its own order is out of key order; numero is
// the rank in key order.
void createInvoices(const QString& connection, int codes);
inline const QString kInvoiceRows =
    QStringLiteral("SELECT n.numero, n.codigo, n.serie FROM nota n");

// Closes and forgets the named connections, those never opened included.
void closeConnections(const QStringList& connections);

// The message of the DatabaseError `action` throws; empty when it throws none.
QString databaseErrorOf(const std::function<void()>& action);

// Why a case that needs the server is skipped.
inline constexpr char kNoTestPostgres[] =
    "No PostgreSQL server: VANTREL_TEST_POSTGRES names none (scripts/with-postgres)";

}  // namespace testing_support

// Skips a data row whose connection is not open: PostgreSQL's when no server is named.
#define VANTREL_SKIP_UNLESS_OPEN(connection)                       \
    do {                                                           \
        if (!QSqlDatabase::database(connection, false).isOpen()) { \
            QSKIP(testing_support::kNoTestPostgres);               \
        }                                                          \
    } while (false)
