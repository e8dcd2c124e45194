#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <thread>

#include "platform/core/Exception.h"
#include "platform/data/PostgresSupport.h"
#include "platform/data/SqlDialect.h"
#include "platform/data/SqliteSupport.h"
#include "platform/data/TextMatch.h"

namespace platform {
namespace {

// For each folded letter, every letter that folds to it ("a" → "aAàáâãäåÀÁÂÃÄÅ…"): the server's
// own case and accent folding depends on its locale and extensions, so the pattern spells the
// variants out instead.
const QHash<QChar, QString>& letterVariants() {
    static const QHash<QChar, QString> variants = [] {
        QHash<QChar, QString> made;
        const auto add = [&](char16_t from, char16_t to) {
            for (char16_t c = from; c < to; ++c) {
                const QString letter(QChar{c});
                const QString plain = foldedText(letter);
                if (plain.size() == 1 && plain != letter) {
                    QString& known = made[plain.at(0)];
                    if (known.isEmpty()) {
                        known = plain;
                    }
                    known += letter;
                }
            }
        };
        add(0x0041, 0x0250);  // Basic Latin to Latin Extended-B
        add(0x1E00, 0x1F00);  // Latin Extended Additional
        return made;
    }();
    return variants;
}

// PostgreSQL's regular expression for what was typed, matched anywhere in the shown text: each
// letter stands for its variants, "%" for any run of characters, "_" for any one, every other
// character for itself.
QString postgresPattern(const QString& typed) {
    const auto escaped = [](QChar c) {
        return QStringLiteral("\\^$.|?*+()[]{}-").contains(c) ? QStringLiteral("\\") + c
                                                              : QString(c);
    };
    QString pattern;
    for (const QChar c : foldedText(typed)) {
        if (c == QLatin1Char('%')) {
            pattern += QStringLiteral(".*");
        } else if (c == QLatin1Char('_')) {
            pattern += QLatin1Char('.');
        } else if (const QString variants = letterVariants().value(c); !variants.isEmpty()) {
            pattern += QLatin1Char('[');
            for (const QChar variant : variants) {
                pattern += escaped(variant);
            }
            pattern += QLatin1Char(']');
        } else {
            pattern += escaped(c);
        }
    }
    return pattern;
}

// The text a cell of this type shows, as PostgreSQL writes it.
QString postgresShownText(const QString& column, FieldType type) {
    switch (type) {
        case FieldType::Integer:
        case FieldType::Int64:
        case FieldType::String:
            return column + QStringLiteral("::text");
        case FieldType::Float:
            return QStringLiteral("replace(%1::float8::text, '.', ',')").arg(column);
        case FieldType::Currency:
            return QStringLiteral(
                       "translate(to_char(%1::numeric, 'FM999,999,999,999,990.00'), ',.', '.,')")
                .arg(column);
        case FieldType::Date:
            return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(column);
        case FieldType::DateTime:
            return QStringLiteral(
                       "CASE WHEN %1::time = '00:00' THEN to_char(%1, 'DD/MM/YYYY') "
                       "ELSE to_char(%1, 'DD/MM/YYYY HH24:MI:SS') END")
                .arg(column);
    }
    return column;
}

// Whether the server can order texts as Brazilian Portuguese; asked once per connection.
QString postgresTextCollation(const QSqlDatabase& db) {
    static QMutex mutex;
    static QHash<QString, QString> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(db.connectionName());
    if (found != known.cend()) {
        return *found;
    }
    QSqlQuery query(db);
    const bool icu =
        query.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'pt-BR-x-icu'")) &&
        query.next();
    const QString collation = icu ? QStringLiteral(" COLLATE \"pt-BR-x-icu\"") : QString();
    known.insert(db.connectionName(), collation);
    return collation;
}

// What a connection needs before the statements selectionStatement writes run on it; on a
// PostgreSQL connection registerFunctions, which only SQLite's handle takes, does nothing.
void prepareConnection(const QSqlDatabase& db) {
    sqlite::registerFunctions(db);
}

const QStringList kSslModes{"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// A server that many workstations share, reached through libpq (PostgresSupport). The matching
// runs as a regular expression over the text PostgreSQL writes for a value, which needs no
// extension on the server.
class PostgresDialect final : public SqlDialect {
public:
    QSqlDatabase addConnection(const QString& connectionName,
                               const CompanyDatabaseSettings& settings) const override {
        if (!kSslModes.contains(settings.sslMode)) {
            throw DatabaseError(QStringLiteral("sslmode \"%1\" inválido: use um de %2.")
                                    .arg(settings.sslMode, kSslModes.join(QStringLiteral(", "))));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, connectionName);
        db.setDatabaseName(settings.name);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        if (!settings.password.isEmpty()) {
            db.setPassword(settings.password);
        }
        // libpq counts a time-out under 2 s as 2 s, and 0 as none at all.
        db.setConnectOptions(QStringLiteral("sslmode=%1;connect_timeout=%2")
                                 .arg(settings.sslMode)
                                 .arg(std::max(settings.connectTimeout, 2)));
        return db;
    }

    void setUpClone(QSqlDatabase&) const override {}

    void prepare(const QSqlDatabase& db) const override { prepareConnection(db); }

    Canceller canceller(const QSqlDatabase& db, std::function<bool()>) const override {
        std::shared_ptr<postgres::Canceller> cancel = postgres::Canceller::of(db);
        if (!cancel) {
            return {};
        }
        // A cancel request opens a connection of its own to the server, which may not answer:
        // never on the thread that asks for it. It touches nothing of Qt's, so nothing waits
        // for it.
        return [cancel] { std::thread([cancel] { cancel->cancel(); }).detach(); };
    }

    bool wasCancelled(const QSqlError& error) const override {
        return error.nativeErrorCode() == QLatin1String("57014");
    }

    DatabaseFailure failureOf(const QSqlDatabase& db, const QSqlError& error) const override {
        // An open that failed; a statement that failed on a connection the driver has given up.
        if (error.type() == QSqlError::ConnectionError) {
            return db.isOpen() ? DatabaseFailure::ConnectionLost : DatabaseFailure::CannotConnect;
        }
        if (!db.isOpen() || postgres::connectionBad(db)) {
            return DatabaseFailure::ConnectionLost;
        }
        // Class 08 is a connection exception; 57P01 to 57P03, a server shutting down or starting.
        const QString state = error.nativeErrorCode();
        if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))) {
            return DatabaseFailure::ConnectionLost;
        }
        return DatabaseFailure::Refused;
    }

    // Qt's PostgreSQL driver does not notice a server that went away.
    bool connectionLost(const QSqlDatabase& db) const override {
        return db.isOpen() && postgres::connectionBad(db);
    }

    QString file(const QSqlDatabase&) const override { return {}; }

    FieldType columnType(const QSqlQuery&, int, FieldType told) const override { return told; }

    Condition matchCondition(const QString& column, FieldType type,
                             const QString& typed) const override {
        return {QStringLiteral("coalesce(%1, '') ~ ?").arg(postgresShownText(column, type)),
                {postgresPattern(typed)}};
    }
    QString textCollation(const QSqlDatabase& db) const override {
        return postgresTextCollation(db);
    }
    // PostgreSQL refuses a name that a subquery gives two columns.
    bool namesSubqueryColumns() const override { return true; }
    // The server may give the rows in another order each time, and a row would show on two pages
    // or on none: they are ordered as whole rows.
    QString stableOrder(const QString& alias) const override { return alias; }
};

}  // namespace

const SqlDialect& postgresDialect() {
    static const PostgresDialect dialect;
    return dialect;
}

}  // namespace platform
