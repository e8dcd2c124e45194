/*
 * The launcher form collects a CTe number and series, two paths and an operation, then starts the
 * program at the second path with a parameter line built from them. btnConfirmaClick refuses empty
 * fields, has LinhaParametrosCTe build the line and hands it to ExecutaArquivo. Escape or the
 * close button closes the form. frmPrincipal holds the instance that CriaFormularios creates
 * first.
 */
#include "app/sPrincipal.h"

#include "components/ebotoes2.h"
#include "forms/FormulariosCompartilhados.h"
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

}  // namespace

QString LinhaParametrosCTe(int indice, const QString& diretorio, const QString& numero,
                           const QString& serie, const QString& prefixoDrive) {
    // Number, then series, each after one space: Consulta with diretorio "D", numero "123" and
    // serie "1" gives "D 2 123 1".
    const QString resto = QLatin1Char(' ') + numero + QLatin1Char(' ') + serie;
    switch (static_cast<OperacaoCTe>(indice)) {
        case OperacaoCTe::Envio:
            return diretorio + QStringLiteral(" 17") + resto;
        case OperacaoCTe::Consulta:
            return diretorio + QStringLiteral(" 2") + resto;
        case OperacaoCTe::Impressao:
            return diretorio + QStringLiteral(" 5") + resto;
        // Reached by Cancelamento and by every index outside 0 to 2, negative ones included; only
        // this case puts the drive prefix in front.
        default:
            return prefixoDrive + diretorio + QStringLiteral(" 7") + resto;
    }
}

TfrmPrincipal::TfrmPrincipal(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::TfrmPrincipal>()) {
    ui->setupUi(this);
    // The public pointers alias widgets that setupUi has just created, so they must be taken after
    // it.
    edtPesqNF = ui->edtPesqNF;
    edtSerie = ui->edtSerie;
    edtDiretorio = ui->edtDiretorio;
    edtDirCTe = ui->edtDirCTe;
    rgOpcoes = ui->rgOpcoes;
    btnConfirma = ui->btnConfirma;
    btnFechar = ui->btnFechar;

    // Created with the launcher, before any other form, so its navigation reaches every window.
    MREnter1 = CriaNavegacaoEnter(this);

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
    // The number is checked before the series, so focus lands on the first empty field; the line
    // below gets the texts as typed, not the trimmed ones.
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
    // The drive prefix comes from the executable's own folder, and only a cancellation uses it.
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
