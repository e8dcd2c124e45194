#include "platform/data/SqliteSupport.h"

#include <sqlite3.h>
#include <QCollator>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlResult>
#include <charconv>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/data/DriverLibrary.h"
#include "platform/data/FieldValue.h"
#include "platform/data/TextMatch.h"

namespace platform::sqlite {
namespace {

// SQLite's calls, from the library the driver loaded.
struct Api {
    decltype(&sqlite3_value_type) value_type = nullptr;
    decltype(&sqlite3_value_int) value_int = nullptr;
    decltype(&sqlite3_value_int64) value_int64 = nullptr;
    decltype(&sqlite3_value_double) value_double = nullptr;
    decltype(&sqlite3_value_text) value_text = nullptr;
    decltype(&sqlite3_value_bytes) value_bytes = nullptr;
    decltype(&sqlite3_get_auxdata) get_auxdata = nullptr;
    decltype(&sqlite3_set_auxdata) set_auxdata = nullptr;
    decltype(&sqlite3_result_int) result_int = nullptr;
    decltype(&sqlite3_create_function_v2) create_function_v2 = nullptr;
    decltype(&sqlite3_create_collation_v2) create_collation_v2 = nullptr;
    decltype(&sqlite3_column_decltype) column_decltype = nullptr;
    decltype(&sqlite3_interrupt) interrupt = nullptr;
    decltype(&sqlite3_progress_handler) progress_handler = nullptr;
};

// Null when the library or one of its calls is not found.
const Api* api() {
    static const std::optional<Api> resolved = []() -> std::optional<Api> {
        DriverLibrary library(QStringLiteral("sqlite3"), 0, QStringLiteral("sqlite3"));
        Api a;
        if (library.resolve(a.value_type, "sqlite3_value_type") &&
            library.resolve(a.value_int, "sqlite3_value_int") &&
            library.resolve(a.value_int64, "sqlite3_value_int64") &&
            library.resolve(a.value_double, "sqlite3_value_double") &&
            library.resolve(a.value_text, "sqlite3_value_text") &&
            library.resolve(a.value_bytes, "sqlite3_value_bytes") &&
            library.resolve(a.get_auxdata, "sqlite3_get_auxdata") &&
            library.resolve(a.set_auxdata, "sqlite3_set_auxdata") &&
            library.resolve(a.result_int, "sqlite3_result_int") &&
            library.resolve(a.create_function_v2, "sqlite3_create_function_v2") &&
            library.resolve(a.create_collation_v2, "sqlite3_create_collation_v2") &&
            library.resolve(a.column_decltype, "sqlite3_column_decltype") &&
            library.resolve(a.interrupt, "sqlite3_interrupt") &&
            library.resolve(a.progress_handler, "sqlite3_progress_handler")) {
            return a;
        }
        // Filters and orders then fail with SQLite's own "no such function".
        qWarning("SQLite library not found (%s): filters and orders cannot run in the database",
                 qPrintable(library.errorString()));
        return std::nullopt;
    }();
    return resolved ? &*resolved : nullptr;
}

QVariant valueOf(const Api& sql, sqlite3_value* value) {
    switch (sql.value_type(value)) {
        case SQLITE_INTEGER:
            return qlonglong(sql.value_int64(value));
        case SQLITE_FLOAT:
            return sql.value_double(value);
        case SQLITE_NULL:
            return {};
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sql.value_text(value)),
                                     sql.value_bytes(value));
    }
}

void deletePattern(void* pattern) {
    delete static_cast<TextPattern*>(pattern);
}

void match(sqlite3_context* context, int, sqlite3_value** arguments) {
    const Api& sql = *api();  // registered only once it was found
    // The typed text is the same on every row, so its pattern is kept with the statement. SQLite
    // may drop what it keeps at once, so the pattern is handed over only after its last use here.
    std::unique_ptr<TextPattern> made;
    const auto* pattern = static_cast<const TextPattern*>(sql.get_auxdata(context, 2));
    if (!pattern) {
        const auto* typed = reinterpret_cast<const char*>(sql.value_text(arguments[2]));
        made =
            std::make_unique<TextPattern>(QString::fromUtf8(typed, sql.value_bytes(arguments[2])));
        pattern = made.get();
    }
    const auto type = FieldType(sql.value_int(arguments[1]));
    sqlite3_value* value = arguments[0];
    bool matches = false;
    const int stored = sql.value_type(value);
    const bool wholeNumber =
        type == FieldType::Int64 ||
        (type == FieldType::Integer && sql.value_int64(value) == sql.value_int(value));
    if (type == FieldType::String && stored == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sql.value_text(value));
        matches = pattern->matchesUtf8(QByteArrayView(text, sql.value_bytes(value)));
    } else if (wholeNumber && stored == SQLITE_INTEGER) {
        // A code is most of what is filtered, and its digits are what the cell shows: written
        // here, a row costs no text of Qt's.
        char digits[24];
        const auto written =
            std::to_chars(std::begin(digits), std::end(digits), sql.value_int64(value));
        matches = pattern->matchesUtf8(QByteArrayView(digits, written.ptr - digits));
    } else {
        const int scale = sql.value_int(arguments[3]);
        matches = pattern->matches(cellText(toFieldValue(valueOf(sql, value), type), type, scale));
    }
    sql.result_int(context, matches ? 1 : 0);
    if (made) {
        sql.set_auxdata(context, 2, made.release(), deletePattern);
    }
}

int compareTexts(void*, int leftSize, const void* left, int rightSize, const void* right) {
    // A collator is not safe to share between threads that compare at once.
    static thread_local const QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return collator.compare(QString::fromUtf8(static_cast<const char*>(left), leftSize),
                            QString::fromUtf8(static_cast<const char*>(right), rightSize));
}

}  // namespace

sqlite3* handleOf(const QSqlDatabase& db) {
    if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.data());
}

void registerFunctions(const QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    const Api* sql = api();
    if (!handle || !sql) {
        return;
    }
    sql->create_function_v2(handle, "vantrel_match", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            match, nullptr, nullptr, nullptr);
    sql->create_collation_v2(handle, "vantrel_text", SQLITE_UTF8, nullptr, compareTexts, nullptr);
}

QString declaredType(const QSqlQuery& query, int column) {
    if (!query.result()) {
        return {};
    }
    const QVariant handle = query.result()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) {
        return {};
    }
    auto* statement = *static_cast<sqlite3_stmt* const*>(handle.data());
    const Api* sql = api();
    const char* declared = statement && sql ? sql->column_decltype(statement, column) : nullptr;
    return declared ? QString::fromUtf8(declared) : QString();
}

void interrupt(sqlite3* handle) {
    if (const Api* sql = api()) {
        sql->interrupt(handle);
    }
}

void setStopCheck(sqlite3* handle, int (*stop)(void* context), void* context) {
    if (const Api* sql = api()) {
        sql->progress_handler(handle, 1000, stop, context);
    }
}

}  // namespace platform::sqlite
