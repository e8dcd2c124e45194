/*
 * Drives the input-box dialog through its modal loop: each test presets the edit's text, lets a
 * callback act once the window is active, and reads back the modal result and the text left in the
 * field. showAndDo pairs a hook on the next modal window with showModal, and closes any form the
 * action left open so that showModal can return. init builds a fresh form for every test function
 * and cleanup destroys it, so no text or result carries from one test to the next.
 */
#include <QTest>
#include <QTimer>

#include "forms/dialogs/utiInputBoxQV.h"
#include "platform/ui/BitButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextEdit.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"

class TestInputBox : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TfrmInputBoxQV> form;

    // Shows the form modally with `preset` in the field, lets `act` close it and returns the
    // modal result.
    int showAndDo(const QString& preset, const std::function<void()>& act) {
        form->edtValor->setText(preset);
        // The callback runs while showModal below is blocking; it waits for the window to be
        // active so that key and mouse events reach it, and skips the action if the window never
        // becomes active.
        auto watch = testing_support::onNextModal([this, act](QWidget*) {
            if (QTest::qWaitForWindowActive(form.get())) {
                act();
            }
            // A form the action left open is closed so that the test ends.
            if (form->isVisible()) {
                // Queued on the form with a zero delay so that the close runs from the event loop
                // after this callback has returned.
                QTimer::singleShot(0, form.get(), [this] { form->close(); });
            }
        });
        return form->showModal();
    }

    // The edit wraps a QLineEdit; key clicks and the caret and selection checks go to that inner
    // widget.
    QLineEdit* field() const { return form->edtValor->innerEdit(); }

private Q_SLOTS:
    void init() { form = std::make_unique<TfrmInputBoxQV>(); }
    void cleanup() { form.reset(); }

    void laidOut() {
        QCOMPARE(form->caption(), QStringLiteral("Entrada de Dados"));
        QCOMPARE(form->size(), QSize(400, 110));
        QCOMPARE(form->lbl1->text(), QStringLiteral("Informe o Valor:"));
        QCOMPARE(form->edtValor->width(), 369);
        QCOMPARE(form->cxButton1->caption(), QStringLiteral("&Confirmar"));
        QCOMPARE(form->cxButton2->caption(), QStringLiteral("C&ancelar"));
        QVERIFY(form->cxButton1->font().bold() && form->cxButton2->font().bold());
        QVERIFY(!form->cxButton1->glyph().isNull() && !form->cxButton2->glyph().isNull());
        QVERIFY(form->keyPreview());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    void resultPerWayOfClosing_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("Confirmar") << "cxButton1" << 1;
        QTest::newRow("Cancelar") << "cxButton2" << 2;
        // Each way of closing maps to the modal result the table expects; Cancelar and the
        // window's close button share the value 2.
        QTest::newRow("Esc") << "Esc" << 8;
        QTest::newRow("close button") << "close" << 2;
    }

    void resultPerWayOfClosing() {
        QFETCH(QString, way);
        QFETCH(int, result);
        const int got = showAndDo(QStringLiteral("12"), [this, way] {
            if (way == "Esc") {
                QTest::keyClick(field(), Qt::Key_Escape);
            } else if (way == "close") {
                form->close();
            } else {
                QTest::mouseClick(form->findChild<QWidget*>(way), Qt::LeftButton);
            }
        });
        QCOMPARE(got, result);
        // Whatever the way of closing, the preset text is left untouched in the field.
        QCOMPARE(form->edtValor->text(), QStringLiteral("12"));
    }

    // Enter in the field confirms nothing; the typed text is there for the caller after
    // "Confirmar", and the next showing starts with it.
    void enterDoesNotConfirmAndTheTextStays() {
        bool openAfterEnter = false;
        const int got = showAndDo(QString(), [this, &openAfterEnter] {
            QTest::keyClicks(field(), QStringLiteral("abc"));
            QTest::keyClick(field(), Qt::Key_Return);
            // Both the main Return key and the keypad Enter are sent, so neither may close the
            // form.
            QTest::keyClick(field(), Qt::Key_Enter);
            openAfterEnter = form->isVisible();
            QTest::mouseClick(form->cxButton1, Qt::LeftButton);
        });
        QVERIFY(openAfterEnter);
        QCOMPARE(got, 1);
        QCOMPARE(form->edtValor->text(), QStringLiteral("abc"));

        QString focused;
        // The second showing is preset with the text the first one left, as a caller would do.
        showAndDo(form->edtValor->text(), [this, &focused] {
            focused = QApplication::focusWidget() == field() ? "edtValor" : "other";
            // Return sent straight to the Cancel button activates it, and that is how this showing
            // closes with result 2.
            QTest::keyClick(form->cxButton2, Qt::Key_Return);
        });
        QCOMPARE(focused, QStringLiteral("edtValor"));
        QCOMPARE(form->modalResult(), 2);
    }

    // The caret stands after a preset value, so typing adds to it.
    void caretAfterThePresetText() {
        int caret = -1;
        bool selected = true;
        showAndDo(QStringLiteral("Valor inicial"), [this, &caret, &selected] {
            caret = field()->cursorPosition();
            selected = field()->hasSelectedText();
            QTest::keyClicks(field(), QStringLiteral("!"));
            QTest::keyClick(field(), Qt::Key_Escape);
        });
        // 13 is the length of "Valor inicial" (5 letters, a space, 7 letters), so the caret sits
        // at the end; the typed "!" is appended, and Esc leaves the text in the field.
        QCOMPARE(caret, 13);
        QVERIFY(!selected);
        QCOMPARE(form->edtValor->text(), QStringLiteral("Valor inicial!"));
    }
};

VANTREL_TEST_MAIN(TestInputBox)
#include "test_utiInputBoxQV.moc"
