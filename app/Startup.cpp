#include "app/Startup.h"

#include <QIcon>

#include "app/sPrincipal.h"
#include "forms/FormulariosCompartilhados.h"
#include "platform/ui/Application.h"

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
