#pragma once

class QObject;
class TMREnter;

namespace platform {
class Application;
}

// The one call a program makes before it uses the shared forms: creates each of them once
// (frmPesquisaGeral, frmUtiDivideParcelas, frmMensagemQV, frmInputBoxQV, frmAguarde,
// frmNewConfGrafico, frmQVwiki), in their start-up order, owned by `app`, and the company's
// Enter-key navigation unless a form made one already. A program with a main form of its own
// creates that one first. The settings need nothing: they are read where the program's settings
// live, with the defaults built in.
void CriaFormulariosCompartilhados(platform::Application& app);

// The Enter-key navigation of the company's programs, owned by `dono`: Enter and the arrows move
// between fields of every window, and the focused field is highlighted. A main form creates it
// before any other form exists.
TMREnter* CriaNavegacaoEnter(QObject* dono);
