/*
 * Exercises the SQL-backed dataset on a SQLite file and, when its connection is open, a PostgreSQL
 * server. It covers walking a result with all rows loaded or in grid mode, where open reads only a
 * first page and later pages follow. It also covers the read-only refusal, the messages a failed
 * open gives, background fetching through the table model, bound parameters, how declared decimals
 * are shown and filtered, and the key order of filtered pages. The last tests cover an in-memory
 * table that reads through a provider and opening the company database from settings. initTestCase
 * fills the shared tables once for every open connection, each test builds its own query and
 * models over them, and cleanupTestCase closes both connections. Tests that need PostgreSQL are
 * skipped when its connection did not open.
 */
#include <QAbstractItemModelTester>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/data/CompanyDatabase.h"
#include "platform/data/FieldValue.h"
#include "platform/data/FilterModel.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/TableModel.h"
#include "support/TestDatabases.h"

using platform::FieldType;
using platform::SqlQuery;
using testing_support::kInvoiceRows;

namespace {

// Connection name of the SQLite file in the temporary folder, used by most tests.
const QString kSqlite = QStringLiteral("sqlquery");
// Connection name of the PostgreSQL server; tests that use it are skipped when it is not open.
const QString kPostgres = QStringLiteral("sqlquery_pg");
// Customer rows written to each engine; ids run 1 to kCustomers with no gaps, so a row's position
// equals its id.
constexpr int kCustomers = 3000;
// Each customer's code is kBigBase + id, so reading it back whole proves a 64-bit read.
constexpr qint64 kBigBase = 5000000000;  // past a 32-bit integer
constexpr int kFirstPage = 256;          // the page store's default page

// Cycles through 400 days from 2023-06-01, so ids 400 apart share a date; for example, id 3000
// gives 3000 % 400 = 200 days, which is 2023-12-18. The PostgreSQL insert computes the same date.
QDate customerDate(int id) {
    return QDate(2023, 6, 1).addDays(id % 400);
}

// Returns the customer query unopened; ORDER BY id lets the walking test compare each row's id
// with its position.
std::unique_ptr<SqlQuery> customers(const QString& connection, bool gridMode) {
    auto query = std::make_unique<SqlQuery>();
    query->setConnectionName(connection);
    query->setSql(QStringLiteral("SELECT id, nome, desde, codigo FROM cliente ORDER BY id"));
    query->setGridMode(gridMode);
    return query;
}

constexpr int kInvoices = 600;  // in two series each

// Entries with an account code, a text, counts and rates, amounts and weights the database
// declares with two and three decimals, and an amount the statement computes.
const QString kEntries = QStringLiteral(
    "SELECT id, conta, historico, parcelas, taxa, valor, peso, valor + 0 AS calculado "
    "FROM lancamento");
// Column names in the order of kEntries; numbersShowAsDeclared adds model columns in this order,
// so an index here is a model column.
const QStringList kEntryColumns = {"id",   "conta", "historico", "parcelas",
                                   "taxa", "valor", "peso",      "calculado"};

// Six entries on the given connection, with a zero, negatives, NULLs and values from 0.001 to
// 1000, so the shown texts cover every decimal and empty case.
void createEntries(const QString& connection) {
    testing_support::runSql(
        QStringLiteral("CREATE TABLE lancamento (id INTEGER PRIMARY KEY, conta VARCHAR(6), "
                       "historico VARCHAR(40), parcelas INTEGER, taxa DOUBLE PRECISION, "
                       "valor NUMERIC(15,2), peso NUMERIC(15,3))"),
        connection);
    // Row 5 has no amount and row 3 no weight, which must show as empty texts; row 4 is negative
    // in every number column.
    testing_support::runSql(QStringLiteral("INSERT INTO lancamento VALUES "
                                           "(1, '0107', 'Venda à vista', 1, 0.5, 7107.60, 1.25), "
                                           "(2, '4609', 'Devolução', 12, 12.5, 4609.00, 0), "
                                           "(3, '0050', 'Juros', 3, 0.125, 0.50, NULL), "
                                           "(4, '1230', 'Estorno', -4, -1.5, -12.30, -2.5), "
                                           "(5, '7107', 'Sem valor', 5, 2, NULL, 1000), "
                                           "(6, '0760', 'Tarifa', 6, 3.75, 107.60, 0.001)"),
                            connection);
}

// How a test reads the entries: as the grid reads a query, or through an in-memory table's
// provider, as the search form reads a dataset of another kind.
enum class EntriesRead { AllRowsLoaded, GridMode, ThroughProvider };

}  // namespace

class TestSqlQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Customers on a SQLite file and on the PostgreSQL server when one is given: id, name, a
    // date (kept as text by SQLite) and a 64-bit code.
    void initTestCase() {
        // The SQLite database file is made inside this folder, so nothing can run without it.
        QVERIFY(m_folder.isValid());
        const QString error = testing_support::openTestEngines(
            kSqlite, m_folder.filePath(QStringLiteral("clientes.db")), kPostgres,
            {QStringLiteral("cliente"), QStringLiteral("nota"), QStringLiteral("lancamento")});
        // An empty error text means every engine asked for was prepared.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Runs only for the connections that are open, so invoices and entries exist on PostgreSQL
        // only when its server is given.
        for (const QString& connection : testing_support::openConnections({kSqlite, kPostgres})) {
            testing_support::createInvoices(connection, kInvoices);
            createEntries(connection);
        }
        // On SQLite the date column is TEXT, which is why walkingTheResult expects a String field
        // there.
        testing_support::runSql(
            QStringLiteral("CREATE TABLE cliente (id INTEGER PRIMARY KEY, nome TEXT, desde TEXT, "
                           "codigo INTEGER)"),
            kSqlite);
        // All 3000 inserts share one transaction and one prepared statement; the four bound values
        // follow the column order id, name, date, code.
        QSqlDatabase db = QSqlDatabase::database(kSqlite);
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO cliente VALUES (?, ?, ?, ?)"));
        for (int id = 1; id <= kCustomers; ++id) {
            insert.addBindValue(id);
            insert.addBindValue(QStringLiteral("Cliente %1").arg(id));
            insert.addBindValue(customerDate(id).toString(Qt::ISODate));
            insert.addBindValue(kBigBase + id);
            // Stops at the first failed insert with the driver's reason.
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QVERIFY(db.commit());

        // Passing false looks the connection up without trying to open it; the PostgreSQL table is
        // built only when that connection is already open.
        if (!QSqlDatabase::database(kPostgres, false).isOpen()) {
            return;
        }
        testing_support::runSql(
            QStringLiteral("CREATE TABLE cliente (id integer PRIMARY KEY, nome text, desde date, "
                           "codigo bigint)"),
            kPostgres);
        // generate_series builds the same rows on the server, with a real date column and a bigint
        // code, using the same date cycle and code base as the SQLite rows.
        testing_support::runSql(
            QStringLiteral("INSERT INTO cliente SELECT i, 'Cliente ' || i, "
                           "date '2023-06-01' + i % 400, %1 + i FROM generate_series(1, %2) i")
                .arg(kBigBase)
                .arg(kCustomers),
            kPostgres);
    }

    // Closes both connections by name once every test has run.
    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres}); }

    // The date column's field type depends on the engine: SQLite gives back the stored text, while
    // PostgreSQL gives a Date.
    void walkingTheResult_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("gridMode");
        QTest::addColumn<FieldType>("dateType");
        QTest::newRow("SQLite, all rows loaded") << kSqlite << false << FieldType::String;
        QTest::newRow("SQLite, grid mode") << kSqlite << true << FieldType::String;
        QTest::newRow("PostgreSQL, all rows loaded") << kPostgres << false << FieldType::Date;
        QTest::newRow("PostgreSQL, grid mode") << kPostgres << true << FieldType::Date;
    }

    // Every row comes once and in order down to eof, in grid mode too, where open knows only the
    // first page and next() reads on; 64-bit codes stay whole.
    void walkingTheResult() {
        QFETCH(QString, connection);
        // Skips the row when this engine's connection is not open.
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(bool, gridMode);
        QFETCH(FieldType, dateType);
        auto query = customers(connection, gridMode);
        query->open();
        QCOMPARE(query->fieldCount(), 4);
        QCOMPARE(query->field(1)->fieldName(), QStringLiteral("nome"));
        QCOMPARE(query->fieldByName(QStringLiteral("codigo"))->dataType(), FieldType::Int64);
        QCOMPARE(query->fieldByName(QStringLiteral("desde"))->dataType(), dateType);
        // In grid mode open knows only the first page, so 256 rows are counted rather than 3000.
        QCOMPARE(query->recordCount(), gridMode ? kFirstPage : kCustomers);
        QVERIFY(!query->eof());
        QCOMPARE(query->fieldByName(QStringLiteral("nome"))->asString(),
                 QStringLiteral("Cliente 1"));

        // The field pointers are taken once and read on every row, so they must keep following the
        // current record as next() moves.
        platform::Field* id = query->fieldByName(QStringLiteral("id"));
        platform::Field* code = query->fieldByName(QStringLiteral("codigo"));
        platform::Field* since = query->fieldByName(QStringLiteral("desde"));
        int rows = 0;
        for (; !query->eof(); query->next()) {
            ++rows;
            // Fails on the first mismatch with the row, id and code, instead of logging 3000
            // comparisons.
            if (id->asInteger() != rows || code->asLargeInt() != kBigBase + rows) {
                QFAIL(qPrintable(QStringLiteral("row %1 reads id %2, code %3")
                                     .arg(rows)
                                     .arg(id->asInteger())
                                     .arg(code->asLargeInt())));
            }
        }
        QCOMPARE(rows, kCustomers);
        // After the walk the record number and count have both reached the last row, 3000.
        QCOMPARE(query->recNo(), kCustomers);
        QCOMPARE(query->recordCount(), kCustomers);
        // Converting the value to a Date works for both the SQLite text and the PostgreSQL date;
        // row 3000's date is 2023-12-18.
        QCOMPARE(platform::toFieldValue(since->value(), FieldType::Date).toDouble(),
                 platform::toDateTime(customerDate(kCustomers)));

        // Going back to the first row must work after grid mode has read every page.
        query->first();
        QCOMPARE(id->asInteger(), 1);
        query->close();
        QVERIFY(!query->active());
        // Closing drops the rows, so the count falls to 0.
        QCOMPARE(query->recordCount(), 0);
    }

    // last() in grid mode must read every remaining page, so the count becomes 3000 and the
    // current id is the last one.
    void lastReadsToTheEndInGridMode() {
        auto query = customers(kSqlite, true);
        query->open();
        query->last();
        QVERIFY(query->eof());
        QCOMPARE(query->recordCount(), kCustomers);
        QCOMPARE(query->fieldByName(QStringLiteral("id"))->asInteger(), kCustomers);
    }

    void readOnly_data() {
        // Each row is an action that tries to change the read-only query.
        QTest::addColumn<std::function<void(SqlQuery&)>>("action");
        using Action = std::function<void(SqlQuery&)>;
        QTest::newRow("edit") << Action([](SqlQuery& q) { q.edit(); });
        QTest::newRow("append") << Action([](SqlQuery& q) { q.append(); });
        QTest::newRow("delete") << Action([](SqlQuery& q) { q.deleteRecord(); });
    }

    void readOnly() {
        QFETCH(std::function<void(SqlQuery&)>, action);
        auto query = customers(kSqlite, false);
        query->open();
        QVERIFY(query->readOnly());
        try {
            action(*query);
            // Reached only when the action did not throw.
            QFAIL("no error");
        } catch (const platform::DatabaseError& error) {
            QCOMPARE(error.message(), QStringLiteral("Cannot modify a read-only dataset"));
        }
        // The refused change must leave the dataset browsing with every row still there.
        QCOMPARE(query->state(), platform::DataSetState::Browse);
        QCOMPARE(query->recordCount(), kCustomers);
    }

    void failures_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("gridMode");
        // A connection name that was never added cannot open; the other two rows name a table that
        // does not exist.
        QTest::newRow("connection not open")
            << QStringLiteral("nenhuma") << QStringLiteral("SELECT 1") << false;
        QTest::newRow("unknown table") << kSqlite << QStringLiteral("SELECT * FROM nada") << false;
        QTest::newRow("unknown table, grid mode")
            << kSqlite << QStringLiteral("SELECT * FROM nada") << true;
    }

    // A query that cannot run leaves the dataset closed and the views that show it as they were.
    void failures() {
        QFETCH(QString, connection);
        QFETCH(QString, sql);
        QFETCH(bool, gridMode);
        SqlQuery query;
        platform::TableModel model;
        // Reports any inconsistency in the model's signals or data as a test failure.
        QAbstractItemModelTester checker(&model,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSet(&query);
        // Any reset signal emitted by the failed open would be counted here.
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        query.setConnectionName(connection);
        query.setSql(sql);
        query.setGridMode(gridMode);
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, query.open());
        QVERIFY(!query.active());
        QCOMPARE(resets.count(), 0);

        // The same query object, once pointed at a valid statement, opens normally; the failure
        // leaves nothing that blocks a later open.
        query.setConnectionName(kSqlite);
        query.setSql(QStringLiteral("SELECT id FROM cliente WHERE id <= 3"));
        query.open();
        QCOMPARE(model.rowCount(), 3);
    }

    void refusedConditionNamesTheColumn_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("gridMode");
        QTest::addColumn<QStringList>("key");
        // Three rows for each engine: grid mode with and without a key field, and every row
        // loaded.
        for (const QString& connection : {kSqlite, kPostgres}) {
            const char* engine = connection == kSqlite ? "SQLite" : "PostgreSQL";
            QTest::addRow("%s, grid mode", engine) << connection << true << QStringList();
            QTest::addRow("%s, grid mode with a key", engine)
                << connection << true << QStringList{QStringLiteral("id")};
            QTest::addRow("%s, every row", engine) << connection << false << QStringList();
        }
    }

    // A caller's condition naming a column the table lacks: the error the user reads says the
    // database refused the statement, and the database's own reason, which names the column.
    void refusedConditionNamesTheColumn() {
        QFETCH(QString, connection);
        QFETCH(bool, gridMode);
        QFETCH(QStringList, key);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(QStringLiteral("SELECT id, nome FROM cliente WHERE coluna_sumida = 1"));
        query.setGridMode(gridMode);
        query.setKeyFields(key);
        // Captures the text of the error the failed open raises.
        const QString message = testing_support::databaseErrorOf([&] { query.open(); });
        QVERIFY2(message.startsWith(QStringLiteral("O banco de dados recusou a consulta.\n")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("coluna_sumida")), qPrintable(message));
        QVERIFY(!query.active());
    }

    void damagedFileSaysSo_data() {
        QTest::addColumn<bool>("gridMode");
        QTest::newRow("grid mode") << true;
        QTest::newRow("every row") << false;
    }

    // A company file that is not a database: the user reads that it is damaged and what to do,
    // then SQLite's own words, never the driver's alone.
    void damagedFileSaysSo() {
        QFETCH(bool, gridMode);
        const QString file = m_folder.filePath(QStringLiteral("danificado.db"));
        {
            QFile garbage(file);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            // 8192 bytes that are not an SQLite header; the scope closes the file before SQLite
            // reads it.
            garbage.write(QByteArray(8192, 'x'));
        }
        const QString connection = QStringLiteral("danificado");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        // SQLite does not read the file when it opens it, so the open succeeds and the damage is
        // found only when the query runs.
        QVERIFY(db.open());
        SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(QStringLiteral("SELECT * FROM cliente"));
        query.setGridMode(gridMode);
        const QString message = testing_support::databaseErrorOf([&] { query.open(); });
        // The user's text comes first and SQLite's own reason, "file is not a database", follows
        // on the next line.
        QVERIFY2(message.startsWith(
                     QStringLiteral("O banco de dados está danificado. Restaure uma cópia de "
                                    "segurança ou chame o suporte.\nfile is not a database")),
                 qPrintable(message));
        // Releases this handle so that no copy of the connection is in use when it is closed by
        // name.
        db = QSqlDatabase();
        testing_support::closeConnections({connection});
    }

    // In grid mode the table model gives a view the first page; the rows past it come in the
    // background as rows inserted at the end, never a reset: the next page when the view scrolls
    // to the last row, and all of them at once when the count arrives. (Qt's model checker
    // fetches on its own whenever the model changes, so the rows are counted here.)
    void tableModelFetchesInTheBackground() {
        auto query = customers(kSqlite, true);
        platform::TableModel model;
        model.setDataSet(query.get());
        // A single column, the 64-bit code, is enough to check both row arrival and data arrival.
        model.addColumn({QStringLiteral("Código"), QStringLiteral("codigo")});
        query->open();
        QCOMPARE(model.rowCount(), kFirstPage);
        // More rows exist beyond the first page, so a view may ask for them.
        QVERIFY(model.canFetchMore({}));

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // A view told that rows come must not see them yet, and they come after those it has.
        QList<int> rowsBeforeInsert;
        QList<int> firstInserted;
        // Records the model's row count and the first new row as each insert is announced; equal
        // values mean the new rows start after those already shown and are not yet counted.
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [&](const QModelIndex&, int first) {
                    rowsBeforeInsert << model.rowCount();
                    firstInserted << first;
                });
        // fetchMore returns at once, before the rows arrive; they are read in the background and
        // arrive through the event loop, which QTRY_COMPARE keeps running while it waits.
        model.fetchMore({});
        QCOMPARE(model.rowCount(), kFirstPage);
        QTRY_COMPARE(model.rowCount(), kCustomers);
        QCOMPARE(firstInserted, rowsBeforeInsert);
        // Growing from 256 to 3000 rows happened through inserts alone, never a reset.
        QCOMPARE(resets.count(), 0);
        QVERIFY(!model.canFetchMore({}));
        // Once the count has arrived, the last row exists but its values have not been read yet,
        // so its raw value is empty.
        QCOMPARE(model.index(kCustomers - 1, 0).data(platform::TableModel::RawValueRole),
                 QVariant());
        QSignalSpy arrived(&model, &QAbstractItemModel::dataChanged);
        QTRY_COMPARE(model.index(kCustomers - 1, 0).data(platform::TableModel::RawValueRole),
                     QVariant(qlonglong(kBigBase + kCustomers)));
        // The second dataChanged argument is the bottom-right index; one change must reach the
        // last row once its value has arrived.
        QVERIFY(std::any_of(arrived.cbegin(), arrived.cend(), [](const QList<QVariant>& change) {
            return change.at(1).toModelIndex().row() == kCustomers - 1;
        }));

        // All rows loaded: nothing more to fetch.
        query->close();
        query->setGridMode(false);
        query->open();
        QCOMPARE(model.rowCount(), kCustomers);
        QVERIFY(!model.canFetchMore({}));
    }

    void parametersAreBound_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("gridMode");
        QTest::newRow("SQLite, all rows loaded") << kSqlite << false;
        QTest::newRow("SQLite, grid mode") << kSqlite << true;
        QTest::newRow("PostgreSQL, all rows loaded") << kPostgres << false;
        QTest::newRow("PostgreSQL, grid mode") << kPostgres << true;
    }

    // Dates given as values reach the database as dates, also through the statements of a
    // grid-mode filter, which wrap the text and add values of their own after its values.
    void parametersAreBound() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(bool, gridMode);
        // July 2023 holds offsets 30 to 60 from 2023-06-01, so every 400 ids give 31 customers in
        // range.
        const QDate from(2023, 7, 1);
        const QDate to(2023, 7, 31);
        QList<int> inRange;
        QList<int> inRangeWithSeven;
        for (int id = 1; id <= kCustomers; ++id) {
            if (customerDate(id) >= from && customerDate(id) <= to) {
                inRange << id;
                // The grid-mode filter types "7" into the name column, "Cliente N", so ids
                // containing a 7 are the ones it should keep.
                if (QString::number(id).contains(QLatin1Char('7'))) {
                    inRangeWithSeven << id;
                }
            }
        }
        SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(
            QStringLiteral("SELECT id, nome FROM cliente WHERE desde BETWEEN ? AND ? ORDER BY id"));
        // The two dates bind in order to the two placeholders.
        query.setParameters({from, to});
        query.setGridMode(gridMode);
        // Named as a caller writes it: PostgreSQL's result names the column in lower case.
        query.setKeyFields({QStringLiteral("ID")});
        query.open();
        // Walks the rows from the first each time, so it also reads the result after a new
        // selection.
        const auto ids = [&] {
            QList<int> seen;
            for (query.first(); !query.eof(); query.next()) {
                seen << query.field(0)->asInteger();
            }
            return seen;
        };
        QCOMPARE(ids(), inRange);
        if (gridMode) {
            // The selection runs in the background and signals reset when it has finished; wait()
            // runs the event loop until then.
            QSignalSpy selected(&query, &platform::DataSet::reset);
            platform::SqlSelection selection;
            // Column 1 is the name; its filter must be added to the statement after the two bound
            // dates.
            selection.filters.insert(1, QStringLiteral("7"));
            query.select(selection);
            QVERIFY(selected.wait());
            QCOMPARE(ids(), inRangeWithSeven);
        }
    }

    void numbersShowAsDeclared_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<EntriesRead>("read");
        for (const QString& connection : {kSqlite, kPostgres}) {
            const char* engine = connection == kSqlite ? "SQLite" : "PostgreSQL";
            QTest::addRow("%s, all rows loaded", engine)
                << connection << EntriesRead::AllRowsLoaded;
            QTest::addRow("%s, grid mode", engine) << connection << EntriesRead::GridMode;
            QTest::addRow("%s, through a provider", engine)
                << connection << EntriesRead::ThroughProvider;
        }
    }

    // A column the database declares with decimals shows that many, without thousands
    // separators; a computed amount shows as it is. Numbers stand to the right, codes and texts
    // to the left. What is typed finds exactly the rows whose shown text contains it, whether
    // the filter runs in memory or in the database.
    void numbersShowAsDeclared() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(EntriesRead, read);
        SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(kEntries);
        // Grid mode is on only for the GridMode row; the other two read every row.
        query.setGridMode(read == EntriesRead::GridMode);
        query.setKeyFields({QStringLiteral("id")});
        // The provider and table are always built, but the table is opened and shown only in the
        // provider row.
        platform::DataSetProvider provider;
        provider.setDataSet(&query);
        platform::MemTable table;
        table.setProvider(&provider);
        table.setProviderName(QStringLiteral("dsp"));
        // The dataset under test, either the query itself or the in-memory table filled through
        // the provider.
        platform::DataSet& shown =
            read == EntriesRead::ThroughProvider ? static_cast<platform::DataSet&>(table) : query;
        shown.open();
        platform::TableModel model;
        model.setDataSet(&shown);
        for (const QString& name : kEntryColumns) {
            model.addColumn({name, name});
        }
        platform::FilterModel filter;
        filter.setSourceModel(&model);
        // Checks the filter model's consistency while filters are changed.
        QAbstractItemModelTester tester(&filter);

        // Each column's shown texts, by id.
        const QMap<QString, QStringList> texts = {
            {"conta", {"0107", "4609", "0050", "1230", "7107", "0760"}},
            {"parcelas", {"1", "12", "3", "-4", "5", "6"}},
            {"taxa", {"0,5", "12,5", "0,125", "-1,5", "2", "3,75"}},
            {"valor", {"7107,60", "4609,00", "0,50", "-12,30", "", "107,60"}},
            {"peso", {"1,250", "0,000", "", "-2,500", "1000,000", "0,001"}},
            {"calculado", {"7107,6", "4609", "0,5", "-12,3", "", "107,6"}},
        };
        // For example, valor is NUMERIC(15,2), so 7107.60 shows as "7107,60" with no separator,
        // while calculado, computed as valor + 0, shows "7107,6"; NULL shows as an empty text.
        QCOMPARE(model.rowCount(), 6);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const int column = int(kEntryColumns.indexOf(it.key()));
            // Filled by id rather than by row, so the check holds whatever order the rows arrive
            // in.
            QStringList seen(6);
            for (int row = 0; row < model.rowCount(); ++row) {
                const int id = model.index(row, 0).data().toInt();
                seen[id - 1] = model.index(row, column).data().toString();
            }
            QCOMPARE(seen, *it);
        }
        const auto alignment = [&](const QString& name) {
            const int column = int(kEntryColumns.indexOf(name));
            // Only the horizontal part of the alignment is compared; the vertical bits may be
            // anything.
            return Qt::Alignment(model.index(0, column).data(Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask;
        };
        for (const char* number : {"id", "parcelas", "taxa", "valor", "peso", "calculado"}) {
            QVERIFY2(alignment(number) == Qt::AlignRight, number);
        }
        for (const char* text : {"conta", "historico"}) {
            QVERIFY2(alignment(text) == Qt::AlignLeft, text);
        }

        // For example, "0,00" in peso finds row 2 ("0,000") and row 5 ("1000,000"), while "4609,0"
        // finds row 2 in valor but nothing in calculado, whose text is "4609".
        const QList<std::pair<QString, QString>> typedTexts = {
            {"valor", "7107,6"}, {"valor", "07,60"},      {"valor", "4609,0"},    {"valor", "0,5"},
            {"valor", "-12,3"},  {"valor", ",00"},        {"valor", "7107"},      {"peso", "2,500"},
            {"peso", "0,00"},    {"calculado", "4609,0"}, {"calculado", "107,6"}, {"conta", "07"}};
        for (const auto& [name, typed] : typedTexts) {
            const int column = int(kEntryColumns.indexOf(name));
            QSet<int> expected;
            for (int id = 1; id <= 6; ++id) {
                // Expected rows come from the shown texts above, so filtering must match the shown
                // text and not the stored number.
                if (texts.value(name).at(id - 1).contains(typed)) {
                    expected << id;
                }
            }
            // Cleared first so that only this one column filter is in force.
            filter.clearFilters();
            filter.setColumnFilter(column, typed);
            // In grid mode the database selects them, in the background.
            QTRY_VERIFY(!query.readingInBackground());
            QSet<int> found;
            for (int row = 0; row < filter.rowCount(); ++row) {
                // Column 0 is the id in both the model and the filter.
                found << filter.index(row, 0).data().toInt();
            }
            QVERIFY2(found == expected,
                     qPrintable(QStringLiteral("%1 typed in %2").arg(typed, name)));
        }
    }

    void selectedRowsFollowTheKey_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QStringList>("key");
        QTest::addColumn<int>("sortColumn");
        // For each engine and key, one row only filters and one also sorts by column 2, the
        // series; -1 means no sort.
        for (const QString& connection : {kSqlite, kPostgres}) {
            const char* engine = connection == kSqlite ? "SQLite" : "PostgreSQL";
            for (const auto& [fields, key] :
                 {std::pair{"one field", QStringList{"numero"}},
                  std::pair{"two fields", QStringList{"CODIGO", "serie"}}}) {
                QTest::addRow("%s, %s, filtered", engine, fields) << connection << key << -1;
                QTest::addRow("%s, %s, filtered and sorted by series", engine, fields)
                    << connection << key << 2;
            }
        }
    }

    // Rows a filter lets through come in key order page after page, and rows of equal values
    // in a sorted column in key order too, though the statement orders nothing.
    void selectedRowsFollowTheKey() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(QStringList, key);
        QFETCH(int, sortColumn);
        SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(kInvoiceRows);
        query.setGridMode(true);
        query.setKeyFields(key);
        query.open();
        // The selection ends in a reset signal; the spy waits for it.
        QSignalSpy selected(&query, &platform::DataSet::reset);
        platform::SqlSelection selection;
        // Column 0 is the invoice number; "1" keeps every number whose digits contain a 1.
        selection.filters.insert(0, QStringLiteral("1"));
        selection.sortColumn = sortColumn;
        query.select(selection);
        QVERIFY(selected.wait());
        QList<int> expected;
        // Numbers 1 to 1200 cover both series of 600 invoices.
        for (int numero = 1; numero <= 2 * kInvoices; ++numero) {
            if (QString::number(numero).contains(QLatin1Char('1'))) {
                expected << numero;
            }
        }
        if (sortColumn >= 0) {
            // Series 1 holds the odd numbers.
            std::stable_partition(expected.begin(), expected.end(),
                                  [](int numero) { return numero % 2 == 1; });
        }
        QList<int> seen;
        for (query.first(); !query.eof(); query.next()) {
            seen << query.field(0)->asInteger();
        }
        QCOMPARE(seen, expected);
    }

    // An in-memory table that names a provider takes its source's fields and rows each time it
    // opens, and forgets them when it closes.
    void tableReadsThroughItsProvider() {
        platform::SqlReadQuery source;
        source.setConnectionName(kSqlite);
        source.setSql(QStringLiteral("SELECT id, nome, codigo FROM cliente WHERE id <= ?"));
        source.setParameters({3});
        platform::DataSetProvider provider;
        platform::MemTable table;
        table.setProviderName(QStringLiteral("dsp"));
        // A provider name with no provider set cannot open, and leaves the table closed.
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, table.open());
        QVERIFY(!table.active());

        table.setProvider(&provider);
        // The provider is given its source only after the table names it; the order does not
        // matter as long as both are set before open.
        provider.setDataSet(&source);
        table.open();
        QCOMPARE(table.fieldCount(), 3);
        // The 64-bit field type passes through the provider unchanged.
        QCOMPARE(table.fieldByName(QStringLiteral("codigo"))->dataType(), FieldType::Int64);
        QCOMPARE(table.recordCount(), 3);
        table.last();
        QCOMPARE(table.fieldByName(QStringLiteral("nome"))->asString(),
                 QStringLiteral("Cliente 3"));
        QCOMPARE(table.fieldByName(QStringLiteral("codigo"))->asLargeInt(), kBigBase + 3);

        // Closing forgets the rows taken from the source.
        table.close();
        QCOMPARE(table.recordCount(), 0);
        // The source is closed before its parameter changes, so the next table open runs it again
        // and gets 5 rows.
        source.close();
        source.setParameters({5});
        table.open();
        QCOMPARE(table.recordCount(), 5);

        // Without a provider name it keeps what it holds.
        table.setProviderName(QString());
        table.close();
        table.open();
        // With no provider name, closing and reopening keeps the 5 rows it already held.
        QCOMPARE(table.recordCount(), 5);
    }

    // The company database the settings name: opened when it is there, refused with a reason
    // otherwise, and never an empty file made where a database was expected.
    void companyDatabase_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sslMode");
        QTest::addColumn<QString>("refusal");  // empty: it opens
        const QString file = m_folder.filePath(QStringLiteral("clientes.db"));
        // The SQLite file that initTestCase filled, which must open.
        QTest::newRow("sqlite file") << "QSQLITE" << file << ""
                                     << "";
        QTest::newRow("postgres server") << "QPSQL"
                                         << "postgres"
                                         << "prefer"
                                         << "";
        // A named file that does not exist must be refused and not created.
        QTest::newRow("missing file")
            << "QSQLITE" << m_folder.filePath(QStringLiteral("nada.db")) << ""
            << "não existe";
        QTest::newRow("other driver") << "QODBC" << file << ""
                                      << "não suportado";
        // An sslmode value that is not a known mode must be refused with a message naming sslmode.
        QTest::newRow("unknown sslmode") << "QPSQL"
                                         << "postgres"
                                         << "require host=elsewhere"
                                         << "sslmode";
    }

    void companyDatabase() {
        QFETCH(QString, driver);
        QFETCH(QString, name);
        QFETCH(QString, sslMode);
        QFETCH(QString, refusal);
        const QString connection = QStringLiteral("empresa");
        platform::CompanyDatabaseSettings settings;
        settings.driver = driver;
        settings.name = name;
        settings.sslMode = sslMode;
        // Only the PostgreSQL row that must open needs the live server, and takes its host, port,
        // user and database name from the test connection.
        if (driver == QLatin1String("QPSQL") && refusal.isEmpty()) {
            if (!testing_support::testPostgresGiven()) {
                QSKIP(testing_support::kNoTestPostgres);
            }
            const QSqlDatabase server = QSqlDatabase::database(kPostgres, false);
            settings.host = server.hostName();
            settings.port = server.port();
            settings.user = server.userName();
            settings.name = server.databaseName();
        }
        if (refusal.isEmpty()) {
            QSqlDatabase db = platform::openCompanyDatabase(connection, settings);
            QVERIFY(db.isOpen());
            // The opened database must answer a query on the customer table.
            QCOMPARE(QSqlQuery(QStringLiteral("SELECT count(*) FROM cliente"), db).next(), true);
        } else {
            const QString message = testing_support::databaseErrorOf(
                [&] { platform::openCompanyDatabase(connection, settings); });
            QVERIFY2(message.contains(refusal), qPrintable(message));
            // After each refusal no empty file stands where the missing database was named.
            QVERIFY(!QFileInfo::exists(m_folder.filePath(QStringLiteral("nada.db"))));
        }
        // The company connection is closed by name so the next data row can reuse it.
        testing_support::closeConnections({connection});
    }

    // What the settings say, with the user's data folder's file when no SQLite file is named.
    void companyDatabaseSettings() {
        QTemporaryDir settingsFolder;
        // Points native-format settings of both scopes at an empty temporary folder, so defaults
        // are read first and nothing outside the test is touched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, settingsFolder.path());
        QSettings user(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
        // With nothing set, the driver is SQLite and the name is the default company file.
        QCOMPARE(platform::companyDatabaseSettings().driver, QStringLiteral("QSQLITE"));
        QCOMPARE(platform::companyDatabaseSettings().name, platform::defaultCompanyDatabaseFile());
        QVERIFY(platform::defaultCompanyDatabaseFile().endsWith(QStringLiteral("/empresa.sqlite")));

        // The driver is written in lower case and must come back as QPSQL.
        user.setValue(QStringLiteral("database/driver"), QStringLiteral("qpsql"));
        user.setValue(QStringLiteral("database/name"), QStringLiteral("empresa"));
        user.setValue(QStringLiteral("database/host"), QStringLiteral("db.example"));
        user.setValue(QStringLiteral("database/user"), QStringLiteral("caixa"));
        // Written out before the settings are read back through another settings object.
        user.sync();
        const platform::CompanyDatabaseSettings settings = platform::companyDatabaseSettings();
        QCOMPARE(settings.driver, QStringLiteral("QPSQL"));
        QCOMPARE(settings.name, QStringLiteral("empresa"));
        QCOMPARE(settings.host, QStringLiteral("db.example"));
        // No port is written, so 5432, PostgreSQL's usual port, is filled in; sslmode defaults to
        // prefer and the password stays empty.
        QCOMPARE(settings.port, 5432);
        QCOMPARE(settings.user, QStringLiteral("caixa"));
        QCOMPARE(settings.password, QString());
        QCOMPARE(settings.sslMode, QStringLiteral("prefer"));
    }

private:
    // Holds the SQLite file and the damaged file for the whole run, and is removed with its
    // contents when the test object is destroyed.
    QTemporaryDir m_folder;
};

// Runs without a GUI; the event loop it starts carries the background reads that QTRY and the
// signal spies wait for.
QTEST_GUILESS_MAIN(TestSqlQuery)
#include "test_sqlquery.moc"
