#pragma once

namespace platform {
class Application;
}

// Creates every form of the program once, in start-up order; the first becomes the main form.
void CriaFormularios(platform::Application& app);

// The program's icon, for the taskbar and every window.
void DefineIconeDoPrograma(platform::Application& app);
