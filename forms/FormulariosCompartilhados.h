#pragma once

namespace platform {
class Application;
}

// The one call a program makes before it uses the shared forms: creates each of them once
// (frmPesquisaGeral, frmUtiDivideParcelas, frmMensagemQV, frmInputBoxQV, frmAguarde,
// frmNewConfGrafico, frmQVwiki), in their start-up order, owned by `app`. A program with a main
// form of its own creates that one first. The settings need nothing: they are read where the
// program's settings live, with the defaults built in.
void CriaFormulariosCompartilhados(platform::Application& app);
