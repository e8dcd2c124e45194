#include "platform/data/SqlSelection.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/core/Exception.h"
#include "platform/data/DatabaseFailure.h"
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

BoundStatement selectionStatement(const QSqlDatabase& db, const BoundStatement& query,
                                  const QVector<StoreColumn>& columns,
                                  const SqlSelection& selection) {
    const SqlDialect& dialect = SqlDialect::of(db);
    const QSqlDriver* driver = db.driver();
    // Copies of a name are renamed, for the databases that refuse them.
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
    statement.sql = QStringLiteral("SELECT * FROM (%1) AS selected").arg(query.sql);
    statement.values = query.values;
    if (renamed && dialect.namesSubqueryColumns()) {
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
        const SqlDialect::Condition condition =
            dialect.matchCondition(reference(it.key()), columns.at(it.key()).type, it.value());
        conditions << condition.sql;
        statement.values << condition.values;
    }
    if (!conditions.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }

    if (selection.sortColumn >= 0 && selection.sortColumn < columns.size()) {
        QString order = reference(selection.sortColumn);
        if (columns.at(selection.sortColumn).type == FieldType::String) {
            order += dialect.textCollation(db);
        }
        // Rows without a value come first going up, last going down, as in memory.
        const auto direction = [&](bool ascending) {
            return ascending != selection.backwards ? QStringLiteral(" ASC NULLS FIRST")
                                                    : QStringLiteral(" DESC NULLS LAST");
        };
        order += direction(selection.sortOrder == Qt::AscendingOrder);
        for (const int key : selection.keyColumns) {
            if (key >= 0 && key < columns.size() && key != selection.sortColumn) {
                order += QStringLiteral(", ") + reference(key) + direction(true);
            }
        }
        statement.sql += QStringLiteral(" ORDER BY ") + order;
    }
    return statement;
}

namespace {

// Connections closed here because they broke, and not yet opened again: unlike one the caller
// never opened, each request tries to open them.
QMutex brokenMutex;
QSet<QString> brokenConnections;

bool isBroken(const QString& name) {
    QMutexLocker lock(&brokenMutex);
    return brokenConnections.contains(name);
}

void setBroken(const QString& name, bool broken) {
    QMutexLocker lock(&brokenMutex);
    if (broken) {
        brokenConnections.insert(name);
    } else {
        brokenConnections.remove(name);
    }
}

}  // namespace

QSqlQuery runStatement(const QString& connectionName, const BoundStatement& statement) {
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen() && !isBroken(connectionName)) {
        throw DatabaseError(QStringLiteral("Connection '%1' is not open").arg(connectionName));
    }
    for (bool reopened = false;; reopened = true) {
        const bool lost = !db.isOpen() || connectionLost(db);
        if (lost && !sqliteFile(db).isEmpty()) {
            throw DatabaseError(databaseMessage(DatabaseFailure::FileMissing, {}, sqliteFile(db)));
        }
        if (lost) {
            db.close();
            setBroken(connectionName, !db.open());
            if (!db.isOpen()) {
                throw DatabaseError(
                    databaseMessage(db, DatabaseFailure::CannotConnect, db.lastError()));
            }
            prepareConnection(db);
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        bool done = query.prepare(statement.sql);
        if (done) {
            for (const QVariant& value : statement.values) {
                query.addBindValue(value);
            }
            done = query.exec();
        }
        if (done) {
            return query;
        }
        const QSqlError error = query.lastError();
        const DatabaseFailure failure = failureOf(db, error);
        // Qt's PostgreSQL driver finds a broken connection only when a statement fails on it.
        if (failure != DatabaseFailure::ConnectionLost || reopened || lost) {
            throw DatabaseError(databaseMessage(db, failure, error));
        }
        db.close();
        setBroken(connectionName, !db.open());
        if (!db.isOpen()) {
            throw DatabaseError(databaseMessage(db, DatabaseFailure::ConnectionLost, error));
        }
        prepareConnection(db);
    }
}

void prepareConnection(const QSqlDatabase& db) {
    sqlite::registerFunctions(db);
}

}  // namespace platform
