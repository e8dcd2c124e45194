#include "app/sPrincipal.h"

#include "components/Enter.h"
#include "components/ebotoes2.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Keys.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StdDialogs.h"
#include "platform/ui/TextEdit.h"
#include "ui_sPrincipal.h"
#include "util/ShellUtil.h"

TfrmPrincipal* frmPrincipal = nullptr;

namespace {

constexpr int kShowNormal = 1;
constexpr int kFocusColor = 15531775;  // red 255, green 254, blue 236

// Beyond the navigation defaults, the classes of the other editor families the company's
// programs use; only some of them name controls of this program.
QStringList classesDaNavegacao() {
    QStringList classes = TMREnter::defaultClassList();
    classes << QStringLiteral("TComboBox") << QStringLiteral("TEvEditBtn")
            << QStringLiteral("TEvDateEdit") << QStringLiteral("TEvCheckBox")
            << QStringLiteral("TEvNumEdit") << QStringLiteral("TBitCheckBox")
            << QStringLiteral("TSpinEdit") << QStringLiteral("TcxGrid")
            << QStringLiteral("TEvDBNumEdit") << QStringLiteral("TEDbComboBox")
            << QStringLiteral("TcxDBMaskEdit") << QStringLiteral("TEvDBEditBtn")
            << QStringLiteral("TcxDBTextEdit") << QStringLiteral("TDBRadioGroup")
            << QStringLiteral("TPageControl") << QStringLiteral("TTabSheet")
            << QStringLiteral("TRealEdit") << QStringLiteral("TExEditM")
            << QStringLiteral("TDateTimePicker") << QStringLiteral("TRadioGroup")
            << QStringLiteral("TeExEdit") << QStringLiteral("TEdPesquisa")
            << QStringLiteral("TNEdit") << QStringLiteral("TDBRadio")
            << QStringLiteral("TDBEdPesquisa") << QStringLiteral("TDBComboBox")
            << QStringLiteral("TRadioButton95") << QStringLiteral("TCheckDocEdit")
            << QStringLiteral("TEvDBDateEdit") << QStringLiteral("TEvDBCheckBox")
            << QStringLiteral("TEvZeroEdit") << QStringLiteral("TJvSpinEdit")
            << QStringLiteral("TJvDateEdit") << QStringLiteral("TcxDBLookupComboBox")
            << QStringLiteral("TcxCustomDropDownInnerEdit")
            << QStringLiteral("TcxCustomInnerTextEdit") << QStringLiteral("TcxDBRadioGroupButton")
            << QStringLiteral("TcxCustomComboBoxInnerEdit") << QStringLiteral("TJvDBComboEdit")
            << QStringLiteral("TJvDBCheckBox") << QStringLiteral("TJvDBDateEdit")
            << QStringLiteral("TJvDBMaskEdit") << QStringLiteral("TJvDBCalcEdit")
            << QStringLiteral("TcxCustomRadioGroupButton") << QStringLiteral("TcxPageControl")
            << QStringLiteral("TJvPageControl") << QStringLiteral("TcxTabControl")
            << QStringLiteral("TcxCheckBox") << QStringLiteral("TRibbon")
            << QStringLiteral("TRibbonPage") << QStringLiteral("TRibbonGroup")
            << QStringLiteral("TJVCalcEdit") << QStringLiteral("TJvDirectoryEdit")
            << QStringLiteral("TCXDBButtonEdit");
    return classes;
}

}  // namespace

QString LinhaParametrosCTe(int indice, const QString& diretorio, const QString& numero,
                           const QString& serie, const QString& prefixoDrive) {
    const QString resto = QLatin1Char(' ') + numero + QLatin1Char(' ') + serie;
    switch (static_cast<OperacaoCTe>(indice)) {
        case OperacaoCTe::Envio:
            return diretorio + QStringLiteral(" 17") + resto;
        case OperacaoCTe::Consulta:
            return diretorio + QStringLiteral(" 2") + resto;
        case OperacaoCTe::Impressao:
            return diretorio + QStringLiteral(" 5") + resto;
        default:
            return prefixoDrive + diretorio + QStringLiteral(" 7") + resto;
    }
}

TfrmPrincipal::TfrmPrincipal(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::TfrmPrincipal>()) {
    ui->setupUi(this);
    edtPesqNF = ui->edtPesqNF;
    edtSerie = ui->edtSerie;
    edtDiretorio = ui->edtDiretorio;
    edtDirCTe = ui->edtDirCTe;
    rgOpcoes = ui->rgOpcoes;
    btnConfirma = ui->btnConfirma;
    btnFechar = ui->btnFechar;

    // Created with the launcher, before any other form, so its navigation reaches every window.
    MREnter1 = new TMREnter(this);
    MREnter1->setAutoSkip(false);
    MREnter1->setEnabled(true);
    MREnter1->setKeyBoardArrows(true);
    MREnter1->setFocusEnabled(true);
    MREnter1->setFocusColor(kFocusColor);
    MREnter1->setClassList(classesDaNavegacao());

    setBorderStyle(platform::BorderStyle::Sizeable);
    setBorderIcons(platform::BorderIcon::SystemMenu);
    setPosition(platform::Position::ScreenCenter);
    setKeyPreview(true);
    setOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); });

    connect(btnConfirma, &QPushButton::clicked, this,
            platform::handler(this, &TfrmPrincipal::btnConfirmaClick));
    connect(btnFechar, &QPushButton::clicked, this,
            platform::handler(this, &TfrmPrincipal::btnFecharClick));
    setActiveControl(edtPesqNF);
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::btnConfirmaClick() {
    if (TiraBrancos(edtPesqNF->text()).isEmpty()) {
        platform::messageDlg(QStringLiteral("Informe o número do CTe!"),
                             platform::DialogType::Information, platform::DialogButton::Ok);
        edtPesqNF->setFocus();
        return;
    }
    if (TiraBrancos(edtSerie->text()).isEmpty()) {
        platform::messageDlg(QStringLiteral("Informe a série do CTe!"),
                             platform::DialogType::Information, platform::DialogButton::Ok);
        edtSerie->setFocus();
        return;
    }
    const QString linha =
        LinhaParametrosCTe(rgOpcoes->itemIndex(), edtDiretorio->text(), edtPesqNF->text(),
                           edtSerie->text(), PrefixoDrive(PastaExecutavel()));
    ExecutaArquivo(QStringLiteral("open"), edtDirCTe->text(), linha, QString(), kShowNormal, true);
}

void TfrmPrincipal::btnFecharClick() {
    close();
}

void TfrmPrincipal::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == platform::vk::Escape) {
        close();
    }
}
