#include <QHash>
#include <QMutex>
#include <QSqlQuery>

#include "platform/data/SqlDialect.h"
#include "platform/data/SqlSelection.h"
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

// The matching runs as a regular expression over the text PostgreSQL writes for a value, which
// needs no extension on the server.
class PostgresDialect final : public SqlDialect {
public:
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
};

}  // namespace

const SqlDialect& postgresDialect() {
    static const PostgresDialect dialect;
    return dialect;
}

void prepareConnection(const QSqlDatabase& db) {
    sqlite::registerFunctions(db);
}

}  // namespace platform
