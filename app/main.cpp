#include "app/Startup.h"
#include "platform/ui/Application.h"

int main(int, char** argv) {
    // The program takes no arguments: Qt sees only the program name, so no option typed after it
    // (style, platform, geometry …) changes anything.
    static int argumentCount = 1;
    platform::Application app(argumentCount, argv);
    DefineIconeDoPrograma(app);
    return app.run([&app] { CriaFormularios(app); });
}
