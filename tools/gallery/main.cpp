// The gallery of the shared forms: VantrelGaleria [--abrir CHAMADA] opens the entry of that call
// (PreparaPesquisaCliente, frmAguarde, …) once the window is up.
#include <QTimer>
#include <cstring>

#include "app/Startup.h"
#include "forms/FormulariosCompartilhados.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/StdDialogs.h"
#include "tools/gallery/GalleryWindow.h"

int main(int argc, char** argv) {
    QString abrir;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--abrir") == 0) {
            abrir = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    // As in Vantrel, Qt sees only the program name.
    static int argumentCount = 1;
    platform::Application app(argumentCount, argv);
    DefineIconeDoPrograma(app);
    return app.run([&app, &abrir] {
        app.createForm(gallery::frmGaleria);
        CriaFormulariosCompartilhados(app);
        if (!abrir.isEmpty()) {
            QTimer::singleShot(0, gallery::frmGaleria, [abrir] {
                platform::dispatch([&abrir] {
                    if (gallery::frmGaleria->selectEntry(abrir)) {
                        gallery::frmGaleria->openCurrentEntry();
                    } else {
                        platform::messageDlg(
                            QStringLiteral("A galeria não tem a entrada \"%1\".").arg(abrir),
                            platform::DialogType::Information, platform::DialogButton::Ok);
                    }
                });
            });
        }
    });
}
