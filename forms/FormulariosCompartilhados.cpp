/*
 * Creates the shared forms at start-up and, when no existing form has one, a TMREnter set up with
 * this program's focus colour and field class list. Before any shared form is built,
 * CriaFormulariosCompartilhados registers a start-up report line about the browser module and
 * searches the forms that already exist for a TMREnter. It then registers the wiki form's opener
 * and creates the seven forms in a fixed order.
 */
#include "forms/FormulariosCompartilhados.h"

#include <algorithm>

#include "components/Enter.h"
#include "forms/chart/utiConfGrafico.h"
#include "forms/dialogs/UMessage.h"
#include "forms/dialogs/utiAguardeGeral.h"
#include "forms/dialogs/utiInputBoxQV.h"
#include "forms/installments/utiDivParcelasGeral.h"
#include "forms/search/utiPesquisaGeral.h"
#include "forms/wiki/sQVwiki.h"
#include "platform/browser/WebBrowser.h"
#include "platform/ui/Application.h"
#include "util/qvUtil.h"

namespace {

// Written in the Windows order that FocusColor expects, so blue is the high byte.
constexpr int kFocusColor = 15531775;  // red 255, green 254, blue 236

// Beyond the navigation defaults, the classes of the other editor families the company's
// programs use; only some of them name controls of this program.
QStringList classesDaNavegacao() {
    // Starts from the defaults, so the list only adds to them.
    QStringList classes = TMREnter::defaultClassList();
    // ClassInList ignores letter case, so entries such as "TJVCalcEdit" match whatever case the
    // control's class uses.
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
    // Built anew on each call; the caller owns the copy.
    return classes;
}

}  // namespace

TMREnter* CriaNavegacaoEnter(QObject* dono) {
    // The QObject parent owns it, so its hook lasts as long as `dono` does.
    auto* enter = new TMREnter(dono);
    // AutoSkip off, the focus colour and the class list are the only settings that differ from
    // TMREnter's defaults; the other three setters repeat them.
    enter->setAutoSkip(false);
    enter->setEnabled(true);
    enter->setKeyBoardArrows(true);
    enter->setFocusEnabled(true);
    enter->setFocusColor(kFocusColor);
    enter->setClassList(classesDaNavegacao());
    return enter;
}

void CriaFormulariosCompartilhados(platform::Application& app) {
    // The wiki form's browser module is loaded only on its first page: the probe's report says
    // which file that would be.
    app.addStartupReport([] {
        // An empty path means no module was found, reported as "ausente".
        const QString module = platform::WebBrowser::modulePath();
        return QStringLiteral("navegador: %1")
            .arg(module.isEmpty() ? QStringLiteral("ausente") : module);
    });
    // The forms tell the user to press Enter to move on: a program whose main form made no
    // navigation of its own gets the company's.
    const bool temNavegacao =
        std::any_of(app.forms().begin(), app.forms().end(),
                    [](const auto& form) { return form->template findChild<TMREnter*>(); });
    // findChild searches each form's whole child tree. Only forms that exist at this point are
    // searched, because the shared ones are created below.
    if (!temNavegacao) {
        // Owned by the application, so it stays in place until the application is destroyed.
        CriaNavegacaoEnter(&app);
    }
    // The opener is registered before frmQVwiki or any other shared form is created.
    RegistraAbridorQVwiki(&TfrmQVwiki::AbreModal);
    app.createForm(frmQVwiki);
    app.createForm(frmMensagemQV);
    app.createForm(frmAguarde);
    app.createForm(frmNewConfGrafico);
    app.createForm(frmUtiDivideParcelas);
    app.createForm(frmInputBoxQV);
    app.createForm(frmPesquisaGeral);
}
