#pragma once

class QObject;
class TMREnter;

namespace platform {
class Application;
}

// Creates every form of the program once, in start-up order; the first becomes the main form.
void CriaFormularios(platform::Application& app);

// The program's icon, for the taskbar and every window.
void DefineIconeDoPrograma(platform::Application& app);

// The Enter-key navigation of the company's programs, owned by `dono`: Enter and the arrows move
// between fields of every window, and the focused field is highlighted. A main form creates it
// before any other form exists.
TMREnter* CriaNavegacaoEnter(QObject* dono);
