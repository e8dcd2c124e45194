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

QString openTestSqlite(const QString& connection, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    return db.open() ? QString() : db.lastError().text();
}

QString openTestEngines(const QString& sqlite, const QString& sqliteFile, const QString& postgres,
                        const QStringList& tables) {
    const QString error = openTestSqlite(sqlite, sqliteFile);
    if (!error.isEmpty() || !testPostgresGiven()) {
        return error;
    }
    const QString serverError = openTestPostgres(postgres);
    if (!serverError.isEmpty() || tables.isEmpty()) {
        return serverError;
    }
    QSqlQuery drop(QSqlDatabase::database(postgres));
    if (!drop.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tables.join(QStringLiteral(", ")))) {
        return drop.lastError().text();
    }
    return {};
}

QStringList openConnections(const QStringList& connections) {
    QStringList open;
    for (const QString& connection : connections) {
        if (QSqlDatabase::database(connection, false).isOpen()) {
            open << connection;
        }
    }
    return open;
}

void createInvoices(const QString& connection, int codes) {
    runSql(QStringLiteral("CREATE TABLE nota (codigo INTEGER NOT NULL, serie VARCHAR(3) NOT NULL, "
                          "numero INTEGER NOT NULL UNIQUE, PRIMARY KEY (codigo, serie))"),
           connection);
    QStringList rows;
    for (int code = codes; code >= 1; --code) {
        rows << QStringLiteral("(%1, '2', %2)").arg(code).arg(2 * code)
             << QStringLiteral("(%1, '1', %2)").arg(code).arg(2 * code - 1);
    }
    runSql(QStringLiteral("INSERT INTO nota VALUES ") + rows.join(QStringLiteral(", ")),
           connection);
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
