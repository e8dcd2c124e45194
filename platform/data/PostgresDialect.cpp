#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Exception.h"
#include "platform/data/PostgresSupport.h"
#include "platform/data/SearchIndexes.h"
#include "platform/data/SqlDialect.h"
#include "platform/data/TextMatch.h"

namespace platform {
namespace {

// How often a cancel is sent before it is given up: about half a minute.
constexpr int kCancelsSent = 30;

// What the filter's fold does to each character, read from the fold itself (foldedText), so
// that the server matches exactly what memory matches: the server's own folding depends on its
// locale and extensions and covers other characters.
struct FoldMap {
    // For each folded character, the pattern of every character that folds to it alone, itself
    // included ("[AaÀ-Åà-å…]"), written once: a pattern is made on each keystroke.
    QHash<char32_t, QString> sources;
    QVector<char32_t> vanishing;                      // fold to nothing: the marks the fold drops
    QVector<std::pair<char32_t, QString>> expanding;  // fold to several characters ("ß" → "ss")
    QSet<char32_t> expansionParts;                    // the characters those fold to
    QVector<std::pair<char32_t, char32_t>> single;    // fold to one other character
    QString vanishingPattern;                         // "[…]", any one of `vanishing`
    qsizetype longestFold = 1;                        // the most characters one folds to
};

// A character as the server's regular expressions read it. Control characters (a pasted NUL
// among them, which would cut the statement Qt's driver writes) are written as escapes; a NUL so
// written finds nothing, as no text on the server can hold one.
QString regexChar(char32_t c, bool inBracket) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const QLatin1String special(inBracket ? "\\]^-[" : "\\^$.|?*+()[]{}");
    if (control || (c < 0x80 && special.contains(QLatin1Char(char(c))))) {
        if (!control && !inBracket) {
            return QStringLiteral("\\") + QChar(char16_t(c));
        }
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return QString::fromUcs4(&c, 1);
}

// The members of a bracket expression, sorted, each written by `write`, runs as ranges.
template <typename Write>
QString bracketMembers(const QVector<char32_t>& characters, Write write) {
    QString written;
    for (qsizetype i = 0; i < characters.size();) {
        qsizetype last = i;
        while (last + 1 < characters.size() && characters[last + 1] == characters[last] + 1) {
            ++last;
        }
        written += write(characters[i]);
        if (last > i) {
            written += QLatin1Char('-') + write(characters[last]);
        }
        i = last + 1;
    }
    return written;
}

const FoldMap& foldMap() {
    static const FoldMap map = [] {
        FoldMap made;
        QHash<char32_t, QVector<char32_t>> sources;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            // Code points with no character fold to themselves, and no text holds a surrogate.
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse ||
                category == QChar::Other_Surrogate) {
                continue;
            }
            const QString one = QString::fromUcs4(&c, 1);
            const QString folded = foldedText(one);
            if (folded == one) {
                continue;
            }
            const QList<uint> codes = folded.toUcs4();
            if (codes.isEmpty()) {
                made.vanishing << c;
            } else if (codes.size() > 1) {
                made.expanding.push_back({c, folded});
                for (const uint part : codes) {
                    made.expansionParts.insert(part);
                }
                made.longestFold = std::max(made.longestFold, codes.size());
            } else {
                sources[codes.front()] << c;
                made.single.push_back({c, char32_t(codes.front())});
            }
        }
        made.vanishingPattern =
            QLatin1Char('[') +
            bracketMembers(made.vanishing, [](char32_t m) { return regexChar(m, true); }) +
            QLatin1Char(']');
        for (auto it = sources.begin(); it != sources.end(); ++it) {
            const char32_t target = it.key();
            if (foldedText(QString::fromUcs4(&target, 1)) == QString::fromUcs4(&target, 1)) {
                it->push_back(target);
            }
            std::sort(it->begin(), it->end());
            made.sources.insert(
                target, it->size() == 1 ? regexChar(it->front(), false)
                                        : QLatin1Char('[') + bracketMembers(*it, [](char32_t m) {
                                              return regexChar(m, true);
                                          }) + QLatin1Char(']'));
        }
        return made;
    }();
    return map;
}

// Whether a stored text must be folded by postgresFoldable before the pattern reads it: when
// what was typed holds "_" (one character of the folded text) or a character that another one
// folds to with more, or is long. Otherwise the pattern reads the text as stored, letting the marks
// the fold drops stand after each character; that spares the server a pass over every text.
bool needsFoldedText(const QString& typed) {
    const FoldMap& map = foldMap();
    const QList<uint> folded = foldedText(typed).toUcs4();
    // The marks would make a long paste's expression too large to compile at once; such a paste
    // rules out most texts by their length, before the fold.
    constexpr qsizetype kLongestWithMarks = 200;
    return folded.size() > kLongestWithMarks ||
           std::any_of(folded.cbegin(), folded.cend(),
                       [&](uint c) { return c == '_' || map.expansionParts.contains(c); });
}

// PostgreSQL's regular expression for what was typed, matched anywhere in a text as
// postgresFoldable leaves it, or in a text as stored (`asStored`, where needsFoldedText allows
// it): each folded character stands for every character that folds to it, followed in a stored
// text by any marks; "%" for any run of characters, "_" for any one. A text that folds to
// nothing matches every cell, as in memory.
QString postgresPattern(const QString& typed, bool asStored) {
    const FoldMap& map = foldMap();
    const QString marks = asStored ? map.vanishingPattern + QLatin1Char('*') : QString();
    QString pattern;
    for (const uint c : foldedText(typed).toUcs4()) {
        if (c == '%') {
            pattern += QStringLiteral(".*");
            continue;
        }
        if (c == '_') {
            pattern += QLatin1Char('.');
        } else if (const auto found = map.sources.constFind(c); found != map.sources.cend()) {
            pattern += *found;
        } else {
            pattern += regexChar(c, false);
        }
        pattern += marks;
    }
    // Bound as a text, never as NULL, which would match no row.
    return pattern.isNull() ? QStringLiteral("") : pattern;
}

// The fewest characters a stored text needs to match what was typed: each typed character but
// "%" stands for one character of the text as postgresFoldable leaves it, where one stored
// character becomes at most the longest fold.
qsizetype shortestMatch(const QString& typed) {
    const QList<uint> folded = foldedText(typed).toUcs4();
    const qsizetype needed =
        folded.size() - qsizetype(std::count(folded.cbegin(), folded.cend(), uint('%')));
    const qsizetype longest = foldMap().longestFold;
    return (needed + longest - 1) / longest;
}

// `text` with each character that folds to nothing taken out, and each that folds to several
// characters written as those, so that each character left folds to one (postgresPattern).
QString postgresFoldable(const QString& text) {
    // Made once, "%1" standing for the text.
    static const QString expression = [] {
        const FoldMap& map = foldMap();
        // Written in ASCII, each character as an escape.
        const auto escape = [](char32_t c) {
            return c > 0xFFFF ? QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'))
                              : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        };
        const auto literal = [&](const QString& characters) {
            QString written;
            for (const uint c : characters.toUcs4()) {
                written += escape(c);
            }
            return QStringLiteral("E'%1'").arg(written);
        };
        // In a bracket expression of a SQL escape string, the backslash is doubled.
        const auto bracket = [&](const QVector<char32_t>& characters) {
            return bracketMembers(characters,
                                  [&](char32_t c) { return QLatin1Char('\\') + escape(c); });
        };
        QVector<char32_t> changed = map.vanishing;
        QString replaced = QStringLiteral("regexp_replace(%1, E'[%2]', '', 'g')")
                               .arg(QStringLiteral("%1"), bracket(map.vanishing));
        for (const auto& [from, to] : map.expanding) {
            changed << from;
            replaced = QStringLiteral("replace(%1, %2, %3)")
                           .arg(replaced, literal(QString::fromUcs4(&from, 1)), literal(to));
        }
        std::sort(changed.begin(), changed.end());
        // Most texts hold none of them, and pass through at the cost of one scan.
        return QStringLiteral("CASE WHEN %1 ~ E'[%2]' THEN %3 ELSE %1 END")
            .arg(QStringLiteral("%1"), bracket(changed), replaced);
    }();
    return expression.arg(text);
}

// A character in an SQL escape string (E'…'), written in ASCII.
QString escapedChar(char32_t c) {
    return c > 0xFFFF ? QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'))
                      : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// Below this a character that folds to one other is translated by a short table; a text holding
// any other character takes the long way, which the names and addresses of a Brazilian company
// seldom need.
constexpr char32_t kShortFoldEnd = 0x180;

// The body of the search indexes' fold (searchFoldFunction): foldedText as the server writes it,
// with translate, which needs no extension and no locale and so may stand in an index. A PL/pgSQL
// body, which the planner takes as one call: an SQL body would be written out, some 34 KB, into
// each index's expression a new connection reads and into each statement planned, some 20 ms of
// planning before a connection's first page.
QString searchFoldBodyOf() {
    const FoldMap& map = foldMap();
    QSet<char32_t> changed(map.vanishing.cbegin(), map.vanishing.cend());
    for (const auto& [from, to] : map.expanding) {
        changed.insert(from);
    }
    // translate looks each character up from the start of its list: the common ones come first,
    // mapped to themselves, after ASCII's capitals were lowered by the C locale's lower, which
    // touches nothing else.
    QString shortFrom;
    QString shortTo;
    const QLatin1String common("abcdefghijklmnopqrstuvwxyz 0123456789.,-/");
    for (const QChar c : common) {
        shortFrom += escapedChar(c.unicode());
        shortTo += escapedChar(c.unicode());
    }
    QString longFrom;
    QString longTo;
    for (const auto& [from, to] : map.single) {
        if (from >= 'A' && from <= 'Z') {
            continue;
        }
        (from < kShortFoldEnd ? shortFrom : longFrom) += escapedChar(from);
        (from < kShortFoldEnd ? shortTo : longTo) += escapedChar(to);
    }
    // The characters the short way covers: below the bound, neither dropped nor made several.
    QVector<char32_t> covered;
    for (char32_t c = 1; c < kShortFoldEnd; ++c) {
        if (!changed.contains(c)) {
            covered << c;
        }
    }
    const QString coveredBracket =
        bracketMembers(covered, [](char32_t c) { return QLatin1Char('\\') + escapedChar(c); });
    // Most texts are ASCII, as many bytes as characters: lowered, and nothing more.
    const QString lowered = QStringLiteral("lower(%1 COLLATE \"C\")");
    return QStringLiteral(
               "BEGIN RETURN CASE WHEN octet_length($1) = char_length($1) THEN %1 "
               "WHEN $1 ~ E'[^%2]' THEN translate(translate(%3, E'%4', E'%5'), "
               "E'%6', E'%7') ELSE translate(%8, E'%4', E'%5') END; END")
        .arg(lowered.arg(QStringLiteral("$1")), coveredBracket,
             lowered.arg(postgresFoldable(QStringLiteral("$1"))), shortFrom, shortTo, longFrom,
             longTo, lowered.arg(QStringLiteral("$1")));
}

// The LIKE pattern that a folded text matches exactly when the filter matches it for `typed`: the
// folded typed text, whose "%" and "_" mean there what they mean in LIKE. Null when the typed
// text holds a NUL, which the server refuses in a bound text.
QString foldedLikePattern(const QString& typed) {
    const QString folded = foldedText(typed);
    if (folded.contains(QChar(0))) {
        return {};
    }
    QString escaped = folded;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// foldedLikePattern where a trigram index could narrow the rows with it: null when the pattern
// holds no three letters or digits in a row.
QString searchLikePattern(const QString& typed) {
    const QString like = foldedLikePattern(typed);
    int run = 0;
    int longest = 0;
    for (const QChar c : like) {
        run = c.unicode() < 0x80 && c.isLetterOrNumber() ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest < 3 ? QString() : like;
}

// The columns a connection's database has a search index for, by name: a valid trigram index on
// searchFoldedColumn of the column, made with this program's fold (one made by another version's
// fold could drop rows). Read once per connection: another connection may have been opened
// before the indexes were made.
QSet<QString> indexedColumns(const QSqlDatabase& db) {
    struct Known {
        const void* handle = nullptr;
        QSet<QString> columns;
    };
    static QMutex mutex;
    static QHash<QString, Known> known;
    const void* handle = postgres::connectionHandle(db);
    if (!handle) {
        return {};
    }
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(db.connectionName());
        if (found != known.cend() && found->handle == handle) {
            return found->columns;
        }
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT pg_get_expr(i.indexprs, i.indrelid) FROM pg_index i "
            "JOIN pg_opclass o ON o.oid = i.indclass[0] "
            "WHERE i.indisvalid AND i.indisready AND i.indnatts = 1 AND i.indexprs IS NOT NULL "
            "AND o.opcname = 'gin_trgm_ops' AND pg_table_is_visible(i.indrelid) "
            "AND EXISTS (SELECT 1 FROM pg_proc p WHERE p.proname = ? AND p.prosrc = ? "
            "AND pg_function_is_visible(p.oid))"))) {
        return {};
    }
    query.addBindValue(searchFoldFunction());
    query.addBindValue(searchFoldBody());
    if (!query.exec()) {
        // Asked again next time: a statement cancelled or a connection lost tells nothing.
        return {};
    }
    // As the server writes the expression back: "fold((nome_cli)::text)", "fold(texto)".
    static const QRegularExpression expression(
        QStringLiteral("^%1\\(\\(?(\"?)([^()\"]+)\\1\\)?(::text)?\\)$").arg(searchFoldFunction()));
    QSet<QString> columns;
    while (query.next()) {
        const QRegularExpressionMatch match = expression.match(query.value(0).toString());
        if (match.hasMatch()) {
            columns.insert(match.captured(2).toLower());
        }
    }
    // The server compiles the fold at its first call on a connection, some 5 ms: done now, while
    // the connection opens, rather than at the first text typed.
    if (!columns.isEmpty()) {
        QSqlQuery(db).exec(
            QStringLiteral("SELECT %1").arg(searchFoldedColumn(QStringLiteral("'É'"))));
    }
    const QMutexLocker lock(&mutex);
    // Each loader's connection has a name of its own: those closed since are forgotten.
    known.removeIf([](const auto& entry) { return !QSqlDatabase::contains(entry.key()); });
    known.insert(db.connectionName(), {handle, columns});
    return columns;
}

// The text a cell of this type shows, as PostgreSQL writes it.
QString postgresShownText(const QString& column, FieldType type, int scale) {
    switch (type) {
        case FieldType::Integer:
        case FieldType::Int64:
            return column + QStringLiteral("::text");
        case FieldType::String:
            return postgresFoldable(column + QStringLiteral("::text"));
        case FieldType::Float:
            // A column declared with a scale holds exactly that many decimals, which the cell
            // shows.
            if (scale >= 0) {
                return QStringLiteral("replace(round(%1::numeric, %2)::text, '.', ',')")
                    .arg(column)
                    .arg(scale);
            }
            // As the cell shows the value the driver read: 15 significant digits, in exponent
            // form below 1e-4 and from 1e15 on, whatever the session's extra_float_digits (the
            // conversion to numeric writes 15 digits); the driver reads a real's own digits.
            return QStringLiteral(
                       "replace(CASE WHEN %1::text::float8 IN ('NaN', 'Infinity', '-Infinity') "
                       "THEN NULL WHEN %1::text::float8 = 0 THEN %1::text::float8::text "
                       "WHEN abs(%1::text::float8::numeric) >= 1e15 "
                       "OR abs(%1::text::float8::numeric) < 1e-4 "
                       "THEN regexp_replace(ltrim(to_char(%1::text::float8::numeric, "
                       "'9.99999999999999EEEE')), E'\\\\.{0,1}0*e', 'e') "
                       "ELSE %1::text::float8::numeric::text END, '.', ',')")
                .arg(column);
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

// Whether the server can order texts as Brazilian Portuguese; asked once per database, whose
// loaders' connections come and go.
QString postgresTextCollation(const QSqlDatabase& db) {
    static QMutex mutex;
    static QHash<QString, QString> known;
    const QMutexLocker lock(&mutex);
    const QString server =
        QStringLiteral("%1:%2/%3").arg(db.hostName()).arg(db.port()).arg(db.databaseName());
    const auto found = known.constFind(server);
    if (found != known.cend()) {
        return *found;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'pt-BR-x-icu'"))) {
        // Asked again next time: a statement cancelled or a connection lost tells nothing.
        return {};
    }
    const QString collation = query.next() ? QStringLiteral(" COLLATE \"pt-BR-x-icu\"") : QString();
    known.insert(server, collation);
    return collation;
}

// What a connection needs before the statements selectionStatement writes run on it: the fold's
// variants, read once, on the thread that opens a connection rather than at the first keystroke;
// and on a loader's connection its search indexes, asked while the connection is fresh, so that
// one the server has dropped since fails on the search's own statement, with the server's
// message. The window's thread asks the server nothing.
void prepareConnection(const QSqlDatabase& db) {
    foldMap();
    if (QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        indexedColumns(db);
    }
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
        // The fold's variants take a fifth of a second to read: read in the background from the
        // first connection on, they are there before the user types, whatever thread asks.
        static std::once_flag readingFolds;
        std::call_once(readingFolds,
                       [] { QThreadPool::globalInstance()->start([] { foldMap(); }); });
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, connectionName);
        db.setDatabaseName(settings.name);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        if (!settings.password.isEmpty()) {
            db.setPassword(settings.password);
        }
        // libpq counts a time-out under 2 s as 2 s, and 0 as none at all. A filtered page in the
        // key's order is read by a parallel scan of the key's index, which stops once the page is
        // full and, where nothing matches, scans as fast as the table's own parallel scan; at the
        // server's default costs the planner never starts one for a single page.
        db.setConnectOptions(
            QStringLiteral("sslmode=%1;connect_timeout=%2;"
                           "options='-c parallel_setup_cost=0 -c parallel_tuple_cost=0'")
                .arg(settings.sslMode)
                .arg(std::max(settings.connectTimeout, 2)));
        return db;
    }

    void setUpClone(QSqlDatabase&) const override {}

    void prepare(const QSqlDatabase& db) const override { prepareConnection(db); }

    Canceller canceller(const QSqlDatabase& db, CancelWatch watch) const override {
        std::shared_ptr<postgres::Canceller> cancel = postgres::Canceller::of(db);
        if (!cancel) {
            return {};
        }
        // A cancel request opens a connection of its own to the server, which may not answer:
        // never on the thread that asks for it. It touches nothing of Qt's, so nothing waits
        // for it. The server forgets a cancel that comes before the statement does, as when the
        // statement is cancelled just before it is sent: sent again, less often each time, while
        // the statement still runs. It reaches only the server's connection, not a statement: the
        // next statement waits while one is sent (CancelWatch::hold), or a cancel late on its way
        // would stop that one.
        return [cancel, hold = std::move(watch.hold)] {
            std::thread([cancel, hold] {
                int pauseMs = 50;
                for (int sent = 0; sent < kCancelsSent; ++sent) {
                    {
                        const std::shared_ptr<void> held = hold();
                        if (!held) {
                            return;
                        }
                        cancel->cancel();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                    pauseMs = std::min(pauseMs * 2, 1000);
                }
            }).detach();
        };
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

    // Qt's driver reads a numeric column's type modifier into the field's precision.
    int columnScale(const QSqlQuery&, int, const QSqlField& field) const override {
        return field.precision();
    }

    Condition matchCondition(const QSqlDatabase& db, const QString& column, const QString& name,
                             FieldType type, const QString& typed, int scale) const override {
        // The planner takes a regular expression of letter classes for a rare match and filters
        // and sorts every row before the first page; as a CASE it reckons with half the rows and
        // reads them in the key's order, stopping after a page. A text too short to hold what
        // was typed is passed over before the expression runs: a long paste would otherwise cost
        // the server minutes over a large table.
        // A text is measured before its marks are taken out, which can only shorten it; other
        // values as they show, which a number's separators can make longer than its own text.
        const QString stored = column + QStringLiteral("::text");
        const bool asStored = type == FieldType::String && !needsFoldedText(typed);
        const QString shown = asStored ? stored : postgresShownText(column, type, scale);
        const QString measured = type == FieldType::String ? stored : shown;
        const QString like = foldedLikePattern(typed);
        const bool wholeNumber = type == FieldType::Integer || type == FieldType::Int64;
        Condition condition{
            QStringLiteral("CASE WHEN char_length(coalesce(%1, '')) < ? THEN false ").arg(measured),
            {shortestMatch(typed)}};
        // A whole number shows as ASCII digits, and an ASCII text folds to its lower case: LIKE
        // matches either exactly, several times faster than the expression, which is left to
        // the texts that hold other characters.
        if (!like.isNull() && wholeNumber) {
            condition.sql +=
                QStringLiteral("WHEN coalesce(%1, '') LIKE ? THEN true ELSE false END").arg(shown);
            condition.values << like;
        } else {
            if (!like.isNull() && type == FieldType::String) {
                condition.sql += QStringLiteral(
                                     "WHEN octet_length(coalesce(%1, '')) = "
                                     "char_length(coalesce(%1, '')) "
                                     "THEN lower(coalesce(%1, '') COLLATE \"C\") LIKE ? ")
                                     .arg(stored);
                condition.values << like;
            }
            condition.sql +=
                QStringLiteral("WHEN coalesce(%1, '') ~ ? THEN true ELSE false END").arg(shown);
            condition.values << postgresPattern(typed, asStored);
        }
        // Where a search index folds the column's text, a row the index rules out could not
        // match: the planner may read the index for a rare text, or the key's order for a common
        // one, weighing the two by the index's statistics.
        const bool shownAsStored = type == FieldType::String || wholeNumber;
        if (const QString indexed = searchLikePattern(typed);
            shownAsStored && !indexed.isNull() && indexedColumns(db).contains(name.toLower())) {
            condition.sql =
                QStringLiteral("%1 LIKE ? AND %2").arg(searchFoldedColumn(stored), condition.sql);
            condition.values.prepend(indexed);
        }
        return condition;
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

QString searchFoldBody() {
    static const QString body = searchFoldBodyOf();
    return body;
}

const SqlDialect& postgresDialect() {
    static const PostgresDialect dialect;
    return dialect;
}

}  // namespace platform
