#include "app/Startup.h"

#include "app/sPrincipal.h"
#include "platform/Application.h"

void CriaFormularios(platform::Application& app) {
    app.createForm(frmPrincipal);
}
