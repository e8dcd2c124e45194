#include "forms/FormulariosCompartilhados.h"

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

void CriaFormulariosCompartilhados(platform::Application& app) {
    // The wiki form's browser module is loaded only on its first page: the probe's report says
    // which file that would be.
    app.addStartupReport([] {
        const QString module = platform::WebBrowser::modulePath();
        return QStringLiteral("navegador: %1")
            .arg(module.isEmpty() ? QStringLiteral("ausente") : module);
    });
    RegistraAbridorQVwiki(&TfrmQVwiki::AbreModal);
    app.createForm(frmQVwiki);
    app.createForm(frmMensagemQV);
    app.createForm(frmAguarde);
    app.createForm(frmNewConfGrafico);
    app.createForm(frmUtiDivideParcelas);
    app.createForm(frmInputBoxQV);
    app.createForm(frmPesquisaGeral);
}
