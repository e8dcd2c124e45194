#include <QDate>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <set>

#include "platform/data/ColumnStore.h"
#include "platform/data/FilterModel.h"
#include "platform/data/SearchIndexes.h"
#include "platform/data/SqlDialect.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/SqlSelection.h"
#include "platform/data/TableModel.h"
#include "support/TestDatabases.h"

namespace {

const QString kSqlite = QStringLiteral("rule");
const QString kPostgres = QStringLiteral("rule_pg");
// The same server with the search indexes over the text and integer columns.
const QString kIndexed = QStringLiteral("rule_pg_indexed");
const QString kRows =
    QStringLiteral("SELECT id, texto, inteiro, real8, real4, valor, dia FROM regra");
const QStringList kColumns = {"id", "texto", "inteiro", "real8", "real4", "valor", "dia"};
constexpr quint32 kSeed = 20261213;

QString fromCode(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// Pieces a text is made of: whatever could make a database's idea of "contains, ignoring case
// and accents" differ from the grid's own.
QStringList textPieces() {
    QStringList pieces;
    const auto range = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c) {
            pieces << fromCode(c);
        }
    };
    range('a', 'z');
    range('A', 'Z');
    range('0', '9');
    range(0x00C0, 0x00FF);  // precomposed Latin
    range(0x0100, 0x017F);
    range(0x0410, 0x044F);  // Cyrillic
    pieces << QStringLiteral("Ё") << QStringLiteral("ё") << QStringLiteral("Ї");
    range(0x0391, 0x03A9);  // Greek, final sigma and accented vowels included
    range(0x03AC, 0x03CE);
    pieces << QStringLiteral("ΐ") << QStringLiteral("ΰ") << QStringLiteral("ᾳ")
           << QStringLiteral("ᾼ");
    range(0x0531, 0x0556);  // Armenian, and its ligature that folds to two letters
    range(0x0561, 0x0587);
    pieces << QStringLiteral("中") << QStringLiteral("文") << QStringLiteral("한")
           << QStringLiteral("カ");
    // Special case mappings: Kelvin, Ångström and Ohm signs, sharp s, long s, dotted and dotless
    // i, the apostrophe n, fullwidth and Deseret letters, a Bengali vowel that folds to two.
    for (const char32_t c : {0x212AU, 0x212BU, 0x2126U, 0x00DFU, 0x1E9EU, 0x017FU,  0x0130U,
                             0x0131U, 0x0149U, 0x1E9AU, 0xFF21U, 0xFF41U, 0x10400U, 0x10428U,
                             0x09CBU, 0x09C7U, 0x09BEU, 0x1F88U, 0xFB01U, 0xFEFFU}) {
        pieces << fromCode(c);
    }
    // Decomposed accents, one or two marks, and marks on their own: also those above the range
    // the fold strips, and those of other scripts.
    for (const char32_t mark : {0x0300U, 0x0301U, 0x0303U, 0x0308U, 0x0327U, 0x0345U, 0x0483U,
                                0x05B0U, 0x1DC0U, 0x20D7U, 0xFE20U, 0x1D167U}) {
        pieces << fromCode(mark) << QStringLiteral("a") + fromCode(mark)
               << QStringLiteral("O") + fromCode(mark) + fromCode(0x0301);
    }
    pieces << QStringLiteral("JOA\u0303O") << QStringLiteral("I\u0307") << QStringLiteral("ss");
    for (const char* symbols :
         {"%", "_", "'", "\"", "\\",   "^",           "$",   ".",     "|",      "?", "*",
          "+", "(", ")", "[",  "]",    "{",           "}",   "-",     ",",      "/", " ",
          ":", "=", "!", "#",  "***:", "[[:alpha:]]", "\\d", "\\x41", "\\u0041"}) {
        pieces << QString::fromLatin1(symbols);
    }
    for (const char32_t symbol : {0x20ACU, 0x00A9U, 0x2122U, 0x00B0U, 0x00B1U, 0x1F600U, 0x1F44DU,
                                  0x1F3FDU, 0x200DU, 0x2764U, 0xFE0FU, 0x0009U, 0x000AU}) {
        pieces << fromCode(symbol);
    }
    return pieces;
}

// A text as its code points, readable in a message: "JOA\u{0303}O".
QString escaped(const QString& text) {
    QString shown;
    for (const uint c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += QChar(char16_t(c));
        } else {
            shown += QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// What a user could type, found from a stored text: part of it in another case, accents
// dropped or composed, a letter left to "_", a run to "%".
QString typedFrom(const QString& stored, QRandomGenerator& random) {
    const QList<uint> codes = stored.toUcs4();
    if (codes.isEmpty()) {
        return QStringLiteral("%");
    }
    const int from = random.bounded(int(codes.size()));
    const int size = 1 + random.bounded(std::min<int>(8, int(codes.size()) - from));
    QString part =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()) + from, size);
    switch (random.bounded(5)) {
        case 0:
            part = part.toUpper();
            break;
        case 1:
            part = part.toLower();
            break;
        case 2:
            part = part.normalized(QString::NormalizationForm_D);
            break;
        case 3:
            part = part.normalized(QString::NormalizationForm_C);
            break;
        default:
            break;
    }
    QList<uint> typed = part.toUcs4();
    if (typed.size() > 2 && random.bounded(4) == 0) {
        typed[random.bounded(int(typed.size()))] = random.bounded(2) ? '_' : '%';
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(typed.constData()), typed.size());
}

struct Row {
    QString text;
    qint32 integer = 0;
    double real8 = 0;
    float real4 = 0;
    QString amount;
    QDate day;
};

double randomDouble(QRandomGenerator& random) {
    static const double kSpecial[] = {0.0,
                                      -0.0,
                                      1.0 / 3,
                                      2.0 / 3,
                                      -2.0 / 3,
                                      1234.5,
                                      0.1,
                                      1e15,
                                      999999999999999.9,
                                      123456789012345.0,
                                      1234567890123456789.0,
                                      0.0001,
                                      0.0000999999999999999999,
                                      1e-5,
                                      -1.5e-7,
                                      5e-324,
                                      std::numeric_limits<double>::max(),
                                      -std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};
    if (random.bounded(4) == 0) {
        return kSpecial[random.bounded(int(std::size(kSpecial)))];
    }
    const double mantissa = random.generateDouble() * (random.bounded(2) ? 1 : -1);
    return mantissa * std::pow(10.0, random.bounded(-30, 30));
}

// Texts that a random draw meets too rarely: a letter that folds to two, or two letters that
// fold to it, a name in capitals of another script, accents stored apart from their letter.
const QStringList kChosenTexts = {
    QStringLiteral("Straße"),
    QStringLiteral("STRASSE"),
    QStringLiteral("Maßstab"),
    QStringLiteral("\u0149"),
    QStringLiteral("\u02BCn"),
    QStringLiteral("\u09CB"),
    QStringLiteral("\u09C7\u09BE"),
    QStringLiteral("JOA\u0303O"),
    QStringLiteral("JOÃO"),
    QStringLiteral("ЧЕХОВ"),
    QStringLiteral("чехов"),
    QStringLiteral("ΣΟΦΊΑ"),
    QStringLiteral("σοφία"),
    QStringLiteral("\u212Aelvin"),
    QStringLiteral("İSTANBUL"),
    QStringLiteral("ıi"),
    QStringLiteral("ſ"),
    QStringLiteral("\u1E9A"),
    QStringLiteral("\u0587"),
    QStringLiteral("\uFB01"),
    QStringLiteral("a\u0301\u0301\u0301b"),
    QStringLiteral("\u0303"),
    QStringLiteral("ԱՐՄԵՆ"),
    QStringLiteral("ﾊﾝｶｸ中文"),
};

// Amounts as a user meets them, with the decimals their column declares: whole, below one,
// negative, zero.
const QStringList kChosenAmounts = {
    QStringLiteral("7107.60"), QStringLiteral("4609.00"),    QStringLiteral("0.50"),
    QStringLiteral("-12.30"),  QStringLiteral("107.60"),     QStringLiteral("0.00"),
    QStringLiteral("-0.05"),   QStringLiteral("1000000.00"),
};

std::vector<Row> randomRows(QRandomGenerator& random) {
    const QStringList pieces = textPieces();
    std::vector<Row> rows;
    for (int i = 0; i < 300; ++i) {
        Row row;
        const int size = i % 50 == 49 ? 3000 : random.bounded(12);
        for (int piece = 0; piece < size; ++piece) {
            row.text += pieces.at(random.bounded(int(pieces.size())));
        }
        if (i >= 100 && i - 100 < kChosenTexts.size()) {
            row.text = kChosenTexts.at(i - 100);
        }
        row.integer = i % 25 == 0 ? std::numeric_limits<qint32>::min() + i
                                  : qint32(random.bounded(-100000, 100000));
        row.real8 = randomDouble(random);
        row.real4 = float(randomDouble(random) / 1e10);
        const qint64 cents = qint64(random.generateDouble() * 2e15) - qint64(1e15);
        row.amount = QStringLiteral("%1%2.%3")
                         .arg(cents < 0 ? "-" : "")
                         .arg(std::abs(cents) / 100)
                         .arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
        if (i >= 150 && i - 150 < kChosenAmounts.size()) {
            row.amount = kChosenAmounts.at(i - 150);
        }
        row.day = QDate(1, 1, 1).addDays(random.bounded(3652058));
        rows.push_back(row);
    }
    return rows;
}

void storeRows(const QString& connection, const std::vector<Row>& rows) {
    testing_support::runSql(QStringLiteral("CREATE TABLE regra (id INTEGER PRIMARY KEY, "
                                           "texto TEXT, inteiro INTEGER, real8 DOUBLE PRECISION, "
                                           "real4 REAL, valor NUMERIC(15,2), dia DATE)"),
                            connection);
    QSqlDatabase db = QSqlDatabase::database(connection);
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO regra VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        insert.addBindValue(int(i));
        insert.addBindValue(i == 7 ? QVariant(QMetaType(QMetaType::QString)) : row.text);
        insert.addBindValue(row.integer);
        insert.addBindValue(row.real8);
        insert.addBindValue(row.real4);
        insert.addBindValue(i == 8 ? QVariant(QMetaType(QMetaType::QString)) : row.amount);
        insert.addBindValue(row.day);
        if (!insert.exec()) {
            qFatal("%s", qPrintable(insert.lastError().text()));
        }
    }
    db.commit();
}

// The ids of the rows the database selects with `typed` in the filter of `column`.
std::set<int> databaseFinds(const QString& connection, int column, const QString& typed,
                            QString& refused) {
    const QSqlDatabase db = QSqlDatabase::database(connection);
    QSqlQuery probe(db);
    probe.exec(kRows);
    platform::SqlSelection selection;
    selection.filters.insert(column, typed);
    const platform::BoundStatement statement =
        platform::selectionStatement(db, {kRows, {}}, platform::resultColumns(probe), selection);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql)) {
        qFatal("%s", qPrintable(query.lastError().text()));
    }
    for (const QVariant& value : statement.values) {
        query.addBindValue(value);
    }
    std::set<int> ids;
    if (!query.exec()) {
        refused = query.lastError().text();
    }
    while (query.next()) {
        ids.insert(query.value(0).toInt());
    }
    return ids;
}

}  // namespace

class TestMatchingRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QRandomGenerator random(kSeed);
        m_rows = randomRows(random);
        const QString error =
            testing_support::openTestEngines(kSqlite, m_folder.filePath(QStringLiteral("regra.db")),
                                             kPostgres, {QStringLiteral("regra")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString& connection : testing_support::openConnections({kSqlite, kPostgres})) {
            const QSqlDatabase db = QSqlDatabase::database(connection);
            platform::SqlDialect::of(db).prepare(db);
            storeRows(connection, m_rows);
        }
        if (QSqlDatabase::database(kPostgres, false).isOpen()) {
            QString refused;
            databaseFinds(kPostgres, 1, QStringLiteral("abc"), refused);
            QSqlDatabase indexed = QSqlDatabase::cloneDatabase(kPostgres, kIndexed);
            QVERIFY2(indexed.open(), qPrintable(indexed.lastError().text()));
            // The tool's own extension and function, and indexes as it writes them.
            QVector<platform::SearchIndexStatement> statements =
                platform::searchIndexCreation(QSqlDatabase()).mid(0, 2);
            for (const char* column : {"texto", "inteiro"}) {
                statements.push_back(
                    {column, QStringLiteral("CREATE INDEX regra_%1 ON regra USING gin (%2 "
                                            "gin_trgm_ops)")
                                 .arg(column, platform::searchFoldedColumn(
                                                  QLatin1String(column) + QStringLiteral("::text")))});
            }
            statements.push_back({"ANALYZE", QStringLiteral("ANALYZE regra")});
            platform::runSearchIndexStatements(indexed, statements);
        }
    }

    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres, kIndexed}); }

    // With the indexes, a typed text of three letters is read through the index: the dialect
    // found it on the connection and wrote the condition the planner matches to it. The plain
    // connection read the database before the indexes were made, and keeps to its scan.
    void typedTextReadsTheSearchIndex() {
        VANTREL_SKIP_UNLESS_OPEN(kIndexed);
        // Two letters between wildcards hold no trigram, and are left to the scan.
        const struct {
            int column;
            QString typed;
            bool readsIndex;
        } cases[] = {{1, QStringLiteral("JOÃ"), true},
                     {2, QStringLiteral("123"), true},
                     {1, QStringLiteral("joã%o"), true},
                     {1, QStringLiteral("jo%o"), false},
                     {1, QStringLiteral("joão") + QChar(0), false},
                     {1, QStringLiteral("é"), false}};
        for (const auto& [connection, indexed] :
             {std::pair{kIndexed, true}, std::pair{kPostgres, false}}) {
            for (const auto& [column, typed, readsIndex] : cases) {
                const bool scans = indexed && readsIndex;
                QSqlDatabase db = QSqlDatabase::database(connection);
                // Counted within a transaction, where the server holds the count back: it may
                // hold earlier ones too.
                const auto scansSoFar = [&] {
                    QSqlQuery count(db);
                    const bool read =
                        count.exec(QStringLiteral(
                                       "SELECT pg_stat_get_xact_numscans('regra_%1'::regclass)")
                                       .arg(kColumns.at(column))) &&
                        count.next();
                    return read ? count.value(0).toInt() : -1;
                };
                QVERIFY(db.transaction());
                // A table this small is read whole unless the planner is told otherwise.
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("SET LOCAL enable_seqscan = off")));
                const int before = scansSoFar();
                QString refused;
                const std::set<int> found = databaseFinds(connection, column, typed, refused);
                QVERIFY2(refused.isEmpty(), qPrintable(refused));
                const int counted = scansSoFar() - before;
                QVERIFY(before >= 0);
                QVERIFY(db.rollback());
                QVERIFY2((counted > 0) == scans, qPrintable(QStringLiteral("%1 %2: %3 scans, %4 rows")
                                                          .arg(connection, typed)
                                                          .arg(counted)
                                                          .arg(found.size())));
            }
        }
    }

    // For every typed text, the database selects exactly the rows the grid's own filter finds
    // in memory, on the text each cell shows: texts of any script, accents composed or not,
    // wildcards, pattern and control characters; integers, doubles, reals, amounts with their
    // declared decimals, dates.
    void databaseFindsExactlyWhatMemoryFinds_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<int>("column");
        for (const QString& connection : {kSqlite, kPostgres}) {
            for (int column = 1; column < kColumns.size(); ++column) {
                QTest::addRow("%s %s", qPrintable(connection), qPrintable(kColumns.at(column)))
                    << connection << column;
            }
        }
    }
    void databaseFindsExactlyWhatMemoryFinds() {
        QFETCH(QString, connection);
        QFETCH(int, column);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        compareWithMemory(connection, column);
    }

    // The same with the search indexes over the text and integer columns: their pre-filter
    // drops no row the filter shows.
    void searchIndexesDropNoRow_data() {
        QTest::addColumn<int>("column");
        for (int column = 1; column < kColumns.size(); ++column) {
            QTest::addRow("%s", qPrintable(kColumns.at(column))) << column;
        }
    }
    void searchIndexesDropNoRow() {
        QFETCH(int, column);
        VANTREL_SKIP_UNLESS_OPEN(kIndexed);
        compareWithMemory(kIndexed, column);
    }

private:
    void compareWithMemory(const QString& connection, int column) {
        platform::SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(kRows);
        query.open();
        platform::TableModel model;
        model.setDataSet(&query);
        for (const QString& name : kColumns) {
            model.addColumn({name, name});
        }
        while (model.canFetchMore({})) {
            model.fetchMore({});
        }
        platform::FilterModel filter;
        filter.setSourceModel(&model);
        QCOMPARE(model.rowCount(), int(m_rows.size()));

        QRandomGenerator random(kSeed + quint32(column));
        const QStringList pieces = textPieces();
        QStringList typedTexts = {QString(QChar(0x0303)),
                                  QString(QChar(0x0301)) + QChar(0x0308),
                                  QStringLiteral("joao"),
                                  QString(QChar(0)),
                                  QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                                  QStringLiteral("%"),
                                  QStringLiteral("_"),
                                  QStringLiteral("__"),
                                  QStringLiteral("k"),
                                  QStringLiteral("ss"),
                                  QStringLiteral("σ"),
                                  QStringLiteral("e+"),
                                  QStringLiteral("e-"),
                                  QStringLiteral(","),
                                  QString(QChar(0xFEFF)) + QLatin1Char('a'),
                                  QStringLiteral("ß"),
                                  QStringLiteral("İ"),
                                  QStringLiteral("ı"),
                                  QStringLiteral("ſ"),
                                  QStringLiteral("ς"),
                                  QStringLiteral("Ω"),
                                  QStringLiteral("s"),
                                  QStringLiteral("sst"),
                                  QStringLiteral("aßs"),
                                  QStringLiteral("\u02BCn"),
                                  QStringLiteral("n"),
                                  QStringLiteral("\u09C7"),
                                  QStringLiteral("\u09BE"),
                                  QStringLiteral("\u09CB"),
                                  QStringLiteral("чех"),
                                  QStringLiteral("ЧЕХ"),
                                  QStringLiteral("σοφια"),
                                  QStringLiteral("ΣΟΦΙΑ"),
                                  QStringLiteral("kelvin"),
                                  QStringLiteral("istanbul"),
                                  QStringLiteral("i\u0307"),
                                  QStringLiteral("a\u02BE"),
                                  QStringLiteral("\u0565\u0582"),
                                  QStringLiteral("fi"),
                                  QStringLiteral("ab"),
                                  QStringLiteral("արմեն"),
                                  QStringLiteral("ԱՐՄ"),
                                  QStringLiteral("7107,6"),
                                  QStringLiteral("07,60"),
                                  QStringLiteral("4609,0"),
                                  QStringLiteral(",00"),
                                  QStringLiteral("-0,"),
                                  QStringLiteral("0,5")};
        for (int i = 0; i < 150; ++i) {
            const int row = random.bounded(int(m_rows.size()));
            typedTexts << typedFrom(model.index(row, column).data().toString(), random);
        }
        for (int i = 0; i < 40; ++i) {
            QString typed;
            for (int size = 1 + random.bounded(4); size > 0; --size) {
                typed += pieces.at(random.bounded(int(pieces.size())));
            }
            typedTexts << typed;
        }
        // A whole cell typed again, and a long paste.
        for (int i = 0; i < 20; ++i) {
            typedTexts << model.index(random.bounded(int(m_rows.size())), column).data().toString();
        }
        typedTexts << m_rows[49].text.left(10000);
        QString paste;
        while (paste.size() < 10000) {
            paste += QStringLiteral("Ação São João Conceição ÁLVARO d'água müller ");
        }
        typedTexts << paste.left(10000);

        QStringList differences;
        for (const QString& typed : std::as_const(typedTexts)) {
            if (typed.isEmpty()) {
                continue;
            }
            filter.setColumnFilter(column, typed);
            std::set<int> inMemory;
            for (int row = 0; row < filter.rowCount(); ++row) {
                inMemory.insert(filter.index(row, 0).data().toInt());
            }
            QString refused;
            const std::set<int> found = databaseFinds(connection, column, typed, refused);
            if (!refused.isEmpty()) {
                differences << QStringLiteral("typed %1: the database refuses it: %2")
                                   .arg(escaped(typed).left(120), refused.left(200));
                continue;
            }
            if (found == inMemory) {
                continue;
            }
            // The first row on which they differ, with the text it shows.
            int differing = -1;
            for (int id = 0; id < int(m_rows.size()) && differing < 0; ++id) {
                if (found.count(id) != inMemory.count(id)) {
                    differing = id;
                }
            }
            QString shown;
            for (int row = 0; row < model.rowCount(); ++row) {
                if (model.index(row, 0).data().toInt() == differing) {
                    shown = model.index(row, column).data().toString();
                }
            }
            differences << QStringLiteral(
                               "typed %1: the grid %2 row %3 %4, the database %5 "
                               "(%6 rows against %7)")
                               .arg(escaped(typed).left(120))
                               .arg(inMemory.count(differing) ? "finds" : "does not find")
                               .arg(differing)
                               .arg(escaped(shown).left(120))
                               .arg(found.count(differing) ? "does" : "does not")
                               .arg(found.size())
                               .arg(inMemory.size());
        }
        // The first few pairs tell the fault; the count how far it reaches.
        QVERIFY2(differences.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, %2 of %3 typed texts differ:\n")
                                .arg(kSeed)
                                .arg(differences.size())
                                .arg(typedTexts.size()) +
                            differences.mid(0, 6).join(QLatin1Char('\n'))));
    }

    QTemporaryDir m_folder;
    std::vector<Row> m_rows;
};

QTEST_GUILESS_MAIN(TestMatchingRule)
#include "test_matchingRule.moc"
