#include <QAbstractItemModelTester>
#include <QCollator>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <tuple>

#include "platform/core/Exception.h"
#include "platform/data/CompanyDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/FilterModel.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/TableModel.h"
#include "platform/data/TextMatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Grid.h"
#include "support/EventLoopWatchdog.h"
#include "support/ModalDriver.h"
#include "support/TestDatabases.h"
#include "support/TestMain.h"

using platform::FilterModel;
using platform::SqlQuery;
using platform::TableModel;

namespace {

const QString kSqlite = QStringLiteral("gridmode");
const QString kPostgres = QStringLiteral("gridmode_pg");
constexpr int kCompanies = 3000;
constexpr int kPage = 256;     // the page store's default page
constexpr int kRows = 200000;  // a table that is filtered and ordered in the background

QSqlQuery run(const QString& sql, const QString& connection) {
    return testing_support::runSql(sql, connection);
}

// A query's rows as a grid shows them: the dataset, its table and the filter over it, each
// model checked as it changes.
struct Shown {
    SqlQuery query;
    TableModel table;
    FilterModel filter;
    QAbstractItemModelTester tableChecker{&table,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester filterChecker{&filter,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest};

    Shown(const QString& connection, const QString& sql, bool gridMode,
          const QStringList& columns) {
        table.setDataSet(&query);
        for (const QString& column : columns) {
            table.addColumn({column, column});
        }
        filter.setSourceModel(&table);
        query.setConnectionName(connection);
        query.setSql(sql);
        query.setGridMode(gridMode);
    }

    // The values of a column as the filter shows them; those still being read wait for it.
    QVariantList column(int column) {
        QVariantList values;
        for (int row = 0; row < filter.rowCount(); ++row) {
            values << valueOf(row, column);
        }
        return values;
    }

    QVariant valueOf(int row, int column) {
        const auto value = [&] { return filter.index(row, column).data(TableModel::RawValueRole); };
        return QTest::qWaitFor([&] { return !value().isNull(); }) ? value() : QVariant();
    }
};

// A grid over a query in grid mode on the SQLite file, bound through a data source as a form
// binds it.
struct QueryInGrid {
    SqlQuery query;
    platform::DataSource source;
    platform::Grid grid;

    explicit QueryInGrid(const QString& sql, const QString& connection = kSqlite) {
        query.setConnectionName(connection);
        query.setSql(sql);
        query.setGridMode(true);
        source.setDataSet(&query);
        grid.view()->setDataSource(&source);
    }

    // The number and name columns, on a grid shown on screen.
    [[nodiscard]] bool showNumberAndName() {
        grid.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("id")});
        grid.view()->addColumn({QStringLiteral("Nome"), QStringLiteral("nome")});
        grid.resize(300, 200);
        grid.show();
        return QTest::qWaitForWindowExposed(&grid);
    }
};

// The errors the dispatch point catches, recorded in place of the box that would show each.
struct ErrorsSeen {
    QStringList messages;

    ErrorsSeen() {
        platform::setErrorHandler(
            [this](const std::exception& error) { messages << QString::fromUtf8(error.what()); });
    }
    ~ErrorsSeen() {
        platform::setErrorHandler([](const std::exception& error) {
            platform::Application::instance()->showException(error);
        });
    }
};

// The company settings of this user and machine, in a folder of the test's own.
struct SettingsInFolder {
    QTemporaryDir folder;

    SettingsInFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, folder.path());
    }
    void set(const QString& key, const QVariant& value) {
        QSettings user(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"));
        user.setValue(key, value);
    }
};

QVariantList oneTo(int count) {
    QVariantList ids;
    for (int id = 1; id <= count; ++id) {
        ids << qlonglong(id);
    }
    return ids;
}

}  // namespace

using Filters = QMap<int, QString>;
Q_DECLARE_METATYPE(Filters)

class TestGridMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // On a SQLite file and on the PostgreSQL server when one is given: companies, many rows; and
    // people, few rows with accents, quotes, wildcards and empty cities; a date, kept as text by
    // SQLite.
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        const QString error = testing_support::openTestEngines(
            kSqlite, m_folder.filePath(QStringLiteral("grade.db")), kPostgres,
            {QStringLiteral("empresa"), QStringLiteral("pessoa")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        run(QStringLiteral("CREATE TABLE empresa (id INTEGER PRIMARY KEY, nome TEXT)"), kSqlite);
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) INSERT INTO empresa SELECT i, 'Empresa ' || i FROM n")
                .arg(kCompanies),
            kSqlite);
        run(QStringLiteral("CREATE TABLE pessoa (id INTEGER PRIMARY KEY, nome TEXT, cidade TEXT, "
                           "valor NUMERIC, nascido TEXT)"),
            kSqlite);
        for (const QString& row : people()) {
            run(QStringLiteral("INSERT INTO pessoa VALUES (%1)").arg(row), kSqlite);
        }

        if (!QSqlDatabase::database(kPostgres, false).isOpen()) {
            return;
        }
        run(QStringLiteral("CREATE TABLE empresa (id integer PRIMARY KEY, nome text)"), kPostgres);
        run(QStringLiteral("INSERT INTO empresa SELECT i, 'Empresa ' || i "
                           "FROM generate_series(1, %1) i")
                .arg(kCompanies),
            kPostgres);
        run(QStringLiteral("CREATE TABLE pessoa (id integer PRIMARY KEY, nome text, cidade text, "
                           "valor numeric(10, 2), nascido date)"),
            kPostgres);
        for (const QString& row : people()) {
            run(QStringLiteral("INSERT INTO pessoa VALUES (%1)").arg(row), kPostgres);
        }
        // Reading it waits while the test holds lock 42: a statement that cannot finish.
        run(QStringLiteral("CREATE OR REPLACE FUNCTION gate(t text) RETURNS text LANGUAGE plpgsql "
                           "VOLATILE AS $$ BEGIN PERFORM pg_advisory_lock_shared(42); "
                           "PERFORM pg_advisory_unlock_shared(42); RETURN t; END $$"),
            kPostgres);
    }

    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres}); }

    void scrollingReadsPagesInTheBackground_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QStringList>("key");
        QTest::addColumn<bool>("descending");
        for (const QString& connection : {kSqlite, kPostgres}) {
            const char* engine = connection == kSqlite ? "SQLite" : "PostgreSQL";
            QTest::addRow("%s, pages by offset", engine) << connection << QStringList() << false;
            QTest::addRow("%s, pages by key", engine) << connection << QStringList{"id"} << false;
            QTest::addRow("%s, pages by a key of two fields", engine)
                << connection << QStringList{"id", "nome"} << false;
            QTest::addRow("%s, sorted by the grid", engine)
                << connection << QStringList{"id"} << true;
        }
    }

    // The first page comes with open, the rest once counted; rows come in order to the last one
    // and back, a row not read yet shows empty until its page arrives, and a page dropped on the
    // way is read again. The statement orders nothing: without a key PostgreSQL must still give
    // each row once.
    void scrollingReadsPagesInTheBackground() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(QStringList, key);
        QFETCH(bool, descending);
        Shown shown(connection, QStringLiteral("SELECT id, nome FROM empresa"), true,
                    {QStringLiteral("id"), QStringLiteral("nome")});
        shown.query.setKeyFields(key);
        shown.query.open();
        QCOMPARE(shown.filter.rowCount(), kPage);
        QVariantList ids = oneTo(kCompanies);
        if (descending) {
            QSignalSpy resets(&shown.filter, &QAbstractItemModel::modelReset);
            shown.filter.sort(0, Qt::DescendingOrder);
            QTRY_COMPARE(resets.count(), 1);
            std::reverse(ids.begin(), ids.end());
        }
        QTRY_COMPARE(shown.filter.rowCount(), kCompanies);

        const QModelIndex last = shown.filter.index(kCompanies - 1, 0);
        QVERIFY(last.data().isNull());
        QSignalSpy arrived(&shown.filter, &QAbstractItemModel::dataChanged);
        QTRY_COMPARE(last.data(TableModel::RawValueRole), ids.last());
        QVERIFY(!arrived.isEmpty());

        QVariantList backwards;
        for (int row = kCompanies - 1; row >= 0; --row) {
            backwards.prepend(shown.valueOf(row, 0));
        }
        QCOMPARE(backwards, ids);
        // The last pages were dropped on the way up.
        QVERIFY(last.data().isNull());
        QCOMPARE(shown.column(0), ids);
        QCOMPARE(shown.query.recordCount(), kCompanies);

        // The dataset's own reads do not wait for the background.
        shown.query.setRecNo(kCompanies - 10);
        QCOMPARE(shown.query.fieldByName(QStringLiteral("id"))->asLargeInt(),
                 ids.at(kCompanies - 11).toLongLong());
    }

    void filterAndOrderAsInMemory_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<Qt::SortOrder>("order");
        // Columns: 0 id, 1 nome, 2 cidade, 3 valor, 4 nascido.
        const auto cases = [](const QString& connection, const char* engine) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", engine, name) << connection;
            };
            row("letters") << Filters{{1, QStringLiteral("silva")}} << -1 << Qt::AscendingOrder;
            row("capitals typed") << Filters{{1, QStringLiteral("SILVA")}} << -1
                                  << Qt::AscendingOrder;
            row("a quote") << Filters{{1, QStringLiteral("d'a")}} << -1 << Qt::AscendingOrder;
            row("typed SQL") << Filters{{1, QStringLiteral("' OR 1=1 --")}} << -1
                             << Qt::AscendingOrder;
            row("percent is any run")
                << Filters{{1, QStringLiteral("a%a")}} << -1 << Qt::AscendingOrder;
            row("percent alone") << Filters{{1, QStringLiteral("%")}} << -1 << Qt::AscendingOrder;
            row("underscore is any one")
                << Filters{{1, QStringLiteral("s_l")}} << -1 << Qt::AscendingOrder;
            row("percent among digits")
                << Filters{{1, QStringLiteral("100%")}} << -1 << Qt::AscendingOrder;
            row("a column with empty cells")
                << Filters{{2, QStringLiteral("paulo")}} << -1 << Qt::AscendingOrder;
            row("two columns") << Filters{{1, QStringLiteral("a")}, {2, QStringLiteral("rio")}}
                               << -1 << Qt::AscendingOrder;
            row("nothing found") << Filters{{1, QStringLiteral("xyz")}} << -1 << Qt::AscendingOrder;
            row("by amount") << Filters{} << 3 << Qt::AscendingOrder;
            row("by amount, descending") << Filters{} << 3 << Qt::DescendingOrder;
            row("by date") << Filters{} << 4 << Qt::AscendingOrder;
            row("filtered, by date descending")
                << Filters{{1, QStringLiteral("a")}} << 4 << Qt::DescendingOrder;
        };
        cases(kSqlite, "SQLite");
        cases(kPostgres, "PostgreSQL");
    }

    // The database filters and orders as the in-memory filter does, with typed text taken as
    // text and never as SQL; the grid's rows reset once, when the selected rows arrive.
    void filterAndOrderAsInMemory() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(Filters, filters);
        QFETCH(int, sortColumn);
        QFETCH(Qt::SortOrder, order);
        const QString sql = QStringLiteral("SELECT id, nome, cidade, valor, nascido FROM pessoa");
        const QStringList columns{QStringLiteral("id"), QStringLiteral("nome"),
                                  QStringLiteral("cidade"), QStringLiteral("valor"),
                                  QStringLiteral("nascido")};
        Shown inMemory(connection, sql, false, columns);
        Shown grid(connection, sql, true, columns);
        inMemory.query.open();
        grid.query.open();
        QSignalSpy resets(&grid.filter, &QAbstractItemModel::modelReset);
        for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
            inMemory.filter.setColumnFilter(it.key(), it.value());
            grid.filter.setColumnFilter(it.key(), it.value());
        }
        inMemory.filter.sort(sortColumn, order);
        grid.filter.sort(sortColumn, order);
        QCOMPARE(grid.filter.rowCount(), int(people().size()));
        QTRY_COMPARE(resets.count(), 1);
        QCOMPARE(grid.column(0), inMemory.column(0));
        QCOMPARE(grid.filter.columnFilter(1), filters.value(1));

        // Back to the whole result, in the table's order.
        grid.filter.clearFilters();
        grid.filter.sort(-1);
        QTRY_COMPARE(resets.count(), 2);
        QCOMPARE(grid.column(0), oneTo(int(people().size())));
        QCOMPARE(run(QStringLiteral("SELECT count(*) FROM pessoa"), connection).next(), true);
    }

    // A header click on many rows held in memory: the order is worked out on another thread
    // while the window goes on, the newest order asked for wins, a filter typed meanwhile applies
    // to it, and it is the order of the whole sort done here.
    void largeTableInMemoryOrdersInTheBackground() {
        const QString connection = QStringLiteral("gridmode_large");
        createLargeClients(connection);
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        LargeClients clients(connection);
        FilterModel& filter = clients.filter;
        QCOMPARE(filter.rowCount(), kRows);
        const QList<int> expected =
            clients.expected(QStringLiteral("avila"), QString(), Qt::DescendingOrder);

        testing_support::EventLoopWatchdog watchdog;
        filter.sort(1, Qt::AscendingOrder);
        QVERIFY(filter.sorting());
        filter.sort(1, Qt::DescendingOrder);
        filter.setColumnFilter(1, QStringLiteral("avila"));
        QTRY_VERIFY_WITH_TIMEOUT(!filter.working(), 60000);
        QVERIFY2(watchdog.longestStallMs() < testing_support::kLongestStallMs,
                 qPrintable(QString::number(watchdog.longestStallMs())));
        QCOMPARE(clients.shown(), expected);

        // The table's own order needs no other thread.
        filter.sort(-1);
        QCOMPARE(filter.index(0, 0).data(TableModel::RawValueRole).toInt(), 1);
    }

    // Keystrokes in the filter row over many rows held in memory: the rows that pass are matched
    // on another thread, texts on their UTF-8 and numbers on their shown text, while the rows
    // shown stay as they were; the newest filters win over older ones still running, and with
    // the orders asked for in between they end as the whole filter and sort done here.
    void largeTableInMemoryFiltersInTheBackground() {
        const QString connection = QStringLiteral("gridmode_large_filter");
        createLargeClients(connection);
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        LargeClients clients(connection);
        FilterModel& filter = clients.filter;
        QCOMPARE(filter.rowCount(), kRows);
        const QList<int> firstExpected =
            clients.expected(QStringLiteral("av"), QStringLiteral("7"), Qt::AscendingOrder);
        const QList<int> lastExpected =
            clients.expected(QStringLiteral("avila 1"), QString(), Qt::DescendingOrder);

        testing_support::EventLoopWatchdog watchdog;
        QSignalSpy working(&filter, &FilterModel::workingChanged);
        filter.setColumnFilter(1, QStringLiteral("a"));
        QVERIFY(filter.filtering());
        QCOMPARE(filter.rowCount(), kRows);
        filter.sort(1, Qt::AscendingOrder);
        filter.setColumnFilter(1, QStringLiteral("Av"));
        QCoreApplication::processEvents();
        filter.setColumnFilter(0, QStringLiteral("7"));
        QTRY_VERIFY_WITH_TIMEOUT(!filter.working(), 60000);
        QCOMPARE(clients.shown(), firstExpected);
        QVERIFY(!working.isEmpty());

        const QList<int> before = clients.shown();
        filter.sort(1, Qt::DescendingOrder);
        filter.setColumnFilter(1, QStringLiteral("ávil"));
        QCOMPARE(clients.shown(), before);
        filter.setColumnFilter(1, QStringLiteral("ÁVILA 1"));
        QCoreApplication::processEvents();
        filter.setColumnFilter(0, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!filter.working(), 60000);
        QCOMPARE(clients.shown(), lastExpected);

        // The filter already matched is kept when only the order changes.
        filter.sort(-1);
        QVERIFY(!filter.working());
        QCOMPARE(filter.rowCount(), lastExpected.size());
        QVERIFY2(watchdog.longestStallMs() < testing_support::kLongestStallMs,
                 qPrintable(QString::number(watchdog.longestStallMs())));
    }

    // A query only shown reads every row of a file on a thread of its own: it opens with its
    // fields, the grid says the rows are loading, they come in one reset, and the window answers
    // meanwhile.
    void everyRowLoadsInTheBackground() {
        constexpr int kRows = 200000;
        const QString connection = QStringLiteral("gridmode_load");
        QCOMPARE(testing_support::openTestSqlite(connection,
                                                 m_folder.filePath(QStringLiteral("carga.db"))),
                 QString());
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        run(QStringLiteral("CREATE TABLE cliente (id INTEGER PRIMARY KEY, nome TEXT, saldo "
                           "NUMERIC(15,2))"),
            connection);
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) INSERT INTO cliente SELECT i, 'cliente ' || i, i / 4.0 "
                           "FROM n")
                .arg(kRows),
            connection);
        QueryInGrid shown(QStringLiteral("SELECT id, nome, saldo FROM cliente ORDER BY nome DESC"),
                          connection);
        SqlQuery& query = shown.query;
        query.setGridMode(false);
        query.setLoadInBackground(true);
        shown.grid.view()->setStatusLineVisible(true);
        QVERIFY(shown.showNumberAndName());
        platform::GridSite* site = shown.grid.site();

        // Closed before its rows come, a load leaves nothing behind for the next open.
        query.open();
        query.close();

        QSignalSpy resets(&query, &platform::DataSet::reset);
        testing_support::EventLoopWatchdog watchdog;
        query.open();
        QVERIFY(query.active());
        QVERIFY(query.loadingRows());
        QCOMPARE(site->statusText(), QStringLiteral("Carregando registros…"));
        QVERIFY(site->searching());
        QCOMPARE(query.fieldCount(), 3);
        QCOMPARE(query.fieldByName(QStringLiteral("id"))->dataType(), platform::FieldType::Int64);
        QCOMPARE(query.fieldByName(QStringLiteral("saldo"))->scale(), 2);
        QCOMPARE(query.recordCount(), 0);
        resets.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!query.loadingRows(), 60000);
        QVERIFY2(watchdog.longestStallMs() < testing_support::kLongestStallMs,
                 qPrintable(QString::number(watchdog.longestStallMs())));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(query.recordCount(), kRows);
        QCOMPARE(site->model()->rowCount(), kRows);
        QCOMPARE(site->statusText(), QStringLiteral("200.000 registros"));
        QVERIFY(!site->searching());
        QCOMPARE(query.readProblem(), platform::DatabaseRows::ReadProblem::None);
        QCOMPARE(query.recNo(), 1);
        QCOMPARE(query.fieldByName(QStringLiteral("nome"))->asString(),
                 QStringLiteral("cliente 99999"));
        query.last();
        QCOMPARE(query.fieldByName(QStringLiteral("nome"))->asString(),
                 QStringLiteral("cliente 1"));
        QCOMPARE(query.fieldByName(QStringLiteral("saldo"))->asFloat(), 0.25);
    }

    // An in-memory database, which another connection cannot read, and a query not told to load
    // in the background read every row at open.
    void everyRowReadAtOpen_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("in-memory") << QStringLiteral(":memory:") << true;
        QTest::newRow("not asked") << QStringLiteral("arquivo.db") << false;
    }

    void everyRowReadAtOpen() {
        QFETCH(QString, database);
        QFETCH(bool, inBackground);
        const QString connection = QStringLiteral("gridmode_open");
        QCOMPARE(testing_support::openTestSqlite(connection, database.startsWith(QLatin1Char(':'))
                                                                 ? database
                                                                 : m_folder.filePath(database)),
                 QString());
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS t (id INTEGER)"), connection);
        run(QStringLiteral("DELETE FROM t"), connection);
        run(QStringLiteral("INSERT INTO t VALUES (1), (2), (3)"), connection);
        SqlQuery query;
        query.setConnectionName(connection);
        query.setSql(QStringLiteral("SELECT id FROM t"));
        query.setLoadInBackground(inBackground);
        query.open();
        QVERIFY(!query.loadingRows());
        QCOMPARE(query.recordCount(), 3);
    }

    void filtersFirstRowsComeBeforeTheRestOfTheirPage_data() {
        QTest::addColumn<QString>("connection");
        QTest::newRow("SQLite") << kSqlite;
        QTest::newRow("PostgreSQL") << kPostgres;
    }

    // A filter's first statement reads a screenful, so that the rows it finds show before the
    // rest of their page, which a condition few rows meet makes slow to fill. The rest comes
    // when a view or the record cursor gets to it, and the rows are the same.
    void filtersFirstRowsComeBeforeTheRestOfTheirPage() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        Shown shown(connection, QStringLiteral("SELECT id, nome FROM empresa"), true,
                    {QStringLiteral("id"), QStringLiteral("nome")});
        shown.query.setKeyFields({QStringLiteral("id")});
        shown.query.open();
        QTRY_COMPARE(shown.filter.rowCount(), kCompanies);
        QVariantList found;  // "Empresa 1", "Empresa 10" … "Empresa 1999"
        for (int id = 1; id <= kCompanies; ++id) {
            if (QString::number(id).startsWith(QLatin1Char('1'))) {
                found << id;
            }
        }
        // Counted as the rows arrive, before the count can be.
        int shownFirst = -1;
        connect(&shown.filter, &QAbstractItemModel::modelReset, this,
                [&] { shownFirst = shown.filter.rowCount(); });
        shown.filter.setColumnFilter(1, QStringLiteral("Empresa 1"));
        QTRY_VERIFY(shownFirst >= 0);
        QCOMPARE(shownFirst, 64);
        QTRY_COMPARE(shown.filter.rowCount(), int(found.size()));
        // A record past the first rows, read at once on the dataset's own connection.
        shown.query.setRecNo(101);
        QCOMPARE(shown.query.fieldByName(QStringLiteral("id"))->value(), found.at(100));
        QCOMPARE(shown.column(0), found);
    }

    void filtersFirstRowsFillTheGrid_data() {
        QTest::addColumn<QString>("connection");
        QTest::newRow("SQLite") << kSqlite;
        QTest::newRow("PostgreSQL") << kPostgres;
    }

    // The grid tells how many rows it shows: a filter's first rows fill it, the row cut at its
    // foot included, and a taller grid has more of them first.
    void filtersFirstRowsFillTheGrid() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QueryInGrid shown(QStringLiteral("SELECT id, nome FROM empresa"), connection);
        shown.query.setKeyFields({QStringLiteral("id")});
        QVERIFY(shown.showNumberAndName());
        shown.query.open();
        QTableView* site = shown.grid.site();
        QAbstractItemModel* rows = site->model();
        QTRY_COMPARE(rows->rowCount(), kCompanies);
        int previous = 0;
        for (const auto& [height, typed] : {std::pair{200, "Empresa 1"}, {420, "Empresa 2"}}) {
            shown.grid.resize(300, height);
            const int onScreen = site->rowAt(site->viewport()->height() - 1) + 1;
            int shownFirst = -1;
            const QMetaObject::Connection reset =
                connect(rows, &QAbstractItemModel::modelReset,
                        [&, rows = rows] { shownFirst = rows->rowCount(); });
            shown.grid.view()->filter()->setColumnFilter(1, QString::fromLatin1(typed));
            QTRY_VERIFY(shownFirst >= 0);
            disconnect(reset);
            QVERIFY2(
                shownFirst >= onScreen && shownFirst <= onScreen + 1,
                qPrintable(
                    QStringLiteral("%1 rows first, %2 on screen").arg(shownFirst).arg(onScreen)));
            QVERIFY(shownFirst > previous);
            previous = shownFirst;
            QTRY_VERIFY(rows->rowCount() > shownFirst);
        }
    }

    void newerFilterSupersedesOlder_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("older");
        QTest::newRow("SQLite, older set just before") << kSqlite << QStringLiteral("just before");
        QTest::newRow("SQLite, older still running") << kSqlite << QStringLiteral("running");
        QTest::newRow("PostgreSQL, older read, not yet shown")
            << kPostgres << QStringLiteral("read");
        QTest::newRow("PostgreSQL, older still running") << kPostgres << QStringLiteral("running");
    }

    // Each keystroke selects anew: the rows shown at the end are those of the newest text, and
    // those of an older one never show, even when they were read. An older statement that would
    // run for ever is cancelled, or the newer one could not start: on SQLite its rows never end,
    // on PostgreSQL each row waits for a lock the test holds until the newer statement runs.
    void newerFilterSupersedesOlder() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(QString, older);
        const bool sqlite = connection == kSqlite;
        const bool olderStillRuns = older == QLatin1String("running");
        QString sql = QStringLiteral("SELECT id, nome FROM empresa ORDER BY id");
        if (olderStillRuns) {
            sql = sqlite ? QStringLiteral(
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                               "1 FROM n) SELECT i AS id, 'Empresa ' || i AS nome "
                               "FROM n")
                         : QStringLiteral("SELECT id, gate(nome) AS nome FROM empresa ORDER BY id");
        }
        Shown shown(connection, sql, true, {QStringLiteral("id"), QStringLiteral("nome")});
        shown.query.open();
        QTRY_VERIFY(sqlite || !olderStillRuns || shown.filter.rowCount() == kCompanies);
        QSignalSpy resets(&shown.filter, &QAbstractItemModel::modelReset);
        QVariantList shownAfterReset;
        connect(&shown.filter, &QAbstractItemModel::modelReset, this,
                [&] { shownAfterReset << shown.filter.index(0, 1).data(); });

        QSqlQuery lock(QSqlDatabase::database(connection, false));
        if (olderStillRuns && !sqlite) {
            QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_lock(42)")));
        }
        QString since;
        if (older == QLatin1String("read")) {
            QTRY_COMPARE(shown.filter.rowCount(), kCompanies);
            QTRY_VERIFY(!loaderBusy(connection));
            QSqlQuery now = run(QStringLiteral("SELECT clock_timestamp()::text"), connection);
            QVERIFY(now.next());
            since = now.value(0).toString();
        }
        shown.filter.setColumnFilter(1, QStringLiteral("99999"));
        if (older == QLatin1String("read")) {
            // Its rows are read and their answer waits among the events, which are not handled.
            QDeadlineTimer deadline(10000);
            while (!loaderDoneSince(connection, since) && !deadline.hasExpired()) {
                QThread::msleep(5);
            }
            QVERIFY(loaderDoneSince(connection, since));
        }
        if (olderStillRuns && !sqlite) {
            QTRY_VERIFY(waitingStatement(connection).contains(QStringLiteral("99999")));
        }
        shown.filter.setColumnFilter(1, QStringLiteral("Empresa 7"));
        if (olderStillRuns && !sqlite) {
            // The server sees the letters spelled out as their variants ("[eEé…]"), the rest as
            // typed.
            QTRY_VERIFY(waitingStatement(connection).contains(QStringLiteral("] 7")));
            QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_unlock(42)")));
        }
        QTRY_COMPARE(resets.count(), 1);
        QCOMPARE(shownAfterReset, QVariantList{QStringLiteral("Empresa 7")});
        QVERIFY(shown.filter.rowCount() > 0);
        for (int row = 0; row < std::min(shown.filter.rowCount(), 20); ++row) {
            QVERIFY(shown.valueOf(row, 1).toString().startsWith(QStringLiteral("Empresa 7")));
        }
        // Closing ends whatever still runs in the background, the count of a result without end
        // too.
        shown.query.close();
        QCOMPARE(shown.filter.rowCount(), 0);
    }

    // The grid orders by the column whose header is clicked, in the database in grid mode, and
    // says there is no row only once the selected rows are really none. Ctrl+End goes to the
    // real last row once the rows are counted.
    void gridOverAQueryInGridMode() {
        QueryInGrid shown(QStringLiteral("SELECT id, nome FROM empresa"));
        SqlQuery& query = shown.query;
        platform::Grid& grid = shown.grid;
        grid.view()->setEmptyText(QStringLiteral("Nenhum Registro Encontrado"));
        QVERIFY(shown.showNumberAndName());
        query.open();
        QTableView* site = grid.site();
        QAbstractItemModel* rows = site->model();
        QTRY_COMPARE(rows->rowCount(), kCompanies);

        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QTest::mouseClick(site->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          {site->horizontalHeader()->sectionPosition(0) + 5, 5});
        QCOMPARE(site->horizontalHeader()->sortIndicatorSection(), 0);
        const Qt::SortOrder order = site->horizontalHeader()->sortIndicatorOrder();
        QTRY_COMPARE(resets.count(), 1);
        QCOMPARE(query.selection().sortColumn, 0);
        QCOMPARE(query.selection().sortOrder, order);
        const qlonglong firstId = order == Qt::AscendingOrder ? 1 : kCompanies;
        QCOMPARE(rows->index(0, 0).data(TableModel::RawValueRole), QVariant(firstId));
        QCOMPARE(query.fieldByName(QStringLiteral("id"))->asLargeInt(), firstId);
        QCOMPARE(site->currentIndex().row(), 0);

        QTRY_COMPARE(rows->rowCount(), kCompanies);
        QTest::keyClick(site, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(site->currentIndex().row(), kCompanies - 1);
        QCOMPARE(query.recNo(), kCompanies);
        QCOMPARE(query.fieldByName(QStringLiteral("id"))->asLargeInt(),
                 order == Qt::AscendingOrder ? kCompanies : 1);

        // Until the rows of a filter that finds none arrive, the grid shows the rows it has.
        grid.view()->filter()->setColumnFilter(1, QStringLiteral("nenhuma"));
        QCOMPARE(rows->rowCount(), kCompanies);
        QTRY_COMPARE(rows->rowCount(), 0);
        QCOMPARE(query.recNo(), 0);
    }

    // A filter the database refuses is not shown as if it had found every row: its error shows
    // in the standard box, the rows stay, and the same filter typed again runs again.
    void refusedFilterShowsTheError() {
        run(QStringLiteral("CREATE TABLE passageira (id INTEGER PRIMARY KEY, nome TEXT)"), kSqlite);
        run(QStringLiteral("INSERT INTO passageira VALUES (1, 'Ana'), (2, 'Bia')"), kSqlite);
        QueryInGrid shown(QStringLiteral("SELECT id, nome FROM passageira"));
        SqlQuery& query = shown.query;
        platform::Grid& grid = shown.grid;
        grid.view()->addColumn({QStringLiteral("Nome"), QStringLiteral("nome")});
        query.open();
        run(QStringLiteral("DROP TABLE passageira"), kSqlite);

        testing_support::SeenMessage error;
        const auto watch = testing_support::answerNextMessage(error);
        grid.view()->filter()->setColumnFilter(0, QStringLiteral("ana"));
        QTRY_VERIFY(error.seen);
        QVERIFY2(error.text.contains(QStringLiteral("passageira")), qPrintable(error.text));
        QCOMPARE(grid.view()->filter()->rowCount(), 2);
        QVERIFY(query.selection().filters.isEmpty());
    }

    // What is typed into the filter row over a query in grid mode is selected by the database.
    // Grid mode switched off reads the query again, every row into memory, where the typed
    // filter goes on applying; switched on again, the database selects once more.
    void filterRowOverAQueryInGridMode() {
        QueryInGrid shown(QStringLiteral("SELECT id, nome FROM empresa"));
        SqlQuery& query = shown.query;
        platform::Grid* grid = &shown.grid;
        grid->resize(400, 300);
        platform::DBTableView* view = grid->view();
        view->addColumn({QStringLiteral("Nº"), QStringLiteral("id")});
        view->addColumn({QStringLiteral("Nome"), QStringLiteral("nome")});
        view->setFilterRowVisible(true);
        view->setFocusedColumn(1);
        QAbstractItemModel* rows = grid->site()->model();
        QAbstractItemModelTester checker(rows,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        query.open();
        grid->show();
        QVERIFY(QTest::qWaitForWindowActive(grid));
        QTRY_COMPARE(rows->rowCount(), kCompanies);

        view->focusFilterRow();
        QTest::keyClicks(grid->site()->filterRow()->editor(), QStringLiteral("empresa 29"));
        QCOMPARE(query.selection().filters.value(1), QStringLiteral("empresa 29"));
        const int matching = 1 + 10 + 100;  // 29, 290 to 299, 2900 to 2999
        QTRY_COMPARE(rows->rowCount(), matching);
        QTRY_COMPARE(rows->index(0, 1).data().toString(), QStringLiteral("Empresa 29"));

        view->setGridMode(false);
        QVERIFY(!view->gridMode());
        QVERIFY(query.active());
        QVERIFY(!query.readsInPages());
        QCOMPARE(query.recordCount(), kCompanies);
        QCOMPARE(rows->rowCount(), matching);
        QCOMPARE(rows->index(matching - 1, 1).data().toString(), QStringLiteral("Empresa 2999"));

        view->setGridMode(true);
        QVERIFY(query.readsInPages());
        QTRY_COMPARE(rows->rowCount(), matching);
        QCOMPARE(query.selection().filters.value(1), QStringLiteral("empresa 29"));
    }

    // A query not open yet takes the grid's mode for its next open; one the database refuses
    // to read again shows the error as any other and stays closed.
    void gridModeOfAQueryNotOpenAndOfOneRefused() {
        run(QStringLiteral("CREATE TABLE efemera (id INTEGER PRIMARY KEY)"), kSqlite);
        QueryInGrid shown(QStringLiteral("SELECT id FROM efemera"));
        SqlQuery& query = shown.query;
        platform::Grid& grid = shown.grid;
        grid.view()->setGridMode(false);
        QVERIFY(!query.gridMode());
        query.open();
        QVERIFY(!query.readsInPages());

        run(QStringLiteral("DROP TABLE efemera"), kSqlite);
        testing_support::SeenMessage error;
        const auto watch = testing_support::answerNextMessage(error);
        grid.view()->setGridMode(true);
        QTRY_VERIFY(error.seen);
        QVERIFY(!error.text.isEmpty());
        QVERIFY(!query.active());
    }

    // The server ends the search's connections, the caller's and the loader's, and for a while
    // takes no other. The first request that meets the broken connection says so once, in
    // Portuguese with the server's own text; those that follow fail without a box, the grid
    // saying its rows are not filtered. Once the server takes connections again, the next
    // keystroke filters, and the query opens again at the first try.
    void lostConnectionIsReportedOnceAndReopened() {
        if (!testing_support::testPostgresGiven()) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        const QString connection = QStringLiteral("gridmode_pg_lost");
        const QString error = testing_support::openTestPostgres(connection);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        ErrorsSeen errors;
        {
            QueryInGrid shown(QStringLiteral("SELECT id, nome FROM empresa"), connection);
            SqlQuery& query = shown.query;
            platform::Grid& grid = shown.grid;
            QVERIFY(shown.showNumberAndName());
            query.open();
            platform::GridSite* site = grid.site();
            QAbstractItemModel* rows = site->model();
            QTRY_COMPARE(rows->rowCount(), kCompanies);
            QTRY_VERIFY(!query.readingInBackground());

            // The database cannot shut out connections from itself: the server's own does it.
            const QString admin = QStringLiteral("gridmode_pg_admin");
            QSqlDatabase server = platform::openCompanyDatabase(
                admin, platform::postgresSettings(qEnvironmentVariable("VANTREL_TEST_POSTGRES")));
            const auto closeAdmin = qScopeGuard([&] {
                server = QSqlDatabase();
                testing_support::closeConnections({admin});
            });
            QSqlQuery names =
                run(QStringLiteral("SELECT current_database(), pg_backend_pid()"), kPostgres);
            QVERIFY(names.next());
            const QString database = names.value(0).toString();
            const QString kept = names.value(1).toString();
            bool allowed = true;
            const auto allowConnections = [&](bool allow) {
                run(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                        .arg(database, allow ? QStringLiteral("true") : QStringLiteral("false")),
                    admin);
                allowed = allow;
            };
            const auto allowAtEnd = qScopeGuard([&] {
                if (!allowed) {
                    allowConnections(true);
                }
            });
            allowConnections(false);
            const QString others =
                QStringLiteral("FROM pg_stat_activity WHERE datname = '%1' AND pid <> %2")
                    .arg(database, kept);
            run(QStringLiteral("SELECT pg_terminate_backend(pid) ") + others, admin);
            const auto othersConnected = [&] {
                QSqlQuery count = run(QStringLiteral("SELECT count(*) ") + others, admin);
                return count.next() ? count.value(0).toInt() : -1;
            };
            QTRY_COMPARE(othersConnected(), 0);

            platform::FilterModel* filter = grid.view()->filter();
            filter->setColumnFilter(1, QStringLiteral("Empresa 7"));
            QTRY_COMPARE(errors.messages.size(), 1);
            const QString message = errors.messages.first();
            QVERIFY2(message.startsWith(QStringLiteral(
                         "A conexão com o banco de dados foi perdida. Verifique a rede ou o "
                         "servidor e tente de novo.\n")),
                     qPrintable(message));
            QVERIFY2(message.contains(QRegularExpression(
                         QStringLiteral("terminating connection|server closed the connection"))),
                     qPrintable(message));
            QVERIFY(!site->readProblemText().isEmpty());
            QCOMPARE(rows->rowCount(), kCompanies);

            // While the server takes no connection, each request fails without a box.
            for (const QString& typed :
                 {QStringLiteral("Empresa 8"), QStringLiteral("Empresa 9")}) {
                filter->setColumnFilter(1, typed);
                QTRY_VERIFY(!query.readingInBackground());
                QCoreApplication::processEvents();
            }
            QCOMPARE(errors.messages.size(), 1);
            QCOMPARE(rows->rowCount(), kCompanies);
            QVERIFY(!site->readProblemText().isEmpty());
            // Nor do the rows at the end, which stay empty.
            const auto lastId = [&] {
                return rows->index(kCompanies - 1, 0).data(TableModel::RawValueRole);
            };
            QTest::keyClick(site, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(lastId(), QVariant());
            QTRY_VERIFY(!query.readingInBackground());
            QCoreApplication::processEvents();
            QCOMPARE(lastId(), QVariant());
            QVERIFY(!query.readingInBackground());
            QCOMPARE(errors.messages.size(), 1);

            // The server back, the next key reads the rows that failed.
            allowConnections(true);
            QTest::keyClick(site, Qt::Key_End, Qt::ControlModifier);
            QTRY_COMPARE(lastId(), QVariant(qlonglong(kCompanies)));
            QCOMPARE(errors.messages.size(), 1);
            filter->setColumnFilter(1, QStringLiteral("Empresa 7"));
            const int matching = 1 + 10 + 100;  // 7, 70 to 79, 700 to 799
            QTRY_COMPARE(rows->rowCount(), matching);
            QCOMPARE(site->readProblemText(), QString());
            QTRY_COMPARE(rows->index(0, 1).data().toString(), QStringLiteral("Empresa 7"));

            // The caller's own connection, broken too, fails where the query opens while the
            // server takes no connection, and is opened again once it does.
            allowConnections(false);
            query.close();
            const QStringList leads{QStringLiteral("A conexão com o banco de dados foi perdida."),
                                    QStringLiteral("Não foi possível conectar ao banco de dados.")};
            for (const QString& lead : leads) {
                const QString message = testing_support::databaseErrorOf([&] { query.open(); });
                QVERIFY2(message.startsWith(lead), qPrintable(message));
            }
            allowConnections(true);
            query.open();
            QTRY_COMPARE(rows->rowCount(), matching);
            QCOMPARE(errors.messages.size(), 1);
        }
    }

    // A server that takes the connection and never answers. Opening the company database gives
    // up after the time-out of the settings, in Portuguese. A loader whose clone waits on such a
    // server never holds the window, and says so once the time-out passes; a query whose clone
    // still waits goes at once.
    void silentServerTimesOut() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QSignalSpy knocks(&silent, &QTcpServer::newConnection);
        {
            SettingsInFolder settings;
            settings.set(QStringLiteral("database/driver"), QStringLiteral("QPSQL"));
            settings.set(QStringLiteral("database/host"), QStringLiteral("127.0.0.1"));
            settings.set(QStringLiteral("database/port"), silent.serverPort());
            settings.set(QStringLiteral("database/name"), QStringLiteral("empresa"));
            settings.set(QStringLiteral("database/user"), QStringLiteral("caixa"));
            settings.set(QStringLiteral("database/password"), QStringLiteral("segredo-123"));
            settings.set(QStringLiteral("database/connectTimeout"), 2);
            const QString message = testing_support::databaseErrorOf([] {
                platform::openCompanyDatabase(QStringLiteral("gridmode_silent"),
                                              platform::companyDatabaseSettings());
            });
            QVERIFY2(
                message.startsWith(QStringLiteral("Não foi possível conectar ao banco de dados.")),
                qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("timeout")), qPrintable(message));
            QVERIFY(!message.contains(QStringLiteral("segredo-123")));
            QTRY_VERIFY(knocks.count() > 0);
        }

        if (!testing_support::testPostgresGiven()) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        const QString connection = QStringLiteral("gridmode_pg_silent");
        const QString error =
            testing_support::openTestPostgres(connection, QStringLiteral("connect_timeout=2"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        // The connection stays on the test server; its clones go to the silent one.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(silent.serverPort());
        {
            testing_support::EventLoopWatchdog watchdog;
            SqlQuery query;
            query.setConnectionName(connection);
            query.setSql(QStringLiteral("SELECT id, nome FROM empresa"));
            query.setGridMode(true);
            QSignalSpy failed(&query, &SqlQuery::readFailed);
            query.open();
            QVERIFY(failed.wait(30000));
            const QString message = failed.at(0).at(0).toString();
            QVERIFY2(message.startsWith(QStringLiteral("Não foi possível conectar")),
                     qPrintable(message));
            QVERIFY2(watchdog.longestStallMs() < testing_support::kLongestStallMs,
                     qPrintable(QString::number(watchdog.longestStallMs())));
        }
        {
            auto query = std::make_unique<SqlQuery>();
            query->setConnectionName(connection);
            query->setSql(QStringLiteral("SELECT id, nome FROM empresa"));
            query->setGridMode(true);
            const int before = knocks.count();
            query->open();
            QTRY_VERIFY(knocks.count() > before);
            testing_support::EventLoopWatchdog watchdog;
            QTest::qWait(20);
            query.reset();
            QVERIFY2(watchdog.longestStallMs() < testing_support::kLongestStallMs,
                     qPrintable(QString::number(watchdog.longestStallMs())));
        }
    }

    // The company file deleted while a search is open: the next request says it is gone, and no
    // request makes it anew, the loader's opening its connection again included, nor another
    // search.
    void deletedFileIsReportedNeverMadeAgain() {
        const QString file = m_folder.filePath(QStringLiteral("apagado.db"));
        const QString connection = QStringLiteral("gridmode_deleted");
        QCOMPARE(testing_support::openTestSqlite(connection, file), QString());
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        run(QStringLiteral("CREATE TABLE empresa (id INTEGER PRIMARY KEY, nome TEXT)"), connection);
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 600) INSERT INTO empresa SELECT i, 'Empresa ' || i FROM n"),
            connection);
        ErrorsSeen errors;
        QueryInGrid shown(QStringLiteral("SELECT id, nome FROM empresa"), connection);
        SqlQuery& query = shown.query;
        platform::Grid& grid = shown.grid;
        grid.view()->addColumn({QStringLiteral("Nome"), QStringLiteral("nome")});
        grid.resize(300, 200);
        grid.show();
        query.open();
        QAbstractItemModel* rows = grid.site()->model();
        QTRY_COMPARE(rows->rowCount(), 600);
        QTRY_VERIFY(!query.readingInBackground());

        QVERIFY(QFile::remove(file));
        grid.view()->filter()->setColumnFilter(0, QStringLiteral("Empresa 5"));
        QTRY_COMPARE(errors.messages.size(), 1);
        QVERIFY2(
            errors.messages.first().startsWith(QStringLiteral("O banco de dados %1 não existe.")
                                                   .arg(QDir::toNativeSeparators(file))),
            qPrintable(errors.messages.first()));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!grid.site()->readProblemText().isEmpty());

        grid.view()->filter()->setColumnFilter(0, QStringLiteral("Empresa 6"));
        QTRY_VERIFY(!query.readingInBackground());
        QCoreApplication::processEvents();
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(rows->rowCount(), 600);

        SqlQuery another;
        another.setConnectionName(connection);
        another.setSql(QStringLiteral("SELECT id, nome FROM empresa"));
        another.setGridMode(true);
        const QString message = testing_support::databaseErrorOf([&] { another.open(); });
        QVERIFY2(message.contains(QStringLiteral("não existe")), qPrintable(message));
        QVERIFY(!QFileInfo::exists(file));
    }

    // Rows held in memory filtered on another thread: the grid says it is searching, under the
    // old rows, until the rows that pass are shown.
    void statusLineShowsTheInMemoryFilterRunning() {
        const QString connection = QStringLiteral("gridmode_large_status");
        createLargeClients(connection);
        const auto closeAtEnd =
            qScopeGuard([&] { testing_support::closeConnections({connection}); });
        QueryInGrid shown(QStringLiteral("SELECT id, nome FROM cliente"), connection);
        shown.query.setGridMode(false);
        platform::DBTableView* view = shown.grid.view();
        view->setFilterRowVisible(true);
        view->setStatusLineVisible(true);
        QVERIFY(shown.showNumberAndName());
        platform::GridSite* site = shown.grid.site();
        shown.query.open();
        QCOMPARE(site->statusText(), QStringLiteral("200.000 registros"));

        view->setFocusedColumn(1);
        view->focusFilterRow();
        // The keys arrive with no turn of the event loop between them: no match is taken yet.
        QTest::keyClicks(site->filterRow()->editor(), QStringLiteral("Ávila"));
        QCOMPARE(site->statusText(), QStringLiteral("Pesquisando…"));
        QVERIFY(site->searching());
        QCOMPARE(site->viewport()->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(site->model()->rowCount(), kRows);

        QTRY_COMPARE_WITH_TIMEOUT(site->statusText(), QStringLiteral("80.000 registros"), 30000);
        QCOMPARE(site->model()->rowCount(), 80000);  // "Ávila " and "avila "
        QCOMPARE(site->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // While the database selects a filter the grid says so, under the old rows, and shows the
    // busy cursor; once the rows arrive it says how many there are. Each row of the statement
    // waits for a lock the test holds.
    void statusLineShowsTheSearchRunning() {
        VANTREL_SKIP_UNLESS_OPEN(kPostgres);
        QueryInGrid shown(QStringLiteral("SELECT id, gate(nome) AS nome FROM empresa ORDER BY id"),
                          kPostgres);
        platform::DBTableView* view = shown.grid.view();
        view->setFilterRowVisible(true);
        view->setStatusLineVisible(true);
        QVERIFY(shown.showNumberAndName());
        platform::GridSite* site = shown.grid.site();
        QVERIFY(site->statusLine()->isVisible());
        QSignalSpy reading(&shown.query, &SqlQuery::readingChanged);
        shown.query.open();
        QTRY_COMPARE(site->statusText(), QStringLiteral("3.000 registros"));
        QVERIFY(!reading.isEmpty());
        QTRY_VERIFY(!shown.query.readingInBackground());
        QCOMPARE(site->viewport()->cursor().shape(), Qt::ArrowCursor);

        QSqlQuery lock(QSqlDatabase::database(kPostgres, false));
        QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_lock(42)")));
        auto unlock =
            qScopeGuard([&] { lock.exec(QStringLiteral("SELECT pg_advisory_unlock(42)")); });
        view->setFocusedColumn(1);
        view->focusFilterRow();
        QTest::keyClicks(site->filterRow()->editor(), QStringLiteral("Empresa 7"));
        QTRY_VERIFY(waitingStatement(kPostgres).contains(QStringLiteral("] 7")));
        QCOMPARE(site->statusText(), QStringLiteral("Pesquisando…"));
        QVERIFY(site->searching());
        QCOMPARE(site->viewport()->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(site->model()->rowCount(), kCompanies);

        unlock.dismiss();
        QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_unlock(42)")));
        QTRY_COMPARE(site->statusText(), QStringLiteral("111 registros"));  // 7, 70s, 700s
        QCOMPARE(site->model()->rowCount(), 111);
        QVERIFY(!site->searching());
        QCOMPARE(site->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // A result whose rows never end is said to be counted, with no number, until it closes.
    void statusLineSaysTheRowsAreCounted() {
        QueryInGrid shown(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                           "FROM n) SELECT i AS id, 'Empresa ' || i AS nome FROM n"));
        shown.grid.view()->setStatusLineVisible(true);
        QVERIFY(shown.showNumberAndName());
        platform::GridSite* site = shown.grid.site();
        shown.query.open();
        QCOMPARE(site->model()->rowCount(), kPage);
        QCOMPARE(site->statusText(), QStringLiteral("Contando registros…"));
        QVERIFY(!site->searching());
        QVERIFY(shown.query.readingInBackground());
        shown.query.close();
        QCOMPARE(site->statusText(), QString());
    }

    void closingTheWindowStopsItsStatement_data() {
        QTest::addColumn<QString>("connection");
        QTest::newRow("SQLite") << kSqlite;
        QTest::newRow("PostgreSQL") << kPostgres;
    }

    // A search closed with its query open (Esc, its close box, a confirm) leaves nothing running
    // in the background: the statement of a filter still being read stops as the grid hides, and
    // the filter is selected again when it shows. On SQLite the rows of the statement never end;
    // on PostgreSQL each waits for a lock the test holds.
    void closingTheWindowStopsItsStatement() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        const bool sqlite = connection == kSqlite;
        QueryInGrid shown(
            sqlite ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n) SELECT i AS id, 'Empresa ' || i AS nome FROM n")
                   : QStringLiteral("SELECT id, gate(nome) AS nome FROM empresa ORDER BY id"),
            connection);
        SqlQuery& query = shown.query;
        platform::Grid& grid = shown.grid;
        QVERIFY(shown.showNumberAndName());
        query.open();
        QAbstractItemModel* rows = grid.site()->model();
        QTRY_VERIFY(sqlite || rows->rowCount() == kCompanies);
        QSqlQuery lock(QSqlDatabase::database(connection, false));
        if (!sqlite) {
            QTRY_VERIFY(!query.readingInBackground());
            QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_lock(42)")));
        }
        auto unlock = qScopeGuard([&] {
            if (!sqlite) {
                lock.exec(QStringLiteral("SELECT pg_advisory_unlock(42)"));
            }
        });
        grid.view()->filter()->setColumnFilter(
            1, sqlite ? QStringLiteral("nenhuma") : QStringLiteral("Empresa 7"));
        if (!sqlite) {
            QTRY_VERIFY(waitingStatement(connection).contains(QStringLiteral("] 7")));
        }
        QVERIFY(query.readingInBackground());

        grid.close();
        QTRY_VERIFY(!query.readingInBackground());
        if (!sqlite) {
            QTRY_COMPARE(waitingStatement(connection), QString());
            unlock.dismiss();
            QVERIFY(lock.exec(QStringLiteral("SELECT pg_advisory_unlock(42)")));
            grid.show();
            QTRY_COMPARE(rows->rowCount(), 1 + 10 + 100);  // 7, 70 to 79, 700 to 799
        }
    }

private:
    // kRows clients whose names repeat with and without accents, some without a name, in a
    // database of their own.
    // The clients of createLargeClients read whole into memory, with the filter over them, and
    // what a filter and a sort done here make of them.
    struct LargeClients {
        SqlQuery query;
        TableModel table;
        FilterModel filter;

        explicit LargeClients(const QString& connection) {
            table.setDataSet(&query);
            table.addColumn({QStringLiteral("id"), QStringLiteral("id")});
            table.addColumn({QStringLiteral("nome"), QStringLiteral("nome")});
            filter.setSourceModel(&table);
            query.setConnectionName(connection);
            query.setSql(QStringLiteral("SELECT id, nome FROM cliente"));
            query.open();
        }

        // The ids whose name contains `name` and whose id contains `id`, as the filter folds
        // them, stably sorted by name as Brazilian Portuguese orders it, rows without one first
        // going up.
        QList<int> expected(const QString& name, const QString& id, Qt::SortOrder order) const {
            std::vector<std::pair<QVariant, int>> sorted;
            for (int row = 0; row < table.rowCount(); ++row) {
                sorted.emplace_back(table.index(row, 1).data(TableModel::RawValueRole),
                                    table.index(row, 0).data(TableModel::RawValueRole).toInt());
            }
            const QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
            std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
                const auto& [low, high] =
                    order == Qt::AscendingOrder ? std::tie(a, b) : std::tie(b, a);
                if (low.first.isNull() || high.first.isNull()) {
                    return low.first.isNull() && !high.first.isNull();
                }
                return collator.compare(low.first.toString(), high.first.toString()) < 0;
            });
            QList<int> ids;
            for (const auto& [value, rowId] : sorted) {
                if (platform::foldedText(value.toString()).contains(platform::foldedText(name)) &&
                    QString::number(rowId).contains(id)) {
                    ids << rowId;
                }
            }
            return ids;
        }

        // The ids of the rows shown, in their order.
        QList<int> shown() const {
            QList<int> ids;
            for (int row = 0; row < filter.rowCount(); ++row) {
                ids << filter.index(row, 0).data(TableModel::RawValueRole).toInt();
            }
            return ids;
        }
    };

    void createLargeClients(const QString& connection) {
        QCOMPARE(testing_support::openTestSqlite(
                     connection, m_folder.filePath(connection + QStringLiteral(".db"))),
                 QString());
        run(QStringLiteral("CREATE TABLE cliente (id INTEGER PRIMARY KEY, nome TEXT)"), connection);
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) INSERT INTO cliente SELECT i, CASE i % 5 "
                           "WHEN 0 THEN 'Ávila ' WHEN 1 THEN 'avila ' WHEN 2 THEN 'Ação ' "
                           "WHEN 3 THEN NULL ELSE 'zé ' END || (i * 7919 % 1000) FROM n")
                .arg(kRows),
            connection);
    }

    // People: id, name, city, amount, birth date. No amount or date repeats, so any order is one.
    static QStringList people() {
        return {
            QStringLiteral("1, 'Ana Silva', 'São Paulo', 10.5, '1990-03-15'"),
            QStringLiteral("2, 'BRUNO SILVA', 'Rio de Janeiro', 3.25, '1985-12-01'"),
            QStringLiteral("3, 'Carla d''Avila', NULL, 100, '2001-07-30'"),
            QStringLiteral("4, 'Diego 100% Certo', 'Rio Branco', -7, '1979-01-02'"),
            QStringLiteral("5, 'Eva_Lima', 'Paulo Afonso', 0, '1999-09-09'"),
            QStringLiteral("6, 'Marta Souza', NULL, 42.42, '1968-05-20'"),
            QStringLiteral("7, 'Otto Sol', 'Salvador', 8, '2010-02-28'"),
            QStringLiteral("8, 'Paula Aranha', 'Rio Claro', 1000.01, '1995-11-11'"),
        };
    }

    // The statement of the backend that waits for lock 42, as the server shows it.
    // Without the marks the pattern allows after each typed character ("[…]*").
    static QString waitingStatement(const QString& connection) {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.exec(QStringLiteral(
            "SELECT a.query FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
            "WHERE l.locktype = 'advisory' AND NOT l.granted"));
        static const QRegularExpression marks(QStringLiteral("\\[[^\\]]*\\]\\*"));
        return query.next() ? query.value(0).toString().remove(marks) : QString();
    }

    // Whether the loader's backend runs a statement.
    static bool loaderBusy(const QString& connection) {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        return query.exec(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid <> "
                                         "pg_backend_pid() AND backend_type = 'client backend' "
                                         "AND state <> 'idle'")) &&
               query.next();
    }

    // Whether the loader's backend has read a result since the server's time `since`: Qt's
    // driver lets go of a statement it has read by DEALLOCATE.
    static bool loaderDoneSince(const QString& connection, const QString& since) {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.prepare(QStringLiteral(
            "SELECT 1 FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND backend_type = "
            "'client backend' AND state = 'idle' AND query ILIKE 'DEALLOCATE%' AND "
            "state_change > CAST(? AS timestamptz)"));
        query.addBindValue(since);
        return query.exec() && query.next();
    }

    QTemporaryDir m_folder;
};

VANTREL_TEST_MAIN(TestGridMode)
#include "test_gridmode.moc"
