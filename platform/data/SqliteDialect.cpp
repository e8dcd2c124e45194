#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <memory>
#include <optional>

#include "platform/core/Exception.h"
#include "platform/data/SqlDialect.h"
#include "platform/data/SqliteSupport.h"

namespace platform {
namespace {

// SQLite's result codes that say more than the error's type.
const QString kSqliteCorrupt = QStringLiteral("11");
const QString kSqliteNotADatabase = QStringLiteral("26");

// SQLite tells Qt no column type beyond integer, real or text; the declared type says what the
// column holds, as its own type affinity rules read it, plus dates, which SQLite keeps as text.
std::optional<FieldType> declaredType(const QSqlQuery& query, int column) {
    const QString declared = sqlite::declaredType(query, column).toUpper();
    if (declared.isEmpty()) {
        return std::nullopt;
    }
    if (declared.contains(QLatin1String("INT"))) {
        return FieldType::Int64;
    }
    if (declared.contains(QLatin1String("CHAR")) || declared.contains(QLatin1String("CLOB")) ||
        declared.contains(QLatin1String("TEXT"))) {
        return FieldType::String;
    }
    if (declared.startsWith(QLatin1String("DATETIME")) ||
        declared.startsWith(QLatin1String("TIMESTAMP"))) {
        return FieldType::DateTime;
    }
    if (declared.startsWith(QLatin1String("DATE"))) {
        return FieldType::Date;
    }
    for (const char* number : {"REAL", "FLOA", "DOUB", "NUMERIC", "DECIMAL", "MONEY"}) {
        if (declared.contains(QLatin1String(number))) {
            return FieldType::Float;
        }
    }
    return std::nullopt;
}

// The scale of a declared NUMERIC(p,s) or DECIMAL(p,s), 0 for NUMERIC(p); -1 for none. SQLite
// keeps any number in such a column: the declaration is what says how it shows.
int declaredScale(const QSqlQuery& query, int column) {
    static const QRegularExpression fixedPoint(
        QStringLiteral("(?:NUMERIC|DECIMAL)\\s*\\(\\s*\\d+\\s*(?:,\\s*(\\d+)\\s*)?\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch declared = fixedPoint.match(sqlite::declaredType(query, column));
    if (!declared.hasMatch()) {
        return -1;
    }
    return declared.hasCaptured(1) ? declared.captured(1).toInt() : 0;
}

// A file on this workstation: the matching and the order run in the program, as a function and a
// collation registered on each connection (SqliteSupport).
class SqliteDialect final : public SqlDialect {
public:
    QSqlDatabase addConnection(const QString& connectionName,
                               const CompanyDatabaseSettings& settings) const override {
        // Opening a missing file would make an empty database and every search would fail on it.
        if (!QFileInfo(settings.name).isFile()) {
            throw DatabaseError(databaseMessage(DatabaseFailure::FileMissing, {}, settings.name));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, connectionName);
        db.setDatabaseName(settings.name);
        return db;
    }

    void setUpClone(QSqlDatabase& clone) const override {
        // Only the connection the program opened may make the file: a clone that made it anew
        // would hide that the database is gone behind an empty one.
        if (const QString name = file(clone); !name.isEmpty()) {
            QUrl uri = QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath());
            uri.setQuery(QStringLiteral("mode=rw"));
            clone.setDatabaseName(uri.toString());
            const QString options = clone.connectOptions();
            clone.setConnectOptions(options + (options.isEmpty() ? "" : ";") +
                                    QStringLiteral("QSQLITE_OPEN_URI"));
        }
    }

    void prepare(const QSqlDatabase& db) const override { sqlite::registerFunctions(db); }

    Canceller canceller(const QSqlDatabase& db, CancelWatch watch) const override {
        sqlite3* handle = sqlite::handleOf(db);
        if (!handle) {
            return {};
        }
        // SQLite forgets an interrupt that comes while nothing runs, as when a statement is
        // cancelled just before it starts: asked now and then while a statement runs, the check
        // stops that one too. It lives as long as the canceller, which outlives the statements.
        auto check = std::make_shared<std::function<bool()>>(std::move(watch.cancelled));
        sqlite::setStopCheck(
            handle,
            [](void* context) {
                return (*static_cast<const std::function<bool()>*>(context))() ? 1 : 0;
            },
            check.get());
        return [handle, check] { sqlite::interrupt(handle); };
    }

    DatabaseFailure failureOf(const QSqlDatabase& db, const QSqlError& error) const override {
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

    // An open SQLite connection reads on from a file deleted under it.
    bool connectionLost(const QSqlDatabase& db) const override {
        return db.isOpen() && fileGone(db);
    }

    QString file(const QSqlDatabase& db) const override {
        if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite) {
            return {};
        }
        const QString name = db.databaseName();
        if (name.startsWith(QLatin1String("file:"))) {
            return QUrl(name).toLocalFile();
        }
        return name == QLatin1String(":memory:") ? QString() : name;
    }

    FieldType columnType(const QSqlQuery& query, int column, FieldType told) const override {
        // Qt tells a SQLite integer as a 32-bit one, which it need not be.
        return declaredType(query, column)
            .value_or(told == FieldType::Integer ? FieldType::Int64 : told);
    }

    int columnScale(const QSqlQuery& query, int column, const QSqlField&) const override {
        return declaredScale(query, column);
    }

    Condition matchCondition(const QSqlDatabase&, const QString& column, const QString&,
                             FieldType type, const QString& typed, int scale) const override {
        return {
            QStringLiteral("vantrel_match(%1, %2, ?, %3)").arg(column).arg(int(type)).arg(scale),
            {typed}};
    }
    QString textCollation(const QSqlDatabase&) const override {
        return QStringLiteral(" COLLATE vantrel_text");
    }
    bool namesSubqueryColumns() const override { return false; }
    // SQLite gives a statement's rows in the same order each time it runs.
    QString stableOrder(const QString&) const override { return {}; }

private:
    bool fileGone(const QSqlDatabase& db) const {
        const QString name = file(db);
        return !name.isEmpty() && !QFileInfo::exists(name);
    }
};

}  // namespace

const SqlDialect& sqliteDialect() {
    static const SqliteDialect dialect;
    return dialect;
}

}  // namespace platform
