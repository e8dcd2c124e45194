#include "TestDatabases.h"

#include <QSqlDatabase>
#include <QSqlError>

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

bool testPostgresGiven() {
    return !qEnvironmentVariableIsEmpty("VANTREL_TEST_POSTGRES");
}

QString openTestPostgres(const QString& connection) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    const QString details = qEnvironmentVariable("VANTREL_TEST_POSTGRES");
    for (const QString& setting : details.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = setting.section(QLatin1Char('='), 0, 0);
        const QString value = setting.section(QLatin1Char('='), 1);
        if (name == QLatin1String("host")) {
            db.setHostName(value);
        } else if (name == QLatin1String("port")) {
            db.setPort(value.toInt());
        } else if (name == QLatin1String("user")) {
            db.setUserName(value);
        } else if (name == QLatin1String("dbname")) {
            db.setDatabaseName(value);
        }
    }
    return db.open() ? QString() : db.lastError().text();
}

}  // namespace testing_support
