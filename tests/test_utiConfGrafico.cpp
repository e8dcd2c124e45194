/*
 * Drives the chart-options dialog TfrmNewConfGrafico through its modal showing and checks what it
 * writes to the global flags EstiloGraf1 to EstiloGraf6, SomenteGraf and ConfirmaGraf. init clears
 * every global and makes a fresh form for each test and data row, so a stored choice does not
 * carry over from one test to the next. showAndDo runs the clicks from inside the modal loop
 * through a modal watch, and queues a close when the action leaves the form open, so showModal can
 * return. The toggle buttons are found by object name, ToolButton1 to ToolButton6, and their down
 * states are compared in the same order as styleFlags.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "components/ebotoes2.h"
#include "forms/chart/utiConfGrafico.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"

namespace {

using Flags = QList<bool>;

// Snapshot of the six global style flags in button order, so a whole choice compares against one
// Flags row.
Flags styleFlags() {
    return {EstiloGraf1, EstiloGraf2, EstiloGraf3, EstiloGraf4, EstiloGraf5, EstiloGraf6};
}

}  // namespace

class TestChartOptions : public QObject {
    Q_OBJECT

private:
    // Recreated by init and destroyed by cleanup, so each test function and data row gets its own
    // form.
    std::unique_ptr<TfrmNewConfGrafico> form;

    // number runs 1 to 6, matching the object names ToolButton1 to ToolButton6.
    platform::ToolButton* style(int number) const {
        return form->findChild<platform::ToolButton*>(QStringLiteral("ToolButton%1").arg(number));
    }

    // Down state of each style button, first to sixth, in the same order as styleFlags, so both
    // can be checked against the same expected Flags.
    Flags downStates() const {
        Flags states;
        for (int number = 1; number <= 6; ++number) {
            states << style(number)->isDownState();
        }
        return states;
    }

    // Shows the form modally and lets `act` work on it; a form left open is closed.
    void showAndDo(const std::function<void()>& act) {
        // The returned watch stays in scope until showModal returns. Its callback waits for the
        // form to be active before acting, and if the form is still visible afterwards, it queues
        // a close on the form's own event loop.
        auto watch = testing_support::onNextModal([this, act](QWidget*) {
            if (QTest::qWaitForWindowActive(form.get())) {
                act();
            }
            if (form->isVisible()) {
                QTimer::singleShot(0, form.get(), [this] { form->close(); });
            }
        });
        form->showModal();
    }

    // Clicks each listed button in order. With single choice a later click replaces an earlier
    // one, and a click on a button already down takes it up.
    void clickStyles(const QList<int>& numbers) {
        for (int number : numbers) {
            QTest::mouseClick(style(number), Qt::LeftButton);
        }
    }

    // Confirms a choice in one modal showing, so a known stored state exists before another
    // showing.
    void confirmWith(const QList<int>& numbers) {
        showAndDo([&] {
            clickStyles(numbers);
            QTest::mouseClick(form->btn2, Qt::LeftButton);
        });
    }

private Q_SLOTS:
    void init() {
        // The globals are cleared before the form is made, so every test starts from the same
        // flags whatever an earlier test confirmed.
        EstiloGraf1 = EstiloGraf2 = EstiloGraf3 = EstiloGraf4 = EstiloGraf5 = EstiloGraf6 = false;
        SomenteGraf = ConfirmaGraf = false;
        form = std::make_unique<TfrmNewConfGrafico>();
    }
    void cleanup() { form.reset(); }

    void afterCreation() {
        QCOMPARE(form->caption(), QStringLiteral("Opções de Gráfico"));
        QCOMPARE(form->size(), QSize(440, 400));
        QVERIFY(form->keyPreview());
        QVERIFY(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form->cxGroupBox1->title(), QStringLiteral("Estilo de Gráfico:"));
        QCOMPARE(form->cxGroupBox1->size(), QSize(217, 202));
        QCOMPARE(form->chkgrafico->text(), QStringLiteral("Somente Gráfico"));
        QVERIFY(!form->chkgrafico->isChecked());
        // Only the sixth button, the pie, starts down.
        QCOMPARE(downStates(), (Flags{false, false, false, false, false, true}));
        QCOMPARE(form->MultipGraf, false);
        QCOMPARE(form->mConfirma, quint8(0));

        QCOMPARE(form->ImageList1->count(), 6);
        QCOMPARE(form->ImageList1->imageSize(), QSize(27, 27));
        // Line, area / point, vertical bars / horizontal bars, pie.
        const QList<int> pictures{0, 4, 1, 2, 3, 5};
        for (int number = 1; number <= 6; ++number) {
            QCOMPARE(style(number)->imageIndex(), pictures[number - 1]);
            QVERIFY(!form->ImageList1->image(pictures[number - 1]).isNull());
            QVERIFY(!style(number)->icon().isNull());
            QCOMPARE(style(number)->size(), QSize(71, 45));
            QCOMPARE(style(number)->buttonStyle(), platform::ToolButton::Check);
        }
        // Button 2 sits on ToolBar1 to the left of button 1, and button 6 sits on ToolBar3.
        QCOMPARE(style(2)->parentWidget(), form->ToolBar1);
        QVERIFY(style(2)->x() < style(1)->x());
        QCOMPARE(style(6)->parentWidget(), form->ToolBar3);

        QCOMPARE(form->btn2->kindPersonalizado(), TeBitBtn2::eConfirmar);
        QCOMPARE(form->btn1->kindPersonalizado(), TeBitBtn2::eFechar);
        QVERIFY(form->btn2->x() < form->btn1->x());
    }

    void confirmationStoresTheChoice_data() {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("onlyChart");
        QTest::addColumn<Flags>("styles");
        const bool F = false;
        const bool T = true;
        // Confirming at once stores the default, the pie alone. With single choice the last click
        // wins, and clicking the pie while it is down leaves no style at all.
        QTest::newRow("at once") << F << QList<int>{} << F << Flags{F, F, F, F, F, T};
        QTest::newRow("line, then pie") << F << QList<int>{1, 6} << F << Flags{F, F, F, F, F, T};
        QTest::newRow("pie again leaves none")
            << F << QList<int>{6} << F << Flags{F, F, F, F, F, F};
        QTest::newRow("single choice keeps the last")
            << F << QList<int>{1, 2, 4} << F << Flags{F, F, F, T, F, F};
        QTest::newRow("only the chart") << F << QList<int>{3} << T << Flags{F, F, T, F, F, F};
        // With multiple choice, clicks add to the pie already down. In the last row, 6 takes the
        // pie off, 5 and 3 go down, and 5 goes up again, leaving only style 3.
        QTest::newRow("several styles") << T << QList<int>{1, 2, 4} << F << Flags{T, T, F, T, F, T};
        QTest::newRow("several styles, pie taken off")
            << T << QList<int>{6, 5, 3, 5} << T << Flags{F, F, T, F, F, F};
    }

    void confirmationStoresTheChoice() {
        QFETCH(bool, multiple);
        QFETCH(QList<int>, clicks);
        QFETCH(bool, onlyChart);
        QFETCH(Flags, styles);
        // Set before the form is shown, so the buttons act as single or multiple choice for the
        // whole showing.
        form->MultipGraf = multiple;
        bool closed = false;
        showAndDo([&] {
            clickStyles(clicks);
            if (onlyChart) {
                QTest::mouseClick(form->chkgrafico, Qt::LeftButton, {}, QPoint(6, 10));
            }
            QTest::mouseClick(form->btn2, Qt::LeftButton);
            // Read inside the action, before the close queued by showAndDo could run, so it shows
            // that confirming itself closed the form.
            closed = !form->isVisible();
        });
        QVERIFY(closed);
        // The globals and the buttons must agree after confirming, and mConfirma records the
        // confirmation as 1.
        QCOMPARE(styleFlags(), styles);
        QCOMPARE(downStates(), styles);
        QCOMPARE(SomenteGraf, onlyChart);
        QCOMPARE(ConfirmaGraf, true);
        QCOMPARE(form->mConfirma, quint8(1));
    }

    // After a confirmation, closing another way changes no style flag; only "Fechar" clears
    // ConfirmaGraf. The buttons keep what the user did for the next showing.
    void closingWithoutConfirming_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Fechar") << "Fechar" << false;
        QTest::newRow("Esc") << "Esc" << true;
        QTest::newRow("close box") << "close box" << true;
    }

    void closingWithoutConfirming() {
        QFETCH(QString, way);
        QFETCH(bool, confirmed);
        // Stores style 1 with ConfirmaGraf true first, so the second showing shows which way of
        // closing clears what.
        confirmWith({1});
        const Flags stored = styleFlags();

        bool closed = false;
        showAndDo([&] {
            clickStyles({2});
            QTest::mouseClick(form->chkgrafico, Qt::LeftButton, {}, QPoint(6, 10));
            if (way == "Fechar") {
                QTest::mouseClick(form->btn1, Qt::LeftButton);
            } else if (way == "Esc") {
                QWidget* focused = QApplication::focusWidget();
                // Esc goes to the focused widget when there is one, and otherwise to the form
                // itself.
                QTest::keyClick(focused ? focused : form.get(), Qt::Key_Escape);
            } else {
                form->close();
            }
            closed = !form->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(styleFlags(), stored);
        QCOMPARE(SomenteGraf, false);
        QCOMPARE(ConfirmaGraf, confirmed);
        QCOMPARE(form->mConfirma, quint8(1));

        // Single choice: clicking 2 replaced the stored 1 on the buttons, and the checkbox stays
        // checked although SomenteGraf was not written.
        QCOMPARE(downStates(), (Flags{false, true, false, false, false, false}));
        QVERIFY(form->chkgrafico->isChecked());
    }

    void criaGraficoCopiesTheButtons() {
        form->MultipGraf = true;
        // Button 3 is put down without a click. With MultipGraf set, the pie stays down beside it,
        // so CriaGrafico copies both into the globals and leaves ConfirmaGraf false.
        style(3)->setDownState(true);
        form->CriaGrafico();
        QCOMPARE(styleFlags(), (Flags{false, false, true, false, false, true}));
        QCOMPARE(ConfirmaGraf, false);
    }
};

VANTREL_TEST_MAIN(TestChartOptions)
#include "test_utiConfGrafico.moc"
