#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/sPrincipal.h"
#include "components/Enter.h"
#include "components/ebotoes2.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"
#include "util/ShellUtil.h"

using testing_support::answerNextMessage;
using testing_support::SeenMessage;

namespace {

QString sampleIssuer() {
    return qEnvironmentVariable("VANTREL_BIN_DIR") + QStringLiteral("/sample_issuer");
}

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TfrmPrincipal> form;
    QTemporaryDir temp;
    QString logPath;

    void typeInto(platform::TextEdit* field, const QString& text) {
        field->innerEdit()->clear();
        QTest::keyClicks(field->innerEdit(), text);
    }

private Q_SLOTS:
    void init() {
        form = std::make_unique<TfrmPrincipal>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        logPath = temp.filePath(QStringLiteral("issuer.log"));
        QFile::remove(logPath);
        qputenv("SAMPLE_ISSUER_LOG", logPath.toLocal8Bit());
        qputenv("SAMPLE_ISSUER_DELAY_MS", "0");
    }

    void cleanup() { form.reset(); }

    void windowAsLaidOut() {
        QCOMPARE(form->caption(), QStringLiteral("Vantrel"));
        QCOMPARE(form->size(), QSize(435, 402));
        QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form->font().pointSize(), 8);
        QCOMPARE(form->borderStyle(), platform::BorderStyle::Sizeable);
        QCOMPARE(form->borderIcons(), platform::BorderIcons(platform::BorderIcon::SystemMenu));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form->keyPreview());
    }

    void controlsAsLaidOut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << "edtPesqNF" << QRect(73, 65, 166, 21) << "";
        QTest::newRow("series") << "edtSerie" << QRect(259, 65, 97, 21) << "001";
        QTest::newRow("company directory")
            << "edtDiretorio" << QRect(73, 116, 283, 21) << "\\KOR\\FIRMA5";
        QTest::newRow("program path")
            << "edtDirCTe" << QRect(73, 160, 283, 21) << "\\QV\\CTe\\VEVId2.exe";
        QTest::newRow("number label") << "lblCodigo" << QRect(73, 49, 150, 13) << "Código do CTe:";
        QTest::newRow("series label") << "lblSerie" << QRect(259, 49, 90, 13) << "Série:";
        QTest::newRow("directory label")
            << "lblDiretorio" << QRect(73, 99, 150, 13) << "Diretório empresa:";
        QTest::newRow("program label")
            << "lblDirCTe" << QRect(73, 143, 150, 13) << "Diretório RoRUr:";
        QTest::newRow("operations") << "rgOpcoes" << QRect(73, 202, 283, 70) << "Opções:";
        QTest::newRow("confirm") << "btnConfirma" << QRect(102, 13, 90, 44) << "&Confirma";
        QTest::newRow("close") << "btnFechar" << QRect(242, 13, 90, 44) << "&Fechar";
    }

    void controlsAsLaidOut() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        if (auto* edit = qobject_cast<platform::TextEdit*>(control)) {
            QCOMPARE(edit->text(), text);
        } else if (auto* label = qobject_cast<platform::Label*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else if (auto* group = qobject_cast<platform::RadioGroup*>(control)) {
            QCOMPARE(group->title(), text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), text);
        }
    }

    void buttonsTakeTheirKinds() {
        QCOMPARE(form->btnConfirma->kindPersonalizado(), TeBitBtn2::eConfirmar);
        QCOMPARE(form->btnConfirma->toolTip(), QStringLiteral("Confirma a seleção."));
        QCOMPARE(form->btnFechar->kindPersonalizado(), TeBitBtn2::eFechar);
        QCOMPARE(form->btnFechar->toolTip(), QStringLiteral("Fecha o formulario atual."));
    }

    void operationsInThreeColumns() {
        platform::RadioGroup* group = form->rgOpcoes;
        QCOMPARE(group->items(), QStringList({"Envio", "Consulta", "Impressão", "Cancelamento"}));
        QCOMPARE(group->columns(), 3);
        QCOMPARE(group->itemIndex(), 0);
        const int firstRow = group->button(0)->y();
        QCOMPARE(group->button(1)->y(), firstRow);
        QCOMPARE(group->button(2)->y(), firstRow);
        QVERIFY(group->button(3)->y() > firstRow);
        QCOMPARE(group->button(3)->x(), group->button(0)->x());
    }

    void seriesHoldsThreeCharacters() {
        typeInto(form->edtSerie, QStringLiteral("12345"));
        QCOMPARE(form->edtSerie->text(), QStringLiteral("123"));
        QCOMPARE(form->edtSerie->maxLength(), 3);
        QCOMPARE(form->edtPesqNF->maxLength(), 0);
    }

    // The focus starts on the number and walks the fields, the checked operation and the buttons.
    void focusOrder_data() {
        QTest::addColumn<int>("operation");
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("operation %d selected", i) << i;
        }
    }

    void focusOrder() {
        QFETCH(int, operation);
        form->rgOpcoes->setItemIndex(operation);
        QCOMPARE(QApplication::focusWidget(), form->edtPesqNF->innerEdit());
        const QList<QWidget*> expected{form->edtSerie->innerEdit(),
                                       form->edtDiretorio->innerEdit(),
                                       form->edtDirCTe->innerEdit(),
                                       form->rgOpcoes->button(operation),
                                       form->btnConfirma,
                                       form->btnFechar};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void navigationSettings() {
        const TMREnter* enter = form->MREnter1;
        QVERIFY(!enter->AutoSkip());
        QVERIFY(enter->Enabled());
        QVERIFY(enter->KeyBoardArrows());
        QVERIFY(enter->FocusEnabled());
        QCOMPARE(enter->FocusColor(), 15531775);
        const QStringList classes = enter->ClassList();
        QCOMPARE(classes.mid(0, 55), TMREnter::defaultClassList());
        QSet<QString> distinct;
        for (const QString& name : classes) {
            distinct.insert(name.toLower());
        }
        QCOMPARE(distinct.size(), 107);
        for (const char* ours : {"TcxCustomInnerTextEdit", "TcxCustomDropDownInnerEdit",
                                 "TcxCustomRadioGroupButton", "TcxCheckBox"}) {
            QVERIFY2(enter->ClassInList(QLatin1String(ours)), ours);
        }
        for (const char* notOurs : {"TBitBtn", "TeBitBtn2", "TcxButton"}) {
            QVERIFY2(!enter->ClassInList(QLatin1String(notOurs)), notOurs);
        }
    }

    // Typed number, then Enter (or Down) through the fields and the operation to "Confirma";
    // Enter there runs the confirmation.
    void keyboardWalkToConfirmation_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Down") << int(Qt::Key_Down);
    }

    void keyboardWalkToConfirmation() {
        QFETCH(int, key);
        form->edtDirCTe->setText(sampleIssuer());
        const QPalette fieldLook = form->edtSerie->innerEdit()->palette();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123"));

        const QList<QWidget*> walk{form->edtSerie->innerEdit(), form->edtDiretorio->innerEdit(),
                                   form->edtDirCTe->innerEdit(), form->rgOpcoes->button(0),
                                   form->btnConfirma};
        for (QWidget* next : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QCOMPARE(form->edtPesqNF->text(), QStringLiteral("123"));
        QCOMPARE(form->edtSerie->text(), QStringLiteral("001"));
        QCOMPARE(form->edtDiretorio->text(), QStringLiteral("\\KOR\\FIRMA5"));
        QCOMPARE(form->edtDirCTe->text(), sampleIssuer());
        QCOMPARE(form->rgOpcoes->itemIndex(), 0);
        QVERIFY(!QFile::exists(logPath));
        // The fields' inner editors have no colour of their own, so they keep their look.
        QCOMPARE(form->edtSerie->innerEdit()->palette(), fieldLook);

        SeenMessage seen;
        auto watch = answerNextMessage(seen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(seen.text, QString());
        QCOMPARE(readLines(logPath), QStringList{QStringLiteral("\\KOR\\FIRMA5 17 123 001")});
    }

    // The arrows step through the operations in their order and wrap, whatever the layout:
    // every operation can be chosen and confirmed from the keyboard alone.
    void operationChosenByKeyboard_data() {
        QTest::addColumn<QList<Qt::Key>>("arrows");
        QTest::addColumn<QString>("line");
        using Keys = QList<Qt::Key>;
        const QString cancel = PrefixoDrive(PastaExecutavel()) + "\\KOR\\FIRMA5 7 123 001";
        QTest::newRow("Envio as it starts") << Keys{} << "\\KOR\\FIRMA5 17 123 001";
        QTest::newRow("Consulta") << Keys{Qt::Key_Right} << "\\KOR\\FIRMA5 2 123 001";
        QTest::newRow("Impressão") << Keys(2, Qt::Key_Right) << "\\KOR\\FIRMA5 5 123 001";
        QTest::newRow("Cancelamento, on the second row") << Keys(3, Qt::Key_Right) << cancel;
        QTest::newRow("Cancelamento, Left wraps from Envio") << Keys{Qt::Key_Left} << cancel;
        QTest::newRow("Envio, Right wraps from Cancelamento")
            << Keys(4, Qt::Key_Right) << "\\KOR\\FIRMA5 17 123 001";
        QTest::newRow("Impressão, back from Cancelamento")
            << Keys{Qt::Key_Left, Qt::Key_Left} << "\\KOR\\FIRMA5 5 123 001";
    }

    void operationChosenByKeyboard() {
        QFETCH(QList<Qt::Key>, arrows);
        QFETCH(QString, line);
        form->edtDirCTe->setText(sampleIssuer());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123"));
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        for (Qt::Key arrow : arrows) {
            QTest::keyClick(QApplication::focusWidget(), arrow);
        }
        QCOMPARE(QApplication::focusWidget(), form->rgOpcoes->button(form->rgOpcoes->itemIndex()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->btnConfirma);
        SeenMessage seen;
        const auto watch = answerNextMessage(seen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(seen.text, QString());
        QCOMPARE(readLines(logPath), QStringList{line});
    }

    // Clicks and keys that reach the launcher while it waits for the issuing program are
    // dropped when the wait ends: a double click or a held Enter starts the program once.
    // The input is made by the X server itself (xdotool), queued while the launcher cannot
    // answer, as a user's would be.
    void inputQueuedDuringTheWaitIsDropped_data() {
        QTest::addColumn<QStringList>("xdotool");
        QTest::newRow("double click on Confirma")
            << QStringList{"click", "--repeat", "2", "--delay", "80", "1"};
        QTest::newRow("Enter held on Confirma")
            << QStringList{"key", "--repeat", "6", "--delay", "60", "Return"};
    }

    void inputQueuedDuringTheWaitIsDropped() {
        QFETCH(QStringList, xdotool);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs a real X server");
        }
        qputenv("SAMPLE_ISSUER_DELAY_MS", "700");
        form->edtDirCTe->setText(sampleIssuer());
        form->edtPesqNF->setText(QStringLiteral("123"));
        form->btnConfirma->setFocus();
        QTRY_VERIFY(form->btnConfirma->hasFocus());
        const QPoint centre = form->btnConfirma->mapToGlobal(form->btnConfirma->rect().center());
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(centre.x()),
                                    QString::number(centre.y())}),
                 0);
        // Sent in full before this thread handles the first of them.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), xdotool), 0);
        QTRY_COMPARE(readLines(logPath).size(), 1);
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
        }
        QCOMPARE(readLines(logPath), QStringList{QStringLiteral("\\KOR\\FIRMA5 17 123 001")});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Input made after the wait is answered as usual.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"click", "1"}), 0);
        QTRY_COMPARE(readLines(logPath).size(), 2);
    }

    void parameterLine_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("line");
        const QString dir = QStringLiteral("\\KOR\\FIRMA5");
        QTest::newRow("send") << 0 << dir << "123"
                              << "001"
                              << "C:"
                              << "\\KOR\\FIRMA5 17 123 001";
        QTest::newRow("query") << 1 << dir << "123"
                               << "001"
                               << "C:"
                               << "\\KOR\\FIRMA5 2 123 001";
        QTest::newRow("print") << 2 << dir << "123"
                               << "001"
                               << "C:"
                               << "\\KOR\\FIRMA5 5 123 001";
        QTest::newRow("cancel on drive C") << 3 << dir << "123"
                                           << "001"
                                           << "C:"
                                           << "C:\\KOR\\FIRMA5 7 123 001";
        QTest::newRow("cancel on drive D") << 3 << dir << "123"
                                           << "001"
                                           << "D:"
                                           << "D:\\KOR\\FIRMA5 7 123 001";
        QTest::newRow("cancel from a network path") << 3 << dir << "123"
                                                    << "001"
                                                    << "\\\\"
                                                    << "\\\\\\KOR\\FIRMA5 7 123 001";
        QTest::newRow("cancel without a drive") << 3 << dir << "123"
                                                << "001"
                                                << ""
                                                << "\\KOR\\FIRMA5 7 123 001";
        QTest::newRow("unknown index cancels") << 7 << dir << "9"
                                               << "1"
                                               << "C:"
                                               << "C:\\KOR\\FIRMA5 7 9 1";
        QTest::newRow("blanks around the number travel on") << 0 << dir << " 123 "
                                                            << "001"
                                                            << "C:"
                                                            << "\\KOR\\FIRMA5 17  123  001";
        QTest::newRow("blanks inside directory and series") << 1 << "\\A B"
                                                            << "5"
                                                            << "0 1"
                                                            << "C:"
                                                            << "\\A B 2 5 0 1";
    }

    void parameterLine() {
        QFETCH(int, operation);
        QFETCH(QString, directory);
        QFETCH(QString, number);
        QFETCH(QString, series);
        QFETCH(QString, drive);
        QFETCH(QString, line);
        QCOMPARE(LinhaParametrosCTe(operation, directory, number, series, drive), line);
    }

    void blankNumberOrSeriesStartsNothing_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusField");
        QTest::newRow("empty number") << ""
                                      << "001"
                                      << "Informe o número do CTe!"
                                      << "edtPesqNF";
        QTest::newRow("blank number") << "   "
                                      << "001"
                                      << "Informe o número do CTe!"
                                      << "edtPesqNF";
        QTest::newRow("empty series") << "123"
                                      << ""
                                      << "Informe a série do CTe!"
                                      << "edtSerie";
        QTest::newRow("blank series") << "123"
                                      << "  "
                                      << "Informe a série do CTe!"
                                      << "edtSerie";
    }

    void blankNumberOrSeriesStartsNothing() {
        QFETCH(QString, number);
        QFETCH(QString, series);
        QFETCH(QString, message);
        QFETCH(QString, focusField);
        form->edtDirCTe->setText(sampleIssuer());
        form->edtPesqNF->setText(number);
        form->edtSerie->setText(series);
        form->btnFechar->setFocus();

        SeenMessage seen;
        auto watch = answerNextMessage(seen);
        form->btnConfirma->click();

        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Informação"));
        QCOMPARE(seen.text, message);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        auto* field = form->findChild<platform::TextEdit*>(focusField);
        QCOMPARE(form->focusWidget(), field->innerEdit());
        QVERIFY(!QFile::exists(logPath));
    }

    // The issuing program really starts with the line, the launcher waits for it and every field
    // stays as typed.
    void confirmStartsAndWaitsForTheIssuer() {
        qputenv("SAMPLE_ISSUER_DELAY_MS", "300");
        form->edtDirCTe->setText(sampleIssuer());
        typeInto(form->edtPesqNF, QStringLiteral("123"));

        form->btnConfirma->click();

        // The click returns only when the program has ended, so its line is already written.
        QCOMPARE(readLines(logPath), QStringList{QStringLiteral("\\KOR\\FIRMA5 17 123 001")});
        QCOMPARE(form->edtPesqNF->text(), QStringLiteral("123"));
        QCOMPARE(form->edtSerie->text(), QStringLiteral("001"));
        QCOMPARE(form->edtDiretorio->text(), QStringLiteral("\\KOR\\FIRMA5"));
        QCOMPARE(form->edtDirCTe->text(), sampleIssuer());
        QCOMPARE(form->rgOpcoes->itemIndex(), 0);

        // The same form confirms again at once, here with another operation.
        form->rgOpcoes->setItemIndex(1);
        form->btnConfirma->click();
        QCOMPARE(readLines(logPath).value(1), QStringLiteral("\\KOR\\FIRMA5 2 123 001"));
    }

    void missingProgramShowsTheErrorAndKeepsTheForm() {
        typeInto(form->edtPesqNF, QStringLiteral("123"));
        SeenMessage seen;
        auto watch = answerNextMessage(seen);
        form->btnConfirma->click();
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Erro"));
        QCOMPARE(seen.text, QStringLiteral("File \"\\QV\\CTe\\VEVId2.exe\" not found"));
        QVERIFY(form->isVisible());
        QCOMPARE(form->edtPesqNF->text(), QStringLiteral("123"));
        QCOMPARE(form->edtDirCTe->text(), QStringLiteral("\\QV\\CTe\\VEVId2.exe"));
    }

    void closeButtonAndEscapeCloseTheForm_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Fechar") << false;
        QTest::newRow("Esc in the number field") << true;
    }

    void closeButtonAndEscapeCloseTheForm() {
        QFETCH(bool, escape);
        QSignalSpy closed(form.get(), &platform::Form::formClosed);
        if (escape) {
            QTest::keyClick(form->edtPesqNF->innerEdit(), Qt::Key_Escape);
        } else {
            form->btnFechar->click();
        }
        QCOMPARE(closed.count(), 1);
        QVERIFY(!form->isVisible());
    }
};

VANTREL_TEST_MAIN(TestLauncher)
#include "test_sPrincipal.moc"
