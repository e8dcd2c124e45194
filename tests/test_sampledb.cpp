/*
 * Tests the sample database builder on SQLite and, when a test server is given, on PostgreSQL.
 * initTestCase builds the sample once per open engine with a fixed seed, and most tests then read
 * from those connections. Table contents are compared through SHA-256 digests of canonical text,
 * so the digests agree across engines and row orders. Data-driven rules run SQL statements that
 * must each return zero. Other tests check document check digits, PostgreSQL's acceptance of other
 * engines' forms, generated entry dates, the replacement of a SQLite file, progress reporting and
 * stopping, and the error raised by a refused statement.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "platform/core/Exception.h"
#include "support/TestDatabases.h"
#include "tools/sampledb/SampleDatabase.h"
#include "tools/sampledb/Tables.h"

namespace {

// The seed and the row count shared by the main sample. rulesHold expects exactly kRows rows in
// CLIENTES and SINF, and invoiceKeysHaveValidCheckDigits expects exactly kRows keys.
constexpr quint32 kSeed = 7;
constexpr qint64 kRows = 300;
const QString kSqlite = QStringLiteral("sample_sqlite");
const QString kPostgres = QStringLiteral("sample_pg");

// The query is forward-only because callers read each result once, in order. On failure it warns
// with the error and the statement and still returns the query, whose next() then gives false, so
// callers see no rows.
QSqlQuery select(const QString& connection, const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(connection));
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        qWarning("%s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    }
    return query;
}

// Gives -1 when there is no row, including after a failed statement, so a broken rule statement
// can never pass as the 0 that rulesHold expects.
qint64 number(const QString& connection, const QString& sql) {
    QSqlQuery query = select(connection, sql);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// A value as the same text on both engines: numbers to four places, dates in ISO form.
QString canonical(const QVariant& value, QMetaType fieldType) {
    // A null becomes a marker of its own, so it does not hash the same as an empty text.
    if (value.isNull()) {
        return QStringLiteral("\\N");
    }
    // A value counts as numeric if either its own type or the column's declared type is numeric.
    // An engine that returns 3 as an integer and another that returns 3.0 as a double both give
    // "3.0000".
    const auto numeric = [](QMetaType type) {
        return type.id() == QMetaType::Double || type.id() == QMetaType::Int ||
               type.id() == QMetaType::LongLong || type.id() == QMetaType::UInt ||
               type.id() == QMetaType::ULongLong;
    };
    if (numeric(value.metaType()) || numeric(fieldType)) {
        return QString::number(value.toDouble(), 'f', 4);
    }
    if (value.metaType().id() == QMetaType::QDate) {
        return value.toDate().toString(Qt::ISODate);
    }
    return value.toString();
}

// A digest of every row of the table, whatever order the engine gives them in.
QByteArray checksum(const QString& connection, const QString& table) {
    // The columns come in whatever order the engine reports them for SELECT *.
    QSqlQuery query = select(connection, QStringLiteral("SELECT * FROM ") + table);
    QStringList rows;
    while (query.next()) {
        QStringList values;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            values << canonical(query.value(i), record.field(i).metaType());
        }
        // The unit separator keeps field boundaries apart: the fields "a","bc" and "ab","c" give
        // different rows.
        rows << values.join(QChar(0x1f));
    }
    // Sorting the rows removes any dependence on the order in which the engine returns them.
    rows.sort();
    return QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

// Digests are keyed by each name in sampledb::tableNames(). A std::map orders its keys, so two
// results compare equal as whole maps.
std::map<QString, QByteArray> checksums(const QString& connection) {
    std::map<QString, QByteArray> sums;
    for (const QString& table : sampledb::tableNames()) {
        sums[table] = checksum(connection, table);
    }
    return sums;
}

// The digests of every table of the sample in `file`.
std::map<QString, QByteArray> fileChecksums(const QString& file) {
    // The connection name is fixed. The scope guard closes the connection on every return,
    // including the early one after an open error, so the next call can reuse the name.
    const QString connection = QStringLiteral("sample_file");
    const auto closeFile =
        qScopeGuard([&connection] { testing_support::closeConnections({connection}); });
    const QString error = testing_support::openTestSqlite(connection, file);
    if (!error.isEmpty()) {
        qWarning("%s", qPrintable(error));
        // An empty map fails any comparison with a full one, so an unreadable file fails the
        // caller's check.
        return {};
    }
    return checksums(connection);
}

// Whether the sample was built; a refused statement's message goes to the test's output.
bool built(QSqlDatabase& db, quint32 seed) {
    // Catching DatabaseError turns a refused statement into a false result that the caller's
    // QVERIFY reports, rather than an exception leaving the test function.
    try {
        return sampledb::build(db, {seed, kRows});
    } catch (const platform::DatabaseError& error) {
        qWarning("%s", qPrintable(error.message()));
        return false;
    }
}

// On failure, these macros return only from this helper; the test is already marked failed, and
// the caller goes on.
void buildSqlite(const QString& connection, const QString& file, quint32 seed) {
    QCOMPARE(testing_support::openTestSqlite(connection, file), QString());
    QSqlDatabase db = QSqlDatabase::database(connection);
    QVERIFY(built(db, seed));
}

// The check digit of CPF and CNPJ numbers: weights rising from 2 at the right, modulo 11.
bool checkDigitsValid(const QString& number, int weightLimit) {
    QString digits = number;
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    for (int position = int(digits.size()) - 2; position < digits.size(); ++position) {
        int sum = 0;
        int weight = 2;
        for (int i = position - 1; i >= 0; --i) {
            sum += digits.at(i).digitValue() * weight;
            weight = weight == weightLimit ? 2 : weight + 1;
        }
        const int expected = sum % 11 < 2 ? 0 : 11 - sum % 11;
        if (digits.at(position).digitValue() != expected) {
            return false;
        }
    }
    return true;
}

}  // namespace

// m_folder holds this run's SQLite files and is removed with the test object.
class TestSampleDb : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    // The connections that openConnections reports among the SQLite and PostgreSQL names. Loops
    // over it cover only the engines in use.
    QStringList engines() const { return testing_support::openConnections({kSqlite, kPostgres}); }

private slots:
    // The build drops its tables itself.
    void initTestCase() {
        // A failed check here stops the whole run, since every later test reads the sample built
        // in this function.
        QVERIFY(m_folder.isValid());
        QCOMPARE(testing_support::openTestEngines(
                     kSqlite, m_folder.filePath(QStringLiteral("sample.db")), kPostgres, {}),
                 QString());
        for (const QString& connection : engines()) {
            QSqlDatabase db = QSqlDatabase::database(connection);
            QVERIFY(built(db, kSeed));
        }
    }

    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres}); }

    // A second SQLite file built with the same seed must give the same digest for every table.
    // PostgreSQL is held to the SQLite digests only when a test server is given; canonical makes
    // that comparison possible.
    void sameSeedGivesTheSameRows() {
        const QString again = QStringLiteral("sample_again");
        buildSqlite(again, m_folder.filePath(QStringLiteral("again.db")), kSeed);
        const auto sums = checksums(kSqlite);
        QCOMPARE(checksums(again), sums);
        testing_support::closeConnections({again});
        if (testing_support::testPostgresGiven()) {
            QCOMPARE(checksums(kPostgres), sums);
        }
    }

    // Seed kSeed + 1 must change each of these four tables; the other tables are not required to
    // differ.
    void anotherSeedGivesOtherRows() {
        const QString other = QStringLiteral("sample_other");
        buildSqlite(other, m_folder.filePath(QStringLiteral("other.db")), kSeed + 1);
        for (const QString table : {"CLIENTES", "SINF", "COBRANCA", "SICRTC"}) {
            QVERIFY2(checksum(other, table) != checksum(kSqlite, table), qPrintable(table));
        }
        testing_support::closeConnections({other});
    }

    // Both lists are sorted, so only the set of names matters and not the order in which either
    // side gives them.
    void tableNamesAreTheTablesBuilt() {
        QStringList built = QSqlDatabase::database(kSqlite).tables();
        QStringList names = sampledb::tableNames();
        built.sort();
        names.sort();
        QCOMPARE(built, names);
    }

    // Each statement counts the rows that break a rule of the sample's data.
    void rulesHold_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("sql");
        // Every statement yields 0 when its rule holds. "COUNT(*) - kRows" gives 0 only for the
        // exact count. "1 - COUNT(*)" over a LIMIT 1 subquery gives 0 when at least one row exists
        // and 1 when none does. "2 - COUNT(DISTINCT STATUS)" gives 0 with exactly two statuses.
        // The 0.0051 tolerance on ISS allows for rounding to cents.
        const std::pair<const char*, QString> rules[] = {
            {"customers: exactly the rows asked for",
             QStringLiteral("SELECT COUNT(*) - %1 FROM CLIENTES").arg(kRows)},
            {"own invoices: exactly the rows asked for",
             QStringLiteral("SELECT COUNT(*) - %1 FROM SINF").arg(kRows)},
            {"a customer is a person with a CPF or a company with a CNPJ",
             "SELECT COUNT(*) FROM CLIENTES WHERE (CPF_CLI IS NULL) = (CGC_CLI IS NULL)"},
            {"own invoice total",
             "SELECT COUNT(*) FROM SINF WHERE ABS(VRTOTAL_NF - (VRPROD_NF + FRETE + VRSEG_NF + "
             "VRIPI_NF - VRDESC_NF)) > 0.001"},
            {"own invoice ICMS base",
             "SELECT COUNT(*) FROM SINF WHERE ABS(BASECAL_NF - (VRPROD_NF + FRETE + VRSEG_NF - "
             "VRDESC_NF)) > 0.001"},
            {"own invoice fiscal code is its movement's",
             "SELECT COUNT(*) FROM SINF JOIN TIPOMOV ON CODIGO_TM = NATOPER_NF "
             "WHERE COD_CFO_TM <> CODFISCAL"},
            {"outgoing invoice names a customer",
             "SELECT COUNT(*) FROM SINF S WHERE SUBSTRING(CODFISCAL, 1, 1) IN ('5', '6', '7') "
             "AND NOT EXISTS (SELECT 1 FROM CLIENTES WHERE CODIGO_CLI = S.CODCLI_NF)"},
            {"incoming invoice names a supplier",
             "SELECT COUNT(*) FROM SINF S WHERE SUBSTRING(CODFISCAL, 1, 1) NOT IN ('5', '6', '7') "
             "AND NOT EXISTS (SELECT 1 FROM FORNECED WHERE CODIGO_FOR = S.CODCLI_NF)"},
            {"incoming invoices exist",
             "SELECT 1 - COUNT(*) FROM (SELECT 1 AS X FROM SINF "
             "WHERE SUBSTRING(CODFISCAL, 1, 1) IN ('1', '2') LIMIT 1) S"},
            {"service invoice ISS is the total at its rate",
             "SELECT COUNT(*) FROM SINFSERV WHERE ABS(VRISS_NF - VRTOTAL_NF * ALIQ_ISS / 100.0) "
             "> 0.0051"},
            {"electronic service invoice ISS is the total at its rate",
             "SELECT COUNT(*) FROM SINFES WHERE ABS(VRISS_NF - VRTOTAL_NF * ALIQ_ISS / 100.0) > "
             "0.0051"},
            {"service invoice net of withholdings",
             "SELECT COUNT(*) FROM SINFSERV WHERE ABS(VR_LIQUIDO - (VRTOTAL_NF - VRIR_RET - "
             "VRPCC_RET - VRISS_RET)) > 0.001"},
            {"electronic service invoice net of withholdings",
             "SELECT COUNT(*) FROM SINFES WHERE ABS(VR_LIQUIDO - (VRTOTAL_NF - VRIR_RET - "
             "VRPCC_RET - VRISS_RET)) > 0.001"},
            {"sales document discount within its total",
             "SELECT COUNT(*) FROM SIPVENDA WHERE VRDES_PVE < 0 OR VRDES_PVE > VRTOT_PVE"},
            {"sales document customer in both columns",
             "SELECT COUNT(*) FROM SIPVENDA WHERE CDCLI_PVE <> CODCLI_PVE"},
            {"transport document between two customers",
             "SELECT COUNT(*) FROM SICRTC WHERE REMETENTE = DESTINATA"},
            {"some bills have no bank number",
             "SELECT 1 - COUNT(*) FROM (SELECT 1 AS X FROM COBRANCA WHERE NOSSO_NUME = '' "
             "LIMIT 1) B"},
            {"vehicles active and inactive", "SELECT 2 - COUNT(DISTINCT STATUS) FROM MVEICULO"},
            {"document lines share their document's heading",
             "SELECT COUNT(*) FROM (SELECT NF FROM MOVIM GROUP BY NF HAVING COUNT(DISTINCT "
             "TIPO_REG) > 1 OR COUNT(DISTINCT CODFOR) > 1 OR COUNT(DISTINCT DATMOV) > 1) M"},
        };
        // One row per rule and engine, named by both, so a failure shows which engine broke which
        // rule.
        for (const QString& connection : engines()) {
            for (const auto& [name, sql] : rules) {
                QTest::addRow("%s, %s", name, qPrintable(connection)) << connection << sql;
            }
        }
    }
    void rulesHold() {
        QFETCH(QString, connection);
        QFETCH(QString, sql);
        QCOMPARE(number(connection, sql), 0);
    }

    // weightLimit is 11 for CPF, whose weights never wrap for 9 or 10 digits, and 9 for CNPJ,
    // whose weights wrap after 9.
    void documentsHaveValidCheckDigits_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("weightLimit");
        const QString cpf = QStringLiteral("^\\d{3}\\.\\d{3}\\.\\d{3}-\\d{2}$");
        const QString cnpj = QStringLiteral("^\\d{2}\\.\\d{3}\\.\\d{3}/\\d{4}-\\d{2}$");
        QTest::newRow("customer CPF")
            << "SELECT CPF_CLI FROM CLIENTES WHERE CPF_CLI IS NOT NULL" << cpf << 11;
        QTest::newRow("customer CNPJ")
            << "SELECT CGC_CLI FROM CLIENTES WHERE CGC_CLI IS NOT NULL" << cnpj << 9;
        QTest::newRow("supplier CPF")
            << "SELECT CPF_FOR FROM FORNECED WHERE CPF_FOR IS NOT NULL" << cpf << 11;
        QTest::newRow("supplier CNPJ")
            << "SELECT CGC_FOR FROM FORNECED WHERE CGC_FOR IS NOT NULL" << cnpj << 9;
        QTest::newRow("carrier CNPJ")
            << "SELECT CGC_TRA FROM SIESTTRA WHERE CGC_TRA IS NOT NULL" << cnpj << 9;
    }
    // Only the SQLite sample is read. The format check returns first on a mismatch, so
    // checkDigitsValid always gets a well-formed number. checked > 0 keeps an empty result from
    // passing.
    void documentsHaveValidCheckDigits() {
        QFETCH(QString, sql);
        QFETCH(QString, format);
        QFETCH(int, weightLimit);
        const QRegularExpression pattern(format);
        QSqlQuery query = select(kSqlite, sql);
        int checked = 0;
        while (query.next()) {
            const QString document = query.value(0).toString();
            QVERIFY2(pattern.match(document).hasMatch(), qPrintable(document));
            QVERIFY2(checkDigitsValid(document, weightLimit), qPrintable(document));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // Each key must have 44 characters, with the last being the check digit of the first 43. The
    // weights run from 2 at the right and wrap after 9, with the same modulo 11 rule as
    // checkDigitsValid.
    void invoiceKeysHaveValidCheckDigits() {
        QSqlQuery query = select(kSqlite, QStringLiteral("SELECT CHAVE FROM SINFEREG"));
        int checked = 0;
        while (query.next()) {
            const QString key = query.value(0).toString();
            QCOMPARE(key.size(), 44);
            int sum = 0;
            int weight = 2;
            for (int i = 42; i >= 0; --i) {
                sum += key.at(i).digitValue() * weight;
                weight = weight == 9 ? 2 : weight + 1;
            }
            QCOMPARE(key.at(43).digitValue(), sum % 11 < 2 ? 0 : 11 - sum % 11);
            ++checked;
        }
        QCOMPARE(checked, kRows);
    }

    // Each row is a form written for another engine: iif, casts to SQL_VARCHAR and SQL_INTEGER,
    // and a date text with the day first. The PostgreSQL connection must evaluate each one to the
    // expected text.
    void postgresTakesTheOtherEnginesForms_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("iif of untyped texts, nested")
            << "SELECT iif(2 = 3, 'dois', iif(3 = 3, 'três', 'outro'))"
            << "três";
        QTest::newRow("iif of numbers") << "SELECT iif(1 < 2, 10, 20)"
                                        << "10";
        QTest::newRow("iif of a column and an untyped text")
            << "SELECT iif(CODIGO_CLI = 1, NOME_CLI, 'outro') FROM CLIENTES WHERE CODIGO_CLI = 2"
            << "outro";
        QTest::newRow("cast to sql_varchar") << "SELECT CAST(12 AS SQL_VARCHAR) || 'x'"
                                             << "12x";
        QTest::newRow("cast to sql_integer") << "SELECT CAST('41' AS SQL_INTEGER) + 1"
                                             << "42";
        QTest::newRow("day-month-year date") << "SELECT CAST('02/01/2025' AS DATE)"
                                             << "2025-01-02";
    }
    void postgresTakesTheOtherEnginesForms() {
        // Without a test server, each row is skipped rather than failed.
        if (!testing_support::testPostgresGiven()) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // A new session, which takes the database's date style.
        const QString fresh = QStringLiteral("sample_pg_fresh");
        const auto closeFresh =
            qScopeGuard([&fresh] { testing_support::closeConnections({fresh}); });
        // A clone of the shared connection, so nothing set on the shared session reaches this
        // query. The guard closes the clone on every exit, including a failed check.
        QVERIFY(QSqlDatabase::cloneDatabase(QSqlDatabase::database(kPostgres), fresh).open());
        QVariant value;
        {
            QSqlQuery query = select(fresh, sql);
            QVERIFY(query.next());
            value = query.value(0);
        }
        // A date is compared in ISO form, and any other value as its text.
        QCOMPARE(value.metaType().id() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                           : value.toString(),
                 expected);
    }

    // Goods come in after their invoice is issued, and never after the sample's last day, which
    // is today in the gallery. The sample is large enough to have invoices in each of its last
    // days, where an entry could fall after it.
    void receivedInvoicesEnterBetweenIssueAndLastDay() {
        // The tables are generated in memory, with no database involved. Using 100000 units makes
        // invoices in the last days likely, as the comment above requires.
        const QDate today = QDate::currentDate();
        const QList<sampledb::Table> tables = sampledb::sampleTables(kSeed, 100000, today);
        const auto table = std::find_if(
            tables.cbegin(), tables.cend(),
            [](const sampledb::Table& t) { return t.name == QLatin1String("SINFENT2"); });
        QVERIFY(table != tables.cend());
        // Gives the column's index, or columns.size() when the name is absent; the check below
        // catches that case.
        const auto column = [&table](const QString& name) {
            return std::find_if(table->columns.cbegin(), table->columns.cend(),
                                [&name](const sampledb::Column& c) { return c.name == name; }) -
                   table->columns.cbegin();
        };
        const qsizetype issuedAt = column(QStringLiteral("DATA_NF"));
        const qsizetype enteredAt = column(QStringLiteral("DT_ENT_NF"));
        const qsizetype width = table->columns.size();
        QVERIFY(issuedAt < width && enteredAt < width);
        qint64 inLastDays = 0;
        sampledb::RowValues values;
        // Units are numbered from 1. Each unit gets its own Random from the seed, the table name
        // and its number. fill appends that unit's rows flat, width values per row, so the inner
        // loop steps by width over however many rows a unit yields.
        for (qint64 number = 1; number <= table->units; ++number) {
            values.clear();
            sampledb::Random random = sampledb::unitRandom(kSeed, table->name, number);
            table->fill(number, random, values);
            for (qsizetype row = 0; row < values.size(); row += width) {
                const QDate issued = values.at(row + issuedAt).toDate();
                const QDate entered = values.at(row + enteredAt).toDate();
                QVERIFY2(issued <= entered && entered <= today,
                         qPrintable(QStringLiteral("invoice %1: issued %2, entered %3")
                                        .arg(number)
                                        .arg(issued.toString(Qt::ISODate),
                                             entered.toString(Qt::ISODate))));
                // Invoices issued fewer than 4 days before today are counted. At least one is
                // required, so the upper bound on entry dates is exercised where it could fail.
                inLastDays += issued.daysTo(today) < 4 ? 1 : 0;
            }
        }
        QVERIFY(inLastDays > 0);
    }

    // A sample file built again is replaced only once the new one is finished: stopped, the old
    // one stays as it was. Nothing is left beside it either way.
    void sqliteFileReplacedOnlyWhenFinished() {
        // A directory of its own, so entryList sees only this test's files.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("amostra.db"));
        const QStringList onlyTheFile{QStringLiteral("amostra.db")};
        QVERIFY(sampledb::buildSqliteFile(file, {kSeed, 100}));
        const auto before = fileChecksums(file);
        QCOMPARE(before.size(), size_t(sampledb::tableNames().size()));

        // The callback refuses at 50%, so the build returns false. The file must keep its earlier
        // digests, and no other file may remain beside it.
        QVERIFY(!sampledb::buildSqliteFile(file, {kSeed + 1, 100},
                                           [](int percent) { return percent < 50; }));
        QCOMPARE(fileChecksums(file), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), onlyTheFile);

        // A finished build with the new seed replaces the file, and the changed CLIENTES digest
        // shows the replacement.
        QVERIFY(sampledb::buildSqliteFile(file, {kSeed + 1, 100}));
        const auto after = fileChecksums(file);
        QCOMPARE(after.size(), before.size());
        QVERIFY(after.at(QStringLiteral("CLIENTES")) != before.at(QStringLiteral("CLIENTES")));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), onlyTheFile);
    }

    void progressRunsToAHundredAndStopsWhenAsked() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "sample_progress");
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QList<int> seen;
        QVERIFY(sampledb::build(db, {kSeed, 50}, [&seen](int percent) {
            seen << percent;
            return true;
        }));
        // Progress must start at 0, end at 100 and never go down.
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));

        seen.clear();
        // The callback refuses the first percent at or above 40. That value being the last one
        // seen shows that 40 itself is reported and no call follows the refusal.
        QVERIFY(!sampledb::build(db, {kSeed, 50}, [&seen](int percent) {
            seen << percent;
            return percent < 40;
        }));
        QCOMPARE(seen.last(), 40);
        // The handle is released before the connection is removed, so no open copy remains.
        db = QSqlDatabase();
        testing_support::closeConnections({QStringLiteral("sample_progress")});
    }

    void refusedStatementThrowsTheDatabasesMessage() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "sample_refused");
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        // A view where a table is to be dropped.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE VIEW CLIENTES AS SELECT 1 AS X")));
        try {
            // The build must throw DatabaseError; a normal return reaches QFAIL. The message must
            // carry the database's own mention of the view.
            sampledb::build(db, {kSeed, 10});
            QFAIL("built over a view");
        } catch (const platform::DatabaseError& error) {
            QVERIFY2(error.message().contains(QLatin1String("view"), Qt::CaseInsensitive),
                     qPrintable(error.message()));
        }
        db = QSqlDatabase();
        testing_support::closeConnections({QStringLiteral("sample_refused")});
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSampleDb)
#include "test_sampledb.moc"
