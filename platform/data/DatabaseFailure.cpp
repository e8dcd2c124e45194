#include "platform/data/DatabaseFailure.h"

#include <QDir>

#include "platform/data/SqlDialect.h"

namespace platform {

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

QString databaseMessage(const QSqlDatabase& db, DatabaseFailure failure, const QSqlError& error) {
    // Qt's own text ("Unable to fetch row") adds nothing where the database has said why.
    const QString text =
        error.databaseText().trimmed().isEmpty() ? error.driverText() : error.databaseText();
    return databaseMessage(failure, text, SqlDialect::of(db).file(db), db.password());
}

QString databaseMessage(const QSqlDatabase& db, const QSqlError& error) {
    return databaseMessage(db, SqlDialect::of(db).failureOf(db, error), error);
}

}  // namespace platform
