#include "TestDatabases.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>

#include "platform/core/Exception.h"
#include "platform/data/CompanyDatabase.h"

namespace testing_support {

QSqlQuery runSql(const QString& sql, const QString& connection) {
    QSqlQuery query(QSqlDatabase::database(connection));
    if (!query.exec(sql)) {
        qFatal("%s", qPrintable(query.lastError().text()));
    }
    return query;
}

void closeConnections(const QStringList& connections) {
    for (const QString& connection : connections) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
}

QString databaseErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::DatabaseError& error) {
        return error.message();
    }
    return {};
}

bool testPostgresGiven() {
    return !qEnvironmentVariableIsEmpty("VANTREL_TEST_POSTGRES");
}

QString openTestPostgres(const QString& connection, const QString& moreKeywords) {
    platform::CompanyDatabaseSettings settings = platform::postgresSettings(
        qEnvironmentVariable("VANTREL_TEST_POSTGRES") + QLatin1Char(' ') + moreKeywords);
    // A database per test program, so that programs run side by side (ctest -j) never meet in
    // a table.
    QString program = QCoreApplication::applicationName().toLower();
    program.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    const QString database = QStringLiteral("vantrel_") + program;
    const QString server = connection + QStringLiteral("_server");
    try {
        {
            QSqlDatabase db = platform::openCompanyDatabase(server, settings);
            QSqlQuery exists(db);
            exists.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
            exists.addBindValue(database);
            if (!exists.exec()) {
                return exists.lastError().text();
            }
            if (!exists.next()) {
                QSqlQuery create(db);
                if (!create.exec(QStringLiteral("CREATE DATABASE ") + database)) {
                    return create.lastError().text();
                }
            }
        }
        closeConnections({server});
        settings.name = database;
        platform::openCompanyDatabase(connection, settings);
        return {};
    } catch (const platform::DatabaseError& error) {
        closeConnections({server});
        return error.message();
    }
}

}  // namespace testing_support
