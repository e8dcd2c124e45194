#include "platform/data/SqlSelection.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlQuery>

#include "platform/data/SqliteSupport.h"
#include "platform/data/TextMatch.h"

namespace platform {
namespace {

bool isPostgres(const QSqlDatabase& db) {
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

// Accented Latin letters and the plain ones they fold to, for PostgreSQL's translate(): the
// database's lower() folds only what its locale knows, so the accents are taken off by hand.
const std::pair<QString, QString>& accentsAndPlainLetters() {
    static const std::pair<QString, QString> letters = [] {
        std::pair<QString, QString> made;
        for (char16_t c = 0x00C0; c < 0x0250; ++c) {
            const QString letter(QChar{c});
            const QString plain = foldedText(letter);
            if (plain.size() == 1 && plain != letter) {
                made.first += letter;
                made.second += plain;
            }
        }
        return made;
    }();
    return letters;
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

// LIKE's pattern for what was typed: folded as the cells are, its own escape character escaped,
// "%" and "_" left as the wildcards they are meant to be.
QString likePattern(const QString& typed) {
    QString pattern = foldedText(typed);
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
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

}  // namespace

BoundStatement selectionStatement(const QSqlDatabase& db, const QString& sql,
                                  const QVector<StoreColumn>& columns,
                                  const SqlSelection& selection) {
    const bool postgres = isPostgres(db);
    const QSqlDriver* driver = db.driver();
    // PostgreSQL refuses a name that the statement gives two columns; the copies are renamed.
    QStringList names;
    bool renamed = false;
    for (const StoreColumn& column : columns) {
        QString name = column.name;
        for (int copy = 2; names.contains(name, Qt::CaseInsensitive); ++copy) {
            name = QStringLiteral("%1_%2").arg(column.name).arg(copy);
            renamed = true;
        }
        names << name;
    }
    const auto reference = [&](int column) {
        return QStringLiteral("selected.") +
               driver->escapeIdentifier(names.at(column), QSqlDriver::FieldName);
    };

    BoundStatement statement;
    statement.sql = QStringLiteral("SELECT * FROM (%1) AS selected").arg(sql);
    if (postgres && renamed) {
        QStringList quoted;
        for (const QString& name : names) {
            quoted << driver->escapeIdentifier(name, QSqlDriver::FieldName);
        }
        statement.sql += QStringLiteral("(%1)").arg(quoted.join(QStringLiteral(", ")));
    }

    QStringList conditions;
    for (auto it = selection.filters.cbegin(); it != selection.filters.cend(); ++it) {
        if (it.key() < 0 || it.key() >= columns.size() || it.value().isEmpty()) {
            continue;
        }
        const FieldType type = columns.at(it.key()).type;
        if (postgres) {
            const auto& [accents, plain] = accentsAndPlainLetters();
            conditions << QStringLiteral("translate(lower(coalesce(%1, '')), '%2', '%3') LIKE ?")
                              .arg(postgresShownText(reference(it.key()), type), accents, plain);
            statement.values << likePattern(it.value());
        } else {
            conditions << QStringLiteral("vantrel_match(%1, %2, ?)")
                              .arg(reference(it.key()))
                              .arg(int(type));
            statement.values << it.value();
        }
    }
    if (!conditions.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }

    if (selection.sortColumn >= 0 && selection.sortColumn < columns.size()) {
        QString order = reference(selection.sortColumn);
        if (columns.at(selection.sortColumn).type == FieldType::String) {
            order += postgres ? postgresTextCollation(db) : QStringLiteral(" COLLATE vantrel_text");
        }
        // Rows without a value come first going up, last going down, as in memory.
        const auto direction = [&](bool ascending) {
            return ascending != selection.backwards ? QStringLiteral(" ASC NULLS FIRST")
                                                    : QStringLiteral(" DESC NULLS LAST");
        };
        order += direction(selection.sortOrder == Qt::AscendingOrder);
        if (selection.keyColumn >= 0 && selection.keyColumn < columns.size() &&
            selection.keyColumn != selection.sortColumn) {
            order += QStringLiteral(", ") + reference(selection.keyColumn) + direction(true);
        }
        statement.sql += QStringLiteral(" ORDER BY ") + order;
    }
    return statement;
}

void prepareConnection(const QSqlDatabase& db) {
    sqlite::registerFunctions(db);
}

}  // namespace platform
