#include <QIcon>

#include "app/Startup.h"
#include "platform/ui/Application.h"

int main(int, char** argv) {
    // The program takes no arguments: Qt sees only the program name, so no option typed after it
    // (style, platform, geometry …) changes anything.
    static int argumentCount = 1;
    platform::Application app(argumentCount, argv);
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        // The small pictures only: the icon file's large one would be decoded at start-up.
        icon.addFile(QStringLiteral(":/icon/vantrel-%1.png").arg(size), QSize(size, size));
    }
    app.setWindowIcon(icon);
    return app.run([&app] { CriaFormularios(app); });
}
