#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// When a database search locks the filter option on (every row loaded, filtered in memory)
// before it runs.
enum class OpcaoFiltro {
    Nenhuma,
    Sempre,
    SeFiltroAvancado,          // when FiltroAvancado is "S"
    SeFiltroOuFiltroAvancado,  // also when the caller gives a filter
};

struct ColunaPesquisa {
    QString titulo;
    QString campo;
    int largura;
};

// One ready-made database search: what the search form shows and which table it reads.
struct PesquisaBanco {
    QString preset;  // the form's slot that runs it
    QString titulo;
    QString tabela;
    QString chave;  // field names separated by ";"
    // Whether the caller's "query already loaded" flag counts; otherwise the text is always
    // written.
    bool usaQryCarregado = false;
    OpcaoFiltro opcaoFiltro = OpcaoFiltro::Nenhuma;
    int colunaFocada = 0;
    bool larguraAutomatica = false;
    // For a fiscal code list kept in the database, the list's name ("CST PIS/COFINS"): it is
    // offered beside the code lists built into the program. Empty for the others, which leave it
    // out (the braces spare a warning for each).
    QString listaDeCodigos{};
    QVector<ColunaPesquisa> colunas;
};

// The search of the preset method of that name (PreparaPesquisaCliente, …); throws
// platform::Exception for a name the catalogue does not hold.
const PesquisaBanco& PesquisaDoCatalogo(const QString& preset);

// The preset methods of every database search, in catalogue order.
QStringList PresetsDoCatalogo();
