/*
 * Runs a search dialog whose grid shows either a database query read in the background, or an
 * in-memory table filled through a provider or from the built-in fiscal code lists. Each Prepara
 * entry goes through limpaPesquisa, which resets whatever the last search left behind. It then
 * calls iniciaPesquisa to lock the filter option, montaPesquisa for the caption, key and columns,
 * and executaPesquisa, which writes the SQL from TextosPesquisa with the filter and optional date
 * range and opens the data. Enter, a double click or btn1 set Confirma and close the form, after
 * which RetornaChavePesquisa reads the key of the focused row. The namespace-level table and
 * filter, together with ibqAux, let a changed date range run the last search again.
 */
#include "forms/search/utiPesquisaGeral.h"

#include <QPainter>

#include "components/ebotoes2.h"
#include "forms/search/CatalogoPesquisas.h"
#include "forms/search/TabelasFiscais.h"
#include "forms/search/TextosPesquisa.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumericEdits.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StdDialogs.h"
#include "ui_utiPesquisaGeral.h"
#include "util/qvUtil.h"

TfrmPesquisaGeral* frmPesquisaGeral = nullptr;

namespace {

// The table and the extra filter of the latest search, shared by every instance of the form.
QString tabelaPesquisa;
// tabelaPesquisa is written by every executaPesquisa. filtroPesquisa is written only by
// executaPesquisaDeServico and is emptied by limpaPesquisa; edtdtFimExit runs the search again
// with both.
QString filtroPesquisa;

// Used both as the provider's object name and as cdsPesquisa's provider name. limpaPesquisa puts
// the name back because the fiscal lists clear it in order to fill the table by hand.
const QString kProvedor = QStringLiteral("dspConsulta");
// The grid's place without the date range; limpaPesquisa restores it after mostraIntervalo has
// shrunk it.
const QRect kGradeComoDesenhada(0, 22, 800, 408);
// mostraIntervalo keeps the grid's bottom edge: the designed grid covers rows 22 to 429, becomes
// rows 70 to 429, and leaves rows 22 to 69 for the dates.
constexpr int kAlturaGradeComDatas = 360;
// The range's start defaults to this many days before today, and its end to today.
constexpr int kDiasAntesDoInicio = 90;

// The help picture: a question mark on a blue disc, as help is drawn across the suite.
QPixmap figuraAjuda() {
    // Filled transparent first so that only the disc shows. The half-pixel offsets keep the
    // antialiased outline inside the 16 by 16 picture.
    QPixmap figura(16, 16);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QColor(0x1f, 0x4e, 0x9c));
    pintor.setBrush(QColor(0x2f, 0x74, 0xd0));
    pintor.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(12);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return figura;
}

// Digits, Return, Escape and Backspace pass. The key-press handlers turn every other character,
// letters and punctuation included, into a null character.
bool ehTeclaDeData(QChar key) {
    const char16_t c = key.unicode();
    return (c >= u'0' && c <= u'9') || c == platform::vk::Return || c == platform::vk::Escape ||
           c == platform::vk::Back;
}

}  // namespace

// Wires the designed widgets into members, then builds the data chain the grid reads. cdsPesquisa
// draws its rows through dspConsulta, and dsPesquisa feeds the grid from cdsPesquisa until
// executaPesquisa swaps in a database query. m_ibqProprio is the query that ibqAux falls back to.
// FormCreate runs last, after every member it touches exists.
TfrmPesquisaGeral::TfrmPesquisaGeral(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::TfrmPesquisaGeral>()) {
    ui->setupUi(this);
    cxTabControl2 = ui->cxTabControl2;
    chkRecursoAvancado = ui->chkRecursoAvancado;
    cxImage1 = ui->cxImage1;
    lbldtIni = ui->lbldtIni;
    lbldtFim = ui->lbldtFim;
    edtdtIni = ui->edtdtIni;
    edtdtFim = ui->edtdtFim;
    gridPesquisa = ui->gridPesquisa;
    gridPesquisaDBTableView1 = gridPesquisa->view();
    cxTabControl1 = ui->cxTabControl1;
    btn1 = ui->btn1;
    eBitBtn21 = ui->eBitBtn21;

    setClientSize(800, 500);
    setBorderStyle(platform::BorderStyle::Single);
    setBorderIcons(platform::BorderIcon::SystemMenu);
    setPosition(platform::Position::DesktopCenter);
    // Key preview lets FormKeyDown see Escape before the focused control does, so the form closes
    // from the grid or a date edit alike.
    setKeyPreview(true);
    setOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); });

    cdsPesquisa = new platform::MemTable(this);
    cdsPesquisa->setObjectName(QStringLiteral("cdsPesquisa"));
    dspConsulta = new platform::DataSetProvider(this);
    dspConsulta->setObjectName(kProvedor);
    cdsPesquisa->setProvider(dspConsulta);
    cdsPesquisa->setProviderName(kProvedor);
    dsPesquisa = new platform::DataSource(this);
    dsPesquisa->setObjectName(QStringLiteral("dsPesquisa"));
    dsPesquisa->setAutoEdit(false);
    dsPesquisa->setDataSet(cdsPesquisa);
    m_ibqProprio = new platform::SqlQuery(this);
    m_ibqProprio->setObjectName(QStringLiteral("ibqAux"));
    // ibqAux is pointed elsewhere only by executaPesquisaDeServico, and limpaPesquisa brings it
    // back here.
    ibqAux = m_ibqProprio;

    cxTabControl2->setFrameShape(QFrame::NoFrame);
    cxTabControl1->setFrameShape(QFrame::NoFrame);
    platform::setTabStop(chkRecursoAvancado, false);
    chkRecursoAvancado->setAttribute(Qt::WA_TranslucentBackground);
    cxImage1->setCenter(true);
    cxImage1->setCursor(Qt::PointingHandCursor);
    cxImage1->setFocusPolicy(Qt::TabFocus);
    cxImage1->setToolTip(QStringLiteral("Ajuda sobre a pesquisa"));
    connect(cxImage1, &platform::Image::clicked, this,
            platform::handler(this, &TfrmPesquisaGeral::cxImage1Click));

    gridPesquisaDBTableView1->setDataSource(dsPesquisa);
    gridPesquisaDBTableView1->setFilterRowVisible(true);
    gridPesquisaDBTableView1->setFilterRowEmptyText(
        QStringLiteral("Clique aqui para definir um Filtro"));
    gridPesquisaDBTableView1->setEmptyText(QStringLiteral("Nenhum Registro Encontrado"));
    // A search over a large table runs for a while: the user sees that it runs and what it found.
    gridPesquisaDBTableView1->setStatusLineVisible(true);
    gridPesquisaDBTableView1->setOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) {
        gridPesquisaDBTableView1KeyDown(key, shift);
    });
    gridPesquisaDBTableView1->setOnDblClick([this] { gridPesquisaDBTableView1DblClick(); });

    // The range starts hidden. comCondicao adds the date condition only while both edits are
    // shown, which happens only after mostraIntervalo.
    for (platform::DateEdit* data : {edtdtIni, edtdtFim}) {
        data->hide();
    }
    lbldtIni->hide();
    lbldtFim->hide();
    edtdtIni->setOnKeyPress([this](QChar& key) { edtdtIniKeyPress(key); });
    edtdtFim->setOnKeyPress([this](QChar& key) { edtdtFimKeyPress(key); });
    connect(edtdtIni, &platform::TextEdit::exited, this,
            platform::handler(this, &TfrmPesquisaGeral::edtdtIniExit));
    connect(edtdtFim, &platform::TextEdit::exited, this,
            platform::handler(this, &TfrmPesquisaGeral::edtdtFimExit));
    connect(chkRecursoAvancado, &QCheckBox::toggled, this,
            platform::handler(this, &TfrmPesquisaGeral::chkRecursoAvancadoPropertiesChange));
    connect(btn1, &QPushButton::clicked, this,
            platform::handler(this, &TfrmPesquisaGeral::btn1Click));
    connect(eBitBtn21, &QPushButton::clicked, this,
            platform::handler(this, &TfrmPesquisaGeral::eBitBtn21Click));
    // Enter belongs to the grid, which confirms the focused row with it.
    for (QPushButton* botao :
         {static_cast<QPushButton*>(btn1), static_cast<QPushButton*>(eBitBtn21)}) {
        botao->setDefault(false);
        botao->setAutoDefault(false);
    }
    setActiveControl(gridPesquisa);
    FormCreate();
}

TfrmPesquisaGeral::~TfrmPesquisaGeral() = default;

// The caller's dataset becomes the provider's source, so for a query that is not a SqlQuery,
// cdsPesquisa->open() in executaPesquisa reads its rows. The key is a ';'-separated field list.
void TfrmPesquisaGeral::preparaPesquisaGeral(platform::DataSet* DataSet,
                                             const QString& TituloPesquisa,
                                             const QString& chavePrimaria) {
    dspConsulta->setDataSet(DataSet);
    setCaption(TituloPesquisa);
    campoChavePrimaria = chavePrimaria;
}

void TfrmPesquisaGeral::adicionaCampo(const QString& tituloCampo, const QString& Nomecampo,
                                      int largura) {
    platform::GridColumn coluna;
    coluna.caption = tituloCampo;
    coluna.fieldName = Nomecampo;
    coluna.width = largura;
    gridPesquisaDBTableView1->addColumn(coluna);
}

// Joins the key fields, in their listed order, with '-': a key "CODIGO_NF;SERIE_NF" on a row
// holding 123 and 1 gives "123-1". The row is the current record of whatever dsPesquisa shows,
// either the database query or cdsPesquisa. Returns empty when there is no key or no confirmation.
QString TfrmPesquisaGeral::RetornaChavePesquisa() {
    // With every row filtered away the user confirmed no row, whatever record the dataset is on.
    if (campoChavePrimaria.isEmpty() || !Confirma ||
        gridPesquisaDBTableView1->filter()->rowCount() == 0) {
        return {};
    }
    const platform::DataSet* mostrado = dsPesquisa->dataSet();
    QString chave;
    for (const QString& campo : campoChavePrimaria.split(QLatin1Char(';'))) {
        const QString valor = mostrado->fieldByName(campo)->asString();
        chave = chave.isEmpty() ? valor : chave + QLatin1Char('-') + valor;
    }
    return chave;
}

// A SqlQuery is shown directly and reads its own rows. Any other SqlDataSet only gets its text
// here, and its rows reach the grid through cdsPesquisa and the provider that preparaPesquisaGeral
// pointed at it. With qryCarregado, the query's text and rows are left as they are. A null query,
// as the fiscal lists pass, skips both casts and only reopens cdsPesquisa. The text is the table's
// base, then its condition, then its fecho, so the condition always stays before the closing
// clause.
void TfrmPesquisaGeral::executaPesquisa(const QString& tabela, const QString& filtro,
                                        bool qryCarregado, platform::DataSet* query) {
    tabelaPesquisa = tabela;
    cdsPesquisa->close();
    const QString T = tabela.toUpper();
    auto* banco = qobject_cast<platform::SqlQuery*>(query);
    if (banco) {
        dsPesquisa->setDataSet(banco);
    }
    auto* consulta = qobject_cast<platform::SqlDataSet*>(query);
    if (consulta && !qryCarregado) {
        consulta->close();
        QVariantList valores;
        const QString texto =
            comCondicao(banco ? TextoPesquisa(T) : TextoPesquisaPadrao(T),
                        banco ? FiltroComoLinha(T) : FiltroComoLinhaPadrao(T), filtro, valores) +
            (banco ? FechoPesquisa(T) : FechoPesquisaPadrao(T));
        consulta->setSql(texto);
        consulta->setParameters(valores);
        if (banco) {
            banco->setGridMode(gridPesquisaDBTableView1->gridMode());
            // Every row, read for the filters and the order, comes while the window answers.
            banco->setLoadInBackground(true);
            // Pages read by key keep the text's order only where it orders by that key or not at
            // all.
            QStringList ordem = OrdemDoTexto(texto).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString& campo : ordem) {
                campo = campo.trimmed();
            }
            // A key "CODIGO_CLI" with " ORDER BY CODIGO_CLI " gives the key fields [CODIGO_CLI].
            // An order such as "dt_emissao DESC, numfat", or any GROUP BY, cannot match a key
            // list, so paging by key is turned off with an empty list.
            const bool ordemDaChave =
                ordem.isEmpty() ||
                ordem.join(QLatin1Char(';')).compare(campoChavePrimaria, Qt::CaseInsensitive) == 0;
            banco->setKeyFields(ordemDaChave
                                    ? campoChavePrimaria.split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                    : QStringList());
            banco->open();
        }
    }
    if (!banco) {
        cdsPesquisa->open();
    }
}

// There are three ways. A table that takes its filter as a line gets it appended after a newline,
// with no date range at all. With the range hidden, the filter alone goes through ComCondicao.
// Otherwise the range is bound as two positional parameters, start and then end, and the filter
// joins it in parentheses, as in "data_nf between ? and ? and (a=1 or b=2)". The bound range is
// remembered so that edtdtFimExit can tell whether it changed.
QString TfrmPesquisaGeral::comCondicao(const QString& texto, bool filtroComoLinha,
                                       const QString& filtro, QVariantList& valores) {
    if (filtroComoLinha) {
        return filtro.isEmpty() ? texto : texto + QLatin1Char('\n') + filtro;
    }
    if (edtdtIni->isHidden() || edtdtFim->isHidden()) {
        return ComCondicao(texto, filtro);
    }
    // The range limits the rows with or without a filter, bound as dates.
    QString condicao = QStringLiteral("data_nf between ? and ?");
    if (!filtro.trimmed().isEmpty()) {
        condicao += QStringLiteral(" and (") + filtro + QLatin1Char(')');
    }
    valores << edtdtIni->date() << edtdtFim->date();
    m_inicioPesquisado = edtdtIni->date();
    m_fimPesquisado = edtdtFim->date();
    return ComCondicao(texto, condicao);
}

// Undoes everything an earlier search could have left on this reused form, so each entry starts
// from the same state. The box is unchecked with its signal blocked because the grid mode is set
// right after. The unchecking itself still matters: travaOpcaoFiltro may check it again, and only
// a real change fires its handler. The provider is detached and cdsPesquisa emptied so that no
// earlier rows or fields remain.
void TfrmPesquisaGeral::limpaPesquisa() {
    Confirma = false;
    dsPesquisa->setDataSet(cdsPesquisa);
    gridPesquisaDBTableView1->clearColumns();
    {
        const QSignalBlocker semAviso(chkRecursoAvancado);
        chkRecursoAvancado->setChecked(false);
    }
    chkRecursoAvancado->setEnabled(true);
    gridPesquisaDBTableView1->setGridMode(true);
    gridPesquisaDBTableView1->setColumnAutoWidth(false);
    for (QWidget* area : std::initializer_list<QWidget*>{lbldtIni, edtdtIni, lbldtFim, edtdtFim}) {
        area->hide();
    }
    gridPesquisa->setGeometry(kGradeComoDesenhada);
    ibqAux = m_ibqProprio;
    filtroPesquisa.clear();
    m_inicioPesquisado = {};
    m_fimPesquisado = {};
    dspConsulta->setDataSet(nullptr);
    cdsPesquisa->clearDataSet();
    cdsPesquisa->setProviderName(kProvedor);
    campoChavePrimaria.clear();
    setCaption(QStringLiteral("Pesquisa"));
}

// Checking fires chkRecursoAvancadoPropertiesChange, which turns grid mode off. Disabling the box
// then keeps the user from turning grid mode back on.
void TfrmPesquisaGeral::travaOpcaoFiltro() {
    chkRecursoAvancado->setChecked(true);
    chkRecursoAvancado->setEnabled(false);
}

// Resets the form, then locks the filter option as the preset asks. Sempre always locks it, and
// SeFiltroAvancado only when FiltroAvancado is "S". SeFiltroOuFiltroAvancado also locks it when
// the caller passes any filter, and Nenhuma leaves the choice to the user.
void TfrmPesquisaGeral::iniciaPesquisa(const PesquisaBanco& pesquisa,
                                       const QString& filtroAdicional) {
    limpaPesquisa();
    const bool avancado = FiltroAvancado == QLatin1String("S");
    switch (pesquisa.opcaoFiltro) {
        case OpcaoFiltro::Nenhuma:
            break;
        case OpcaoFiltro::Sempre:
            travaOpcaoFiltro();
            break;
        case OpcaoFiltro::SeFiltroAvancado:
            if (avancado) {
                travaOpcaoFiltro();
            }
            break;
        case OpcaoFiltro::SeFiltroOuFiltroAvancado:
            if (!filtroAdicional.isEmpty() || avancado) {
                travaOpcaoFiltro();
            }
            break;
    }
}

// Columns come in the preset's order. Auto width can only be turned on here, because limpaPesquisa
// has just turned it off.
void TfrmPesquisaGeral::montaPesquisa(const PesquisaBanco& pesquisa, platform::DataSet* query) {
    preparaPesquisaGeral(query, pesquisa.titulo, pesquisa.chave);
    for (const ColunaPesquisa& coluna : pesquisa.colunas) {
        adicionaCampo(coluna.titulo, coluna.campo, coluna.largura);
    }
    if (pesquisa.larguraAutomatica) {
        gridPesquisaDBTableView1->setColumnAutoWidth(true);
    }
    gridPesquisaDBTableView1->setFocusedColumn(pesquisa.colunaFocada);
}

// A preloaded query is used only when the caller says it is loaded and the preset also allows it;
// in every other case the text is written anew.
void TfrmPesquisaGeral::executaPesquisaDoCatalogo(const QString& preset, bool qryCarregado,
                                                  platform::DataSet* query,
                                                  const QString& filtroAdicional) {
    const PesquisaBanco& pesquisa = PesquisaDoCatalogo(preset);
    iniciaPesquisa(pesquisa, filtroAdicional);
    montaPesquisa(pesquisa, query);
    executaPesquisa(pesquisa.tabela, filtroAdicional, pesquisa.usaQryCarregado && qryCarregado,
                    query);
}

// Also remembers the query and filter for edtdtFimExit. The order of calls is needed:
// iniciaPesquisa first clears those and hides the dates, and mostraIntervalo must come before
// executaPesquisa so that comCondicao sees the edits shown and binds the range.
void TfrmPesquisaGeral::executaPesquisaDeServico(const QString& preset, bool qryCarregado,
                                                 platform::DataSet* query,
                                                 const QString& filtroAdicional,
                                                 bool comIntervalo) {
    const PesquisaBanco& pesquisa = PesquisaDoCatalogo(preset);
    iniciaPesquisa(pesquisa, filtroAdicional);
    if (comIntervalo) {
        mostraIntervalo();
    }
    auto* consulta = qobject_cast<platform::SqlDataSet*>(query);
    ibqAux = consulta ? consulta : m_ibqProprio;
    filtroPesquisa = filtroAdicional;
    montaPesquisa(pesquisa, query);
    executaPesquisa(pesquisa.tabela, filtroAdicional, pesquisa.usaQryCarregado && qryCarregado,
                    query);
}

void TfrmPesquisaGeral::mostraIntervalo() {
    const QDate hoje = QDate::currentDate();
    lbldtIni->show();
    edtdtIni->show();
    edtdtIni->setDate(hoje.addDays(-kDiasAntesDoInicio));
    lbldtFim->show();
    edtdtFim->show();
    edtdtFim->setDate(hoje);
    const QRect grade = gridPesquisa->geometry();
    gridPesquisa->setGeometry(grade.x(), grade.bottom() + 1 - kAlturaGradeComDatas, grade.width(),
                              kAlturaGradeComDatas);
}

// With IngnorarConhecimentos, a filter "a=1 or b=2" becomes "(a=1 or b=2) AND vrtot_NF<>0 ", and
// an empty filter becomes the total test alone.
void TfrmPesquisaGeral::PreparaPesquisaSINFENT2(bool qryCarregado, platform::DataSet* query,
                                                const QString& filtroAdicional,
                                                bool IngnorarConhecimentos) {
    QString filtro = filtroAdicional;
    if (IngnorarConhecimentos) {
        // In parentheses, so that an OR in the caller's filter cannot let a zero total through.
        filtro = filtro.isEmpty()
                     ? QStringLiteral(" vrtot_NF<>0 ")
                     : QLatin1Char('(') + filtro + QStringLiteral(") AND vrtot_NF<>0 ");
    }
    executaPesquisaDoCatalogo(QStringLiteral("PreparaPesquisaSINFENT2"), qryCarregado, query,
                              filtro);
}

// Always writes the text anew, because qryCarregado is fixed to false here.
void TfrmPesquisaGeral::PreparaPesquisaSIPIVENDA(platform::DataSet* query,
                                                 const QString& filtroAdicional) {
    executaPesquisaDoCatalogo(QStringLiteral("PreparaPesquisaSIPIVENDA"), false, query,
                              filtroAdicional);
}

// The SINFSERV and SINFES searches show the date range; the two _QVICON and _ICON ones below do
// not.
void TfrmPesquisaGeral::PreparaPesquisaSINFSERV(bool qryCarregado, platform::DataSet* query,
                                                const QString& filtroAdicional) {
    executaPesquisaDeServico(QStringLiteral("PreparaPesquisaSINFSERV"), qryCarregado, query,
                             filtroAdicional, true);
}

void TfrmPesquisaGeral::PreparaPesquisaSINFES(bool qryCarregado, platform::DataSet* query,
                                              const QString& filtroAdicional) {
    executaPesquisaDeServico(QStringLiteral("PreparaPesquisaSINFES"), qryCarregado, query,
                             filtroAdicional, true);
}

void TfrmPesquisaGeral::PreparaPesquisaSINFSERV_QVICON(bool qryCarregado, platform::DataSet* query,
                                                       const QString& filtroAdicional) {
    executaPesquisaDeServico(QStringLiteral("PreparaPesquisaSINFSERV_QVICON"), qryCarregado, query,
                             filtroAdicional, false);
}

void TfrmPesquisaGeral::PreparaPesquisaNFSERV_ICON(bool qryCarregado, platform::DataSet* query,
                                                   const QString& filtroAdicional) {
    executaPesquisaDeServico(QStringLiteral("PreparaPesquisaNFSERV_ICON"), qryCarregado, query,
                             filtroAdicional, false);
}

// Shows a built-in list in place of a database table. The provider name is cleared so that
// cdsPesquisa keeps the rows appended here, one record per list row in list order. CODIGO holds
// capacidadeCodigo characters and DESCRICAO holds 1000. The table name passed on only becomes
// tabelaPesquisa, since with a null query executaPesquisa just reopens cdsPesquisa. The key is
// CODIGO, so a confirmed choice returns the code alone.
void TfrmPesquisaGeral::mostraLista(const QString& titulo, int capacidadeCodigo, int larguraCodigo,
                                    int larguraDescricao, int colunaFocada,
                                    std::span<const CodigoFiscal> lista) {
    limpaPesquisa();
    travaOpcaoFiltro();
    cdsPesquisa->setProviderName(QString());
    setCaption(titulo);
    campoChavePrimaria = QStringLiteral("CODIGO");
    adicionaCampo(QStringLiteral("Código"), QStringLiteral("CODIGO"), larguraCodigo);
    adicionaCampo(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), larguraDescricao);
    gridPesquisaDBTableView1->setFocusedColumn(colunaFocada);
    cdsPesquisa->addFieldDef(QStringLiteral("CODIGO"), platform::FieldType::String,
                             capacidadeCodigo);
    cdsPesquisa->addFieldDef(QStringLiteral("DESCRICAO"), platform::FieldType::String, 1000);
    cdsPesquisa->createDataSet();
    for (const CodigoFiscal& linha : lista) {
        cdsPesquisa->append();
        cdsPesquisa->fieldByName(QStringLiteral("codigo"))
            ->setAsString(QString::fromUtf8(linha.codigo));
        cdsPesquisa->fieldByName(QStringLiteral("descricao"))
            ->setAsString(QString::fromUtf8(linha.descricao));
        cdsPesquisa->post();
    }
    executaPesquisa(QStringLiteral("SIT450"), QString(), false, nullptr);
}

void TfrmPesquisaGeral::PreparaPesquisaCST_ICMS() {
    mostraLista(QStringLiteral("Pesquisa CST ICMS"), 2, 50, 650, 1, CstIcms());
}

void TfrmPesquisaGeral::PreparaPesquisaCST_PIS() {
    mostraLista(QStringLiteral("Pesquisa CST PIS/COFINS"), 2, 50, 650, 1, CstPisCofins());
}

void TfrmPesquisaGeral::PreparaPesquisaIndicadorNatReceita() {
    mostraLista(QStringLiteral("Pesquisa Indicador Natureza da Receita"), 2, 100, 690, 1,
                IndicadorNaturezaFrete());
}

void TfrmPesquisaGeral::PreparaPesquisaNaturezaBaseCredito() {
    mostraLista(QStringLiteral("Pesquisa Natureza Base de Crédito"), 2, 100, 690, 1,
                NaturezaBaseCredito());
}

void TfrmPesquisaGeral::PreparaPesquisaEFD_PIS_COF_Tabela_4_3_7() {
    mostraLista(QStringLiteral("Pesquisa Base de Cálculo do Crédito - Tabela 4.3.7"), 2, 50, 650, 1,
                BaseCalculoCredito());
}

// Any tipo other than M605 or M205 leaves the list empty, and the grid then shows its empty text.
void TfrmPesquisaGeral::PreparaPesquisaCodigoDetalhamentoBlocoM(const QString& tipo) {
    std::span<const CodigoFiscal> lista;
    if (tipo == QLatin1String("M605")) {
        lista = ReceitaCofins();
    } else if (tipo == QLatin1String("M205")) {
        lista = ReceitaPisPasep();
    }
    mostraLista(QStringLiteral("Pesquisa Código da Receita"), 6, 80, 690, 0, lista);
}

// Estado is not read: every state gets the same list.
void TfrmPesquisaGeral::PreparaPesquisaCodigoReceita(const QString& Estado) {
    Q_UNUSED(Estado);
    mostraLista(QStringLiteral("Pesquisa Código da Receita"), 5, 120, 650, 1, ReceitaEstadual());
}

// Works like mostraLista but with six fields, filled by position. The order of campos and the
// order of valores must stay the same, because field(campo) pairs them by index. An anexo of "1"
// picks the assessment codes and any other value picks the document codes, and ANEXO records which
// set was used.
void TfrmPesquisaGeral::PreparaPesquisaAjusteICMS(const QString& anexo) {
    limpaPesquisa();
    travaOpcaoFiltro();
    cdsPesquisa->setProviderName(QString());
    setCaption(QStringLiteral("Pesquisa Ajustes EFD ICMS/IPI"));
    campoChavePrimaria = QStringLiteral("COD_AJUST");
    adicionaCampo(QStringLiteral("Código"), QStringLiteral("COD_AJUST"), 80);
    adicionaCampo(QStringLiteral("Descrição"), QStringLiteral("DESC_AJUST"), 700);
    gridPesquisaDBTableView1->setFocusedColumn(1);
    const std::pair<const char*, int> campos[] = {{"COD_AJUST", 10}, {"DESC_AJUST", 500},
                                                  {"VAL_AJUST", 10}, {"ANEXO", 1},
                                                  {"TIP_AJUST", 1},  {"USUARIO", 10}};
    for (const auto& [nome, capacidade] : campos) {
        cdsPesquisa->addFieldDef(QString::fromLatin1(nome), platform::FieldType::String,
                                 capacidade);
    }
    cdsPesquisa->createDataSet();
    const bool apuracao = anexo == QLatin1String("1");
    const QString conjunto =
        QString::fromLatin1(apuracao ? kAnexoAjustesApuracao : kAnexoAjustesDocumentos);
    for (const AjusteIcms& ajuste : apuracao ? AjustesApuracao() : AjustesDocumentos()) {
        cdsPesquisa->append();
        const QString valores[] = {
            QString::fromUtf8(ajuste.codigo),      QString::fromUtf8(ajuste.descricao),
            QString::fromLatin1(kValidadeAjustes), conjunto,
            QString(QLatin1Char(ajuste.tipo)),     QString::fromLatin1(kUsuarioAjustes)};
        for (int campo = 0; campo < 6; ++campo) {
            cdsPesquisa->field(campo)->setAsString(valores[campo]);
        }
        cdsPesquisa->post();
    }
    executaPesquisa(QStringLiteral("SIT450"), QString(), false, nullptr);
}

void TfrmPesquisaGeral::FormCreate() {
    Confirma = false;
}

// Queued from showEvent, so it runs after the show itself: the grid takes the focus, moves to the
// first row and opens the filter row for typing.
void TfrmPesquisaGeral::FormShow() {
    // Shown again without a new search, a confirmation left from the last showing would report a
    // search left with Esc as a choice.
    Confirma = false;
    gridPesquisa->setFocus();
    gridPesquisaDBTableView1->setFocusedRowIndex(0);
    gridPesquisaDBTableView1->focusFilterRow();
}

// Runs once per showing, queued from event().
void TfrmPesquisaGeral::FormActivate() {
    // The filter row is part of the grid: the typing stays there.
    if (!gridPesquisa->isAncestorOf(focusWidget())) {
        gridPesquisa->setFocus();
    }
}

// Closes without setting Confirma, so RetornaChavePesquisa returns empty.
void TfrmPesquisaGeral::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == platform::vk::Escape) {
        close();
    }
}

// Enter in the grid and a double click both end here.
void TfrmPesquisaGeral::btn1Click() {
    Confirma = true;
    close();
}

// Leaves Confirma false, as FormShow set it.
void TfrmPesquisaGeral::eBitBtn21Click() {
    cdsPesquisa->close();
    close();
}

void TfrmPesquisaGeral::gridPesquisaDBTableView1DblClick() {
    btn1Click();
}

// The keypad's plus and minus keys move the focus one row down or up. Setting key to 0 keeps the
// grid from handling them a second time.
void TfrmPesquisaGeral::gridPesquisaDBTableView1KeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == platform::vk::Return) {
        btn1Click();
    } else if (key == platform::vk::Add) {
        gridPesquisaDBTableView1->setFocusedRowIndex(gridPesquisaDBTableView1->focusedRowIndex() +
                                                     1);
        key = 0;
    } else if (key == platform::vk::Subtract) {
        gridPesquisaDBTableView1->setFocusedRowIndex(gridPesquisaDBTableView1->focusedRowIndex() -
                                                     1);
        key = 0;
    }
}

// Checked turns grid mode off, and unchecked turns it back on.
void TfrmPesquisaGeral::chkRecursoAvancadoPropertiesChange() {
    gridPesquisaDBTableView1->setGridMode(!chkRecursoAvancado->isChecked());
}

void TfrmPesquisaGeral::cxImage1Click() {
    AbrirQVwiki(EnderecoQVwiki(QStringLiteral(
        "/qvwiki/index.php?title=Especial:Entrar&returnto=Funcionalides_do_%22Grid%22")));
}

// A blank start becomes today, and the end always follows the start, so leaving the start gives a
// one-day range until the end is edited. The search runs again only when the end edit is left.
void TfrmPesquisaGeral::edtdtIniExit() {
    if (edtdtIni->text().trimmed().isEmpty()) {
        edtdtIni->setDate(QDate::currentDate());
    }
    edtdtFim->setDate(edtdtIni->date());
}

void TfrmPesquisaGeral::edtdtIniKeyPress(QChar& key) {
    if (!ehTeclaDeData(key)) {
        key = QChar();
    }
}

// A blank end takes the start date. A valid range runs the last search again with the remembered
// table, filter and query, but only when the range differs from the one last bound. An end before
// the start is refused: the user is warned, the end is reset to the start and the focus goes back
// to it.
void TfrmPesquisaGeral::edtdtFimExit() {
    if (edtdtFim->text().trimmed().isEmpty()) {
        edtdtFim->setDate(edtdtIni->date());
    }
    if (edtdtFim->date() >= edtdtIni->date()) {
        // Leaving the edit without changing the range keeps the row the user stands on.
        if (edtdtIni->date() != m_inicioPesquisado || edtdtFim->date() != m_fimPesquisado) {
            executaPesquisa(tabelaPesquisa, filtroPesquisa, false, ibqAux);
        }
        return;
    }
    platform::messageBox(QStringLiteral("Data inicial maior que a data final."),
                         QStringLiteral("QV Informa !"), platform::DialogType::Warning,
                         platform::DialogButton::Ok);
    edtdtFim->setDate(edtdtIni->date());
    edtdtFim->setFocus();
}

void TfrmPesquisaGeral::edtdtFimKeyPress(QChar& key) {
    if (!ehTeclaDeData(key)) {
        key = QChar();
    }
}

// The base class handles the event first. The flag, which each showEvent resets, lets only the
// first activation of each showing queue FormActivate.
bool TfrmPesquisaGeral::event(QEvent* event) {
    const bool result = platform::Form::event(event);
    // Activated as a form is: once shown, not again when a message box over it closes.
    if (event->type() == QEvent::WindowActivate && !m_ativado) {
        m_ativado = true;
        platform::dispatch([this] { FormActivate(); });
    }
    return result;
}

// A query that has finished loading stays open, so the focused row's key can still be read after
// the dialog closes.
void TfrmPesquisaGeral::hideEvent(QHideEvent* event) {
    platform::Form::hideEvent(event);
    // Rows still on their way cannot be picked: nobody waits for them.
    auto* banco = qobject_cast<platform::SqlQuery*>(dsPesquisa->dataSet());
    if (banco && banco->loadingRows()) {
        banco->close();
    }
}

// m_ativado is cleared so that the next activation runs FormActivate, and FormShow is queued to
// run after the show completes.
void TfrmPesquisaGeral::showEvent(QShowEvent* event) {
    // Drawn on the first showing: its bold face costs every start-up a font of its own.
    if (cxImage1->picture().isNull()) {
        cxImage1->setPicture(figuraAjuda());
    }
    platform::Form::showEvent(event);
    m_ativado = false;
    platform::dispatch([this] { FormShow(); });
}
