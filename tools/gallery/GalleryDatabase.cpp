#include "tools/gallery/GalleryDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include "platform/core/Exception.h"
#include "tools/sampledb/SampleDatabase.h"

namespace gallery {

GalleryDatabase::GalleryDatabase(QString connectionName, platform::CompanyDatabaseSettings settings)
    : m_connectionName(std::move(connectionName)), m_settings(std::move(settings)) {
    if (isSqlite() && m_settings.name.isEmpty()) {
        m_settings.name = platform::defaultCompanyDatabaseFile();
    }
}

GalleryDatabase::~GalleryDatabase() {
    closeConnection();
}

void GalleryDatabase::closeConnection() {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool GalleryDatabase::isSqlite() const {
    return m_settings.driver == QLatin1String("QSQLITE");
}

bool GalleryDatabase::isOpen() const {
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

QString GalleryDatabase::description() const {
    if (isSqlite()) {
        return QStringLiteral("SQLite em %1").arg(QDir::toNativeSeparators(m_settings.name));
    }
    return QStringLiteral("PostgreSQL, banco %1 em %2:%3")
        .arg(m_settings.name, m_settings.host, QString::number(m_settings.port));
}

bool GalleryDatabase::needsSample() const {
    if (isSqlite()) {
        return !QFileInfo::exists(m_settings.name);
    }
    return !isOpen() || !hasSampleTables(QSqlDatabase::database(m_connectionName, false));
}

bool GalleryDatabase::hasSampleTables(const QSqlDatabase& db) const {
    const QStringList present = db.tables();
    for (const QString& table : sampledb::tableNames()) {
        if (present.contains(table, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool GalleryDatabase::open(const std::function<bool(int percent)>& progress) {
    if (isOpen()) {
        return true;
    }
    // A new SQLite file is made here, and removed again when the sample is not finished.
    const bool newFile = isSqlite() && needsSample();
    const auto forget = [this, newFile] {
        closeConnection();
        if (newFile) {
            QFile::remove(m_settings.name);
        }
    };
    bool ready = false;
    try {
        QSqlDatabase db = newFile ? createSqliteFile()
                                  : platform::openCompanyDatabase(m_connectionName, m_settings);
        // A server database with none of the sample's tables is taken for an empty one.
        ready = hasSampleTables(db) || build(db, kFirstUseRows, progress);
    } catch (...) {
        forget();
        throw;
    }
    if (!ready) {
        forget();
    }
    return ready;
}

QSqlDatabase GalleryDatabase::createSqliteFile() {
    QDir().mkpath(QFileInfo(m_settings.name).absolutePath());
    // Not opened as the company's database, which refuses a file that is not there.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_settings.name);
    if (!db.open()) {
        throw platform::DatabaseError(db.lastError().text());
    }
    return db;
}

bool GalleryDatabase::rebuild(qint64 rows, const std::function<bool(int percent)>& progress) {
    if (!isOpen() && !open(progress)) {
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    return build(db, rows, progress);
}

bool GalleryDatabase::build(QSqlDatabase& db, qint64 rows,
                            const std::function<bool(int percent)>& progress) {
    sampledb::Options options;
    options.rows = rows;
    // The service invoices searches show the last 90 days: the sample's documents end today.
    options.lastDay = QDate::currentDate();
    return sampledb::build(db, options, progress);
}

}  // namespace gallery
