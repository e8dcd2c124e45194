#include "forms/installments/utiDivParcelasGeral.h"

#include "components/ebotoes2.h"
#include "forms/dialogs/UMessage.h"
#include "platform/core/DateTime.h"
#include "platform/data/DataSet.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumericEdits.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StdDialogs.h"
#include "ui_utiDivParcelasGeral.h"
#include "util/qvUtil.h"

TfrmUtiDivideParcelas* frmUtiDivideParcelas = nullptr;

namespace {

const QColor kMoneyGreen(192, 220, 192);
const QColor kSilver(192, 192, 192);
constexpr int kMaxParcelas = 12;
constexpr int kDiasEntreParcelas = 30;

}  // namespace

TfrmUtiDivideParcelas::TfrmUtiDivideParcelas(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::TfrmUtiDivideParcelas>()) {
    ui->setupUi(this);
    lblVrTotal = ui->lblVrTotal;
    lblDTemiss = ui->lblDTemiss;
    lblNroParcelas = ui->lblNroParcelas;
    lblInstrucao = ui->lblInstrucao;
    edtVrTotal = ui->edtVrTotal;
    edtDTemiss = ui->edtDTemiss;
    spinNroParcelas = ui->spinNroParcelas;
    gridParcelas = ui->gridParcelas;
    gridParcelasDBTableView1 = gridParcelas->view();
    tabDadParcela = ui->tabDadParcela;
    lblVecto = ui->lblVecto;
    lblValorParc = ui->lblValorParc;
    edtVecto = ui->edtVecto;
    edtValorParc = ui->edtValorParc;
    eBitBtn21 = ui->eBitBtn21;
    eBitBtn22 = ui->eBitBtn22;
    eBitBtn23 = ui->eBitBtn23;
    eBitBtn24 = ui->eBitBtn24;

    setBorderStyle(platform::BorderStyle::Dialog);
    setBorderIcons(platform::BorderIcon::SystemMenu);
    setPosition(platform::Position::DesktopCenter);

    cdsParcelas = new platform::MemTable(this);
    cdsParcelas->setObjectName(QStringLiteral("cdsParcelas"));
    cdsParcelas->addFieldDef(QStringLiteral("posicao"), platform::FieldType::Integer);
    cdsParcelas->addFieldDef(QStringLiteral("VECTO"), platform::FieldType::Date);
    cdsParcelas->addFieldDef(QStringLiteral("VALOR"), platform::FieldType::Float);
    cdsParcelas->setAfterInsert([this](platform::DataSet&) { cdsParcelasAfterInsert(); });
    dsParcelas = new platform::DataSource(this);
    dsParcelas->setDataSet(cdsParcelas);

    for (platform::TextEdit* somenteLeitura :
         std::initializer_list<platform::TextEdit*>{edtVrTotal, edtDTemiss}) {
        somenteLeitura->setReadOnly(true);
        somenteLeitura->setTabStop(false);
        somenteLeitura->setFaceColor(kSilver);
    }
    spinNroParcelas->setMinValue(1);
    spinNroParcelas->setMaxValue(kMaxParcelas);
    spinNroParcelas->setValue(1);
    spinNroParcelas->setSpinButtons(false);
    edtValorParc->setMaxLength(10);

    gridParcelasDBTableView1->setDataSource(dsParcelas);
    gridParcelasDBTableView1->addColumn({QStringLiteral("PARCELA"), QStringLiteral("posicao"),
                                         Qt::AlignCenter, 100, platform::ColumnDisplay::Plain});
    gridParcelasDBTableView1->addColumn({QStringLiteral("DATA VENCIMENTO"), QStringLiteral("VECTO"),
                                         Qt::AlignCenter, 150, platform::ColumnDisplay::Plain});
    gridParcelasDBTableView1->addColumn({QStringLiteral("VALOR"), QStringLiteral("VALOR"),
                                         Qt::AlignRight | Qt::AlignVCenter, 150,
                                         platform::ColumnDisplay::Currency});
    gridParcelasDBTableView1->setEvenRowColor(kMoneyGreen);
    edtVecto->dataBinding()->setDataSource(dsParcelas);
    edtVecto->dataBinding()->setFieldName(QStringLiteral("VECTO"));
    edtValorParc->dataBinding()->setDataSource(dsParcelas);
    edtValorParc->dataBinding()->setFieldName(QStringLiteral("VALOR"));
    tabDadParcela->hide();

    eBitBtn23->setKindPersonalizado(TeBitBtn2::eConfirmar);

    spinNroParcelas->setOnKeyPress([this](QChar& key) { spinNroParcelasKeyPress(key); });
    edtVecto->setOnKeyPress([this](QChar& key) { edtVectoKeyPress(key); });
    edtValorParc->setOnKeyPress([this](QChar& key) { edtValorParcKeyPress(key); });
    gridParcelasDBTableView1->setOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) {
        gridParcelasDBTableView1KeyDown(key, shift);
    });
    gridParcelasDBTableView1->setOnDblClick([this] { gridParcelasDBTableView1DblClick(); });
    connect(spinNroParcelas, &platform::TextEdit::exited, this,
            platform::handler(this, &TfrmUtiDivideParcelas::spinNroParcelasExit));
    connect(spinNroParcelas, &platform::TextEdit::textChanged, this,
            platform::handler(this, &TfrmUtiDivideParcelas::spinNroParcelasPropertiesChange));
    connect(edtVecto, &platform::TextEdit::exited, this,
            platform::handler(this, &TfrmUtiDivideParcelas::edtVectoExit));
    connect(eBitBtn21, &QPushButton::clicked, this,
            platform::handler(this, &TfrmUtiDivideParcelas::eBitBtn21Click));
    connect(eBitBtn22, &QPushButton::clicked, this,
            platform::handler(this, &TfrmUtiDivideParcelas::eBitBtn22Click));
    connect(eBitBtn23, &QPushButton::clicked, this,
            platform::handler(this, &TfrmUtiDivideParcelas::eBitBtn23Click));
    connect(eBitBtn24, &QPushButton::clicked, this,
            platform::handler(this, &TfrmUtiDivideParcelas::eBitBtn24Click));
    setActiveControl(spinNroParcelas);
    // A form closed with an installment still on the edit panel opens clean the next time.
    setOnClose([this] {
        if (!tabDadParcela->isHidden()) {
            eBitBtn22Click();
        }
    });

    FormCreate();
}

TfrmUtiDivideParcelas::~TfrmUtiDivideParcelas() = default;

void TfrmUtiDivideParcelas::FormCreate() {
    cdsParcelas->close();
    cdsParcelas->createDataSet();
    cdsParcelas->open();
    cdsParcelasposicao = cdsParcelas->fieldByName(QStringLiteral("posicao"));
    cdsParcelasVECTO = cdsParcelas->fieldByName(QStringLiteral("VECTO"));
    cdsParcelasVALOR = cdsParcelas->fieldByName(QStringLiteral("VALOR"));
    confirma = false;
}

void TfrmUtiDivideParcelas::editaParcela() {
    cdsParcelas->edit();
    tabDadParcela->show();
    tabDadParcela->raise();
    setListControlsActive(false);
    edtVecto->setFocus();
}

void TfrmUtiDivideParcelas::spinNroParcelasExit() {
    const int parcelas = spinNroParcelas->value();
    const double total = edtVrTotal->value();
    const double emissao = platform::toDateTime(edtDTemiss->date());

    const int linhas = cdsParcelas->recordCount();
    if (linhas > parcelas) {
        cdsParcelas->last();
        for (int i = 0; i < linhas - parcelas; ++i) {
            cdsParcelas->deleteRecord();
        }
    } else {
        for (int i = 0; i < parcelas - linhas; ++i) {
            cdsParcelas->append();
            cdsParcelas->post();
        }
    }
    cdsParcelas->first();

    const double quociente = ((total / parcelas) * 100) / 100;
    const double valorParcela = static_cast<double>(Arredonda(2, quociente));
    for (int i = 1; i <= parcelas; ++i) {
        cdsParcelas->edit();
        cdsParcelasVECTO->setAsDateTime(emissao + kDiasEntreParcelas * i);
        cdsParcelasVALOR->setAsFloat(valorParcela);
        if (i == 1 && valorParcela * parcelas != total) {
            // The remainder, whatever its sign, goes to the first installment.
            cdsParcelasVALOR->setAsFloat(cdsParcelasVALOR->asFloat() +
                                         (total - valorParcela * parcelas));
        }
        cdsParcelas->post();
        cdsParcelas->next();
    }
    cdsParcelas->first();
    gridParcelas->setFocus();
}

void TfrmUtiDivideParcelas::spinNroParcelasKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    const bool passa =
        (c >= u'0' && c <= u'9') || c == 13 || c == 27 || c == 8 || c == 3 || c == 22 || c == 24;
    if (!passa) {
        key = QChar();
    }
}

void TfrmUtiDivideParcelas::spinNroParcelasPropertiesChange() {
    if (spinNroParcelas->text().size() > 2) {
        spinNroParcelas->setText(QStringLiteral("12"));
    }
}

void TfrmUtiDivideParcelas::gridParcelasDBTableView1DblClick() {
    editaParcela();
}

void TfrmUtiDivideParcelas::gridParcelasDBTableView1KeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == platform::vk::Return) {
        editaParcela();
    }
}

void TfrmUtiDivideParcelas::edtVectoExit() {
    if (edtVecto->date() < edtDTemiss->date()) {
        edtVecto->setDate(edtDTemiss->date());
        platform::messageDlg(
            QStringLiteral("O vencimento deve ser maior ou igual a data do Documento!"),
            platform::DialogType::Warning, platform::DialogButton::Ok);
    }
}

void TfrmUtiDivideParcelas::edtVectoKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    if (c != 8 && (c < 47 || c > 57)) {
        key = QChar();
    }
}

void TfrmUtiDivideParcelas::edtValorParcKeyPress(QChar& key) {
    if (key == QLatin1Char('-') || key == QLatin1Char('e')) {
        key = QChar();
    }
}

void TfrmUtiDivideParcelas::eBitBtn21Click() {
    cdsParcelas->post();
    tabDadParcela->hide();
    setListControlsActive(true);
    cdsParcelas->next();
    gridParcelas->setFocus();
}

void TfrmUtiDivideParcelas::eBitBtn22Click() {
    tabDadParcela->hide();
    cdsParcelas->cancel();
    setListControlsActive(true);
    gridParcelas->setFocus();
}

void TfrmUtiDivideParcelas::eBitBtn23Click() {
    // Confirmed by its accelerator from the count field: the count typed there counts, as if
    // the field had been left.
    if (spinNroParcelas->innerEdit()->hasFocus()) {
        spinNroParcelas->commitEditing();
        spinNroParcelasExit();
    }
    double soma = 0;
    cdsParcelas->first();
    while (!cdsParcelas->eof()) {
        soma = ArredondaCasas(3, cdsParcelasVALOR->asFloat() + soma);
        cdsParcelas->next();
    }
    const double total = edtVrTotal->value();
    if (soma > total) {
        platform::messageDlg(QStringLiteral("O valor das parcelas é superior ao valor do "
                                            "documento!\r\nOperação cancelada"),
                             platform::DialogType::Error, platform::DialogButton::Ok);
        return;
    }
    if (soma < total) {
        if (!TfrmMensagemQV::Mensagem(
                QStringLiteral("QVDORU INFORMA!"),
                QStringLiteral("O total das parcelas não estava fechando com o total das "
                               "mercadorias.\rDeseja que a diferença seja adicionada na 1º "
                               "parcela ?"),
                2, 2)) {
            confirma = false;
            return;
        }
        cdsParcelas->first();
        cdsParcelas->edit();
        cdsParcelasVALOR->setAsFloat((total + cdsParcelasVALOR->asFloat()) - soma);
        cdsParcelas->post();
    }

    VetVencimento.fill(0);
    VetValor.fill(0);
    cdsParcelas->first();
    const int parcelas = spinNroParcelas->value();
    for (int i = 1; i <= parcelas; ++i) {
        VetVencimento[i] = cdsParcelasVECTO->asDateTime();
        VetValor[i] = cdsParcelasVALOR->asFloat();
        cdsParcelas->next();
    }
    close();
    confirma = true;
}

void TfrmUtiDivideParcelas::eBitBtn24Click() {
    close();
}

void TfrmUtiDivideParcelas::cdsParcelasAfterInsert() {
    cdsParcelasposicao->setAsInteger(cdsParcelas->recordCount() + 1);
}

void TfrmUtiDivideParcelas::setListControlsActive(bool on) {
    for (QWidget* controle :
         std::initializer_list<QWidget*>{spinNroParcelas, gridParcelas, eBitBtn23, eBitBtn24}) {
        platform::setTabStop(controle, on);
    }
    // An installment being edited is finished or dropped on the panel before the split can be
    // confirmed or left: the form's own buttons and their accelerators wait until then.
    eBitBtn23->setEnabled(on);
    eBitBtn24->setEnabled(on);
}

void TfrmUtiDivideParcelas::showEvent(QShowEvent* event) {
    // Every showing is a new split: nothing of the previous one can be read as its result.
    confirma = false;
    VetVencimento.fill(0);
    VetValor.fill(0);
    platform::Form::showEvent(event);
}
