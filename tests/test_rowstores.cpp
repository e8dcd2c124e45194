/*
 * Tests the row stores over a SQLite file and, when that server's connection is open, PostgreSQL.
 * It covers turning driver values into typed field values and their shown text, the in-memory
 * ColumnStore, and the paged SqlPageStore. initTestCase builds the empresa table of 3000 companies
 * and the invoice table through the support helpers, and all the later tests read them.
 * pageStoreReadsFromItsKey deletes one invoice and puts it back through a scope guard.
 * idsScrollingDown drives a store the way a scrolling view does, and gives up when more pages are
 * held than allowed.
 */
#include <QDate>
#include <QDateTime>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/data/ColumnStore.h"
#include "platform/data/FieldValue.h"
#include "platform/data/SqlPageStore.h"
#include "support/TestDatabases.h"

using platform::ColumnStore;
using platform::FieldType;
using platform::SqlPageStore;
using testing_support::kInvoiceRows;

namespace {

// Connection names; the tests that need the second skip themselves when it is not open.
const QString kSqlite = QStringLiteral("rowstores");
const QString kPostgres = QStringLiteral("rowstores_pg");
constexpr int kCompanies = 3000;
// kBigBase + id goes in the grande column, so its values reach 3000003000 and test 64-bit reading.
constexpr qint64 kBigBase = 3000000000;  // past a 32-bit integer
constexpr int kInvoices = 1000;          // in two series each: numbers 1 to 2 * kInvoices

// A null QVariant that still carries the given type, as a driver returns for a NULL column.
QVariant nullOf(QMetaType::Type type) {
    return QVariant(QMetaType(type));
}

// The same day as the PostgreSQL rows' date '2024-01-01' + i % 365: id 3000 gives 3000 % 365 = 80
// days on, 2024-03-21.
QDate companyDate(int id) {
    return QDate(2024, 1, 1).addDays(id % 365);
}

// The non-ASCII letters check that text comes back unchanged from both engines.
QString companyName(int id) {
    return QStringLiteral("Empresa Ção %1").arg(id);
}

QSqlQuery run(const QString& sql, const QString& connection = kSqlite) {
    return testing_support::runSql(sql, connection);
}

// Reads every row as the store gives it, fetching as a view scrolling down does.
QList<qlonglong> idsScrollingDown(SqlPageStore& store, int maxHeldPages) {
    QList<qlonglong> ids;
    // On reaching the known row count it asks for more. It stops when the store has no more, or
    // when a fetch adds no row, so a store that never grows cannot loop forever.
    for (int row = 0;; ++row) {
        if (row == store.rowCount()) {
            if (!store.canFetchMore()) {
                break;
            }
            store.fetchMore();
            if (row == store.rowCount()) {
                break;
            }
        }
        ids << store.value(row, 0).toLongLong();
        // Returning the empty list makes the caller's comparison fail once more than maxHeldPages
        // pages are held at any row.
        if (store.heldPageCount() > maxHeldPages) {
            qWarning() << "pages held:" << store.heldPageCount();
            return {};
        }
    }
    return ids;
}

QList<qlonglong> oneTo(int count) {
    QList<qlonglong> ids;
    for (int id = 1; id <= count; ++id) {
        ids << id;
    }
    return ids;
}

}  // namespace

class TestRowStores : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A table of companies, on a SQLite file and on the PostgreSQL server when one is given: id,
    // name, amount, a date (kept as text by SQLite), a 64-bit number.
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        // An empty error text means the engines opened; invoices are then created on every open
        // connection.
        const QString error = testing_support::openTestEngines(
            kSqlite, m_folder.filePath(QStringLiteral("empresas.db")), kPostgres,
            {QStringLiteral("empresa"), QStringLiteral("nota")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString& connection : testing_support::openConnections({kSqlite, kPostgres})) {
            testing_support::createInvoices(connection, kInvoices);
        }
        run(
            QStringLiteral("CREATE TABLE empresa (id INTEGER PRIMARY KEY, nome TEXT, "
                           "valor NUMERIC, criado TEXT, grande INTEGER)"));
        // All 3000 inserts run in one transaction through one prepared statement, with values
        // bound in column order.
        QSqlDatabase db = QSqlDatabase::database(kSqlite);
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO empresa VALUES (?, ?, ?, ?, ?)"));
        for (int id = 1; id <= kCompanies; ++id) {
            insert.addBindValue(id);
            insert.addBindValue(companyName(id));
            insert.addBindValue(id * 1.25);
            insert.addBindValue(companyDate(id).toString(Qt::ISODate));
            insert.addBindValue(kBigBase + id);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QVERIFY(db.commit());

        // Without an open PostgreSQL connection only the SQLite table exists.
        if (!QSqlDatabase::database(kPostgres, false).isOpen()) {
            return;
        }
        run(QStringLiteral("CREATE TABLE empresa (id integer PRIMARY KEY, nome text, "
                           "valor numeric(12, 2), criado date, grande bigint)"),
            kPostgres);
        // generate_series builds the same 3000 rows on the server, here with a real date and a
        // bigint, so both engines give equal values.
        run(QStringLiteral("INSERT INTO empresa SELECT i, 'Empresa Ção ' || i, i * 1.25, "
                           "date '2024-01-01' + i % 365, %1 + i FROM generate_series(1, %2) i")
                .arg(kBigBase)
                .arg(kCompanies),
            kPostgres);
    }

    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres}); }

    void driverValueShownAsText_data() {
        QTest::addColumn<QVariant>("driverValue");
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<QString>("shown");

        // Each row pairs a driver value and a field type with the text shown. A value that cannot
        // be read as the type shows as the empty text, as a null does.
        QTest::newRow("key above 2^31")
            << QVariant(qlonglong(3000000001)) << FieldType::Int64 << QStringLiteral("3000000001");
        QTest::newRow("key above 2^31 as numeric text")
            << QVariant(QStringLiteral("3000000001")) << FieldType::Int64
            << QStringLiteral("3000000001");
        QTest::newRow("key above 2^31 in a 32-bit field is no value")
            << QVariant(qlonglong(3000000001)) << FieldType::Integer << QString();
        QTest::newRow("integer from text with blanks")
            << QVariant(QStringLiteral(" 42 ")) << FieldType::Integer << QStringLiteral("42");
        QTest::newRow("text that is no number")
            << QVariant(QStringLiteral("abc")) << FieldType::Integer << QString();
        QTest::newRow("SQLite text date") << QVariant(QStringLiteral("2024-03-15"))
                                          << FieldType::Date << QStringLiteral("15/03/2024");
        QTest::newRow("SQLite text date-time")
            << QVariant(QStringLiteral("2024-03-15 10:20:30")) << FieldType::DateTime
            << QStringLiteral("15/03/2024 10:20:30");
        QTest::newRow("SQLite text date-time in a date field")
            << QVariant(QStringLiteral("2024-03-15 10:20:30")) << FieldType::Date
            << QStringLiteral("15/03/2024");
        QTest::newRow("text that is no date")
            << QVariant(QStringLiteral("15 de março")) << FieldType::Date << QString();
        QTest::newRow("PostgreSQL date")
            << QVariant(QDate(2024, 3, 15)) << FieldType::Date << QStringLiteral("15/03/2024");
        QTest::newRow("PostgreSQL timestamp")
            << QVariant(QDateTime(QDate(2024, 3, 15), QTime(8, 5))) << FieldType::DateTime
            << QStringLiteral("15/03/2024 08:05:00");
        QTest::newRow("null date") << nullOf(QMetaType::QDate) << FieldType::Date << QString();
        QTest::newRow("null integer")
            << nullOf(QMetaType::LongLong) << FieldType::Int64 << QString();
        QTest::newRow("null text") << nullOf(QMetaType::QString) << FieldType::String << QString();
        // Shown like a null, yet toFieldValue keeps it apart from null, as
        // nullsAndEmptyTextsStayApart checks.
        QTest::newRow("empty text is not null")
            << QVariant(QStringLiteral("")) << FieldType::String << QString();
        // Currency is shown with two decimals, dots between thousands and a comma before the
        // decimals: -98765.4321 becomes -98.765,43.
        QTest::newRow("currency") << QVariant(1234567.5) << FieldType::Currency
                                  << QStringLiteral("1.234.567,50");
        QTest::newRow("currency as PostgreSQL numeric text")
            << QVariant(QStringLiteral("-98765.4321")) << FieldType::Currency
            << QStringLiteral("-98.765,43");
        QTest::newRow("float") << QVariant(2.5) << FieldType::Float << QStringLiteral("2,5");
        QTest::newRow("text") << QVariant(QStringLiteral("Ação")) << FieldType::String
                              << QStringLiteral("Ação");
    }

    void driverValueShownAsText() {
        QFETCH(QVariant, driverValue);
        QFETCH(FieldType, type);
        QFETCH(QString, shown);
        // The driver value is first made a field value of the given type, then turned into its
        // shown text.
        QCOMPARE(platform::cellText(platform::toFieldValue(driverValue, type), type), shown);
    }

    void nullsAndEmptyTextsStayApart() {
        QVERIFY(platform::toFieldValue(nullOf(QMetaType::QString), FieldType::String).isNull());
        QVERIFY(!platform::toFieldValue(QStringLiteral(""), FieldType::String).isNull());
    }

    // Every type written, read back, with rows inserted, changed and removed around it.
    void columnStoreKeepsTypedValuesAndNulls() {
        ColumnStore store({{QStringLiteral("n"), FieldType::Integer},
                           {QStringLiteral("chave"), FieldType::Int64},
                           {QStringLiteral("taxa"), FieldType::Float},
                           {QStringLiteral("valor"), FieldType::Currency},
                           {QStringLiteral("dia"), FieldType::Date},
                           {QStringLiteral("quando"), FieldType::DateTime},
                           {QStringLiteral("nome"), FieldType::String}});
        // One value per column, in column order; currency and date-time come as texts, as a driver
        // may give them.
        const QVector<QVariant> full{7,
                                     qlonglong(kBigBase + 1),
                                     0.125,
                                     QStringLiteral("10.5"),
                                     QDate(2024, 3, 15),
                                     QStringLiteral("2024-03-15 12:00:00"),
                                     QStringLiteral("Ação")};
        // Seven invalid QVariants, one per column, stored as nulls.
        const QVector<QVariant> empty(7);
        store.appendRow(full);
        store.appendRow(empty);
        // Inserted between the two rows, so the order becomes full, this row, empty. Its last
        // value is an empty text, not a null.
        store.insertRow(1, {1, 2, 3, 4, 5, 6, QStringLiteral("")});

        QCOMPARE(store.rowCount(), 3);
        for (int column = 0; column < store.columnCount(); ++column) {
            const FieldType type = store.column(column).type;
            QCOMPARE(store.value(0, column), platform::toFieldValue(full[column], type));
            QVERIFY2(store.value(2, column).isNull(), qPrintable(store.column(column).name));
        }
        QCOMPARE(store.value(0, 1).toLongLong(), kBigBase + 1);
        QCOMPARE(store.value(0, 3).toDouble(), 10.5);
        // Noon adds half a day to the date's value, so the date-time is held as a day number with
        // a fraction.
        QCOMPARE(store.value(0, 5).toDouble(), platform::toDateTime(QDate(2024, 3, 15)) + 0.5);
        QCOMPARE(store.value(1, 6), QVariant(QStringLiteral("")));

        // Row 0 becomes all nulls and row 2 gets the full values. Removing row 1 then leaves the
        // null row first and the full row second.
        store.setRow(0, empty);
        QVERIFY(store.value(0, 6).isNull());
        store.setRow(2, full);
        QCOMPARE(store.value(2, 6), QVariant(QStringLiteral("Ação")));
        store.removeRow(1);
        QCOMPARE(store.rowCount(), 2);
        QVERIFY(store.value(0, 0).isNull());
        QCOMPARE(store.value(1, 0), QVariant(7));

        // The store is usable again after clear, with its columns kept.
        store.clear();
        QCOMPARE(store.rowCount(), 0);
        store.appendRow(full);
        QCOMPARE(store.value(0, 6), QVariant(QStringLiteral("Ação")));
    }

    void columnStoreFilledFromAQuery() {
        QSqlQuery query =
            run(QStringLiteral("SELECT id, nome, criado, grande FROM empresa "
                               "ORDER BY id"));
        // SQLite reports its INTEGER columns as Int64 and the text date as String, so the date
        // column is retyped before the store is built.
        QVector<platform::StoreColumn> columns = platform::resultColumns(query);
        QCOMPARE(columns.size(), 4);
        QCOMPARE(columns[0].type, FieldType::Int64);
        QCOMPARE(columns[3].type, FieldType::Int64);
        QCOMPARE(columns[2].type, FieldType::String);
        columns[2].type = FieldType::Date;

        ColumnStore store(columns);
        // appendRows reads at most the given count and returns how many it read; without a count
        // it reads the rest, here 2990.
        QCOMPARE(store.appendRows(query, 10), 10);
        QCOMPARE(store.appendRows(query), kCompanies - 10);
        QCOMPARE(store.rowCount(), kCompanies);
        // Rows 9 and 10 are the last of the first call and the first of the second.
        for (int row : {0, 9, 10, kCompanies - 1}) {
            const int id = row + 1;
            QCOMPARE(store.value(row, 0).toLongLong(), id);
            QCOMPARE(store.value(row, 1).toString(), companyName(id));
            QCOMPARE(platform::cellText(store.value(row, 2), FieldType::Date),
                     companyDate(id).toString(QStringLiteral("dd/MM/yyyy")));
            QCOMPARE(store.value(row, 3).toLongLong(), kBigBase + id);
        }
    }

    // A column of few distinct texts takes their bytes once, not once a row.
    void equalTextsShareTheirBytes() {
        // The same 14-letter text on all 3000 rows.
        QSqlQuery query = run(QStringLiteral("SELECT 'Belo Horizonte' AS cidade FROM empresa"));
        ColumnStore store(platform::resultColumns(query));
        store.appendRows(query);
        QCOMPARE(store.rowCount(), kCompanies);
        QCOMPARE(store.value(kCompanies - 1, 0).toString(), QStringLiteral("Belo Horizonte"));
        // A span a row plus the text once; the text a row would be 14 bytes more each.
        QVERIFY2(store.bytesUsed() < kCompanies * 12,
                 qPrintable(QString::number(store.bytesUsed())));
    }

    void pageStoreReadsTheFirstPageOnly() {
        // With 100 as the first option, construction reads a single page, so 100 rows are known
        // and more can be fetched.
        SqlPageStore store(kSqlite, QStringLiteral("SELECT * FROM empresa"), {100, 4, {}, {}});
        QCOMPARE(store.rowCount(), 100);
        QVERIFY(store.canFetchMore());
        QCOMPARE(store.pagesRead(), 1);
        QCOMPARE(store.columnCount(), 5);
        QCOMPARE(store.value(99, 0).toLongLong(), 100);
    }

    void pageStoreScrolls_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QStringList>("key");
        for (const QString& connection : {kSqlite, kPostgres}) {
            const char* engine = connection == kSqlite ? "SQLite" : "PostgreSQL";
            QTest::addRow("%s, pages by offset", engine) << connection << QStringList();
            QTest::addRow("%s, pages from the key", engine) << connection << QStringList{"id"};
            QTest::addRow("%s, pages from a key of two fields", engine)
                << connection << QStringList{"id", "nome"};
        }
    }

    // Rows come in order down to the last one with a bounded number of pages held; the end and
    // the way back give the same values, and a page that was dropped is read again.
    void pageStoreScrolls() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(QStringList, key);
        // criado is read as a Date though SQLite holds it as text. An empty key pages by offset;
        // otherwise pages are read from the named fields.
        const SqlPageStore::Options options{
            100, 4, key, {{QStringLiteral("criado"), FieldType::Date}}};
        SqlPageStore store(connection, QStringLiteral("SELECT * FROM empresa ORDER BY id"),
                           options);
        // Kept before scrolling, which drops the first page. Reading row 0 again must read one
        // page and give the same name.
        const QVariant firstName = store.value(0, 1);
        QCOMPARE(idsScrollingDown(store, 4), oneTo(kCompanies));
        QCOMPARE(store.rowCount(), kCompanies);
        QVERIFY(!store.canFetchMore());

        const int read = store.pagesRead();
        QCOMPARE(store.value(0, 1), firstName);
        QCOMPARE(store.pagesRead(), read + 1);
        // Row 1 sits on the page just read back, so no further read happens.
        QCOMPARE(store.value(1, 1), QVariant(companyName(2)));
        QCOMPARE(store.pagesRead(), read + 1);

        const int last = kCompanies - 1;
        // Column 4 is grande and column 3 is criado; the last id is 3000.
        QCOMPARE(store.value(last, 4).toLongLong(), kBigBase + kCompanies);
        QCOMPARE(platform::cellText(store.value(last, 3), FieldType::Date),
                 companyDate(kCompanies).toString(QStringLiteral("dd/MM/yyyy")));
        // A jump to the middle of the result; afterwards no more than four pages are held.
        QCOMPARE(store.value(1500, 0).toLongLong(), 1501);
        QVERIFY(store.heldPageCount() <= 4);
    }

    void pageStoreReadsFromItsKey_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QStringList>("key");
        for (const QString& connection : {kSqlite, kPostgres}) {
            const char* engine = connection == kSqlite ? "SQLite" : "PostgreSQL";
            // Named as a caller writes them, not as the result does.
            QTest::addRow("%s, one field", engine) << connection << QStringList{"NUMERO"};
            QTest::addRow("%s, two fields", engine) << connection << QStringList{"Codigo", "SERIE"};
        }
    }

    // A statement that orders nothing gives its rows in key order. A page that follows a held one
    // is read from its last row's key on, and once the rows are counted the last page is read
    // from the end: a row gone from the first page meanwhile moves no row of theirs.
    void pageStoreReadsFromItsKey() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        QFETCH(QStringList, key);
        const SqlPageStore::Options options{100, 4, key, {}};
        const int rows = 2 * kInvoices;
        {
            // The first store scrolls all 2000 invoice rows in order, with at most four pages
            // held.
            SqlPageStore store(connection, kInvoiceRows, options);
            QCOMPARE(idsScrollingDown(store, 4), oneTo(rows));
        }
        // Deletes invoice 5 and returns a guard that puts the row back, so later stores and test
        // rows see all 2000 rows.
        const auto withoutTheFifthRow = [&] {
            run(QStringLiteral("DELETE FROM nota WHERE numero = 5"), connection);
            return qScopeGuard(
                [&] { run(QStringLiteral("INSERT INTO nota VALUES (3, '1', 5)"), connection); });
        };
        {
            // This store reads its first page, rows 1 to 100, before the deletion. The next page
            // comes from row 100's key on, so index 100 holds 101 and index 199 holds 200; an
            // offset of 100 would now start at 102.
            SqlPageStore store(connection, kInvoiceRows, options);
            const auto restore = withoutTheFifthRow();
            store.fetchMore();
            QCOMPARE(store.value(100, 0).toLongLong(), 101);
            QCOMPARE(store.value(199, 0).toLongLong(), 200);
        }
        SqlPageStore store(connection, kInvoiceRows, options);
        // Counting first makes all 2000 rows known before the deletion. The last rows, read from
        // the end, are unmoved: index 1999 still holds 2000, and indexes 1900 and 1899 hold 1901
        // and 1900.
        QCOMPARE(store.countRows(), rows);
        const auto restore = withoutTheFifthRow();
        QCOMPARE(store.value(rows - 1, 0).toLongLong(), rows);
        QCOMPARE(store.value(rows - 100, 0).toLongLong(), rows - 99);
        QCOMPARE(store.value(rows - 101, 0).toLongLong(), rows - 100);
    }

    void pageStoreCountsOnDemand_data() {
        QTest::addColumn<QString>("connection");
        QTest::newRow("SQLite") << kSqlite;
        QTest::newRow("PostgreSQL") << kPostgres;
    }

    // Counting makes every row known at once, so a view can jump to the last row.
    void pageStoreCountsOnDemand() {
        QFETCH(QString, connection);
        VANTREL_SKIP_UNLESS_OPEN(connection);
        // WHERE id > 10 leaves 2990 rows; before counting, only the first page of 100 is known.
        SqlPageStore store(connection, QStringLiteral("SELECT id, nome FROM empresa WHERE id > 10"),
                           {100, 4, {QStringLiteral("id")}, {}});
        QCOMPARE(store.rowCount(), 100);
        QCOMPARE(store.countRows(), kCompanies - 10);
        QCOMPARE(store.rowCount(), kCompanies - 10);
        QVERIFY(!store.canFetchMore());
        // Index 2989 is the last row, id 3000; the first row is id 11.
        QCOMPARE(store.value(kCompanies - 11, 0).toLongLong(), kCompanies);
        QCOMPARE(store.value(0, 0).toLongLong(), 11);
    }

    void pageStoreOfAnEmptyResult() {
        // With no options given, an empty result has nothing to fetch and counts zero rows.
        SqlPageStore store(kSqlite, QStringLiteral("SELECT * FROM empresa WHERE id < 0"));
        QCOMPARE(store.rowCount(), 0);
        QVERIFY(!store.canFetchMore());
        QCOMPARE(store.countRows(), 0);
    }

    void pageStoreFailures() {
        // The constructor throws in each case: an unknown connection, a table that does not exist,
        // and a key field, codigo, that the result lacks.
        QVERIFY_THROWS_EXCEPTION(
            platform::DatabaseError,
            SqlPageStore(QStringLiteral("no such connection"), QStringLiteral("SELECT 1")));
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                                 SqlPageStore(kSqlite, QStringLiteral("SELECT * FROM nada")));
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError,
                                 SqlPageStore(kSqlite, QStringLiteral("SELECT * FROM empresa"),
                                              {100, 4, {QStringLiteral("codigo")}, {}}));
    }

private:
    // Holds the SQLite file; as a member it lasts for the whole test case.
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestRowStores)
#include "test_rowstores.moc"
