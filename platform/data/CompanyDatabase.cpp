#include "platform/data/CompanyDatabase.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/core/Exception.h"
#include "platform/core/Settings.h"
#include "platform/data/SqlDialect.h"

namespace platform {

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
    const SqlDialect* dialect = SqlDialect::named(settings.driver);
    if (!dialect) {
        throw DatabaseError(
            QStringLiteral("Banco de dados \"%1\" não suportado: use QSQLITE ou QPSQL.")
                .arg(settings.driver));
    }
    QSqlDatabase db = dialect->addConnection(connectionName, settings);
    if (!db.open()) {
        const QString message = databaseMessage(db, db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(message);
    }
    return db;
}

}  // namespace platform
