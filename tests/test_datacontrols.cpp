// The grid with its filter row, and the fields bound to a dataset's row, with the calendar.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <functional>

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ClassName.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/NumericEdits.h"
#include "support/ModalDriver.h"
#include "support/NumberedTable.h"
#include "support/TestMain.h"

using platform::DataSetState;
using platform::FieldType;
using testing_support::answerNextMessage;
using testing_support::numberedTable;
using testing_support::SeenMessage;

namespace {

// A grid showing a dataset through a data source, with no column yet.
struct GridOver {
    // Sets the dataset on the source before the view takes the source. Members are destroyed in
    // reverse order, so the grid goes before the source it points at.
    explicit GridOver(platform::DataSet* dataSet) {
        source.setDataSet(dataSet);
        grid.view()->setDataSource(&source);
    }
    // Declared before grid so that it outlives the grid, whose view keeps its address.
    platform::DataSource source;
    platform::Grid grid;
};

// A grid with its filter row on a window that previews keys, as a search dialog holds it, over
// a numbered table's rows. It keeps the keys the window's and the view's handlers see, and the
// key presses that reach the window itself.
struct FilterRowForm : QObject {
    // The grid is created as a child of the form, so the form deletes it; grid is only a pointer
    // and needs no deletion of its own.
    explicit FilterRowForm(platform::DataSet* dataSet) : grid(new platform::Grid(&form)) {
        source.setDataSet(dataSet);
        platform::DBTableView* view = grid->view();
        view->setDataSource(&source);
        // Both columns read the numbered table: "n" holds the row's number, which the tests filter
        // on and read back through fieldByName.
        view->addColumn({QStringLiteral("Nº"), QStringLiteral("n")});
        view->addColumn({QStringLiteral("Nome"), QStringLiteral("nome")});
        view->setFilterRowVisible(true);
        view->setFilterRowEmptyText(QStringLiteral("Clique aqui para definir um Filtro"));
        // Records each key the view's handler receives. Several tests expect this list to stay
        // empty while the filter row has the focus, so a key leaking from the filter editor to the
        // view shows up here.
        view->setOnKeyDown([this](int& key, Qt::KeyboardModifiers) { viewKeys << key; });
        // With key preview on, the form's key handler sees keys from its child widgets first;
        // formKeys records them, so tests can tell the window saw a key that the view did not.
        form.setKeyPreview(true);
        form.setOnKeyDown([this](int& key, Qt::KeyboardModifiers) { formKeys << key; });
        // Watches key presses delivered to the form widget itself, as distinct from keys the form
        // only previews; see eventFilter.
        form.installEventFilter(this);
        // The form and the grid are both 300 wide, so a 400-wide third column cannot fit and the
        // tests that add one get a horizontal scroll.
        form.resize(300, 250);
        grid->resize(300, 250);
    }

    // Returns whether the window became active. Focus and key tests need an active window, so
    // callers wrap this in QVERIFY.
    bool show() {
        form.show();
        return QTest::qWaitForWindowActive(&form);
    }

    platform::DBTableView* view() const { return grid->view(); }
    platform::GridSite* site() const { return grid->site(); }
    // The filter row and its editor live on the site, which the grid creates when shown; call
    // these only after show().
    platform::GridFilterRow* filterRow() const { return grid->site()->filterRow(); }
    platform::GridFilterRowEdit* editor() const { return filterRow()->editor(); }
    // Counts the rows the site's model shows, that is the rows left after filtering, not the
    // dataset's record count.
    int rows() const { return site()->model()->rowCount(); }

    // Records only key presses whose target is the form itself, such as an Esc passed on from the
    // filter editor. It returns false, so every event still goes on to its normal handler.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form && event->type() == QEvent::KeyPress) {
            reachedForm << static_cast<QKeyEvent*>(event)->key();
        }
        return false;
    }

    // Declared before form: members are destroyed in reverse, so the form and its child grid go
    // before the source the view points at.
    platform::DataSource source;
    platform::Form form;
    platform::Grid* grid;
    // Keys the form's previewing handler saw, as the key codes that handler receives (compared
    // with platform::vk values).
    QList<int> formKeys;
    QList<int> viewKeys;
    // Qt key codes of presses delivered to the form widget, compared with Qt::Key values.
    QList<int> reachedForm;
};

}  // namespace

// Each private slot is a test case; a slot named with _data fills the rows of the case with the
// same name without the suffix, which reads them back with QFETCH.
class TestDataControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With a filter on, the grid's rows are some of the dataset's: a row picked in the grid is
    // the record it shows, and a record filtered out has no row.
    void gridFollowsTheDatasetThroughAFilter() {
        // Rows are numbered 1 to 5 in "n". The filter "4" matches only the fourth, so the grid has
        // one row, and picking it makes record 4 current.
        auto table = numberedTable(5);
        GridOver over(table.get());
        platform::Grid& grid = over.grid;
        grid.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("n")});
        grid.resize(200, 150);
        grid.show();
        QAbstractItemView* site = grid.site();
        grid.view()->filter()->setColumnFilter(0, QStringLiteral("4"));
        QCOMPARE(site->model()->rowCount(), 1);
        site->setCurrentIndex(site->model()->index(0, 0));
        QCOMPARE(table->recNo(), 4);
        // Record 1 is filtered out, so the grid must show no current index rather than leave the
        // old row marked.
        table->first();
        QVERIFY(!site->currentIndex().isValid());
        // Record 4 is back and is the only row shown, so it is grid row 0.
        table->setRecNo(4);
        QCOMPARE(site->currentIndex().row(), 0);
    }

    // A click on a column's header orders the grid's rows by it, a second click the other way;
    // until then the rows keep the table's order.
    void gridHeaderSorts() {
        auto table = numberedTable(3);
        GridOver over(table.get());
        platform::Grid& grid = over.grid;
        grid.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("n")});
        grid.resize(200, 150);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTableView* site = grid.site();
        // Reads column 0 of each shown row, top to bottom, as integers, so the row order can be
        // compared as a list.
        const auto shown = [site] {
            QList<int> rows;
            for (int row = 0; row < site->model()->rowCount(); ++row) {
                rows << site->model()->index(row, 0).data().toInt();
            }
            return rows;
        };
        QCOMPARE(shown(), (QList<int>{1, 2, 3}));
        QHeaderView* header = site->horizontalHeader();
        // Five pixels into section 0 on the header's viewport, so the click hits the first
        // column's caption.
        const QPoint section(header->sectionPosition(0) + 5, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
        // The test does not assume which order the first click gives: the lines below use the sort
        // indicator to decide which of first and second must be ascending.
        const QList<int> first = shown();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
        const QList<int> second = shown();
        QCOMPARE(header->sortIndicatorSection(), 0);
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorOrder() == Qt::AscendingOrder ? second : first,
                 (QList<int>{1, 2, 3}));
        QCOMPARE(header->sortIndicatorOrder() == Qt::AscendingOrder ? first : second,
                 (QList<int>{3, 2, 1}));
    }

    // Where there is no row to show, the grid says so in place of the rows.
    void gridSaysWhenThereIsNoRow() {
        auto table = numberedTable(2);
        GridOver over(table.get());
        platform::Grid& grid = over.grid;
        // A 150-wide column in a 300-wide grid leaves blank space to the right, so the pixel count
        // below covers both the column and the empty area.
        grid.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("n"), Qt::AlignLeft, 150});
        grid.resize(300, 150);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QAbstractItemView* site = grid.site();
        // No number from 1 to 2 contains "9", so the filter leaves no row.
        grid.view()->filter()->setColumnFilter(0, QStringLiteral("9"));
        QCOMPARE(site->model()->rowCount(), 0);
        // Counts viewport pixels whose colour differs from the palette's Base colour. With no rows
        // and no empty text the count must be zero, so grid lines or a header shadow drawn in the
        // viewport would fail the first check.
        const auto ink = [site] {
            const QImage shot = site->viewport()->grab().toImage();
            const QColor base = site->palette().color(QPalette::Base);
            int marked = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    marked += shot.pixelColor(x, y) != base;
                }
            }
            return marked;
        };
        QCOMPARE(ink(), 0);
        // Once an empty text is set, the viewport must draw it where the rows would be, so some
        // pixels differ from Base.
        grid.view()->setEmptyText(QStringLiteral("Nenhum Registro Encontrado"));
        QVERIFY(ink() > 0);
    }

    // The grid and the dataset share one current row, whichever of them moves it.
    void gridFollowsTheDataset() {
        auto table = numberedTable(3);
        GridOver over(table.get());
        platform::Grid& grid = over.grid;
        grid.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("n")});
        // The site exists only after the grid is shown; before that hasSite is false, and
        // grid.site() is not used.
        QVERIFY(!grid.hasSite());
        grid.resize(200, 150);
        grid.show();
        QVERIFY(grid.hasSite());
        QAbstractItemView* site = grid.site();
        QCOMPARE(site->model()->rowCount(), 3);

        // Moving the dataset moves the grid: last of three records is row 2. Setting the grid's
        // current index then moves the dataset back to record 1.
        table->last();
        QCOMPARE(site->currentIndex().row(), 2);
        site->setCurrentIndex(site->model()->index(0, 0));
        QCOMPARE(table->recNo(), 1);

        // An appended record appears at once as a fourth row and becomes current; cancel removes
        // it again.
        table->append();
        QCOMPARE(site->model()->rowCount(), 4);
        QCOMPARE(site->currentIndex().row(), 3);
        table->cancel();
        QCOMPARE(site->model()->rowCount(), 3);
        // Deleting record 1 shifts the rest up, so row 0 now shows the number 2.
        table->first();
        table->deleteRecord();
        QCOMPARE(site->model()->index(0, 0).data().toString(), QStringLiteral("2"));
        // A closed dataset has no rows to show, and the grid's model reports none.
        table->close();
        QCOMPARE(site->model()->rowCount(), 0);
    }

    // Each change typed into a filter cell filters the rows at once; the strip says its empty
    // text only while no cell is edited and none holds a text. Keys typed there are the
    // window's to preview and never the view's handler's, and Esc goes on to the window.
    void filterRowFiltersAsTyped() {
        auto table = numberedTable(12);
        FilterRowForm shown(table.get());
        // The model tester checks the filter model's signals and row counts for consistency on
        // every change made during this test and reports a breach as a test failure.
        QAbstractItemModelTester checker(shown.view()->filter(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(shown.show());
        QVERIFY(shown.filterRow()->isVisible());
        QVERIFY(shown.filterRow()->showsEmptyText());

        shown.view()->focusFilterRow();
        QCOMPARE(QApplication::focusWidget(), shown.editor());
        QCOMPARE(shown.filterRow()->editedColumn(), 0);
        // The filter editor reports this class name through platform::controlClassName, so code
        // looking controls up by that name finds it.
        QCOMPARE(platform::controlClassName(shown.editor()),
                 QStringLiteral("TcxGridFilterRowEdit"));
        // The strip's text moves into the cell being edited until something is typed.
        QVERIFY(!shown.filterRow()->showsEmptyText());
        // While the cell is edited and empty, the strip's empty text shows as the editor's
        // placeholder instead of across the strip.
        QCOMPARE(shown.editor()->placeholderText(), shown.view()->filterRowEmptyText());
        // Each key filters at once: "1" keeps 1, 10, 11 and 12 of the twelve rows, and "12" keeps
        // only 12.
        QTest::keyClicks(shown.editor(), QStringLiteral("1"));
        QCOMPARE(shown.rows(), 4);
        QTest::keyClicks(shown.editor(), QStringLiteral("2"));
        QCOMPARE(shown.rows(), 1);
        QCOMPARE(shown.view()->filterRowText(0), QStringLiteral("12"));
        // The caret moves between "1" and "2", so Backspace deletes the "1" and leaves "2", which
        // matches rows 2 and 12.
        QTest::keyClick(shown.editor(), Qt::Key_Left);
        QTest::keyClick(shown.editor(), Qt::Key_Backspace);
        QCOMPARE(shown.view()->filterRowText(0), QStringLiteral("2"));
        QCOMPARE(shown.rows(), 2);
        // Esc reaches the form's previewing handler and then the form itself, but never the view's
        // handler.
        QTest::keyClick(shown.editor(), Qt::Key_Escape);
        QCOMPARE(shown.viewKeys, QList<int>());
        QCOMPARE(shown.formKeys.last(), platform::vk::Escape);
        QCOMPARE(shown.reachedForm, QList<int>{Qt::Key_Escape});

        // Leaving the cell keeps its text, and the strip shows it.
        QTest::keyClick(shown.editor(), Qt::Key_Down);
        QVERIFY(shown.site()->hasFocus());
        QVERIFY(!shown.editor()->isVisible());
        QVERIFY(!shown.filterRow()->showsEmptyText());
        QCOMPARE(shown.rows(), 2);

        // A click on a cell edits that column's filter.
        const QHeaderView* header = shown.site()->horizontalHeader();
        // Clicking at the second header section's viewport position opens the editor on column 1.
        // That cell has no text and is not the cell the strip's text moved into, so its
        // placeholder is empty.
        QTest::mouseClick(shown.filterRow(), Qt::LeftButton, {},
                          {header->sectionViewportPosition(1) + 5, 5});
        QCOMPARE(shown.filterRow()->editedColumn(), 1);
        QCOMPARE(shown.editor()->placeholderText(), QString());
        QCOMPARE(QApplication::focusWidget(), shown.editor());
        QCOMPARE(shown.editor()->geometry().left(), header->sectionViewportPosition(1));
        // No number contains "x", so every row is filtered out.
        QTest::keyClicks(shown.editor(), QStringLiteral("x"));
        QCOMPARE(shown.rows(), 0);
        QTest::keyClick(shown.editor(), Qt::Key_Backspace);
        // Column 0's "2" is cleared through the filter model directly, so with column 1 emptied by
        // Backspace nothing filters and Return shows all twelve rows and the strip's empty text
        // again.
        shown.view()->filter()->setColumnFilter(0, QString());
        QTest::keyClick(shown.editor(), Qt::Key_Return);
        QCOMPARE(shown.rows(), 12);
        QVERIFY(shown.filterRow()->showsEmptyText());
        QCOMPARE(shown.viewKeys, QList<int>());
    }

    // The strip lies under the header's captions, its cells under the header's sections, as
    // these are resized and scrolled.
    void filterRowFollowsTheHeader() {
        auto table = numberedTable(3);
        FilterRowForm shown(table.get());
        // A third, 400-wide column makes the rows wider than the 300-wide grid, so the horizontal
        // scroll bar can move.
        shown.view()->addColumn({QStringLiteral("Mais"), QStringLiteral("n"), Qt::AlignLeft, 400});
        QVERIFY(shown.show());
        QHeaderView* header = shown.site()->horizontalHeader();
        // The strip is taken inside the header's area: the checks below require the same left,
        // width and bottom as the header, with its top more than ten pixels below the header's
        // top, so the captions sit above the strip.
        const QRect strip = shown.filterRow()->geometry();
        const QRect headerInGrid(header->mapTo(shown.grid, QPoint()), header->size());
        QCOMPARE(strip.bottom(), headerInGrid.bottom());
        QCOMPARE(strip.left(), headerInGrid.left());
        QCOMPARE(strip.width(), headerInGrid.width());
        QVERIFY(strip.top() > headerInGrid.top() + 10);
        QVERIFY(shown.site()->viewport()->geometry().top() > header->geometry().bottom());

        shown.view()->focusFilterRow();
        // A 90-wide column gives an 89-wide editor: one pixel is left so the cell's right grid
        // line stays visible beside it.
        shown.site()->setColumnWidth(0, 90);
        // The cell's right line stays in sight beside the editor.
        QCOMPARE(shown.editor()->width(), 89);
        // After one step of the scroll bar, the test requires both column 0's section and the
        // editor over it to start at -90, the width of column 0; the editor follows the header as
        // it scrolls.
        shown.site()->horizontalScrollBar()->setValue(1);
        QCOMPARE(shown.editor()->x(), -90);
        QCOMPARE(header->sectionViewportPosition(0), -90);

        // Hiding the filter row hides the strip and gives the header back its lower height, so it
        // is shorter than the header measured above with the strip in it.
        shown.view()->setFilterRowVisible(false);
        QVERIFY(!shown.filterRow()->isVisible());
        QVERIFY(header->height() < headerInGrid.height());
    }

    // Columns: the key pressed in the filter editor, the text typed before it, the row focused
    // first, the row expected focused afterwards, and the number in "n" of the record then
    // current.
    void keysFromTheFilterRowGoToTheRows_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("focusedRow");
        QTest::addColumn<int>("number");
        QTest::newRow("Down keeps the focused row") << int(Qt::Key_Down) << "" << 2 << 2 << 3;
        QTest::newRow("Enter keeps the focused row") << int(Qt::Key_Return) << "" << 2 << 2 << 3;
        QTest::newRow("keypad Enter keeps the focused row")
            << int(Qt::Key_Enter) << "" << 2 << 2 << 3;
        // Starting on row 10, which holds 11, the filter "1" keeps 1, 10, 11 and 12. Record 11
        // survives as row 2, so the focus stays on that record.
        QTest::newRow("Down keeps the focused row through a filter that keeps it")
            << int(Qt::Key_Down) << "1" << 10 << 2 << 11;
        // Starting on row 2, which holds 3, the filter "1" drops that record, so the focus falls
        // to the first remaining row, 0, which holds 1.
        QTest::newRow("Down to the first row when the focused one is filtered out")
            << int(Qt::Key_Down) << "1" << 2 << 0 << 1;
        QTest::newRow("Enter to the first row when the focused one is filtered out")
            << int(Qt::Key_Return) << "1" << 2 << 0 << 1;
    }

    // Down and Enter in a filter cell give the rows the focus; Enter there is not the view's
    // (a search dialog confirms on Enter from the rows only).
    void keysFromTheFilterRowGoToTheRows() {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(int, startRow);
        QFETCH(int, focusedRow);
        QFETCH(int, number);
        auto table = numberedTable(12);
        FilterRowForm shown(table.get());
        QVERIFY(shown.show());
        // The row is set before the filter editor opens, so the typed filter acts on an already
        // focused record.
        shown.view()->setFocusedRowIndex(startRow);
        shown.view()->focusFilterRow();
        QTest::keyClicks(shown.editor(), typed);
        QTest::keyClick(shown.editor(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), shown.site());
        QCOMPARE(shown.view()->focusedRowIndex(), focusedRow);
        QCOMPARE(shown.site()->currentIndex().row(), focusedRow);
        QCOMPARE(table->fieldByName(QStringLiteral("n"))->asInteger(), number);
        // Down, Enter and keypad Enter are handled by the filter row: neither the view's handler
        // nor the form itself sees them, as both lists stay empty.
        QCOMPARE(shown.viewKeys, QList<int>());
        QCOMPARE(shown.reachedForm, QList<int>());
    }

    // Up on the first row goes on to the filter cell of the focused column; elsewhere, or with
    // the filter row hidden, it stays among the rows.
    void upFromTheFirstRowGoesToTheFilterRow() {
        auto table = numberedTable(3);
        FilterRowForm shown(table.get());
        QVERIFY(shown.show());
        // Column 1 and row 1 are set first, so the first Up only moves from row 1 to row 0 and
        // keeps column 1.
        shown.view()->setFocusedColumn(1);
        shown.view()->setFocusedRowIndex(1);
        shown.site()->setFocus();
        QTest::keyClick(shown.site(), Qt::Key_Up);
        QCOMPARE(shown.view()->focusedRowIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), shown.site());
        QCOMPARE(shown.view()->focusedColumn(), 1);
        // Up on row 0 opens the filter editor on the focused column. Both Up presses reach the
        // view's handler, unlike keys typed in the filter editor.
        QTest::keyClick(shown.site(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), shown.editor());
        QCOMPARE(shown.filterRow()->editedColumn(), 1);
        QCOMPARE(shown.viewKeys, (QList<int>{platform::vk::Up, platform::vk::Up}));

        // With the filter row hidden, Up on the first row keeps the focus among the rows.
        shown.view()->setFilterRowVisible(false);
        shown.site()->setFocus();
        QTest::keyClick(shown.site(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), shown.site());
    }

    void arrowsMoveBetweenFilterCells_data() {
        QTest::addColumn<int>("column");
        // A -1 in keys calls selectAll on the editor instead of pressing a key; other values are
        // Qt key codes.
        QTest::addColumn<QList<int>>("keys");  // -1 selects the text
        QTest::addColumn<int>("edited");
        QTest::addColumn<int>("caret");
        const int right = Qt::Key_Right;
        const int left = Qt::Key_Left;
        const int home = Qt::Key_Home;
        // Column 0 holds "1" with the caret at its end after focusFilterRow, so Right goes to
        // column 1, which is empty, caret 0.
        QTest::newRow("Right at the end of the text to the next cell")
            << 0 << QList<int>{right} << 1 << 0;
        QTest::newRow("Right in an empty cell to the start of the next")
            << 1 << QList<int>{right} << 2 << 0;
        QTest::newRow("Right within the text moves the caret")
            << 0 << QList<int>{home, right} << 0 << 1;
        QTest::newRow("Right on selected text ends the selection")
            << 0 << QList<int>{-1, right} << 0 << 1;
        // Column 2 is the last cell; Right with the caret at the end of its "1" leaves the caret
        // at 1.
        QTest::newRow("Right in the last cell stays") << 2 << QList<int>{right} << 2 << 1;
        QTest::newRow("Left at the start of the text to the cell before")
            << 2 << QList<int>{home, left} << 1 << 0;
        // Column 1 is empty, so Left goes to column 0 and puts the caret after its "1", position
        // 1.
        QTest::newRow("Left in an empty cell to the end of the text before")
            << 1 << QList<int>{left} << 0 << 1;
        QTest::newRow("Left within the text moves the caret") << 0 << QList<int>{left} << 0 << 0;
        QTest::newRow("Left in the first cell stays") << 0 << QList<int>{home, left} << 0 << 0;
        // Left goes from empty column 1 to column 0 with the caret at 1, the end of its text;
        // Right there returns to column 1, caret 0.
        QTest::newRow("Left and Right come back") << 1 << QList<int>{left, right} << 1 << 0;
    }

    // Past the ends of its text an arrow goes on to the cell beside, which shows its own text;
    // Down then goes to that column's cell of the current row.
    void arrowsMoveBetweenFilterCells() {
        QFETCH(int, column);
        QFETCH(QList<int>, keys);
        QFETCH(int, edited);
        QFETCH(int, caret);
        auto table = numberedTable(12);
        FilterRowForm shown(table.get());
        shown.view()->addColumn({QStringLiteral("Mais"), QStringLiteral("n"), Qt::AlignLeft, 400});
        // Filters on columns 0 and 2 both test "n" against "1", so together they keep 1, 10, 11
        // and 12, four rows, whichever cell is edited.
        shown.view()->filter()->setColumnFilter(0, QStringLiteral("1"));
        shown.view()->filter()->setColumnFilter(2, QStringLiteral("1"));
        QVERIFY(shown.show());
        // Row 2 is the third of the four filtered rows, the record numbered 11, as the trailing
        // comment says.
        shown.view()->setFocusedRowIndex(2);  // 11, among 1, 10, 11 and 12
        shown.view()->setFocusedColumn(column);
        shown.view()->focusFilterRow();
        for (const int key : keys) {
            if (key < 0) {
                shown.editor()->selectAll();
            } else {
                QTest::keyClick(shown.editor(), Qt::Key(key));
            }
        }
        QCOMPARE(QApplication::focusWidget(), shown.editor());
        QCOMPARE(shown.filterRow()->editedColumn(), edited);
        // The editor shows the text of the cell it moved to, which the view keeps per column in
        // filterRowText.
        QCOMPARE(shown.editor()->text(), shown.view()->filterRowText(edited));
        QCOMPARE(shown.editor()->cursorPosition(), caret);
        QCOMPARE(shown.view()->focusedColumn(), edited);
        QCOMPARE(shown.site()->model()->rowCount(), 4);
        // The editor lies over its cell, in sight.
        const QHeaderView* header = shown.site()->horizontalHeader();
        // The editor sits at its column's section position, so moving to column 2 scrolls that
        // cell into view, as the intersects check requires.
        QCOMPARE(shown.editor()->x(), header->sectionViewportPosition(edited));
        QVERIFY(shown.editor()->geometry().intersects(shown.filterRow()->rect()));
        QCOMPARE(shown.viewKeys, QList<int>());
        QCOMPARE(shown.reachedForm, QList<int>());

        // Down from the filter row lands on the edited column of the row still focused, row 2, and
        // the record stays 11.
        QTest::keyClick(shown.editor(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), shown.site());
        QCOMPARE(shown.site()->currentIndex().row(), 2);
        QCOMPARE(shown.site()->currentIndex().column(), edited);
        QCOMPARE(table->fieldByName(QStringLiteral("n"))->asInteger(), 11);
    }

    // The current cell is framed within its highlighted row, so the column Up goes to is seen;
    // Up from the first row then edits that column's filter.
    void focusedCellShowsAndUpEditsItsFilter() {
        auto table = numberedTable(3);
        FilterRowForm shown(table.get());
        QVERIFY(shown.show());
        shown.view()->setFocusedRowIndex(0);
        shown.site()->setFocus();
        QTest::keyClick(shown.site(), Qt::Key_Right);
        // Right from row 0, column 0 makes (0, 1) the current cell while the whole row stays
        // selected.
        QCOMPARE(shown.site()->currentIndex(), shown.site()->model()->index(0, 1));
        // Inside the cell's edge: the frame's colour in the current cell, the row's beside it.
        const auto edgeOf = [&](int column) {
            const QRect cell = shown.site()->visualRect(shown.site()->model()->index(0, column));
            const QImage shot = shown.site()->viewport()->grab().toImage();
            return shot.pixelColor(cell.left() + 1, cell.center().y());
        };
        const QPalette palette = shown.site()->palette();
        QCOMPARE(edgeOf(1), palette.color(QPalette::HighlightedText));
        QVERIFY(edgeOf(0) != palette.color(QPalette::HighlightedText));
        QTest::keyClick(shown.site(), Qt::Key_Left);
        QCOMPARE(edgeOf(0), palette.color(QPalette::HighlightedText));
        QVERIFY(edgeOf(1) != palette.color(QPalette::HighlightedText));

        // Right makes column 1 current again, so Up from row 0 edits column 1's filter.
        QTest::keyClick(shown.site(), Qt::Key_Right);
        QTest::keyClick(shown.site(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), shown.editor());
        QCOMPARE(shown.filterRow()->editedColumn(), 1);
    }

    // The grid draws its cells' text itself, and must draw it as the style would: placed in
    // each alignment, elided where the column is narrow, in the colours of a selected row, an
    // even row and a disabled grid, for accented, right-to-left and wide texts alike.
    void cellsLookAsTheStyleDrawsThem_data() {
        // Each row of data sets the width of the two "nome" columns, whether the grid is enabled,
        // and the form's layout direction.
        QTest::addColumn<int>("nameWidth");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addRow("wide") << 260 << true << Qt::LeftToRight;
        QTest::addRow("narrow, elided") << 45 << true << Qt::LeftToRight;
        QTest::addRow("disabled") << 120 << false << Qt::LeftToRight;
        QTest::addRow("right to left") << 70 << true << Qt::RightToLeft;
    }
    void cellsLookAsTheStyleDrawsThem() {
        QFETCH(int, nameWidth);
        QFETCH(bool, enabled);
        QFETCH(Qt::LayoutDirection, direction);
        platform::MemTable table;
        table.addFieldDef(QStringLiteral("n"), FieldType::Integer);
        table.addFieldDef(QStringLiteral("nome"), FieldType::String, 60);
        table.addFieldDef(QStringLiteral("valor"), FieldType::Float);
        table.createDataSet();
        // The names cover an accented mixed text, a one-letter text, a right-to-left text, spaces
        // at both ends, wide and combining characters with a ligature, and an empty string, so
        // drawing is checked on each kind.
        const QStringList names = {QStringLiteral("Conceição Magalhães & Filhos Ltda"),
                                   QStringLiteral("x"),
                                   QStringLiteral("שלום עולם"),
                                   QStringLiteral("  espaços  à volta  "),
                                   QStringLiteral("Ｗｉｄｅ 字 😀 e\u0301 ﬁm"),
                                   QString()};
        for (int i = 0; i < names.size(); ++i) {
            table.append();
            // Multiplying by 997 and 1234.5 gives numbers of differing lengths and fractions, from
            // 0 for the first row upwards.
            table.fieldByName(QStringLiteral("n"))->setAsInteger(i * 997);
            table.fieldByName(QStringLiteral("nome"))->setAsString(names.at(i));
            table.fieldByName(QStringLiteral("valor"))->setAsFloat(i * 1234.5);
            table.post();
        }
        FilterRowForm shown(&table);
        shown.form.setLayoutDirection(direction);
        shown.view()->clearColumns();
        // std::nullopt leaves the alignment unset; of the four columns only "Centro" sets one,
        // AlignCenter.
        shown.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("n"), std::nullopt, 40});
        shown.view()->addColumn(
            {QStringLiteral("Nome"), QStringLiteral("nome"), std::nullopt, nameWidth});
        shown.view()->addColumn(
            {QStringLiteral("Centro"), QStringLiteral("nome"), Qt::AlignCenter, nameWidth});
        shown.view()->addColumn({QStringLiteral("Valor"), QStringLiteral("valor"), std::nullopt, 70,
                                 platform::ColumnDisplay::Currency});
        // An even-row colour, so rows alternate and the comparison covers both row backgrounds.
        shown.view()->setEvenRowColor(QColor(0xee, 0xf4, 0xff));
        shown.grid->setEnabled(enabled);
        QVERIFY(shown.show());
        shown.view()->setFocusedRowIndex(1);
        // The current cell's frame is the grid's own: none, so that only the cells are compared.
        shown.site()->selectionModel()->setCurrentIndex(QModelIndex(),
                                                        QItemSelectionModel::NoUpdate);
        QCOMPARE(shown.site()->selectionModel()->selectedRows().size(), 1);

        // The same viewport is grabbed twice, first with the grid's own delegate and then with a
        // plain QStyledItemDelegate, and the original delegate is put back before the images are
        // compared.
        const QImage ours = shown.site()->viewport()->grab().toImage();
        QAbstractItemDelegate* own = shown.site()->itemDelegate();
        QStyledItemDelegate styles;
        shown.site()->setItemDelegate(&styles);
        const QImage style = shown.site()->viewport()->grab().toImage();
        shown.site()->setItemDelegate(own);
        // The images must match pixel for pixel; if they do not, both are saved to the temporary
        // directory so the difference can be looked at before the test fails.
        if (ours != style) {
            ours.save(QDir::temp().filePath(QStringLiteral("grid-ours.png")));
            style.save(QDir::temp().filePath(QStringLiteral("grid-style.png")));
            QFAIL("the grid's cells differ from the style's (grid-ours.png, grid-style.png)");
        }
    }

    void ctrlHomeAndEndKeepTheColumn_data() {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<int>("key");
        // Modifiers are stored as an int and turned back into Qt::KeyboardModifiers when the key
        // is sent.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("scrolled");
        const int ctrl = Qt::ControlModifier;
        const int end = Qt::Key_End;
        const int home = Qt::Key_Home;
        // Forty rows: Ctrl+End goes to row 39, which holds 40, without changing the column or
        // scrolling sideways.
        QTest::newRow("Ctrl+End to the last row") << 0 << 0 << end << ctrl << 39 << 0 << false;
        QTest::newRow("Ctrl+End from the second column")
            << 3 << 1 << end << ctrl << 39 << 1 << false;
        QTest::newRow("Ctrl+Home to the first row") << 20 << 1 << home << ctrl << 0 << 1 << false;
        QTest::newRow("Ctrl+Shift+End as Ctrl+End")
            << 0 << 0 << end << int(Qt::ControlModifier | Qt::ShiftModifier) << 39 << 0 << false;
        // End alone goes to the last column of the same row, the 400-wide column 2, which forces a
        // horizontal scroll in the 300-wide grid.
        QTest::newRow("End alone to the last column") << 5 << 0 << end << 0 << 5 << 2 << true;
        QTest::newRow("Home alone to the first column") << 5 << 1 << home << 0 << 5 << 0 << false;
    }

    // The column that names the row stays in sight when the user jumps to either end.
    void ctrlHomeAndEndKeepTheColumn() {
        QFETCH(int, startRow);
        QFETCH(int, startColumn);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, scrolled);
        auto table = numberedTable(40);
        FilterRowForm shown(table.get());
        shown.view()->addColumn({QStringLiteral("Mais"), QStringLiteral("n"), Qt::AlignLeft, 400});
        QVERIFY(shown.show());
        // The column is set before the row, and the check below confirms the grid's current index
        // reflects it before the key is sent.
        shown.view()->setFocusedColumn(startColumn);
        shown.view()->setFocusedRowIndex(startRow);
        shown.site()->setFocus();
        QCOMPARE(shown.site()->currentIndex().column(), startColumn);
        QTest::keyClick(shown.site(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown.site()->currentIndex().row(), row);
        QCOMPARE(shown.site()->currentIndex().column(), column);
        QCOMPARE(shown.view()->focusedRowIndex(), row);
        // Rows are 0-based and numbers 1-based, so the current record's "n" is always row + 1.
        QCOMPARE(table->fieldByName(QStringLiteral("n"))->asInteger(), row + 1);
        // Only End alone scrolls sideways; the Ctrl cases keep the scroll bar at 0.
        QCOMPARE(shown.site()->horizontalScrollBar()->value() > 0, scrolled);
        // Whatever the key, the new current cell's centre must lie within the viewport, so the
        // grid scrolls to it.
        QVERIFY(shown.site()->viewport()->rect().contains(
            shown.site()->visualRect(shown.site()->currentIndex()).center()));
    }

    void statusLineCountsTheRows_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        // The count uses a dot between thousands and the plural form; a single row takes the
        // singular.
        QTest::newRow("every row") << ""
                                   << "1.234 registros";
        // 99, 199 … 899, 990 to 999, 1099 and 1199
        QTest::newRow("some rows") << "99"
                                   << "21 registros";
        // Only 1234 contains "1234" among 1 to 1234.
        QTest::newRow("one row") << "1234"
                                 << "1 registro";
        // No row contains "x", so the line names no count.
        QTest::newRow("no row") << "x"
                                << "Nenhum registro";
    }

    // In memory the rows are counted at once, as the filter row is typed.
    void statusLineCountsTheRows() {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        auto table = numberedTable(1234);
        FilterRowForm shown(table.get());
        QVERIFY(shown.show());
        // The status line is hidden until turned on; turning it on takes its height from the rows'
        // area, whose bottom it then sits directly below.
        QVERIFY(!shown.site()->statusLine()->isVisible());
        const int rowsHeight = shown.site()->height();
        shown.view()->setStatusLineVisible(true);
        QVERIFY(shown.site()->statusLine()->isVisible());
        QCOMPARE(shown.site()->height() + shown.site()->statusLine()->height(), rowsHeight);
        QCOMPARE(shown.site()->statusLine()->geometry().top(),
                 shown.site()->geometry().bottom() + 1);
        shown.view()->focusFilterRow();
        QTest::keyClicks(shown.editor(), typed);
        QCOMPARE(shown.site()->statusText(), said);
        // The count for a table in memory is final straight after typing, with no search still
        // running.
        QVERIFY(!shown.site()->searching());
    }

    void focusedRowIndexMovesTheRecord_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("number");
        // Columns: the column-0 filter, the index set, the index expected focused, and the "n" of
        // the record then current.
        QTest::newRow("first") << "" << 0 << 0 << 1;
        QTest::newRow("last") << "" << 11 << 11 << 12;
        // Indexes past the end clamp to the last row, 11, and those below zero to the first, 0.
        QTest::newRow("past the end is the last") << "" << 40 << 11 << 12;
        QTest::newRow("before the start is the first") << "" << -1 << 0 << 1;
        // The filter "1" keeps 1, 10, 11 and 12, so index 2 is the record numbered 11.
        QTest::newRow("among the filtered rows") << "1" << 2 << 2 << 11;
        // With no row shown the focused index is -1 and the current record stays the one set
        // before, number 5.
        QTest::newRow("no row shown leaves the record") << "99" << 0 << -1 << 5;
    }

    // The focused row is counted among the rows shown and is the dataset's current record,
    // both ways.
    void focusedRowIndexMovesTheRecord() {
        QFETCH(QString, filter);
        QFETCH(int, index);
        QFETCH(int, focused);
        QFETCH(int, number);
        auto table = numberedTable(12);
        GridOver over(table.get());
        platform::DBTableView* view = over.grid.view();
        view->addColumn({QStringLiteral("Nº"), QStringLiteral("n")});
        over.grid.resize(200, 150);
        over.grid.show();
        // Record numbers count from 1 and row indexes from 0, so record 5 is row 4 before any
        // filter.
        table->setRecNo(5);
        QCOMPARE(view->focusedRowIndex(), 4);
        view->filter()->setColumnFilter(0, filter);
        view->setFocusedRowIndex(index);
        QCOMPARE(view->focusedRowIndex(), focused);
        QCOMPARE(over.grid.site()->currentIndex().row(), focused);
        QCOMPARE(table->fieldByName(QStringLiteral("n"))->asInteger(), number);
    }

    // With auto width the columns share the grid's width in the proportions of their widths,
    // as the grid is resized; without it they have their own widths again.
    void columnAutoWidthFillsTheWidth() {
        auto table = numberedTable(3);
        GridOver over(table.get());
        platform::DBTableView* view = over.grid.view();
        // All three columns show "n"; only their widths matter here, 50, 100 and 150, totalling
        // 300.
        for (const int width : {50, 100, 150}) {
            view->addColumn({QStringLiteral("Nº"), QStringLiteral("n"), Qt::AlignLeft, width});
        }
        view->setColumnAutoWidth(true);
        over.grid.resize(400, 150);
        over.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&over.grid));
        QTableView* site = over.grid.site();
        // The column widths must add up to the viewport's width exactly and keep the 50:100:150
        // ratio within a pixel, so column 0 takes a sixth and column 1 a third; with a 600
        // viewport that is 100, 200 and 300.
        for (const int gridWidth : {400, 700, 250}) {
            over.grid.resize(gridWidth, 150);
            const int available = site->viewport()->width();
            QCOMPARE(site->columnWidth(0) + site->columnWidth(1) + site->columnWidth(2), available);
            QVERIFY(qAbs(site->columnWidth(0) - available / 6) <= 1);
            QVERIFY(qAbs(site->columnWidth(1) - available / 3) <= 1);
            QVERIFY(!site->horizontalScrollBar()->isVisible());
        }
        // Turning auto width off puts back the widths the columns were declared with.
        view->setColumnAutoWidth(false);
        QCOMPARE(site->columnWidth(0), 50);
        QCOMPARE(site->columnWidth(1), 100);
    }

    // A view used again for another search starts from no column, no filter and no order, and
    // takes new columns.
    void clearColumnsStartsAfresh() {
        auto table = numberedTable(12);
        FilterRowForm shown(table.get());
        // Testers on the dataset model and the filter model catch inconsistent signals while
        // clearColumns empties both of columns.
        QAbstractItemModelTester tableChecker(
            shown.view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester filterChecker(
            shown.view()->filter(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(shown.show());
        QHeaderView* header = shown.site()->horizontalHeader();
        // The sort order and the typed filter "1", which keeps four of twelve rows, set up here
        // must both be dropped by clearColumns.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          {header->sectionPosition(0) + 5, 5});
        QCOMPARE(header->sortIndicatorSection(), 0);
        shown.view()->focusFilterRow();
        QTest::keyClicks(shown.editor(), QStringLiteral("1"));
        QCOMPARE(shown.rows(), 4);

        shown.view()->clearColumns();
        QCOMPARE(shown.view()->columnCount(), 0);
        QCOMPARE(shown.view()->model()->columnCount(), 0);
        QCOMPARE(shown.site()->model()->columnCount(), 0);
        // With no column left, column 0's filter text is empty, no cell is edited (-1), the strip
        // shows its empty text, and all twelve rows pass the filter.
        QCOMPARE(shown.view()->filterRowText(0), QString());
        QCOMPARE(shown.filterRow()->editedColumn(), -1);
        QVERIFY(shown.filterRow()->showsEmptyText());
        QCOMPARE(shown.view()->filter()->rowCount(), 12);

        shown.view()->addColumn({QStringLiteral("Nº"), QStringLiteral("n")});
        QCOMPARE(shown.site()->model()->columnCount(), 1);
        // The new column starts unsorted, with no indicator section, in the table's own order from
        // 1 to 12.
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(shown.site()->model()->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(shown.site()->model()->index(11, 0).data().toString(), QStringLiteral("12"));
        shown.view()->focusFilterRow();
        // The new column's filter cell starts empty, and typing into it filters again: "12" leaves
        // one row.
        QCOMPARE(shown.editor()->text(), QString());
        QTest::keyClicks(shown.editor(), QStringLiteral("12"));
        QCOMPARE(shown.rows(), 1);
    }

    void datesAreReadAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        // The "no year" case takes the current year, so the expected date is built at run time.
        const int year = QDate::currentDate().year();
        // Dates are read day first, so "05/03/2026" is the fifth of March; short years and eight
        // bare digits read the same.
        QTest::newRow("full") << "05/03/2026" << QDate(2026, 3, 5);
        QTest::newRow("short") << "5/3/26" << QDate(2026, 3, 5);
        QTest::newRow("digits only") << "05032026" << QDate(2026, 3, 5);
        QTest::newRow("no year") << "5/3" << QDate(year, 3, 5);
        // An impossible day, a text with dashes and an empty text all give an invalid QDate.
        QTest::newRow("no such day") << "31/02/2026" << QDate();
        QTest::newRow("no date") << "5-3-2026" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void datesAreReadAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QCOMPARE(platform::parseDate(typed), date);
        // A valid date read back through the floating day count gives the same date.
        if (date.isValid()) {
            QCOMPARE(platform::dateFromDateTime(platform::toDateTime(date)), date);
        }
        // The 30th of December 1899 is day zero of the count that toDateTime returns.
        QCOMPARE(platform::toDateTime(QDate(1899, 12, 30)), 0.0);
    }

    void calendarPicksADate() {
        platform::Form form;
        auto* field = new platform::DateEdit(&form);
        field->setDate(QDate(2026, 5, 5));
        // Spies on exited from the start, so any exit raised while the calendar opens or closes is
        // counted.
        QSignalSpy exited(field, &platform::TextEdit::exited);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        // F4 in the inner edit opens a calendar, found as a QCalendarWidget child of the field and
        // preset to the field's date.
        QTest::keyClick(field->innerEdit(), Qt::Key_F4);
        auto* calendar = field->findChild<QCalendarWidget*>();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2026, 5, 5));
        calendar->setSelectedDate(QDate(2026, 5, 20));
        // Return goes to whichever widget has focus, the calendar; it closes the calendar and
        // writes the selected date to the field as day/month/year.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!calendar->isVisible());
        QCOMPARE(field->date(), QDate(2026, 5, 20));
        QCOMPARE(field->text(), QStringLiteral("20/05/2026"));
        // Opening the calendar is no exit from the field.
        QCOMPARE(exited.count(), 0);
    }

    // What a field does with its text when the focus leaves it.
    void fieldsReadWhatWasTyped_data() {
        // Columns: the kind of field, the text typed, the text shown after leaving, and whether a
        // message refused the text.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("count") << "spin"
                               << "7"
                               << "7" << false;
        // A spin field clamps into its range of 1 to 12 rather than refusing, and an empty one
        // goes back to its value before, 5.
        QTest::newRow("count above the limit") << "spin"
                                               << "99"
                                               << "12" << false;
        QTest::newRow("count below the limit") << "spin"
                                               << "0"
                                               << "1" << false;
        QTest::newRow("count left empty") << "spin"
                                          << ""
                                          << "5" << false;
        // The amount is typed with a comma for the decimals and shown with the currency sign, a
        // dot between thousands and two decimals; an empty amount becomes zero.
        QTest::newRow("amount") << "currency"
                                << "1234,5"
                                << "R$ 1.234,50" << false;
        QTest::newRow("amount left empty") << "currency"
                                           << ""
                                           << "R$ 0,00" << false;
        // A text that is no amount is refused: a message appears and the field keeps its old
        // value, 5.
        QTest::newRow("no amount") << "currency"
                                   << "1,2,3"
                                   << "R$ 5,00" << true;
        QTest::newRow("date") << "date"
                              << "1/2/2027"
                              << "01/02/2027" << false;
        // A date that cannot be read is refused the same way and the field keeps the 5th of May
        // 2026.
        QTest::newRow("no date") << "date"
                                 << "31/31"
                                 << "05/05/2026" << true;
    }

    void fieldsReadWhatWasTyped() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        platform::Form form;
        platform::TextEdit* field = nullptr;
        if (kind == QLatin1String("spin")) {
            // The range is set before the value, so 5 lies inside 1 to 12.
            auto* spin = new platform::SpinEdit(&form);
            spin->setMinValue(1);
            spin->setMaxValue(12);
            spin->setValue(5);
            field = spin;
        } else if (kind == QLatin1String("currency")) {
            auto* currency = new platform::CurrencyEdit(&form);
            currency->setValue(5);
            field = currency;
        } else {
            auto* date = new platform::DateEdit(&form);
            date->setDate(QDate(2026, 5, 5));
            field = date;
        }
        auto* next = new platform::TextEdit(&form);
        next->move(0, 40);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The spy is made after show, so only the exit caused by moving the focus to next is
        // counted.
        QSignalSpy exited(field, &platform::TextEdit::exited);
        field->setFocus();
        // Selecting all and pressing Backspace empties the field first, so the typed text replaces
        // the whole value.
        field->innerEdit()->selectAll();
        QTest::keyClick(field->innerEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->innerEdit(), typed);
        SeenMessage message;
        // The message answer is armed before the focus moves, since a refusal shows its message
        // while leaving the field; watch is kept for the rest of the test.
        auto watch = answerNextMessage(message);
        next->setFocus(Qt::TabFocusReason);
        QCOMPARE(exited.count(), 1);
        QCOMPARE(field->text(), shown);
        if (refused) {
            // The message may arrive later, so it is waited for; its text starts with the typed
            // text in quotes.
            QTRY_VERIFY(message.seen);
            QCOMPARE(message.title, QStringLiteral("Atenção"));
            QVERIFY2(message.text.startsWith(QStringLiteral("\"%1\" não é").arg(typed)),
                     qPrintable(message.text));
            // The focus goes back to the field that refused the text.
            form.activateWindow();
            // Activation is requested first so that focus can return to the field that refused.
            QTRY_VERIFY(field->hasFocus());
        }
    }

    // Bound fields show the current row and write to it only while it is edited.
    void boundFieldsWriteTheCurrentRow() {
        platform::MemTable table;
        table.addFieldDef(QStringLiteral("VECTO"), FieldType::Date);
        table.addFieldDef(QStringLiteral("VALOR"), FieldType::Float);
        table.createDataSet();
        // Two rows with day counts 46001 and 46002 and amounts 10 and 20; first() makes the first
        // one current.
        for (int i = 1; i <= 2; ++i) {
            table.append();
            table.fieldByName(QStringLiteral("VECTO"))->setAsDateTime(46000 + i);
            table.fieldByName(QStringLiteral("VALOR"))->setAsFloat(i * 10.0);
            table.post();
        }
        table.first();
        platform::DataSource source;
        source.setDataSet(&table);
        platform::Form form;
        auto* vecto = new platform::DBDateEdit(&form);
        auto* valor = new platform::DBCurrencyEdit(&form);
        valor->move(0, 40);
        // Each field is bound by data source and field name, and takes the current row's value as
        // soon as it is bound, before the form is shown.
        vecto->dataBinding()->setDataSource(&source);
        vecto->dataBinding()->setFieldName(QStringLiteral("VECTO"));
        valor->dataBinding()->setDataSource(&source);
        valor->dataBinding()->setFieldName(QStringLiteral("VALOR"));
        QCOMPARE(vecto->date(), platform::dateFromDateTime(46001));
        QCOMPARE(valor->value(), 10.0);
        // Moving to the next row refreshes the bound field at once, to 20.
        table.next();
        QCOMPARE(valor->value(), 20.0);

        // Typing puts the browsing row into edit; post reads the field that has the focus.
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        valor->setFocus();
        // While focused, the currency field shows the plain amount with comma decimals and no
        // currency sign.
        QCOMPARE(valor->text(), QStringLiteral("20,00"));  // the bare amount while edited
        valor->innerEdit()->selectAll();
        // Typing into a browsing row puts the dataset into Edit, as auto-edit allows, and post
        // writes the focused field's text, 25.5.
        QTest::keyClicks(valor->innerEdit(), QStringLiteral("25,5"));
        QCOMPARE(table.state(), DataSetState::Edit);
        table.post();
        QCOMPARE(table.fieldByName(QStringLiteral("VALOR"))->asFloat(), 25.5);

        // A date set by the program while the row is edited reaches the field; cancel undoes it.
        table.edit();
        // With the row already in Edit, a date set by code goes straight into the field's value;
        // cancel restores day 46002 and the field shows it again.
        vecto->setDate(QDate(2030, 1, 1));
        QCOMPARE(
            platform::dateFromDateTime(table.fieldByName(QStringLiteral("VECTO"))->asDateTime()),
            QDate(2030, 1, 1));
        table.cancel();
        QCOMPARE(vecto->date(), platform::dateFromDateTime(46002));

        // Without auto-edit a browsing row keeps its value and the field shows it again.
        source.setAutoEdit(false);
        vecto->setDate(QDate(2031, 1, 1));
        QCOMPARE(table.state(), DataSetState::Browse);
        QCOMPARE(vecto->date(), platform::dateFromDateTime(46002));
    }

    // A bound field starts the row of an empty table from inside Qt's handling of a key or of
    // the calendar, and the program's after-insert handler fails there. The error stops at the
    // dispatch point: it is shown, and Qt finishes its work, so the field still tells of the
    // typed text and gets the focus back from the calendar.
    void errorWhileABoundFieldStartsARowIsShownAndTheFieldGoesOn() {
        platform::MemTable table;
        table.addFieldDef(QStringLiteral("VECTO"), FieldType::Date);
        table.addFieldDef(QStringLiteral("VALOR"), FieldType::Float);
        table.createDataSet();
        // Every insert fails: the handler throws after the row is inserted, so each bound field's
        // first change to the empty table raises this error.
        table.setAfterInsert([](platform::DataSet&) {
            throw platform::Exception(QStringLiteral("Série não cadastrada"));
        });
        platform::DataSource source;
        source.setDataSet(&table);
        platform::Form form;
        auto* valor = new platform::DBCurrencyEdit(&form);
        auto* vecto = new platform::DBDateEdit(&form);
        vecto->move(0, 40);
        valor->dataBinding()->setDataSource(&source);
        valor->dataBinding()->setFieldName(QStringLiteral("VALOR"));
        vecto->dataBinding()->setDataSource(&source);
        vecto->dataBinding()->setFieldName(QStringLiteral("VECTO"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        valor->setFocus();
        valor->innerEdit()->selectAll();
        // The spy is made after selectAll, so it records only the changes caused by the typed key.
        QSignalSpy changed(valor, &platform::TextEdit::textChanged);
        SeenMessage typing;
        auto watch = answerNextMessage(typing);
        // The 7 reaches the field and starts the insert, whose error is shown as a message. The
        // spy still records the "7" text, so the edit's own work finished despite the exception.
        QTest::keyClick(valor->innerEdit(), Qt::Key_7);
        QCOMPARE(typing.text, QStringLiteral("Série não cadastrada"));
        QVERIFY(changed.contains(QVariantList{QStringLiteral("7")}));
        // Cancel drops the inserted row, so the date field below starts from an empty table and
        // triggers the insert again.
        table.cancel();

        vecto->setFocus();
        QTest::keyClick(vecto->innerEdit(), Qt::Key_F4);
        SeenMessage picking;
        // Assigning a new watch arms the answer for the second message, raised when the calendar's
        // Return sets the date.
        watch = answerNextMessage(picking);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(picking.text, QStringLiteral("Série não cadastrada"));
        form.activateWindow();
        // Focus returns to the date field's inner edit after the calendar closes, though setting
        // its date failed.
        QTRY_COMPARE(QApplication::focusWidget(), vecto->innerEdit());
    }

    void keyPressHandlerSeesCharactersOnly() {
        platform::Form form;
        auto* field = new platform::TextEdit(&form);
        QString seen;
        // The handler sees character keys only and can change them: 'x' becomes a null character
        // and is dropped, 'a' becomes 'b', so "axc" enters "bc".
        field->setOnKeyPress([&seen](QChar& key) {
            seen += key;
            if (key == QLatin1Char('x')) {
                key = QChar();
            } else if (key == QLatin1Char('a')) {
                key = QLatin1Char('b');
            }
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        QTest::keyClicks(field->innerEdit(), QStringLiteral("axc"));
        // Left puts the caret between "b" and "c", Delete removes "c" and Backspace "b", leaving
        // the text empty. Left and Delete never reach the handler, while Backspace reaches it as
        // the character "\b".
        QTest::keyClick(field->innerEdit(), Qt::Key_Left);
        QTest::keyClick(field->innerEdit(), Qt::Key_Delete);
        QTest::keyClick(field->innerEdit(), Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        QCOMPARE(seen, QStringLiteral("axc\b"));
    }
};

// Builds the test program's entry point for this class; the .moc include below it brings in the
// meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
VANTREL_TEST_MAIN(TestDataControls)
#include "test_datacontrols.moc"
