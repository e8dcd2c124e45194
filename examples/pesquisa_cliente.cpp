// Searches the customers of the company database the settings name and prints the key of the
// one chosen: pesquisa_cliente [--confirmar]
#include <cstdio>

#include "ConfirmaSozinho.h"
#include "forms/FormulariosCompartilhados.h"
#include "forms/search/utiPesquisaGeral.h"
#include "platform/core/Exception.h"
#include "platform/data/CompanyDatabase.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Application.h"
#include "platform/ui/Grid.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    CriaFormulariosCompartilhados(app);

    const QString conexao = QStringLiteral("empresa");
    try {
        platform::openCompanyDatabase(conexao, platform::companyDatabaseSettings());
    } catch (const platform::Exception& erro) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(erro.message()));
        return 1;
    }
    platform::SqlQuery clientes;
    clientes.setConnectionName(conexao);
    frmPesquisaGeral->PreparaPesquisaCliente(false, &clientes, QString());

    // Enter on the first row, once the rows have arrived.
    platform::GridSite* grade = frmPesquisaGeral->gridPesquisa->site();
    confirmaSozinhoSePedido(
        argc, argv,
        {{[grade] { return grade->isVisible() && grade->model()->rowCount() > 0; },
          [grade] { teclaEnter(grade); }}});
    frmPesquisaGeral->showModal();

    if (!frmPesquisaGeral->Confirma) {
        std::fputs("Nenhum cliente escolhido.\n", stderr);
        return 1;
    }
    std::printf("%s\n", qUtf8Printable(frmPesquisaGeral->RetornaChavePesquisa()));
    return 0;
}
