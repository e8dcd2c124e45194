#include "app/Startup.h"

#include "app/sPrincipal.h"
#include "forms/chart/utiConfGrafico.h"
#include "forms/dialogs/UMessage.h"
#include "forms/dialogs/utiAguardeGeral.h"
#include "forms/dialogs/utiInputBoxQV.h"
#include "forms/installments/utiDivParcelasGeral.h"
#include "forms/search/utiPesquisaGeral.h"
#include "forms/wiki/sQVwiki.h"
#include "platform/ui/Application.h"
#include "util/qvUtil.h"

void CriaFormularios(platform::Application& app) {
    RegistraAbridorQVwiki(&TfrmQVwiki::AbreModal);
    app.createForm(frmPrincipal);
    app.createForm(frmQVwiki);
    app.createForm(frmMensagemQV);
    app.createForm(frmAguarde);
    app.createForm(frmNewConfGrafico);
    app.createForm(frmUtiDivideParcelas);
    app.createForm(frmInputBoxQV);
    app.createForm(frmPesquisaGeral);
}
