#pragma once

#include <QSqlDatabase>
#include <QString>

namespace platform {

// Where the company database is, from the settings "database/…": an SQLite file on this
// workstation (the default), or a PostgreSQL server that many workstations share.
struct CompanyDatabaseSettings {
    QString driver;  // "QSQLITE" or "QPSQL"
    QString name;    // the SQLite file, or the server's database
    QString host;
    int port = 0;
    QString user;
    QString password;  // empty: PostgreSQL's own password file (~/.pgpass, PGPASSFILE) applies
    QString sslMode;   // PostgreSQL's sslmode, "prefer" unless set
    // Seconds a PostgreSQL connection may take to open before it gives up, the loader's too: a
    // server that accepts and never answers would hold the search for good.
    int connectTimeout = kDefaultConnectTimeout;
    static constexpr int kDefaultConnectTimeout = 10;
};

CompanyDatabaseSettings companyDatabaseSettings();

// A PostgreSQL server named as libpq's "host=… port=… user=… dbname=… password=… sslmode=…
// connect_timeout=…"
// (blank-separated; the keys not given keep their defaults), for the tools and the tests.
CompanyDatabaseSettings postgresSettings(const QString& keywords);

// The SQLite file used when "database/name" is empty: empresa.sqlite in the user's data folder.
QString defaultCompanyDatabaseFile();

// Opens the connection `connectionName` to the database `settings` names and returns it.
// Throws DatabaseError with a Portuguese message (never carrying the password) when the driver
// is unknown, the SQLite file does not exist or the server refuses the connection.
QSqlDatabase openCompanyDatabase(const QString& connectionName,
                                 const CompanyDatabaseSettings& settings);

}  // namespace platform
