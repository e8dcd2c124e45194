// Seeded sequences of what a user does in a search, checked after every step against a plain
// model of the rows: the rows shown are the fixture's rows that the typed filters let through,
// in the order of the column sorted by, and a confirmation hands the caller the key of the row
// highlighted, or nothing when none is. A failing sequence prints its seed and its steps.
//
// VANTREL_SEQUENCES=N runs N sequences per search in place of the usual number.

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "components/ebotoes2.h"
#include "forms/search/TabelasFiscais.h"
#include "forms/search/utiPesquisaGeral.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NumericEdits.h"
#include "support/ModalDriver.h"
#include "support/TestDatabases.h"
#include "support/TestMain.h"
#include "util/qvUtil.h"

namespace {

const QString kSqlite = QStringLiteral("sequencias");
const QString kPostgres = QStringLiteral("sequencias_pg");
// Each row of sequences_data runs seeds 1 through this count, unless VANTREL_SEQUENCES gives
// another count; a seed fixes every random choice, so a failing seed replays the same steps.
constexpr int kSequencesPerSearch = 40;
// Sets both the number of customer rows and the number of invoice rows, and is also the modulus
// that spreads the invoices over the customers.
constexpr int kCustomers = 40;

// The model's idea of a table: rows of shown texts, the key in the first column.
struct Table {
    // Each row holds one text per column the grid shows, in the grid's column order; column 0 is
    // the key the caller gets back.
    QVector<QStringList> rows;
    QVector<int> filterable;  // columns the sequences type into
    QVector<int> sortable;    // columns whose header the sequences click
    QVector<int> numeric;     // columns that order as numbers
    int dateColumn = -1;      // the column a date range limits, shown as dd/mm/yyyy
    // Whether the rows come in the key's order; else the database's own, which no one knows.
    bool inKeyOrder = true;
};

// Decomposes to NFD and drops the non-spacing marks, so accents fall away, then folds case;
// "Ávila" becomes "avila" and "JOÃO" becomes "joao". The model folds both the row text and the
// typed text, so a filter ignores case and accents.
QString folded(const QString& text) {
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            plain += c;
        }
    }
    return plain.toCaseFolded();
}

// Customers with accented names in mixed case, cities shared by several, codes whose order as
// numbers differs from their order as texts, inserted out of the key's order.
Table customers() {
    // The fixed name lists are indexed with different strides, so names, trade names and cities
    // repeat in different combinations across the rows.
    const char* const first[] = {"Ana",     "JOÃO",  "maria", "José",  "Luíza", "Bruno",
                                 "Cecília", "ANDRÉ", "Paulo", "Érica", "Tânia", "otávio"};
    const char* const last[] = {"Souza", "LIMA", "Araújo", "Gonçalves", "prado", "Müller", "Ávila"};
    const char* const cities[] = {"São Paulo", "Uberlândia", "Araxá", "UBERABA", "Ribeirão Preto"};
    Table table;
    // Column 4 stays empty in every row, so it is neither filtered nor sorted; only the code
    // orders as a number.
    table.filterable = {0, 1, 2, 3, 5, 6};
    table.sortable = {0, 1, 2, 5};
    table.numeric = {0};
    for (int i = 0; i < kCustomers; ++i) {
        // Every third row gets 100 + 7i and the others i + 1, so i = 3 gives 121 and i = 4 gives
        // 5. The keys stay unique because the first kind starts at 100 and the second ends at 40.
        // As texts "121" sorts before "5", while as numbers it sorts after.
        const int code = i % 3 == 0 ? 100 + i * 7 : i + 1;
        const QString name = QString::fromUtf8(first[i % 12]) + QLatin1Char(' ') +
                             QString::fromUtf8(last[(i * 5) % 7]);
        const QString trade =
            i % 4 == 0 ? QStringLiteral("Pneus ") + QString::fromUtf8(last[i % 7])
                       : QStringLiteral("Transportes ") + QString::fromUtf8(first[(i * 7) % 12]);
        const QString city = QString::fromUtf8(cities[i % 5]);
        table.rows << QStringList{QString::number(code),
                                  i % 6 == 0 ? QStringLiteral("I") : QStringLiteral("A"),
                                  name,
                                  trade,
                                  QString(),
                                  city,
                                  i % 5 == 0 ? QStringLiteral("SP") : QStringLiteral("MG")};
    }
    return table;
}

// Creates every column the customer search may select, but fills only the six the model knows; the
// rest, column 4's RET_ISS among them, stay NULL, which the model shows as empty text.
void fillCustomers(const QString& connection, const Table& table) {
    testing_support::runSql(QStringLiteral("DROP TABLE IF EXISTS CLIENTES"), connection);
    testing_support::runSql(
        QStringLiteral("CREATE TABLE CLIENTES (CODIGO_CLI INTEGER PRIMARY KEY, STATUS_CLI "
                       "VARCHAR(1), Nome_CLI VARCHAR(60), FANT_CLI VARCHAR(60), RET_ISS "
                       "VARCHAR(1), CIDADE_CLI VARCHAR(40), ESTADO_CLI VARCHAR(2), BAIRRO_CLI "
                       "VARCHAR(40), end_CLI VARCHAR(60), nro_CLI VARCHAR(10), CEP_CLI "
                       "VARCHAR(9), Fone_CLI VARCHAR(20), CPF_CLI VARCHAR(14), CGC_CLI "
                       "VARCHAR(18), insest_CLI VARCHAR(20), email VARCHAR(60))"),
        connection);
    QSqlQuery insert(QSqlDatabase::database(connection));
    insert.prepare(
        QStringLiteral("INSERT INTO CLIENTES (CODIGO_CLI, STATUS_CLI, Nome_CLI, "
                       "FANT_CLI, CIDADE_CLI, ESTADO_CLI) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QStringList& row : table.rows) {
        // The bind order follows the INSERT's column list: the code as a number, then the model's
        // columns 1, 2, 3, 5 and 6.
        insert.addBindValue(row.at(0).toInt());
        for (const int column : {1, 2, 3, 5, 6}) {
            insert.addBindValue(row.at(column));
        }
        // A failed insert marks the test as failed and leaves this helper.
        QVERIFY(insert.exec());
    }
}

// Builds one row per entry of CstIcms(), code then description; there are no numeric or date
// columns, so keys compare as plain text.
Table cstIcms() {
    Table table;
    table.filterable = {0, 1};
    table.sortable = {0, 1};
    for (const CodigoFiscal& code : CstIcms()) {
        table.rows << QStringList{QString::fromUtf8(code.codigo),
                                  QString::fromUtf8(code.descricao)};
    }
    return table;
}

// Service invoices of the customers above, dated over a year back from today; their search shows
// the number, date, customer code and name, total and whether the invoice is cancelled.
Table serviceInvoices(const Table& customers) {
    Table table;
    // The filtered columns are the number, the date text, the customer name and the cancelled
    // flag; only the date and the name are sorted by clicking.
    table.filterable = {0, 1, 3, 5};
    table.sortable = {1, 3};
    table.dateColumn = 1;
    table.inKeyOrder = false;
    for (int i = 0; i < kCustomers; ++i) {
        // Invoice i belongs to customer row (7i) mod 40; i = 2 takes row 14.
        const QStringList& customer = customers.rows.at((i * 7) % kCustomers);
        // The unary minus binds before %, so the offset runs from 0 down to -399 days: i = 2 gives
        // -74, and i = 11 gives -407 % 400 = -7, one week back.
        table.rows << QStringList{
            QString::number(i + 1),
            QDate::currentDate().addDays(-(i * 37) % 400).toString(QStringLiteral("dd/MM/yyyy")),
            customer.at(0),
            customer.at(2),
            QString(),
            i % 7 == 0 ? QStringLiteral("S") : QStringLiteral("N")};
    }
    return table;
}

// Each invoice gets the same nature code 1, which matches the single TIPOMOV row, and a fixed
// total of 100, which the model leaves as empty column 4.
void fillServiceInvoices(const QString& connection, const Table& table) {
    for (const char* const name : {"SINFSERV", "TIPOMOV"}) {
        testing_support::runSql(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(name),
                                connection);
    }
    testing_support::runSql(
        QStringLiteral("CREATE TABLE TIPOMOV (CODIGO_TM INTEGER, DESC_TM VARCHAR(40))"),
        connection);
    testing_support::runSql(QStringLiteral("INSERT INTO TIPOMOV VALUES (1, 'Serviço')"),
                            connection);
    testing_support::runSql(
        QStringLiteral("CREATE TABLE SINFSERV (NO_REG INTEGER, CODIGO_NF INTEGER, SERIE_NF "
                       "VARCHAR(3), DATA_NF DATE, DT_SAI DATE, VRTOTAL_NF NUMERIC(15,2), "
                       "CODCLI_NF INTEGER, NATOPER_NF INTEGER, NF_CAN VARCHAR(1))"),
        connection);
    QSqlQuery insert(QSqlDatabase::database(connection));
    insert.prepare(QStringLiteral("INSERT INTO SINFSERV VALUES (?, ?, '1', ?, ?, 100, ?, 1, ?)"));
    for (const QStringList& row : table.rows) {
        // Parsing the shown dd/MM/yyyy text back to a date means the database and the model hold
        // the same day.
        const QDate date = QDate::fromString(row.at(1), QStringLiteral("dd/MM/yyyy"));
        insert.addBindValue(row.at(0).toInt());
        // The fiscal number is kept distinct from the shown number (NO_REG) by adding 1000; both
        // DATA_NF and DT_SAI get the same date.
        insert.addBindValue(1000 + row.at(0).toInt());
        insert.addBindValue(date);
        insert.addBindValue(date);
        insert.addBindValue(row.at(2).toInt());
        insert.addBindValue(row.at(5));
        QVERIFY(insert.exec());
    }
}

// A text that is not in dd/MM/yyyy form gives an invalid QDate.
QDate shownDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
}

// What the user has asked of the grid, and the rows it should show for it.
struct Model {
    const Table* table = nullptr;
    // Maps a column to the full text typed into it; every filter must pass, so filters on several
    // columns combine with AND.
    QMap<int, QString> filters;
    // -1 means no header has been clicked, and the rows then stay in key order.
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Both ends are inclusive and apply only when the table has a date column.
    QDate rangeStart;
    QDate rangeEnd;

    // The rows shown, in the order they must come.
    QVector<QStringList> rows() const {
        QVector<QStringList> rows;
        for (const QStringList& row : table->rows) {
            // Tables without a date column let every row through here; the loop below then stops
            // at the first filter a row fails.
            bool passes =
                table->dateColumn < 0 || (shownDate(row.at(table->dateColumn)) >= rangeStart &&
                                          shownDate(row.at(table->dateColumn)) <= rangeEnd);
            for (auto filter = filters.cbegin(); filter != filters.cend() && passes; ++filter) {
                // Containment after folding on both sides, so "ARAXA" typed lets "Araxá" through.
                passes = folded(row.at(filter.key())).contains(folded(filter.value()));
            }
            if (passes) {
                rows << row;
            }
        }
        // Rows of equal values keep the key's order, which is the table's.
        std::stable_sort(rows.begin(), rows.end(),
                         [this](const auto& a, const auto& b) { return keyLess(a, b); });
        if (sortColumn >= 0) {
            // Built once and shared by every call; Brazilian Portuguese collation places accented
            // letters next to their plain forms rather than after 'z'.
            static const QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
            const bool numeric = table->numeric.contains(sortColumn);
            const bool date = table->dateColumn == sortColumn;
            const auto less = [&](const QStringList& a, const QStringList& b) {
                const QString& left = a.at(sortColumn);
                const QString& right = b.at(sortColumn);
                // Exactly one comparison applies per column: numeric columns compare as 64-bit
                // integers, the date column as dates, and any other column by the collator.
                return numeric ? left.toLongLong() < right.toLongLong()
                       : date  ? shownDate(left) < shownDate(right)
                               : collator.compare(left, right) < 0;
            };
            if (sortOrder == Qt::AscendingOrder) {
                std::stable_sort(rows.begin(), rows.end(), less);
            } else {
                // Swapping the arguments, rather than reversing the ascending result, keeps rows
                // with equal values in key order in both directions.
                std::stable_sort(rows.begin(), rows.end(),
                                 [&](const auto& a, const auto& b) { return less(b, a); });
            }
        }
        return rows;
    }

    // Whether `shown` are the rows expected. Where the database chooses the order, the keys
    // may come in any order, but a sorted column's values still in the order sorted by.
    bool matches(const QVector<QStringList>& shown) const {
        const QVector<QStringList> expected = rows();
        const auto column = [](const QVector<QStringList>& rows, int index) {
            QStringList values;
            for (const QStringList& row : rows) {
                values << row.at(index);
            }
            return values;
        };
        if (table->inKeyOrder) {
            // Here the keys must come in exactly the expected sequence.
            return column(shown, 0) == column(expected, 0);
        }
        QStringList shownKeys = column(shown, 0);
        QStringList expectedKeys = column(expected, 0);
        // Sorted keys compare as multisets, so shown keys "3 1 2" match expected "1 2 3" when no
        // column is sorted, but fail if a sorted column's values come out of order.
        if (sortColumn >= 0 && column(shown, sortColumn) != column(expected, sortColumn)) {
            return false;
        }
        shownKeys.sort();
        expectedKeys.sort();
        return shownKeys == expectedKeys;
    }

    // Numeric keys compare as numbers, so 5 comes before 121. Other keys compare by UTF-16 code
    // unit, so "10" sorts before "2".
    bool keyLess(const QStringList& a, const QStringList& b) const {
        return table->numeric.contains(0) ? a.at(0).toLongLong() < b.at(0).toLongLong()
                                          : a.at(0) < b.at(0);
    }
};

// CustomersInMemory differs from CustomersInPages only in the FiltroAvancado flag set before the
// form is prepared; CodeList uses no connection.
enum class Search { CustomersInPages, CustomersInMemory, CodeList, ServiceInvoices };

}  // namespace

// Lets QTest carry Search values in the data table and read them with QFETCH.
Q_DECLARE_METATYPE(Search)

class TestSearchSequences : public QObject {
    Q_OBJECT

private:
    // Holds the SQLite file for the whole test case.
    QTemporaryDir m_folder;
    Table m_customers = customers();
    Table m_codes = cstIcms();
    // Members initialize in declaration order, so m_customers is already built when the invoices
    // read it.
    Table m_invoices = serviceInvoices(m_customers);

    std::unique_ptr<TfrmPesquisaGeral> m_form;
    // Given to the searches that read from a connection; check() waits while it still reads in the
    // background.
    std::unique_ptr<platform::SqlQuery> m_query;
    // Reseeded at the start of each sequence, so every pick is fixed by the seed.
    QRandomGenerator m_random;
    Model m_model;
    QStringList m_steps;
    // Holds the first failure only, so later checks cannot hide its cause.
    QString m_failure;

    platform::DBTableView* view() const { return m_form->gridPesquisaDBTableView1; }
    platform::GridSite* site() const { return m_form->gridPesquisa->site(); }
    QAbstractItemModel* rows() const { return site()->model(); }
    // Returns 0 to count − 1; every caller passes a positive count.
    int pick(int count) { return int(m_random.bounded(quint32(count))); }

    // Reads the grid's display texts for as many columns as the model's rows have, so the grid's
    // first columns must come in the Table's order.
    QVector<QStringList> shownRows() const {
        QVector<QStringList> shown;
        for (int row = 0; row < rows()->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < m_model.table->rows.at(0).size(); ++column) {
                texts << rows()->index(row, column).data().toString();
            }
            shown << texts;
        }
        return shown;
    }

    static QString keysOf(const QVector<QStringList>& rows) {
        QStringList keys;
        for (const QStringList& row : rows) {
            keys << row.at(0);
        }
        return keys.join(QLatin1Char(' '));
    }

    // The key of the highlighted row; empty when none is.
    QString highlightedKey() const {
        const QModelIndexList selected = site()->selectionModel()->selectedRows(0);
        // Two or more highlighted rows give an empty key, just as none does.
        return selected.size() == 1 ? selected.first().data().toString() : QString();
    }

    void fail(const QString& what) {
        if (m_failure.isEmpty()) {
            m_failure = what;
        }
    }

    // Waits for the rows of a statement running in the background, then checks them.
    void check() {
        // Polls every 5 ms, for about ten seconds at most, until no background read is running and
        // the rows match. It then checks once more, so a timeout reports what is shown.
        const QVector<QStringList> expected = m_model.rows();
        const auto settled = [&] {
            return !(m_query && m_query->readingInBackground()) && m_model.matches(shownRows());
        };
        for (int waited = 0; !settled() && waited < 10000; waited += 5) {
            QTest::qWait(5);
        }
        if (!m_model.matches(shownRows())) {
            fail(QStringLiteral("rows shown %1, expected %2")
                     .arg(keysOf(shownRows()), keysOf(expected)));
            return;
        }
        const QModelIndexList selected = site()->selectionModel()->selectedRows(0);
        // Any rows shown means exactly one is highlighted, and no rows means none is.
        if (int(selected.size()) != (expected.isEmpty() ? 0 : 1)) {
            fail(QStringLiteral("%1 rows highlighted among %2")
                     .arg(selected.size())
                     .arg(expected.size()));
            return;
        }
        const platform::DataSet* record = view()->model()->dataSet();
        // The data set's current record must follow the highlight, since the search returns its
        // key from there.
        if (!expected.isEmpty() &&
            record->fieldByName(m_form->campoChavePrimaria)->asString() != highlightedKey()) {
            fail(QStringLiteral("record %1 under highlighted row %2")
                     .arg(record->fieldByName(m_form->campoChavePrimaria)->asString(),
                          highlightedKey()));
        }
    }

    void step(const QString& what, const std::function<void()>& action) {
        // The step is recorded before it acts, so a failing step is always the last one listed.
        m_steps << what;
        action();
        check();
    }

    // A text to type in a column: part of one of its values, its case or accents changed at
    // times, or letters no row may hold.
    QString typedText(int column) {
        const QString value = m_model.table->rows.at(pick(m_model.table->rows.size())).at(column);
        // An empty value, or one case in six, gives "xq" and a digit, such as "xq3".
        if (value.isEmpty() || pick(6) == 0) {
            return QStringLiteral("xq") + QString::number(pick(10));
        }
        const int start = pick(value.size());
        // Takes 1 to 4 characters, never running past the end; from "Araxá" starting at index 3
        // only "x" or "xá" can come.
        QString text = value.mid(start, 1 + pick(std::min<int>(4, value.size() - start)));
        if (pick(2) == 0) {
            text = pick(2) == 0 ? text.toUpper() : text.toLower();
        }
        if (pick(3) == 0) {
            // Folding here only removes accents and case that the model ignores anyway, so the
            // expected rows are unchanged.
            text = folded(text);
        }
        return text;
    }

    // Letters beyond ASCII have no key of their own here: they come as the text of a key press.
    static void typeInto(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            // ASCII characters go through keyClick's character overload.
            if (c.unicode() < 0x80) {
                QTest::keyClick(widget, char(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
            }
        }
    }

    QPoint filterCellCentre(int column) {
        // Scrolling back to the left first lets the header's viewport position locate the cell
        // under the mouse; the y coordinate is the middle of the filter row.
        site()->horizontalScrollBar()->setValue(0);
        const QHeaderView* header = site()->horizontalHeader();
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                site()->filterRow()->height() / 2};
    }

    void typeFilter() {
        const int column = m_model.table->filterable.at(pick(m_model.table->filterable.size()));
        const QString text = typedText(column);
        step(QStringLiteral("type \"%1\" in column %2").arg(text).arg(column), [&] {
            QTest::mouseClick(site()->filterRow(), Qt::LeftButton, {}, filterCellCentre(column));
            QWidget* editor = site()->filterRow()->editor();
            // End puts the cursor after any earlier text, so typing appends, matching the += on
            // the model.
            QTest::keyClick(editor, Qt::Key_End);
            typeInto(editor, text);
            m_model.filters[column] += text;
        });
    }

    void eraseFilter() {
        if (m_model.filters.isEmpty()) {
            // With nothing typed there is nothing to erase, so the step types instead.
            return typeFilter();
        }
        const int column = m_model.filters.keys().at(pick(m_model.filters.size()));
        // Erases either the whole filter or a single character; erasing one character from "ão"
        // leaves "ã".
        const int erased = pick(2) == 0 ? int(m_model.filters[column].size()) : 1;
        step(QStringLiteral("erase %1 characters in column %2").arg(erased).arg(column), [&] {
            QTest::mouseClick(site()->filterRow(), Qt::LeftButton, {}, filterCellCentre(column));
            QWidget* editor = site()->filterRow()->editor();
            QTest::keyClick(editor, Qt::Key_End);
            for (int i = 0; i < erased; ++i) {
                QTest::keyClick(editor, Qt::Key_Backspace);
            }
            m_model.filters[column].chop(erased);
            if (m_model.filters[column].isEmpty()) {
                // An emptied filter is removed, so isEmpty() above stays true exactly when no
                // filter text remains.
                m_model.filters.remove(column);
            }
        });
    }

    void clickRow() {
        // On an empty grid there is no row to click, and no step is recorded.
        if (rows()->rowCount() == 0) {
            return;
        }
        const int row = pick(rows()->rowCount());
        step(QStringLiteral("click row %1").arg(row), [&] {
            // Clicks column 2, or column 0 when the grid has two columns (2 % 2 = 0); scrollTo
            // brings the cell into the viewport before its rectangle is read.
            const QModelIndex cell = rows()->index(row, 2 % rows()->columnCount());
            site()->scrollTo(cell);
            QTest::mouseClick(site()->viewport(), Qt::LeftButton, {},
                              site()->visualRect(cell).center());
        });
    }

    // Keys in the rows; from the filter row, Down takes the user there first.
    void moveInRows() {
        // Seven keys, drawn uniformly; none of them changes which rows pass, so check() tests only
        // the rows and the highlight.
        static const std::pair<const char*, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys[] = {
            {"Down", {Qt::Key_Down, {}}},
            {"Up", {Qt::Key_Up, {}}},
            {"Page Down", {Qt::Key_PageDown, {}}},
            {"Ctrl+End", {Qt::Key_End, Qt::ControlModifier}},
            {"Ctrl+Home", {Qt::Key_Home, Qt::ControlModifier}},
            {"keypad +", {Qt::Key_Plus, Qt::KeypadModifier}},
            {"keypad -", {Qt::Key_Minus, Qt::KeypadModifier}}};
        const auto& [name, key] = keys[pick(std::size(keys))];
        step(QString::fromLatin1(name), [&] {
            if (!site()->hasFocus()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            }
            // The key goes to the grid only once focus has reached it.
            if (site()->hasFocus()) {
                QTest::keyClick(site(), key.first, key.second);
            }
        });
    }

    void clickHeader() {
        const QVector<int>& sortable = m_model.table->sortable;
        const int column = sortable.at(pick(sortable.size()));
        step(QStringLiteral("click the header of column %1").arg(column), [&] {
            QHeaderView* header = site()->horizontalHeader();
            site()->horizontalScrollBar()->setValue(0);
            // Clicks 10 pixels into the section and 4 from the top, inside the header cell.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              {header->sectionViewportPosition(column) + 10, 4});
            // The arrow the user sees says which way the rows go.
            m_model.sortColumn = header->sortIndicatorSection();
            m_model.sortOrder = header->sortIndicatorOrder();
        });
    }

    // The user types a new range into the two date edits and leaves the second: the search runs
    // again over the new range.
    void changeDateRange() {
        if (m_form->edtdtIni->isHidden()) {
            // Only the invoice search shows the date edits; the other searches type a filter
            // instead.
            return typeFilter();
        }
        // The start falls 0 to 419 days back and the end 0 to 199 days after it, so the end may
        // lie in the future and a range may hold no invoices.
        const QDate start = QDate::currentDate().addDays(-pick(420));
        const QDate end = start.addDays(pick(200));
        step(QStringLiteral("dates %1 to %2")
                 .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)),
             [&] {
                 for (const auto& [edit, date] :
                      {std::pair{m_form->edtdtIni, start}, std::pair{m_form->edtdtFim, end}}) {
                     QWidget* typing = edit->innerEdit();
                     QTest::mouseClick(typing, Qt::LeftButton);
                     QTest::keyClick(typing, Qt::Key_Home);
                     // Home then Shift+End selects the whole text, so the eight digits replace the
                     // old date rather than adding to it.
                     QTest::keyClick(typing, Qt::Key_End, Qt::ShiftModifier);
                     typeInto(typing, date.toString(QStringLiteral("ddMMyyyy")));
                     // Tab leaves the start date for the end date, and the end date for the rows.
                     QTest::keyClick(typing, Qt::Key_Tab);
                 }
                 // The model takes the new range only after both edits have been left, once the
                 // search has run again.
                 m_model.rangeStart = start;
                 m_model.rangeEnd = end;
             });
    }

    void toggleFilterOption() {
        if (!m_form->chkRecursoAvancado->isEnabled()) {
            // A disabled option cannot be clicked, and no step is recorded.
            return;
        }
        step(QStringLiteral("click the filter option"), [&] {
            // The model is left as it is, so check() expects the same rows whichever way the
            // option is set; (8, 8) is near the box's left edge.
            QTest::mouseClick(m_form->chkRecursoAvancado, Qt::LeftButton, {}, QPoint(8, 8));
        });
    }

    // Confirms one way or another, or leaves with Esc; returns the key the caller should get.
    QString leave() {
        const int way = pick(6);
        static const char* const names[] = {"Confirma",     "Alt+C",          "Enter",
                                            "double click", "keypad + Enter", "Esc"};
        // The name's index in this list is the case number below.
        m_steps << QString::fromLatin1(names[way]);
        QString expected;
        switch (way) {
            case 0:
                // The key is read before the action, since the form closes as it acts.
                expected = highlightedKey();
                QTest::mouseClick(m_form->btn1, Qt::LeftButton);
                break;
            case 1:
                expected = highlightedKey();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
                break;
            case 2:
                // From the filter row the first Enter goes to the rows.
                if (!site()->hasFocus()) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                }
                expected = highlightedKey();
                QTest::keyClick(site(), Qt::Key_Return);
                break;
            case 3: {
                // On no row a double click lands nowhere: the button confirms instead.
                if (rows()->rowCount() == 0) {
                    QTest::mouseClick(m_form->btn1, Qt::LeftButton);
                    break;
                }
                const QModelIndex cell =
                    rows()->index(pick(rows()->rowCount()), 2 % rows()->columnCount());
                site()->scrollTo(cell);
                // The double click highlights the row it lands on, so the expected key is that
                // row's and not the earlier highlight's.
                expected = cell.siblingAtColumn(0).data().toString();
                QTest::mouseDClick(site()->viewport(), Qt::LeftButton, {},
                                   site()->visualRect(cell).center());
                break;
            }
            case 4:
                if (!site()->hasFocus()) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                }
                QTest::keyClick(site(), Qt::Key_Plus, Qt::KeypadModifier);
                // Keypad + may move the highlight, so the state is checked and the key read only
                // after it.
                check();
                expected = highlightedKey();
                QTest::keyClick(site(), Qt::Key_Return);
                break;
            default:
                // Leaving with Esc keeps expected empty, so the caller must get no key.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
        }
        return expected;
    }

    // One showing of the form: a few steps, then the user leaves it.
    QString showAndAct() {
        QString expected;
        // The callback does the steps while the form is shown modally; showModal returns once the
        // form closes, and expected then holds what leave() chose.
        auto watch = testing_support::onNextModal([&](QWidget*) {
            if (!QTest::qWaitForWindowActive(m_form.get())) {
                fail(QStringLiteral("the form never became active"));
            }
            check();
            // One to ten steps, stopping at the first failure. The nine draws give typing and
            // moving in the rows two chances each, and each other action one.
            for (int steps = 1 + pick(10); steps > 0 && m_failure.isEmpty(); --steps) {
                switch (pick(9)) {
                    case 0:
                    case 1:
                        typeFilter();
                        break;
                    case 2:
                        eraseFilter();
                        break;
                    case 3:
                        clickRow();
                        break;
                    case 4:
                    case 5:
                        moveInRows();
                        break;
                    case 6:
                        clickHeader();
                        break;
                    case 7:
                        toggleFilterOption();
                        break;
                    default:
                        changeDateRange();
                        break;
                }
            }
            if (m_failure.isEmpty()) {
                expected = leave();
            }
            // A button pressed by its shortcut shows itself pressed a moment before it acts.
            if (!QTest::qWaitFor([this] { return !m_form->isVisible(); }, 1000)) {
                if (m_failure.isEmpty()) {
                    fail(QStringLiteral("the form stayed open"));
                }
                // Closing the form by force lets showModal return, so the sequence can report its
                // failure.
                m_form->close();
            }
        });
        m_form->showModal();
        return expected;
    }

    void runSequence(Search search, const QString& connection, quint32 seed) {
        m_random.seed(seed);
        m_steps.clear();
        m_failure.clear();
        // A fresh model has no filters and no sort, matching the new form.
        m_model = {};
        m_form = std::make_unique<TfrmPesquisaGeral>();
        m_query = std::make_unique<platform::SqlQuery>();
        m_query->setConnectionName(connection);
        // The flag is read by the form; it is set before preparing and cleared after the sequence,
        // so it does not reach the next run.
        FiltroAvancado = search == Search::CustomersInMemory ? QStringLiteral("S") : QString();
        if (search == Search::CodeList) {
            m_model.table = &m_codes;
            m_form->PreparaPesquisaCST_ICMS();
        } else if (search == Search::ServiceInvoices) {
            m_model.table = &m_invoices;
            // The model assumes the invoice search opens on the last 90 days up to today.
            m_model.rangeStart = QDate::currentDate().addDays(-90);
            m_model.rangeEnd = QDate::currentDate();
            m_form->PreparaPesquisaSINFSERV(false, m_query.get(), QString());
        } else {
            m_model.table = &m_customers;
            m_form->PreparaPesquisaCliente(false, m_query.get(), QString());
        }
        // The caller shows the form again, without a new search, now and then.
        for (int showing = 0; showing < 1 + pick(2) && m_failure.isEmpty(); ++showing) {
            m_steps << QStringLiteral("show");
            const QString expected = showAndAct();
            // The key the caller would read after the form closes must equal the one chosen on
            // leaving, or be empty after Esc.
            const QString returned = m_form->RetornaChavePesquisa();
            if (m_failure.isEmpty() && returned != expected) {
                fail(QStringLiteral("the caller got \"%1\", the highlighted row was \"%2\"")
                         .arg(returned, expected));
            }
        }
        // The form is released before the query it was given.
        m_form.reset();
        m_query.reset();
        FiltroAvancado.clear();
        if (!m_failure.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1: %2\nsteps: %3")
                                 .arg(seed)
                                 .arg(m_failure, m_steps.join(QStringLiteral(", ")))));
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        // Grid mode reads on a clone of the connection: a file, not memory. The fills drop their
        // tables themselves.
        const QString error = testing_support::openTestEngines(
            kSqlite, m_folder.filePath(QStringLiteral("empresa.db")), kPostgres, {});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Fills each engine that opened; a closed one is skipped in sequences().
        for (const QString& connection : testing_support::openConnections({kSqlite, kPostgres})) {
            fillCustomers(connection, m_customers);
            fillServiceInvoices(connection, m_invoices);
        }
        if (QSqlDatabase::database(kPostgres, false).isOpen()) {
            // The text type the invoice search casts its number to, as the company database has it.
            testing_support::runSql(QStringLiteral("DROP DOMAIN IF EXISTS sql_varchar"), kPostgres);
            testing_support::runSql(QStringLiteral("CREATE DOMAIN sql_varchar AS varchar"),
                                    kPostgres);
        }
    }
    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres}); }

    void sequences_data() {
        QTest::addColumn<Search>("search");
        QTest::addColumn<QString>("connection");
        QTest::newRow("customers in pages, SQLite") << Search::CustomersInPages << kSqlite;
        QTest::newRow("customers in memory, SQLite") << Search::CustomersInMemory << kSqlite;
        QTest::newRow("customers in pages, PostgreSQL") << Search::CustomersInPages << kPostgres;
        QTest::newRow("customers in memory, PostgreSQL") << Search::CustomersInMemory << kPostgres;
        QTest::newRow("code list") << Search::CodeList << QString();
        QTest::newRow("service invoices, SQLite") << Search::ServiceInvoices << kSqlite;
        QTest::newRow("service invoices, PostgreSQL") << Search::ServiceInvoices << kPostgres;
    }

    void sequences() {
        QFETCH(Search, search);
        QFETCH(QString, connection);
        if (!connection.isEmpty()) {
            // An engine that did not open skips its rows instead of failing them.
            VANTREL_SKIP_UNLESS_OPEN(connection);
        }
        const int count = qEnvironmentVariableIsSet("VANTREL_SEQUENCES")
                              ? qEnvironmentVariableIntValue("VANTREL_SEQUENCES")
                              : kSequencesPerSearch;
        for (int seed = 1; seed <= count; ++seed) {
            runSequence(search, connection, quint32(seed));
            // QFAIL leaves only runSequence, so the loop stops at the first failing seed.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
};

// Supplies main() for this test object.
VANTREL_TEST_MAIN(TestSearchSequences)
#include "test_searchSequences.moc"
