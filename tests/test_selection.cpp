#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "platform/data/ColumnStore.h"
#include "platform/data/DatabaseRows.h"
#include "platform/data/FilterModel.h"
#include "platform/data/SqlDialect.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/SqlSelection.h"
#include "platform/data/TableModel.h"
#include "support/TestDatabases.h"

using platform::SqlSelection;

namespace {

const QString kSqlite = QStringLiteral("selection");
const QString kPostgres = QStringLiteral("selection_pg");
const QString kPeople = QStringLiteral("SELECT id, nome, nascido, saldo, obs FROM pessoa");
const QStringList kColumns = {"id", "nome", "nascido", "saldo", "obs"};

// Accents in both cases, quotes, the wildcards and the escape character as data, nulls, dates
// and amounts: whatever could make the database's matching differ from the grid's own.
const char* const kRows[] = {
    "(1, 'JOÃO DA SILVA', '2024-03-15', 1234.5, '50% à vista')",
    "(2, 'joao souza', '1999-12-31', -10, NULL)",
    "(3, 'Ângela O''Brien', NULL, 0.1, 'a_b')",
    "(4, 'ÁLVARO', '2024-01-05', 1000000, ''' OR 1=1 --')",
    "(5, 'Zé Mané', '2000-02-29', NULL, 'C:\\temp')",
    "(6, 'Élodie', '2024-03-01', 99.99, 'açaí_100%')",
    "(7, NULL, '2010-10-10', 5, 'ação')",
    "(8, 'Ação Transporte Ltda', '2024-03-15', 2.5, 'abc')",
    "(9, 'Müller & Söhne', '1985-07-04', 12345678.9, 'd''água')",
    "(10, 'alvaro', '2024-03-15', 1234.5, '')",
};

void createPeople(const QString& connection) {
    testing_support::runSql(QStringLiteral("CREATE TABLE pessoa (id INTEGER PRIMARY KEY, "
                                           "nome VARCHAR(60), nascido DATE, saldo NUMERIC(15,2), "
                                           "obs TEXT)"),
                            connection);
    for (const char* row : kRows) {
        testing_support::runSql(QStringLiteral("INSERT INTO pessoa VALUES ") + row, connection);
    }
}

// The grid's own path: every row loaded, then filtered and sorted in memory.
struct InMemory {
    explicit InMemory(const QString& connection) {
        query.setConnectionName(connection);
        query.setSql(kPeople);
        query.open();
        model.setDataSet(&query);
        for (const QString& name : kColumns) {
            model.addColumn({name, name});
        }
        filter.setSourceModel(&model);
    }
    QStringList column(int column) const {
        QStringList shown;
        for (int row = 0; row < filter.rowCount(); ++row) {
            shown << filter.index(row, column).data().toString();
        }
        return shown;
    }

    platform::SqlQuery query;
    platform::TableModel model;
    platform::FilterModel filter;
};

// The database's path: the same statement restricted and ordered by the database, its values
// shown as a cell shows them.
QStringList selectedColumn(const QString& connection, const SqlSelection& selection, int column,
                           const QString& sql = kPeople) {
    const QSqlDatabase db = QSqlDatabase::database(connection);
    platform::SqlDialect::of(db).prepare(db);
    QSqlQuery probe(db);
    probe.exec(sql);
    const QVector<platform::StoreColumn> columns = platform::resultColumns(probe);
    const platform::BoundStatement statement =
        platform::selectionStatement(db, {sql, {}}, columns, selection);
    QSqlQuery query(db);
    if (!query.prepare(statement.sql)) {
        qFatal("%s", qPrintable(query.lastError().text()));
    }
    for (const QVariant& value : statement.values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        qFatal("%s", qPrintable(query.lastError().text()));
    }
    const platform::StoreColumn& shownColumn = columns.at(column);
    QStringList shown;
    while (query.next()) {
        shown << platform::cellText(platform::toFieldValue(query.value(column), shownColumn.type),
                                    shownColumn.type, shownColumn.scale);
    }
    return shown;
}

// Invoices keyed by code and series, stored so that rows of one customer are out of key order.
const QString kInvoices = QStringLiteral("SELECT codigo, serie, cliente FROM nota");

void createInvoices(const QString& connection) {
    testing_support::runSql(QStringLiteral("CREATE TABLE nota (codigo INTEGER NOT NULL, "
                                           "serie VARCHAR(3) NOT NULL, cliente TEXT, "
                                           "PRIMARY KEY (codigo, serie))"),
                            connection);
    testing_support::runSql(
        QStringLiteral("INSERT INTO nota VALUES (2, '2', 'Bruno'), (2, '1', 'Bruno'), "
                       "(3, '2', 'Bruno'), (1, '2', 'Ana'), (1, '1', 'Bruno'), (3, '1', 'Ana')"),
        connection);
}

// The keys of the selected invoices, "code-series", in their order.
QStringList selectedInvoices(const QString& connection, const SqlSelection& selection) {
    const QStringList codes = selectedColumn(connection, selection, 0, kInvoices);
    const QStringList series = selectedColumn(connection, selection, 1, kInvoices);
    QStringList keys;
    for (int row = 0; row < codes.size(); ++row) {
        keys << codes.at(row) + QLatin1Char('-') + series.at(row);
    }
    return keys;
}

// A dataset whose database selects its rows: it keeps the selections it is asked for and leaves
// its rows as they are, so that a row the grid shows filtered or moved was selected in memory.
class SelectingRows final : public platform::DataSet, public platform::DatabaseRows {
public:
    bool inPages = true;
    QVector<SqlSelection> selections;

    void setGridMode(bool on) override { inPages = on; }
    bool readsInPages() const override { return inPages; }
    void select(const SqlSelection& selection) override { selections << selection; }
    void setRowsOnScreen(int) override {}
    ReadProblem readProblem() const override { return ReadProblem::None; }
    bool selecting() const override { return false; }
    int countedRows() const override { return recordCount(); }
    bool loadingRows() const override { return false; }
    void watchReading(QObject*, std::function<void(const QString&)>, std::function<void()>,
                      std::function<void()>) override {}
    void stopReading() override {}
    void resumeReading() override {}
    void retryReading() override {}

protected:
    void openData() override {
        const QVector<platform::StoreColumn> columns = {{"codigo", platform::FieldType::Integer},
                                                        {"nome", platform::FieldType::String},
                                                        {"cidade", platform::FieldType::String}};
        auto rows = std::make_unique<platform::ColumnStore>(columns);
        rows->appendRow({1, "Bruno", "Recife"});
        rows->appendRow({2, "Ana", "Natal"});
        rows->appendRow({3, "Carla", "Belém"});
        clearFields();
        for (const platform::StoreColumn& column : columns) {
            addField(column.name, column.type);
        }
        setStore(std::move(rows));
    }
    void closeData() override { setStore(nullptr); }
};

// A grid over SelectingRows whose columns are the fields in another order: city, code, name.
struct GridOverSelectingRows {
    explicit GridOverSelectingRows(bool inPages) {
        rows.inPages = inPages;
        rows.open();
        model.setDataSet(&rows);
        for (const char* name : {"cidade", "codigo", "nome"}) {
            model.addColumn({name, name});
        }
        filter.setSourceModel(&model);
    }
    // "filter <grid column> <typed>", "sort <grid column> up|down".
    void act(const QString& action) {
        const QStringList words = action.split(QLatin1Char(' '));
        const int column = words.at(1).toInt();
        if (words.at(0) == QLatin1String("filter")) {
            filter.setColumnFilter(column, words.value(2));
        } else {
            filter.sort(column, words.at(2) == QLatin1String("up") ? Qt::AscendingOrder
                                                                   : Qt::DescendingOrder);
        }
    }
    QStringList codes() const {
        QStringList shown;
        for (int row = 0; row < filter.rowCount(); ++row) {
            shown << filter.index(row, 1).data().toString();
        }
        return shown;
    }

    SelectingRows rows;
    platform::TableModel model;
    platform::FilterModel filter;
};

}  // namespace

class TestSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        const QString error = testing_support::openTestEngines(
            kSqlite, m_folder.filePath(QStringLiteral("pessoas.db")), kPostgres,
            {QStringLiteral("pessoa"), QStringLiteral("nota")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString& connection : testing_support::openConnections({kSqlite, kPostgres})) {
            createPeople(connection);
            createInvoices(connection);
        }
    }

    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres}); }

    // What is typed into any column's filter finds, in the database, the rows the grid finds in
    // memory: typed quotes, SQL and pattern characters stay text, "%" and "_" are wildcards,
    // dates and amounts match as they are shown.
    void databaseFindsWhatTheGridFinds_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("typed");
        const QStringList typed = {
            "joao", "ÃO",    "alvaro", "%",      "_",   "'",  "' OR 1=1 --", "50%", "a_b",
            "\\",   "15/03", "/2024",  "1234,5", "-10", "ç",  "d'ag",        "o%a", "z_ ",
            "1",    "0,1",   "müller", ".",      "^j",  "a$", "[a]",         "(",   "a|z"};
        for (const QString& connection : {kSqlite, kPostgres}) {
            for (const QString& text : typed) {
                QTest::addRow("%s %s", qPrintable(connection), qPrintable(text))
                    << connection << text;
            }
        }
    }
    void databaseFindsWhatTheGridFinds() {
        QFETCH(QString, connection);
        QFETCH(QString, typed);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        InMemory grid(connection);
        for (int column = 0; column < kColumns.size(); ++column) {
            grid.filter.clearFilters();
            grid.filter.setColumnFilter(column, typed);
            SqlSelection selection;
            selection.filters.insert(column, typed);
            QStringList found = selectedColumn(connection, selection, 0);
            QStringList expected = grid.column(0);
            found.sort();
            expected.sort();
            QVERIFY2(found == expected,
                     qPrintable(QStringLiteral("column %1: %2 against %3")
                                    .arg(kColumns.at(column), found.join(QLatin1Char(' ')),
                                         expected.join(QLatin1Char(' ')))));
        }
    }

    // A header click orders the rows in the database as in memory: texts as Brazilian
    // Portuguese orders them, dates and amounts by value, rows without a value first going up,
    // rows of equal values in the table's order.
    void databaseOrdersAsTheGridOrders_data() {
        QTest::addColumn<QString>("connection");
        for (const QString& connection : {kSqlite, kPostgres}) {
            QTest::newRow(qPrintable(connection)) << connection;
        }
    }
    void databaseOrdersAsTheGridOrders() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        InMemory grid(connection);
        for (int column = 1; column < kColumns.size(); ++column) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                grid.filter.sort(column, order);
                SqlSelection selection;
                selection.sortColumn = column;
                selection.sortOrder = order;
                QCOMPARE(selectedColumn(connection, selection, column), grid.column(column));
                // Given the key, rows of equal values come in the table's order, as in memory,
                // and the statement that reads from the end gives exactly the reverse.
                selection.keyColumns = {0};
                QCOMPARE(selectedColumn(connection, selection, 0), grid.column(0));
                selection.backwards = true;
                QStringList fromTheEnd = selectedColumn(connection, selection, 0);
                std::reverse(fromTheEnd.begin(), fromTheEnd.end());
                QCOMPARE(fromTheEnd, grid.column(0));
            }
        }
        grid.filter.sort(1);
        QCOMPARE(grid.column(1).mid(0, 4),
                 QStringList({"", "Ação Transporte Ltda", "alvaro", "ÁLVARO"}));
    }

    void tiesFollowTheWholeKey_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("keys");
        for (const QString& connection : {kSqlite, kPostgres}) {
            const char* engine = connection == kSqlite ? "SQLite" : "PostgreSQL";
            QTest::addRow("%s, by customer", engine)
                << connection << 2 << Qt::AscendingOrder
                << QStringList{"1-2", "3-1", "1-1", "2-1", "2-2", "3-2"};
            QTest::addRow("%s, by customer descending", engine)
                << connection << 2 << Qt::DescendingOrder
                << QStringList{"1-1", "2-1", "2-2", "3-2", "1-2", "3-1"};
            QTest::addRow("%s, by code descending", engine)
                << connection << 0 << Qt::DescendingOrder
                << QStringList{"3-1", "3-2", "2-1", "2-2", "1-1", "1-2"};
        }
    }

    // Given a key of two fields, rows of equal values come in the order of the whole key, and
    // the statement that reads from the end gives exactly the reverse.
    void tiesFollowTheWholeKey() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(int, sortColumn);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, keys);
        SqlSelection selection;
        selection.sortColumn = sortColumn;
        selection.sortOrder = order;
        selection.keyColumns = {0, 1};
        QCOMPARE(selectedInvoices(connection, selection), keys);
        selection.backwards = true;
        QStringList fromTheEnd = selectedInvoices(connection, selection);
        std::reverse(fromTheEnd.begin(), fromTheEnd.end());
        QCOMPARE(fromTheEnd, keys);
    }

    // Over a dataset whose database selects the rows, what is typed and clicked reaches it as one
    // selection of the dataset's fields, and the rows pass through as the dataset gives them.
    void filtersAndOrderGoToTheDatabase_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("filters");  // "field:typed"
        QTest::addColumn<int>("sortField");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::newRow("typed in the city column")
            << QStringList{"filter 0 rec"} << QStringList{"2:rec"} << -1 << Qt::AscendingOrder;
        QTest::newRow("typed in two columns")
            << QStringList{"filter 2 an", "filter 0 rec"} << QStringList{"1:an", "2:rec"} << -1
            << Qt::AscendingOrder;
        QTest::newRow("typed, then erased") << QStringList{"filter 0 rec", "filter 1 2", "filter 0"}
                                            << QStringList{"0:2"} << -1 << Qt::AscendingOrder;
        QTest::newRow("sorted down by name")
            << QStringList{"sort 2 down"} << QStringList{} << 1 << Qt::DescendingOrder;
        QTest::newRow("typed and sorted up by city")
            << QStringList{"filter 1 3", "sort 0 up"} << QStringList{"0:3"} << 2
            << Qt::AscendingOrder;
        QTest::newRow("sort taken off") << QStringList{"sort 1 down", "sort -1 up"} << QStringList{}
                                        << -1 << Qt::AscendingOrder;
    }
    void filtersAndOrderGoToTheDatabase() {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, filters);
        QFETCH(int, sortField);
        QFETCH(Qt::SortOrder, order);
        GridOverSelectingRows grid(true);
        for (const QString& action : actions) {
            grid.act(action);
        }
        QVERIFY(!grid.rows.selections.isEmpty());
        const SqlSelection& asked = grid.rows.selections.last();
        QStringList found;
        for (auto it = asked.filters.cbegin(); it != asked.filters.cend(); ++it) {
            found << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        }
        QCOMPARE(found, filters);
        QCOMPARE(asked.sortColumn, sortField);
        if (sortField >= 0) {
            QCOMPARE(asked.sortOrder, order);
        }
        QCOMPARE(grid.codes(), QStringList({"1", "2", "3"}));
    }

    // The same dataset with its rows in memory asks nothing of the database: the grid filters and
    // orders them itself.
    void rowsInMemorySelectedByTheGrid() {
        GridOverSelectingRows grid(false);
        grid.act(QStringLiteral("sort 2 up"));
        QCOMPARE(grid.codes(), QStringList({"2", "1", "3"}));
        grid.act(QStringLiteral("filter 0 na"));
        QCOMPARE(grid.codes(), QStringList({"2"}));
        QVERIFY(grid.rows.selections.isEmpty());
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
