#include "platform/data/SqlSelection.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/core/Exception.h"
#include "platform/data/DatabaseFailure.h"
#include "platform/data/SqliteSupport.h"
#include "platform/data/TextMatch.h"

namespace platform {
namespace {

bool isPostgres(const QSqlDatabase& db) {
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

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

}  // namespace

BoundStatement selectionStatement(const QSqlDatabase& db, const BoundStatement& query,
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
    statement.sql = QStringLiteral("SELECT * FROM (%1) AS selected").arg(query.sql);
    statement.values = query.values;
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
            conditions << QStringLiteral("coalesce(%1, '') ~ ?")
                              .arg(postgresShownText(reference(it.key()), type));
            statement.values << postgresPattern(it.value());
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
