#include "tools/gallery/GalleryEntries.h"

#include "forms/search/CatalogoPesquisas.h"

namespace gallery {

namespace {

QVector<Entry> makeEntries() {
    const QString dialogs = QStringLiteral("Diálogos");
    QVector<Entry> list = {
        {dialogs,
         QStringLiteral("Mensagem com texto e tipo"),
         QStringLiteral("Mensagem(texto, tipo)"),
         Kind::Message,
         {Option::MessageText, Option::MessageButtons}},
        {dialogs,
         QStringLiteral("Mensagem com título"),
         QStringLiteral("Mensagem(titulo, texto, tipo)"),
         Kind::Message,
         {Option::MessageTitle, Option::MessageText, Option::MessageButtons}},
        {dialogs,
         QStringLiteral("Mensagem com título e foco"),
         QStringLiteral("Mensagem(titulo, texto, tipo, foco)"),
         Kind::Message,
         {Option::MessageTitle, Option::MessageText, Option::MessageButtons, Option::MessageFocus}},
        {dialogs,
         QStringLiteral("Caixa de entrada"),
         QStringLiteral("frmInputBoxQV"),
         Kind::InputBox,
         {Option::InputValue}},
        {dialogs,
         QStringLiteral("Formulário de espera"),
         QStringLiteral("frmAguarde"),
         Kind::Wait,
         {Option::WorkSeconds}},
        {QStringLiteral("Parcelas"),
         QStringLiteral("Divisão em parcelas"),
         QStringLiteral("frmUtiDivideParcelas"),
         Kind::Installments,
         {Option::DocumentDate, Option::DocumentTotal, Option::InstallmentCount}},
        {QStringLiteral("Gráfico"),
         QStringLiteral("Opções de gráfico"),
         QStringLiteral("frmNewConfGrafico"),
         Kind::Chart,
         {Option::MultipleStyles}},
        {QStringLiteral("Ajuda"),
         QStringLiteral("Wiki de ajuda"),
         QStringLiteral("AbrirQVwiki"),
         Kind::Wiki,
         {Option::WikiAddress}},
    };

    const QString fiscal = QStringLiteral("Tabelas fiscais");
    for (const QString& preset : PresetsDoCatalogo()) {
        const PesquisaBanco& pesquisa = PesquisaDoCatalogo(preset);
        Entry entry{QStringLiteral("Pesquisas no banco de dados"),
                    pesquisa.titulo,
                    preset,
                    Kind::DatabaseSearch,
                    {}};
        if (pesquisa.opcaoFiltro == OpcaoFiltro::SeFiltroAvancado ||
            pesquisa.opcaoFiltro == OpcaoFiltro::SeFiltroOuFiltroAvancado) {
            entry.options << Option::FiltroAvancado;
        }
        if (pesquisa.usaQryCarregado) {
            entry.options << Option::QryCarregado;
        }
        entry.options << Option::FiltroAdicional;
        if (preset == QLatin1String("PreparaPesquisaSINFENT2")) {
            entry.options << Option::IngnorarConhecimentos;
        }
        if (preset == QLatin1String("PreparaPesquisaCSTPisCof")) {
            // The one code list kept in the company database.
            entry.group = fiscal;
            entry.title = QStringLiteral("CST PIS/COFINS da tabela TABCSTPC");
        }
        list << entry;
    }
    // The CST PIS/COFINS table came last in the catalogue: the built-in lists go before it.
    const Entry tabela = list.takeLast();
    const auto lista = [&fiscal](const char* title, const char* call, QList<Option> options = {}) {
        return Entry{fiscal, QString::fromUtf8(title), QString::fromUtf8(call), Kind::CodeList,
                     std::move(options)};
    };
    list << lista("CST do ICMS", "PreparaPesquisaCST_ICMS")
         << lista("CST do PIS/COFINS", "PreparaPesquisaCST_PIS")
         << lista("Indicador da natureza da receita", "PreparaPesquisaIndicadorNatReceita")
         << lista("Natureza da base de crédito", "PreparaPesquisaNaturezaBaseCredito")
         << lista("Base de cálculo do crédito (tabela 4.3.7)",
                  "PreparaPesquisaEFD_PIS_COF_Tabela_4_3_7")
         << lista("Código de detalhamento do bloco M", "PreparaPesquisaCodigoDetalhamentoBlocoM",
                  {Option::Tipo})
         << lista("Código da receita estadual", "PreparaPesquisaCodigoReceita", {Option::Estado})
         << lista("Ajustes do ICMS", "PreparaPesquisaAjusteICMS", {Option::Anexo}) << tabela;
    return list;
}

}  // namespace

const QVector<Entry>& entries() {
    static const QVector<Entry> list = makeEntries();
    return list;
}

const Entry* entryByCall(const QString& call) {
    for (const Entry& entry : entries()) {
        if (entry.call == call) {
            return &entry;
        }
    }
    return nullptr;
}

QString searchKey(const QString& text) {
    QString key;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            key += c.toLower();
        }
    }
    return key;
}

}  // namespace gallery
