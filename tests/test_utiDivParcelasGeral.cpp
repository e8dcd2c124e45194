/*
 * Tests the installment-split form TfrmUtiDivideParcelas. A total and an issue date come in
 * through read-only fields. Applying a count fills the dataset cdsParcelas with one row per
 * installment, each due 30 days after the previous one. Confirming copies the rows into VetValor
 * and VetVencimento, indexed from 1 to 12. gera applies a count the way leaving the count field
 * does, parcelas reads every row back without moving the cursor, and mudaValor edits one row
 * directly. Keyboard tests type through each field's inner editor, focado maps the focus back to
 * the owning field, and responde or DialogWatch answer or record the modal messages a confirmation
 * opens.
 */
#include <QApplication>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

#include "app/sPrincipal.h"
#include "components/ebotoes2.h"
#include "forms/dialogs/UMessage.h"
#include "forms/installments/utiDivParcelasGeral.h"
#include "platform/core/DateTime.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ClassName.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumericEdits.h"
#include "platform/ui/Panel.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"

using testing_support::answerNextMessage;
using testing_support::SeenMessage;

namespace {

// Issue date used by most tests. The first due date is 30 days later, 2026-02-09, which the grid
// shows as 09/02/2026.
const QDate kEmissao(2026, 1, 10);

// One dataset row as read back: position from 1, due date and value as stored.
struct Parcela {
    int posicao;
    QDate vencimento;
    double valor;
};

// What the question dialog showed, and the answer given.
struct Pergunta {
    // Set only when a TfrmMensagemQV dialog was answered, so a test can tell that the question was
    // asked.
    bool seen = false;
    QString titulo;
    QString texto;
    // Object name of the widget that had the focus when the dialog came up, which shows the
    // default answer.
    QString foco;
};

// Answers the next modal with Sim or Não. Any other modal is closed without being recorded, and
// pergunta stays unseen. pergunta is captured by reference, so it must outlive the returned watch.
testing_support::ModalWatch responde(Pergunta& pergunta, bool sim) {
    return testing_support::onNextModal([&pergunta, sim](QWidget* modal) {
        auto* dialogo = qobject_cast<TfrmMensagemQV*>(modal);
        if (!dialogo) {
            modal->close();
            return;
        }
        QVERIFY(QTest::qWaitForWindowActive(dialogo));
        pergunta.seen = true;
        pergunta.titulo = dialogo->caption();
        pergunta.texto = dialogo->lblMsg->text();
        pergunta.foco = dialogo->focusWidget() ? dialogo->focusWidget()->objectName() : QString();
        (sim ? dialogo->btnSim : dialogo->btnNao)->click();
    });
}

// Closes every dialog that opens over the form and remembers its title: used where none may
// open at all.
class DialogWatch : public QObject {
public:
    // Titles of every modal dialog shown while the filter was installed; empty means none opened.
    QStringList opened;

    // Installed on the application, so it sees the Show of every dialog. The reject is queued, so
    // it arrives once the dialog's own loop runs, and returning false lets the Show go on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && window && window->isModal()) {
            opened << window->windowTitle();
            QMetaObject::invokeMethod(window, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

class TestDivideParcelas : public QObject {
    Q_OBJECT

private:
    // Made fresh by init for each test and data row, so the dataset, VetValor, VetVencimento and
    // confirma start empty.
    std::unique_ptr<TfrmUtiDivideParcelas> form;

    // Sets the fields and calls spinNroParcelasExit directly, the handler that leaving the count
    // field runs, so rows are generated even when the form is not shown.
    void gera(double total, int parcelas, const QDate& emissao = kEmissao) {
        form->edtVrTotal->setValue(total);
        form->edtDTemiss->setDate(emissao);
        form->spinNroParcelas->setValue(parcelas);
        form->spinNroParcelasExit();
    }

    QList<Parcela> parcelas() {
        QList<Parcela> lidas;
        // The current record number is saved and set back after the walk, so reading the rows does
        // not change which installment is current. Record numbers count from 1.
        const int atual = form->cdsParcelas->recNo();
        for (form->cdsParcelas->first(); !form->cdsParcelas->eof(); form->cdsParcelas->next()) {
            lidas.append({form->cdsParcelasposicao->asInteger(),
                          platform::dateFromDateTime(form->cdsParcelasVECTO->asDateTime()),
                          form->cdsParcelasVALOR->asFloat()});
        }
        form->cdsParcelas->setRecNo(atual);
        return lidas;
    }

    QStringList valores() {
        QStringList textos;
        for (const Parcela& parcela : parcelas()) {
            textos << QString::number(parcela.valor, 'f', 2);
        }
        return textos;
    }

    QList<int> posicoes() {
        QList<int> numeros;
        for (const Parcela& parcela : parcelas()) {
            numeros << parcela.posicao;
        }
        return numeros;
    }

    // Record number and position match because generation writes the rows in position order. The
    // value is posted without going through the edit panel.
    void mudaValor(int posicao, double valor) {
        form->cdsParcelas->setRecNo(posicao);
        form->cdsParcelas->edit();
        form->cdsParcelasVALOR->setAsFloat(valor);
        form->cdsParcelas->post();
    }

    void mostra() {
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Clears the field by selecting all and pressing Backspace, then types key by key, so the
    // form's key filters see every character.
    void digita(platform::TextEdit* campo, const QString& texto) {
        campo->setFocus();
        campo->innerEdit()->selectAll();
        QTest::keyClick(campo->innerEdit(), Qt::Key_Backspace);
        QTest::keyClicks(campo->innerEdit(), texto);
    }

    QWidget* focado() const {
        QWidget* widget = QApplication::focusWidget();
        // A field reports itself, not its inner editor.
        return widget && qobject_cast<platform::TextEdit*>(widget->parentWidget())
                   ? widget->parentWidget()
                   : widget;
    }

private Q_SLOTS:
    void init() { form = std::make_unique<TfrmUtiDivideParcelas>(); }
    void cleanup() { form.reset(); }

    void formAsCreated() {
        QCOMPARE(form->caption(), QStringLiteral("Parcelas"));
        QCOMPARE(form->size(), QSize(440, 400));
        QCOMPARE(form->borderStyle(), platform::BorderStyle::Dialog);
        QCOMPARE(form->position(), platform::Position::DesktopCenter);
        // Nothing is confirmed, and the dataset is empty and browsing until a count is applied.
        QCOMPARE(form->confirma, false);
        QCOMPARE(form->cdsParcelas->state(), platform::DataSetState::Browse);
        QCOMPARE(form->cdsParcelas->recordCount(), 0);
        QCOMPARE(form->spinNroParcelas->value(), 1);
        QCOMPARE(form->spinNroParcelas->minValue(), 1);
        QCOMPARE(form->spinNroParcelas->maxValue(), 12);
        QVERIFY(!form->spinNroParcelas->spinButtons());
        QCOMPARE(form->edtValorParc->maxLength(), 10);
        for (platform::TextEdit* campo :
             std::initializer_list<platform::TextEdit*>{form->edtVrTotal, form->edtDTemiss}) {
            // The total and issue date are set by the caller only: each field is read-only, off
            // the tab order and painted grey.
            QVERIFY(campo->readOnly());
            QVERIFY(!campo->tabStop());
            QCOMPARE(campo->innerEdit()->palette().base().color(), QColor(192, 192, 192));
        }
        QCOMPARE(form->eBitBtn23->kindPersonalizado(), TeBitBtn2::eConfirmar);
        QCOMPARE(form->eBitBtn24->text(), QStringLiteral("Canc&elar"));
        QCOMPARE(form->eBitBtn21->text(), QStringLiteral("C&onfirma"));
        QCOMPARE(form->eBitBtn22->text(), QStringLiteral("C&ancelar"));
        QVERIFY(form->tabDadParcela->isHidden());
        // The grid's table is made only once the form is shown.
        QVERIFY(!form->gridParcelas->hasSite());

        mostra();
        // Showing the form puts the focus on the count field first.
        QCOMPARE(focado(), form->spinNroParcelas);
        QVERIFY(form->gridParcelas->hasSite());
        // The names the Enter navigation goes by: it moves on from the fields and leaves Enter
        // to the grid.
        QCOMPARE(platform::controlClassName(form->spinNroParcelas->innerEdit()),
                 QStringLiteral("TcxCustomInnerTextEdit"));
        QCOMPARE(platform::controlClassName(form->edtVecto->innerEdit()),
                 QStringLiteral("TcxCustomDropDownInnerEdit"));
        QCOMPARE(platform::controlClassName(form->edtValorParc->innerEdit()),
                 QStringLiteral("TcxCustomInnerTextEdit"));
        QCOMPARE(platform::controlClassName(form->gridParcelas->site()),
                 QStringLiteral("TcxGridSite"));
    }

    void splits_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<QStringList>("esperados");
        // Each installment is total/n rounded to the cent, and the first takes the difference. For
        // 100.00/3, each is 33.33 and three make 99.99, so the first gets 33.34. For 200.00/3,
        // each is 66.67 and three make 200.01, so the first drops to 66.66.
        QTest::newRow("100.00 in 3") << 100.0 << 3 << QStringList{"33.34", "33.33", "33.33"};
        QTest::newRow("200.00 in 3, negative remainder")
            << 200.0 << 3 << QStringList{"66.66", "66.67", "66.67"};
        QTest::newRow("100.01 in 2") << 100.01 << 2 << QStringList{"50.00", "50.01"};
        QTest::newRow("10.00 in 4") << 10.0 << 4 << QStringList(4, "2.50");
        QTest::newRow("1000.00 in 7")
            << 1000.0 << 7 << (QStringList{"142.84"} + QStringList(6, "142.86"));
        QTest::newRow("0.05 in 3") << 0.05 << 3 << QStringList{"0.01", "0.02", "0.02"};
        QTest::newRow("99.99 in 12")
            << 99.99 << 12 << (QStringList{"8.36"} + QStringList(11, "8.33"));
    }

    void splits() {
        QFETCH(double, total);
        QFETCH(int, parcelas);
        QFETCH(QStringList, esperados);
        gera(total, parcelas);
        QCOMPARE(valores(), esperados);
        const QList<Parcela> geradas = this->parcelas();
        for (int i = 0; i < geradas.size(); ++i) {
            QCOMPARE(geradas[i].posicao, i + 1);
            // Installment i falls due 30*i days after the issue date, not on the same day of later
            // months.
            QCOMPARE(geradas[i].vencimento, kEmissao.addDays(30 * (i + 1)));
        }
        // Generation leaves the first installment current.
        QCOMPARE(form->cdsParcelas->recNo(), 1);
    }

    void firstInstallmentKeepsTheDoubleSum() {
        gera(1000.0, 7);
        // Compared exactly: the first installment keeps the double difference from the total,
        // 142.83999999999992 rather than 142.84, without a further round to the cent.
        QCOMPARE(parcelas().first().valor, 142.83999999999992);
    }

    void gridShowsTheInstallments() {
        // Shown first so the grid has its table. A split made while the form is shown moves the
        // focus to the grid, on the first row.
        mostra();
        gera(1234.5, 2);
        const QAbstractItemModel* modelo = form->gridParcelas->site()->model();
        QCOMPARE(modelo->rowCount(), 2);
        QStringList titulos;
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            titulos << modelo->headerData(coluna, Qt::Horizontal).toString();
        }
        QCOMPARE(titulos, (QStringList{"PARCELA", "DATA VENCIMENTO", "VALOR"}));
        QCOMPARE(modelo->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(modelo->index(0, 1).data().toString(), QStringLiteral("09/02/2026"));
        // Dates and money follow the Brazilian format, with the day first and a comma as the
        // decimal sign: 1234.50 in 2 gives R$ 617,25.
        QCOMPARE(modelo->index(1, 2).data().toString(), QStringLiteral("R$ 617,25"));
        QCOMPARE(modelo->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(modelo->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        // Even rows in money green.
        QVERIFY(!modelo->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(modelo->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(192, 220, 192));
        QCOMPARE(focado(), form->gridParcelas->site());
        QCOMPARE(form->gridParcelas->site()->currentIndex().row(), 0);
    }

    void changingTheCountKeepsTheLowestNumbers() {
        gera(100.0, 5);
        // The hand-edited 99.00 does not survive. A new count regenerates every row from the
        // total, and the rows dropped are the highest positions.
        mudaValor(2, 99.0);
        form->spinNroParcelas->setValue(3);
        form->spinNroParcelasExit();
        QCOMPARE(posicoes(), (QList<int>{1, 2, 3}));
        QCOMPARE(valores(), (QStringList{"33.34", "33.33", "33.33"}));

        form->spinNroParcelas->setValue(5);
        form->spinNroParcelasExit();
        QCOMPARE(posicoes(), (QList<int>{1, 2, 3, 4, 5}));
        // Going back up to 5 splits 100.00 again into 20.00 each, with the fifth due 150 days
        // after issue.
        QCOMPARE(valores(), QStringList(5, "20.00"));
        QCOMPARE(parcelas().last().vencimento, kEmissao.addDays(150));
    }

    // Typed into the count field and left with Tab, as the user does.
    void leavingTheCountFieldGenerates() {
        form->edtVrTotal->setValue(90.0);
        form->edtDTemiss->setDate(kEmissao);
        mostra();
        digita(form->spinNroParcelas, QStringLiteral("3"));
        QTest::keyClick(form->spinNroParcelas->innerEdit(), Qt::Key_Tab);
        // Tab runs the same generation as gera: 90.00 in 3 gives 30.00 each, and the focus moves
        // on to the grid.
        QCOMPARE(valores(), QStringList(3, "30.00"));
        QCOMPARE(focado(), form->gridParcelas->site());

        // Nothing typed gives back the count before, so no row is lost.
        digita(form->spinNroParcelas, QString());
        QTest::keyClick(form->spinNroParcelas->innerEdit(), Qt::Key_Tab);
        QCOMPARE(form->spinNroParcelas->text(), QStringLiteral("3"));
        QCOMPARE(valores(), QStringList(3, "30.00"));

        // 0 is below the field's limit.
        digita(form->spinNroParcelas, QStringLiteral("0"));
        QTest::keyClick(form->spinNroParcelas->innerEdit(), Qt::Key_Tab);
        QCOMPARE(form->spinNroParcelas->value(), 1);
        QCOMPARE(valores(), QStringList{"90.00"});
    }

    void keyFilters_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        // A rejected key is dropped, and the rest of the text stays. When the typed digits go
        // above the count field's maximum, the field ends at 12.
        QTest::newRow("count: digits only") << "spinNroParcelas"
                                            << "a1 ,-2"
                                            << "12";
        QTest::newRow("count: a third digit gives 12") << "spinNroParcelas"
                                                       << "345"
                                                       << "12";
        QTest::newRow("count: backspace passes") << "spinNroParcelas"
                                                 << "4\b7"
                                                 << "7";
        QTest::newRow("due date: digits and slash") << "edtVecto"
                                                    << "1a0/-02.2026 x"
                                                    << "10/022026";
        QTest::newRow("due date: backspace passes") << "edtVecto"
                                                    << "11\b2"
                                                    << "12";
        // In the amount field the comma stays as the decimal sign, the minus and the lower-case e
        // are dropped, and at most 10 characters are kept.
        QTest::newRow("amount: no minus, no lower-case e") << "edtValorParc"
                                                           << "-1e2,5"
                                                           << "12,5";
        QTest::newRow("amount: what no number holds") << "edtValorParc"
                                                      << "R$ 7x"
                                                      << "7";
        QTest::newRow("amount: at most 10 characters") << "edtValorParc"
                                                       << "12345678901234"
                                                       << "1234567890";
    }

    void keyFilters() {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        gera(100.0, 2);
        mostra();
        auto* editor = form->findChild<platform::TextEdit*>(campo);
        QVERIFY(editor);
        // The due-date and amount editors sit on the edit panel, hidden until editaParcela opens
        // it on the current installment, so the panel is opened before typing.
        if (editor != form->spinNroParcelas) {
            form->editaParcela();
        }
        // The field is emptied first, so the expected text is only what the filter let through.
        digita(editor, QString());
        for (QChar c : digitado) {
            if (c == QLatin1Char('\b')) {
                QTest::keyClick(editor->innerEdit(), Qt::Key_Backspace);
            } else {
                QTest::keyClicks(editor->innerEdit(), QString(c));
            }
        }
        QCOMPARE(editor->text(), esperado);
    }

    void editingAnInstallment() {
        gera(100.0, 3);
        mostra();
        // Enter on the grid opens the panel on the current installment.
        form->gridParcelas->setFocus();
        QTest::keyClick(form->gridParcelas->site(), Qt::Key_Return);
        // Opening the panel puts the dataset into Edit on that row and fills the due date from it:
        // for the first installment, 30 days after issue.
        QVERIFY(form->tabDadParcela->isVisible());
        QCOMPARE(form->cdsParcelas->state(), platform::DataSetState::Edit);
        QCOMPARE(focado(), form->edtVecto);
        QCOMPARE(form->edtVecto->date(), kEmissao.addDays(30));
        // While the panel is open, the count field, the grid and the form's two buttons are taken
        // off the tab order.
        for (QWidget* fora : std::initializer_list<QWidget*>{
                 form->spinNroParcelas, form->gridParcelas, form->eBitBtn23, form->eBitBtn24}) {
            QVERIFY2(!platform::isTabStop(fora), qPrintable(fora->objectName()));
        }

        // A due date before the document's comes back as the document's, with the warning.
        digita(form->edtVecto, QStringLiteral("01/01/2026"));
        SeenMessage aviso;
        // The warning appears when the date field is left with Tab, and the date is then set back
        // to the issue date.
        auto watch = answerNextMessage(aviso);
        QTest::keyClick(form->edtVecto->innerEdit(), Qt::Key_Tab);
        QVERIFY(aviso.seen);
        QCOMPARE(aviso.title, QStringLiteral("Atenção"));
        QCOMPARE(aviso.text,
                 QStringLiteral("O vencimento deve ser maior ou igual a data do Documento!"));
        QCOMPARE(aviso.buttons, QStringList{"OK"});
        QCOMPARE(form->edtVecto->date(), kEmissao);
        // The offscreen platform has no window manager to give the form back its activation.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(focado(), form->edtValorParc);

        // The comma is the decimal sign, so 40,5 is stored as 40.50 and the other rows are not
        // rebalanced. Confirming moves the cursor on to the next installment, record 2.
        digita(form->edtValorParc, QStringLiteral("40,5"));
        // Pressed as its accelerator presses it, without taking the focus from the field.
        form->eBitBtn21->click();
        QVERIFY(form->tabDadParcela->isHidden());
        QCOMPARE(form->cdsParcelas->state(), platform::DataSetState::Browse);
        QCOMPARE(form->cdsParcelas->recNo(), 2);
        QCOMPARE(focado(), form->gridParcelas->site());
        for (QWidget* devolta : std::initializer_list<QWidget*>{
                 form->spinNroParcelas, form->gridParcelas, form->eBitBtn23, form->eBitBtn24}) {
            QVERIFY2(platform::isTabStop(devolta), qPrintable(devolta->objectName()));
        }
        QCOMPARE(parcelas().first().vencimento, kEmissao);
        QCOMPARE(valores(), (QStringList{"40.50", "33.33", "33.33"}));

        // "Cancelar" drops the change and the row stays current.
        QTest::mouseDClick(form->gridParcelas->site()->viewport(), Qt::LeftButton, {},
                           form->gridParcelas->site()
                               ->visualRect(form->gridParcelas->site()->model()->index(1, 0))
                               .center());
        // A double click on the second row also opens the panel on that row.
        QVERIFY(form->tabDadParcela->isVisible());
        digita(form->edtValorParc, QStringLiteral("1"));
        form->eBitBtn22->click();
        QVERIFY(form->tabDadParcela->isHidden());
        QCOMPARE(form->cdsParcelas->recNo(), 2);
        QCOMPARE(valores(), (QStringList{"40.50", "33.33", "33.33"}));
        QCOMPARE(focado(), form->gridParcelas->site());
    }

    // As in the program, where the launcher's navigation turns Enter into a move to the next
    // field on every window: the whole split is done from the keyboard.
    void keyboardWalkWithTheLaunchersNavigation() {
        // Kept alive for the whole walk, since its Enter handling is what this test runs under.
        TfrmPrincipal launcher;
        form->edtVrTotal->setValue(90.0);
        form->edtDTemiss->setDate(kEmissao);
        mostra();
        digita(form->spinNroParcelas, QStringLiteral("3"));
        // Enter leaves the count field, which generates the split and moves the focus to the grid.
        // On the grid, Enter opens the edit panel instead of moving on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focado(), form->gridParcelas->site());
        QCOMPARE(valores(), QStringList(3, "30.00"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focado(), form->edtVecto);
        digita(form->edtVecto, QStringLiteral("15/02/2026"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focado(), form->edtValorParc);
        digita(form->edtValorParc, QStringLiteral("25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter on the panel's last field lands on its confirm button, and Enter there confirms
        // the installment.
        QCOMPARE(focado(), form->eBitBtn21);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(form->tabDadParcela->isHidden());
        QCOMPARE(focado(), form->gridParcelas->site());
        QCOMPARE(valores(), (QStringList{"25.00", "30.00", "30.00"}));
        QCOMPARE(parcelas().first().vencimento, QDate(2026, 2, 15));

        // On to the confirmation button; the missing 5.00 goes to the first installment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focado(), form->eBitBtn23);
        Pergunta pergunta;
        auto watch = responde(pergunta, true);
        // 25 + 30 + 30 is 85.00 against 90.00, so confirming asks the question. The Sim answer
        // adds 5.00 to the first installment, leaving VetValor[1] at 30.00 with the due date typed
        // earlier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(pergunta.seen);
        QVERIFY(form->confirma);
        QCOMPARE(form->VetValor[1], 30.0);
        QCOMPARE(form->VetVencimento[1], platform::toDateTime(QDate(2026, 2, 15)));
    }

    void confirmationOverTheTotalIsRefused() {
        mostra();
        gera(100.0, 3);
        mudaValor(2, 40.0);
        // Set beforehand, so the test shows that the refusal leaves confirma as it was.
        form->confirma = true;
        SeenMessage erro;
        auto watch = answerNextMessage(erro);
        form->eBitBtn23->click();
        QVERIFY(erro.seen);
        QCOMPARE(erro.title, QStringLiteral("Erro"));
        // 33.34 + 40.00 + 33.33 is 106.67 against 100.00. The split is left untouched and the form
        // stays open.
        QCOMPARE(erro.text, QStringLiteral("O valor das parcelas é superior ao valor do "
                                           "documento!\r\nOperação cancelada"));
        QCOMPARE(erro.buttons, QStringList{"OK"});
        QVERIFY(form->isVisible());
        QCOMPARE(form->confirma, true);
        QCOMPARE(valores(), (QStringList{"33.34", "40.00", "33.33"}));
    }

    void confirmationUnderTheTotalAsks_data() {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Não") << false;
        QTest::newRow("Sim") << true;
    }

    void confirmationUnderTheTotalAsks() {
        QFETCH(bool, sim);
        mostra();
        gera(100.0, 3);
        // 33.34 + 30.00 + 33.33 is 96.67, which is 3.33 short of 100.00. The Sim answer adds the
        // 3.33 to the first installment, giving 36.67.
        mudaValor(2, 30.0);
        form->confirma = true;
        Pergunta pergunta;
        auto watch = responde(pergunta, sim);
        form->eBitBtn23->click();
        QVERIFY(pergunta.seen);
        QCOMPARE(pergunta.titulo, QStringLiteral("QVDORU INFORMA!"));
        QCOMPARE(pergunta.texto, QStringLiteral("O total das parcelas não estava fechando com o "
                                                "total das mercadorias.\nDeseja que a diferença "
                                                "seja adicionada na 1º parcela ?"));
        // The question opens with the focus on Não, so Não is the default answer.
        QCOMPARE(pergunta.foco, QStringLiteral("btnNao"));
        if (!sim) {
            // Não clears confirma and keeps the form open with the rows unchanged.
            QCOMPARE(form->confirma, false);
            QVERIFY(form->isVisible());
            QCOMPARE(valores(), (QStringList{"33.34", "30.00", "33.33"}));
            return;
        }
        QCOMPARE(form->confirma, true);
        QVERIFY(!form->isVisible());
        QCOMPARE(valores(), (QStringList{"36.67", "30.00", "33.33"}));
        QCOMPARE(QString::number(form->VetValor[1], 'f', 2), QStringLiteral("36.67"));
        QCOMPARE(form->VetValor[2], 30.0);
        // Slots are filled from 1 up to the count in position order, with the due dates the split
        // gave.
        QCOMPARE(form->VetValor[3], 33.33);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(form->VetVencimento[i], platform::toDateTime(kEmissao.addDays(30 * i)));
        }
    }

    void slotsAfterTheCountHoldZero() {
        gera(120.0, 12);
        // 120.00/12 is 10.00, so every slot is filled. The later confirmation with 4 installments
        // must therefore clear slots 5 to 12.
        form->eBitBtn23Click();
        QCOMPARE(form->VetValor[12], 10.0);
        gera(120.0, 4);
        form->eBitBtn23Click();
        QCOMPARE(form->confirma, true);
        for (int i = 1; i <= 12; ++i) {
            QCOMPARE(form->VetValor[i], i <= 4 ? 30.0 : 0.0);
            // An unused due date is compared with 0.0, the value a cleared slot holds.
            QCOMPARE(form->VetVencimento[i],
                     i <= 4 ? platform::toDateTime(kEmissao.addDays(30 * i)) : 0.0);
        }
    }

    // A caller reads the result after every showing: a cancelled split must not report the
    // one confirmed before it.
    void everyShowingStartsWithoutAResult() {
        mostra();
        gera(300.0, 3);
        form->eBitBtn23Click();
        QVERIFY(form->confirma);
        // A confirmation that needs no question closes the form.
        QVERIFY(!form->isVisible());

        form->edtVrTotal->setValue(50.0);
        mostra();
        // Showing again clears confirma before anything is done. Cancelar then leaves every slot
        // at zero instead of the 100.00 each of the earlier confirmation.
        QCOMPARE(form->confirma, false);
        form->eBitBtn24->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(form->confirma, false);
        for (int i = 1; i <= 12; ++i) {
            QCOMPARE(form->VetValor[i], 0.0);
            QCOMPARE(form->VetVencimento[i], 0.0);
        }
    }

    // The accelerator confirms without the count field losing the focus: what it holds is
    // applied first, as leaving it would, whatever rows an earlier document left.
    void confirmingFromTheCountFieldAppliesIt() {
        mostra();
        gera(90.0, 3);
        // The total and date change after the rows were made for 90.00 in 3, and 2 is only typed,
        // not applied. Confirming must use all three new values.
        form->edtVrTotal->setValue(300.0);
        form->edtDTemiss->setDate(kEmissao.addDays(5));
        digita(form->spinNroParcelas, QStringLiteral("2"));
        QCOMPARE(focado(), form->spinNroParcelas);
        DialogWatch janelas;
        qApp->installEventFilter(&janelas);
        form->eBitBtn23->click();
        qApp->removeEventFilter(&janelas);
        QCOMPARE(janelas.opened, QStringList());
        QVERIFY(form->confirma);
        // 300.00 in 2 is 150.00 each with nothing left over, so no question opens. The second
        // installment falls due 60 days after the new date, which is 65 days after kEmissao.
        QCOMPARE(form->VetValor[1], 150.0);
        QCOMPARE(form->VetValor[2], 150.0);
        QCOMPARE(form->VetValor[3], 0.0);
        QCOMPARE(form->VetVencimento[2], platform::toDateTime(kEmissao.addDays(65)));
    }

    // While an installment is on the edit panel the split cannot be confirmed or left by the
    // form's own buttons; a window closed meanwhile drops the edit and opens clean.
    void anOpenEditHoldsTheFormsButtons() {
        mostra();
        gera(100.0, 3);
        form->cdsParcelas->setRecNo(2);
        form->editaParcela();
        QVERIFY(!form->tabDadParcela->isHidden());
        // Both buttons are disabled while the panel is open, so their clicks do nothing and no
        // message opens.
        QVERIFY(!form->eBitBtn23->isEnabled());
        QVERIFY(!form->eBitBtn24->isEnabled());
        DialogWatch janelas;
        qApp->installEventFilter(&janelas);
        form->eBitBtn23->click();
        form->eBitBtn24->click();
        qApp->removeEventFilter(&janelas);
        QCOMPARE(janelas.opened, QStringList());
        QVERIFY(form->isVisible());
        QCOMPARE(form->confirma, false);

        digita(form->edtValorParc, QStringLiteral("1"));
        // Closed with a changed value still typed. The next showing drops the edit, hides the
        // panel, and gives back the tab order and focus of a first showing.
        form->close();
        mostra();
        QVERIFY(form->tabDadParcela->isHidden());
        QCOMPARE(form->cdsParcelas->state(), platform::DataSetState::Browse);
        QCOMPARE(valores(), (QStringList{"33.34", "33.33", "33.33"}));
        QCOMPARE(focado(), form->spinNroParcelas);
        for (QWidget* controle : std::initializer_list<QWidget*>{
                 form->spinNroParcelas, form->gridParcelas, form->eBitBtn23, form->eBitBtn24}) {
            QVERIFY2(platform::isTabStop(controle), qPrintable(controle->objectName()));
            QVERIFY(controle->isEnabled());
        }
    }

    // Every split the form generates confirms at once, without a question, to the cent.
    void generatedSplitsAlwaysConfirm() {
        QList<qint64> totais;
        // Every total from 0.01 to 20.00 in whole cents, followed by random larger ones.
        for (qint64 centavos = 1; centavos <= 2000; ++centavos) {
            totais << centavos;
        }
        // Fixed seed, so every run draws the same totals and a failure can be repeated.
        QRandomGenerator aleatorio(20261213);
        for (int i = 0; i < 2000; ++i) {
            // Spread evenly over the orders of magnitude up to 10 000 000.00.
            totais << qint64(std::pow(10.0, 3.3 + aleatorio.generateDouble() * 5.7));
        }
        // The largest two totals: one cent below 10 000 000.00, and 10 000 000.00 itself.
        totais << Q_INT64_C(999999999) << Q_INT64_C(1000000000);

        DialogWatch janelas;
        qApp->installEventFilter(&janelas);
        QStringList falhas;
        for (qint64 centavos : totais) {
            const double total = double(centavos) / 100;
            for (int parcelas = 1; parcelas <= 12; ++parcelas) {
                gera(total, parcelas);
                // Cleared before each confirmation, so a result left by the previous case cannot
                // pass.
                form->confirma = false;
                form->eBitBtn23Click();
                qint64 soma = 0;
                for (int i = 1; i <= parcelas; ++i) {
                    // Each value is rounded to whole cents before summing, so the check is against
                    // the cents total, not the double sum, whose last bits can differ as the first
                    // installment's do.
                    soma += std::llround(form->VetValor[i] * 100);
                }
                // A case fails when confirmation is refused or asks a question, when the cents do
                // not add up to the total, or when any dialog opened. The dialog list is then
                // cleared so the next case starts empty.
                if (!form->confirma || soma != centavos || !janelas.opened.isEmpty()) {
                    falhas << QStringLiteral("%1 in %2").arg(total, 0, 'f', 2).arg(parcelas);
                    janelas.opened.clear();
                }
            }
        }
        qApp->removeEventFilter(&janelas);
        // At most the first 20 failures are printed, each as a total and a count.
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.mid(0, 20).join(QStringLiteral(", "))));
    }
};

VANTREL_TEST_MAIN(TestDivideParcelas)
#include "test_utiDivParcelasGeral.moc"
