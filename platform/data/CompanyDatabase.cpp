#include "platform/data/CompanyDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/core/Settings.h"
#include "platform/data/DatabaseFailure.h"

namespace platform {

namespace {

const QStringList kSslModes{"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

}  // namespace

CompanyDatabaseSettings companyDatabaseSettings() {
    CompanyDatabaseSettings settings;
    settings.driver = setting(QStringLiteral("database/driver"), QStringLiteral("QSQLITE"))
                          .toString()
                          .trimmed()
                          .toUpper();
    settings.name = setting(QStringLiteral("database/name")).toString().trimmed();
    settings.host = setting(QStringLiteral("database/host")).toString().trimmed();
    settings.port = setting(QStringLiteral("database/port"), 5432).toInt();
    settings.user = setting(QStringLiteral("database/user")).toString().trimmed();
    settings.password = setting(QStringLiteral("database/password")).toString();
    settings.sslMode =
        setting(QStringLiteral("database/sslmode"), QStringLiteral("prefer")).toString().trimmed();
    settings.connectTimeout = setting(QStringLiteral("database/connectTimeout"),
                                      CompanyDatabaseSettings::kDefaultConnectTimeout)
                                  .toInt();
    if (settings.driver == QLatin1String("QSQLITE") && settings.name.isEmpty()) {
        settings.name = defaultCompanyDatabaseFile();
    }
    return settings;
}

CompanyDatabaseSettings postgresSettings(const QString& keywords) {
    CompanyDatabaseSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.port = 5432;
    settings.sslMode = QStringLiteral("prefer");
    for (const QString& keyword : keywords.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = keyword.section(QLatin1Char('='), 0, 0);
        const QString value = keyword.section(QLatin1Char('='), 1);
        if (name == QLatin1String("host")) {
            settings.host = value;
        } else if (name == QLatin1String("port")) {
            settings.port = value.toInt();
        } else if (name == QLatin1String("user")) {
            settings.user = value;
        } else if (name == QLatin1String("dbname")) {
            settings.name = value;
        } else if (name == QLatin1String("password")) {
            settings.password = value;
        } else if (name == QLatin1String("sslmode")) {
            settings.sslMode = value;
        } else if (name == QLatin1String("connect_timeout")) {
            settings.connectTimeout = value.toInt();
        }
    }
    return settings;
}

QString defaultCompanyDatabaseFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("empresa.sqlite"));
}

QSqlDatabase openCompanyDatabase(const QString& connectionName,
                                 const CompanyDatabaseSettings& settings) {
    const bool sqlite = settings.driver == QLatin1String("QSQLITE");
    if (!sqlite && settings.driver != QLatin1String("QPSQL")) {
        throw DatabaseError(
            QStringLiteral("Banco de dados \"%1\" não suportado: use QSQLITE ou QPSQL.")
                .arg(settings.driver));
    }
    // Opening a missing file would make an empty database and every search would fail on it.
    if (sqlite && !QFileInfo(settings.name).isFile()) {
        throw DatabaseError(databaseMessage(DatabaseFailure::FileMissing, {}, settings.name));
    }
    if (!sqlite && !kSslModes.contains(settings.sslMode)) {
        throw DatabaseError(QStringLiteral("sslmode \"%1\" inválido: use um de %2.")
                                .arg(settings.sslMode, kSslModes.join(QStringLiteral(", "))));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, connectionName);
    db.setDatabaseName(settings.name);
    if (!sqlite) {
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        if (!settings.password.isEmpty()) {
            db.setPassword(settings.password);
        }
        // libpq counts a time-out under 2 s as 2 s, and 0 as none at all. A filtered page in the
        // key's order is read by a parallel scan of the key's index, which stops once the page is
        // full and, where nothing matches, scans as fast as the table's own parallel scan; at the
        // server's default costs the planner never starts one for a single page.
        db.setConnectOptions(
            QStringLiteral("sslmode=%1;connect_timeout=%2;"
                           "options='-c parallel_setup_cost=0 -c parallel_tuple_cost=0'")
                .arg(settings.sslMode)
                .arg(std::max(settings.connectTimeout, 2)));
    }
    if (!db.open()) {
        const QString message = databaseMessage(
            db, sqlite ? failureOf(db, db.lastError()) : DatabaseFailure::CannotConnect,
            db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(message);
    }
    return db;
}

}  // namespace platform
