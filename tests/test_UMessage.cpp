/*
 * Drives the TfrmMensagemQV message dialog through its static Mensagem overloads. It checks the
 * caption, the visible buttons and their positions, the initial focus, the value each button
 * returns, keyboard handling, the window's size against its text, and plain-text display. Each
 * test arms onNextDialog before calling Mensagem; once the modal dialog is active and framed, the
 * watcher snapshots it into a Seen and then runs the test's action, which closes the dialog or
 * presses a button so that Mensagem returns. The Seen and any variables the action writes are read
 * only after Mensagem returns.
 */
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "forms/dialogs/UMessage.h"
#include "platform/ui/BitButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"

namespace {

// What one showing of the dialog looked like.
struct Seen {
    // Guarded pointer that becomes null once the dialog is destroyed, which lets
    // captionButtonsAndFocus check the dialog is gone when Mensagem returns.
    QPointer<TfrmMensagemQV> form;
    QString caption;
    QStringList buttons;  // visible buttons, left to right, as "name@left"
    QString focused;
    QSize outer;
    QSize label;
    // Stays -1 when no button is visible.
    int rightMargin = -1;  // from the rightmost visible button to the window's right edge
    // Whether the dialog became the active window before it was examined; stays false if a modal
    // other than the message dialog appeared.
    bool active = false;
};

// The window with the frame the window manager drew around it (none offscreen). Read from the
// window itself: the widget's frame geometry may lag behind it.
QSize outerSize(QWidget* window) {
    return window->size().grownBy(window->windowHandle()->frameMargins());
}

// Buttons are sorted by x, so the list reads left to right whatever their order in the form, each
// recorded as objectName@x.
Seen look(TfrmMensagemQV* form) {
    Seen seen;
    seen.form = form;
    seen.caption = form->caption();
    QList<platform::BitButton*> visible;
    for (platform::BitButton* button : {form->btnOk, form->btnSim, form->btnNao}) {
        if (button->isVisible()) {
            visible << button;
        }
    }
    std::sort(visible.begin(), visible.end(),
              [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* button : visible) {
        seen.buttons << QStringLiteral("%1@%2").arg(button->objectName()).arg(button->x());
    }
    if (!visible.isEmpty()) {
        // QRect::right() is left + width - 1, hence the extra - 1: in a 350-wide window, a button
        // whose right() is 346 leaves a margin of 3.
        seen.rightMargin = form->width() - visible.last()->geometry().right() - 1;
    }
    seen.focused = form->focusWidget() ? form->focusWidget()->objectName() : QString();
    seen.outer = outerSize(form);
    seen.label = form->lblMsg->size();
    return seen;
}

// A window manager frames a window after it is shown; the dialog then fits again.
void waitForFrame(QWidget* window) {
    // Only on the xcb platform does a window manager add frames; everywhere else nothing is waited
    // for. QTRY_VERIFY polls until the margins are non-zero or it times out, and processEvents
    // then lets the dialog fit itself again before it is measured.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QTRY_VERIFY(!window->windowHandle()->frameMargins().isNull());
        QCoreApplication::processEvents();
    }
}

// Acts on the next message dialog once it is active: records it, then runs `act`.
testing_support::ModalWatch onNextDialog(Seen& seen, std::function<void(TfrmMensagemQV*)> act) {
    // seen is captured by reference, so it must outlive the returned watch; each test keeps both
    // on its own stack.
    return testing_support::onNextModal([&seen, act](QWidget* modal) {
        auto* form = qobject_cast<TfrmMensagemQV*>(modal);
        // Any other modal is closed and nothing is recorded, so seen.active stays false and the
        // test's checks fail.
        if (!form) {
            modal->close();
            return;
        }
        const bool active = QTest::qWaitForWindowActive(form);
        waitForFrame(form);
        // The snapshot is taken before act runs, because the action usually closes the dialog or
        // presses a button. look returns a fresh Seen, so active is set after the assignment.
        seen = look(form);
        seen.active = active;
        act(form);
    });
}

void pressKey(TfrmMensagemQV* form, Qt::Key key) {
    // Sends the key to whichever widget holds focus, as a user's keypress would, so a focus move
    // made by an earlier key decides where the next one goes.
    QTest::keyClick(form->focusWidget(), key);
}

enum class Overload { TextoTipo, TituloTextoTipo, TituloTextoTipoFoco };

// Dispatches to one of the three Mensagem overloads, and only the last one receives foco. The
// titled overloads use 'Título' as the title. The focus case breaks out of the switch to the final
// return.
bool call(Overload overload, const QString& texto, int tipo, int foco) {
    switch (overload) {
        case Overload::TextoTipo:
            return TfrmMensagemQV::Mensagem(texto, tipo);
        case Overload::TituloTextoTipo:
            return TfrmMensagemQV::Mensagem(QStringLiteral("Título"), texto, tipo);
        case Overload::TituloTextoTipoFoco:
            break;
    }
    return TfrmMensagemQV::Mensagem(QStringLiteral("Título"), texto, tipo, foco);
}

}  // namespace

// Registers Overload with the meta-type system so it can be a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Overload)

class TestMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captionButtonsAndFocus_data() {
        QTest::addColumn<Overload>("overload");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("foco");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("focused");

        // "Ok", or "Não" with "Sim" beside it, at the right edge less the strip's margin.
        const QStringList ok{"btnOk@272"};
        const QStringList yesNo{"btnSim@191", "btnNao@272"};
        // Type 3 shows all three buttons, ordered Sim, Não, Ok from left to right.
        const QStringList all{"btnSim@117", "btnNao@192", "btnOk@267"};
        // Overloads without a title show the caption 'DoVA'. Focus starts on Ok, or on Sim for
        // yes/no unless foco 2 asks for Não, and foco is ignored when only Ok is shown.
        QTest::newRow("text, Ok") << Overload::TextoTipo << 1 << 0 << "DoVA" << ok << "btnOk";
        QTest::newRow("text, yes/no")
            << Overload::TextoTipo << 2 << 0 << "DoVA" << yesNo << "btnSim";
        QTest::newRow("text, other kind")
            << Overload::TextoTipo << 3 << 0 << "DoVA" << all << "btnOk";
        QTest::newRow("title, Ok")
            << Overload::TituloTextoTipo << 1 << 0 << "Título" << ok << "btnOk";
        QTest::newRow("title, yes/no")
            << Overload::TituloTextoTipo << 2 << 0 << "Título" << yesNo << "btnSim";
        QTest::newRow("focus 2 on yes/no")
            << Overload::TituloTextoTipoFoco << 2 << 2 << "Título" << yesNo << "btnNao";
        QTest::newRow("focus 1 on yes/no")
            << Overload::TituloTextoTipoFoco << 2 << 1 << "Título" << yesNo << "btnSim";
        QTest::newRow("focus 2 ignored with Ok")
            << Overload::TituloTextoTipoFoco << 1 << 2 << "Título" << ok << "btnOk";
    }

    void captionButtonsAndFocus() {
        QFETCH(Overload, overload);
        QFETCH(int, tipo);
        QFETCH(int, foco);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        QFETCH(QString, focused);

        Seen seen;
        auto watch = onNextDialog(seen, [](TfrmMensagemQV* form) { form->close(); });
        // Closing the window without pressing a button makes Mensagem return false.
        QCOMPARE(call(overload, QStringLiteral("Mensagem curta"), tipo, foco), false);
        QVERIFY(seen.active);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(seen.focused, focused);
        // By the time Mensagem returns, the dialog object has been destroyed.
        QCOMPARE(seen.form.data(), nullptr);
    }

    void resultPerButton_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("result");
        QTest::newRow("Ok") << 1 << "btnOk" << true;
        QTest::newRow("Sim") << 2 << "btnSim" << true;
        QTest::newRow("Não") << 2 << "btnNao" << false;
        QTest::newRow("Sim among all three") << 3 << "btnSim" << true;
        QTest::newRow("Ok among all three") << 3 << "btnOk" << true;
        QTest::newRow("Não among all three") << 3 << "btnNao" << false;
    }

    void resultPerButton() {
        QFETCH(int, tipo);
        QFETCH(QString, button);
        QFETCH(bool, result);
        Seen seen;
        auto watch = onNextDialog(seen, [button](TfrmMensagemQV* form) {
            // findChild looks the button up by the objectName given in the data row.
            QTest::mouseClick(form->findChild<QWidget*>(button), Qt::LeftButton);
        });
        QCOMPARE(TfrmMensagemQV::Mensagem(QStringLiteral("Pergunta?"), tipo), result);
    }

    // "+" and "-" move the focus between "Sim" and "Não"; Enter presses the focused button and
    // Esc does nothing.
    void keysOnTheButtons_data() {
        QTest::addColumn<int>("foco");
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<QString>("focusedAtEnter");
        QTest::addColumn<bool>("result");
        using Keys = QList<Qt::Key>;
        QTest::newRow("Enter on Não") << 2 << Keys{} << "btnNao" << false;
        QTest::newRow("plus, then Enter on Sim") << 2 << Keys{Qt::Key_Plus} << "btnSim" << true;
        QTest::newRow("minus, then Enter on Sim") << 2 << Keys{Qt::Key_Minus} << "btnSim" << true;
        QTest::newRow("plus twice is back on Não")
            << 2 << Keys{Qt::Key_Plus, Qt::Key_Plus} << "btnNao" << false;
        QTest::newRow("Enter on Sim") << 0 << Keys{} << "btnSim" << true;
        QTest::newRow("plus from Sim, Enter on Não")
            << 0 << Keys{Qt::Key_Plus} << "btnNao" << false;
        QTest::newRow("Esc changes nothing") << 0 << Keys{Qt::Key_Escape} << "btnSim" << true;
    }

    void keysOnTheButtons() {
        QFETCH(int, foco);
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QString, focusedAtEnter);
        QFETCH(bool, result);
        Seen seen;
        QString focused;
        bool visibleAtEnter = false;
        // Focus and visibility are read just before Return, so the test knows which button Enter
        // pressed and that Esc left the dialog open.
        auto watch = onNextDialog(seen, [&](TfrmMensagemQV* form) {
            for (Qt::Key key : keys) {
                pressKey(form, key);
            }
            focused = form->focusWidget()->objectName();
            visibleAtEnter = form->isVisible();
            pressKey(form, Qt::Key_Return);
        });
        // foco 2 starts on Não and 0 starts on Sim; each plus or minus toggles between them, so
        // two presses return to the start.
        QCOMPARE(
            TfrmMensagemQV::Mensagem(QStringLiteral("T"), QStringLiteral("Confirma?"), 2, foco),
            result);
        QCOMPARE(focused, focusedAtEnter);
        QVERIFY(visibleAtEnter);
    }

    // The focus request stays until the next dialog is created, which resets it.
    void everyNewDialogResetsTheFocusRequest() {
        Seen seen;
        auto watch = onNextDialog(seen, [](TfrmMensagemQV* form) { form->close(); });
        TfrmMensagemQV::Mensagem(QStringLiteral("T"), QStringLiteral("Confirma?"), 2, 2);
        // FocoMensagem still holds 2 after that dialog has closed.
        QCOMPARE(FocoMensagem, 2);
        QCOMPARE(seen.focused, QStringLiteral("btnNao"));

        // Reassigning arms a new watch for the second dialog.
        watch = onNextDialog(seen, [](TfrmMensagemQV* form) { form->close(); });
        TfrmMensagemQV::Mensagem(QStringLiteral("T"), QStringLiteral("Confirma?"), 2);
        QCOMPARE(seen.focused, QStringLiteral("btnSim"));
        QCOMPARE(FocoMensagem, 0);
    }

    // The outer size counts the window manager's frame (under a real X server; offscreen there
    // is none). "Ok", or "Não" with "Sim" beside it, stays at the right edge of a wider window.
    void windowFitsTheText_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("wider");
        QTest::addColumn<bool>("taller");
        QTest::newRow("short text") << "Gravado." << 1 << false << false;
        QTest::newRow("empty text") << "" << 1 << false << false;
        // 80 wide characters make the window wider than designed, and seven lines make it taller;
        // rows marked neither must keep the designed outer size.
        QTest::newRow("long text") << QString(80, QLatin1Char('M')) << 1 << true << false;
        QTest::newRow("long question") << QString(80, QLatin1Char('M')) << 2 << true << false;
        QTest::newRow("several lines")
            << "um\ndois\ntrês\nquatro\ncinco\nseis\nsete" << 1 << false << true;
        QTest::newRow("long and several lines")
            << QString(80, QLatin1Char('W')) + "\n2\n3\n4\n5\n6\n7" << 2 << true << true;
    }

    void windowFitsTheText() {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(bool, wider);
        QFETCH(bool, taller);
        // Run alone, the message is the first window the window manager frames.
        Seen seen;
        auto watch = onNextDialog(seen, [](TfrmMensagemQV* form) { form->close(); });
        TfrmMensagemQV::Mensagem(texto, tipo);

        // A dialog built directly, never given a message, shows the design size of 350x86 and,
        // once framed, provides the baseline outer size.
        TfrmMensagemQV designed;
        designed.show();
        QVERIFY(QTest::qWaitForWindowActive(&designed));
        waitForFrame(&designed);
        QCOMPARE(designed.size(), QSize(350, 86));
        const QSize designedOuter = outerSize(&designed);
        designed.close();
        // A wider window's outer width follows the label, so a label 500 wide gives 587; a taller
        // one's height is the label height plus 110. Either way, the rightmost button keeps a
        // margin of 3.
        QCOMPARE(seen.outer.width(), wider ? seen.label.width() + 87 : designedOuter.width());
        QCOMPARE(seen.outer.height(), taller ? seen.label.height() + 110 : designedOuter.height());
        QCOMPARE(seen.rightMargin, 3);
    }

    // The text is shown as typed: markup in it is not interpreted.
    void textIsPlain() {
        // Contains bold tags, an entity and an image tag that automatic detection could render, so
        // both the raw text and the PlainText format are checked.
        const QString texto = QStringLiteral("<b>negrito</b> &amp; <img src=\"x.png\">");
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        Seen seen;
        auto watch = onNextDialog(seen, [&](TfrmMensagemQV* form) {
            shown = form->lblMsg->text();
            format = form->lblMsg->textFormat();
            form->close();
        });
        TfrmMensagemQV::Mensagem(texto, 1);
        QCOMPARE(shown, texto);
        QCOMPARE(format, Qt::PlainText);
    }
};

VANTREL_TEST_MAIN(TestMessage)
#include "test_UMessage.moc"
