#include "platform/data/DatabaseFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUrl>

#include "platform/data/PostgresSupport.h"

namespace platform {
namespace {

// SQLite's result codes, and PostgreSQL's SQLSTATEs, that say more than the error's type.
const QString kSqliteCorrupt = QStringLiteral("11");
const QString kSqliteNotADatabase = QStringLiteral("26");

bool isPostgres(const QSqlDatabase& db) {
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

bool isSqlite(const QSqlDatabase& db) {
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::SQLite;
}

bool fileGone(const QSqlDatabase& db) {
    const QString file = sqliteFile(db);
    return !file.isEmpty() && !QFileInfo::exists(file);
}

}  // namespace

QString databaseMessage(DatabaseFailure failure, const QString& databaseText, const QString& file,
                        const QString& password) {
    QString lead;
    switch (failure) {
        case DatabaseFailure::Refused:
            lead = QStringLiteral("O banco de dados recusou a consulta.");
            break;
        case DatabaseFailure::ConnectionLost:
            lead = QStringLiteral(
                "A conexão com o banco de dados foi perdida. Verifique a rede ou o servidor e "
                "tente de novo.");
            break;
        case DatabaseFailure::CannotConnect:
            lead = QStringLiteral(
                "Não foi possível conectar ao banco de dados. Verifique a rede ou o servidor e "
                "tente de novo.");
            break;
        case DatabaseFailure::FileMissing:
            lead = QStringLiteral(
                       "O banco de dados %1 não existe. Verifique se o arquivo foi movido ou "
                       "apagado.")
                       .arg(QDir::toNativeSeparators(file));
            break;
        case DatabaseFailure::Damaged:
            lead = QStringLiteral(
                "O banco de dados está danificado. Restaure uma cópia de segurança ou chame o "
                "suporte.");
            break;
    }
    QString text = databaseText.trimmed();
    // Qt's PostgreSQL driver closes the server's words with their state code, empty when the
    // connection broke before there was one.
    if (text.endsWith(QLatin1String("()"))) {
        text = text.chopped(2).trimmed();
    }
    if (!password.isEmpty()) {
        text.replace(password, QStringLiteral("****"));
    }
    return text.isEmpty() ? lead : lead + QLatin1Char('\n') + text;
}

DatabaseFailure failureOf(const QSqlDatabase& db, const QSqlError& error) {
    if (isSqlite(db)) {
        if (fileGone(db)) {
            return DatabaseFailure::FileMissing;
        }
        const QString code = error.nativeErrorCode();
        if (code == kSqliteCorrupt || code == kSqliteNotADatabase) {
            return DatabaseFailure::Damaged;
        }
        // A file has no connection to lose: what else fails is the statement, or the open.
        return db.isOpen() ? DatabaseFailure::Refused : DatabaseFailure::CannotConnect;
    }
    // An open that failed; a statement that failed on a connection the driver has given up.
    if (error.type() == QSqlError::ConnectionError) {
        return db.isOpen() ? DatabaseFailure::ConnectionLost : DatabaseFailure::CannotConnect;
    }
    if (!db.isOpen() || postgres::connectionBad(db)) {
        return DatabaseFailure::ConnectionLost;
    }
    // Class 08 is a connection exception; 57P01 to 57P03, a server shutting down or starting.
    const QString state = error.nativeErrorCode();
    if (isPostgres(db) &&
        (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))) {
        return DatabaseFailure::ConnectionLost;
    }
    return DatabaseFailure::Refused;
}

QString databaseMessage(const QSqlDatabase& db, DatabaseFailure failure, const QSqlError& error) {
    // Qt's own text ("Unable to fetch row") adds nothing where the database has said why.
    const QString text =
        error.databaseText().trimmed().isEmpty() ? error.driverText() : error.databaseText();
    return databaseMessage(failure, text, sqliteFile(db), db.password());
}

QString databaseMessage(const QSqlDatabase& db, const QSqlError& error) {
    return databaseMessage(db, failureOf(db, error), error);
}

bool connectionLost(const QSqlDatabase& db) {
    if (!db.isOpen()) {
        return false;
    }
    return isSqlite(db) ? fileGone(db) : postgres::connectionBad(db);
}

QString sqliteFile(const QSqlDatabase& db) {
    if (!isSqlite(db)) {
        return {};
    }
    const QString name = db.databaseName();
    if (name.startsWith(QLatin1String("file:"))) {
        return QUrl(name).toLocalFile();
    }
    return name == QLatin1String(":memory:") ? QString() : name;
}

}  // namespace platform
