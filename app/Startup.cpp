#include "app/Startup.h"

#include <QIcon>

#include "app/sPrincipal.h"
#include "components/Enter.h"
#include "forms/FormulariosCompartilhados.h"
#include "platform/ui/Application.h"

namespace {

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

void CriaFormularios(platform::Application& app) {
    app.createForm(frmPrincipal);
    CriaFormulariosCompartilhados(app);
}

void DefineIconeDoPrograma(platform::Application& app) {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        // The small pictures only: the icon file's large one would be decoded at start-up.
        icon.addFile(QStringLiteral(":/icon/vantrel-%1.png").arg(size), QSize(size, size));
    }
    app.setWindowIcon(icon);
}

TMREnter* CriaNavegacaoEnter(QObject* dono) {
    auto* enter = new TMREnter(dono);
    enter->setAutoSkip(false);
    enter->setEnabled(true);
    enter->setKeyBoardArrows(true);
    enter->setFocusEnabled(true);
    enter->setFocusColor(kFocusColor);
    enter->setClassList(classesDaNavegacao());
    return enter;
}
