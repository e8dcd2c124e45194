#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "platform/data/CompanyDatabase.h"

namespace gallery {

// The company database the gallery's searches read: the one the settings name. On first use
// the sample company database is made there when there is none yet — the SQLite file is
// missing, or the server's database holds none of the sample's tables — so a fresh machine
// needs nothing set up by hand. Nothing that exists is overwritten unless asked (rebuild).
class GalleryDatabase {
public:
    // Rows of the sample made on first use: customers and own invoices each.
    static constexpr qint64 kFirstUseRows = 10000;

    GalleryDatabase(QString connectionName, platform::CompanyDatabaseSettings settings);
    ~GalleryDatabase();
    GalleryDatabase(const GalleryDatabase&) = delete;
    GalleryDatabase& operator=(const GalleryDatabase&) = delete;

    const QString& connectionName() const { return m_connectionName; }
    bool isOpen() const;
    // Where the database is, in Portuguese, for the window's status line (never the password).
    QString description() const;
    bool isSqlite() const;

    // Whether opening will make the sample first.
    bool needsSample() const;

    // Opens the database, making the sample first when needed. `progress` gets 0..100 while
    // it is made and may return false to stop; open then returns false and leaves nothing
    // half made. Throws platform::DatabaseError when the database refuses.
    bool open(const std::function<bool(int percent)>& progress);

    // Makes the sample again in the open database with `rows` customers and own invoices. The
    // sample's tables are replaced in one transaction: stopped or failed, the old ones stay.
    bool rebuild(qint64 rows, const std::function<bool(int percent)>& progress);

private:
    void closeConnection();
    QSqlDatabase createSqliteFile();
    bool hasSampleTables(const QSqlDatabase& db) const;
    bool build(QSqlDatabase& db, qint64 rows, const std::function<bool(int percent)>& progress);

    QString m_connectionName;
    platform::CompanyDatabaseSettings m_settings;
};

}  // namespace gallery
