#pragma once

namespace platform {
class Application;
}

// Creates every form of the program once, in start-up order; the first becomes the main form.
void CriaFormularios(platform::Application& app);
