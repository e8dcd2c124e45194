#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <span>

#include "platform/data/DataSet.h"
#include "platform/ui/Form.h"

namespace Ui {
class TfrmPesquisaGeral;
}
namespace platform {
class CheckBox;
class DataSetProvider;
class DataSource;
class DateEdit;
class DBTableView;
class Grid;
class Image;
class Label;
class MemTable;
class Panel;
class SqlDataSet;
class SqlQuery;
}  // namespace platform
class TeBitBtn2;
struct CodigoFiscal;
struct PesquisaBanco;

// A database search that is its catalogue row and nothing more: the slot runs the row of its own
// name, so that adding one takes its row and this line.
#define PESQUISA_DO_CATALOGO(preset)                                                              \
    void preset(bool qryCarregado, platform::DataSet* query, const QString& filtroAdicional) {    \
        executaPesquisaDoCatalogo(QStringLiteral(#preset), qryCarregado, query, filtroAdicional); \
    }

// The general search dialog: a preset prepares it for one table or code list, the caller shows
// it modally and then reads the chosen row's key with RetornaChavePesquisa. Every preset starts
// from a clean form, so one instance serves any number of searches.
class TfrmPesquisaGeral final : public platform::Form {
    Q_OBJECT

public:
    explicit TfrmPesquisaGeral(QWidget* parent = nullptr);
    ~TfrmPesquisaGeral() override;

    platform::Panel* cxTabControl2;
    platform::CheckBox* chkRecursoAvancado;
    platform::Image* cxImage1;
    platform::Label* lbldtIni;
    platform::Label* lbldtFim;
    platform::DateEdit* edtdtIni;
    platform::DateEdit* edtdtFim;
    platform::Grid* gridPesquisa;
    platform::DBTableView* gridPesquisaDBTableView1;
    platform::Panel* cxTabControl1;
    TeBitBtn2* btn1;
    TeBitBtn2* eBitBtn21;

    platform::DataSource* dsPesquisa;
    platform::MemTable* cdsPesquisa;
    platform::DataSetProvider* dspConsulta;
    // The query a change of the date range searches again: the form's own until a service
    // invoice search hands over the caller's.
    platform::SqlDataSet* ibqAux;

    // Whether the user confirmed a row in the latest search.
    bool Confirma = false;
    // The key field, or several separated by ";".
    QString campoChavePrimaria;

    void preparaPesquisaGeral(platform::DataSet* DataSet, const QString& TituloPesquisa,
                              const QString& chavePrimaria);
    void adicionaCampo(const QString& tituloCampo, const QString& Nomecampo, int largura);
    // The confirmed row's key fields joined with "-", empty ones left out; empty when nothing was
    // confirmed. Throws platform::DatabaseError for a key field the rows lack.
    QString RetornaChavePesquisa();

public Q_SLOTS:
    // Database searches, one per table (PresetsDoCatalogo names them, so a caller can also run
    // one by name). `query` is the caller's SqlQuery (the company database) or SqlReadQuery;
    // `filtroAdicional` an SQL condition written by the calling program, never by the user.
    PESQUISA_DO_CATALOGO(PesquisaImpostoSiteCupom)
    PESQUISA_DO_CATALOGO(PreparaPesquisaATEND_FUNCIONARIO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaC450)
    PESQUISA_DO_CATALOGO(PreparaPesquisaC460)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCEDENTE)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCIAP)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCliente)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCOBRANCANOSSONUMERO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCondicaoPagamento)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCONFSEGDESEMP)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCONTRIBUINTES)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCTContas)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCTFilial)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCTHISTOR)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCTLANCAM)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCTTPLAN)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCXCONTAS)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCXHIST)
    PESQUISA_DO_CATALOGO(PreparaPesquisaFornecedor)
    PESQUISA_DO_CATALOGO(PreparaPesquisaGropoEmpresa)
    PESQUISA_DO_CATALOGO(PreparaPesquisaGropoProdutos)
    PESQUISA_DO_CATALOGO(PreparaPesquisaItem)
    PESQUISA_DO_CATALOGO(PreparaPesquisaLFCODCFO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaMaquina)
    PESQUISA_DO_CATALOGO(PreparaPesquisaMovim)
    PESQUISA_DO_CATALOGO(PreparaPesquisaMPneus)
    PESQUISA_DO_CATALOGO(PreparaPesquisaMPOSPNEU)
    PESQUISA_DO_CATALOGO(PreparaPesquisaMTPMPNEU)
    PESQUISA_DO_CATALOGO(PreparaPesquisaMVeiculo)
    void PreparaPesquisaNFSERV_ICON(bool qryCarregado, platform::DataSet* query,
                                    const QString& filtroAdicional);
    PESQUISA_DO_CATALOGO(PreparaPesquisaNUCLEOS)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_ACESSORIOS)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_AUTOCLAVE)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_CADPNEU)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_DANO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_DEFEXAMEINTER)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_DESENHO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_ENTPNEU)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_FABRICANTE)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_FLUXO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_FORNECEDMP)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_MAQRASPA)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_MEDIDA)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_MODELO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_MOT_SUCAT)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_NCONF)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_OPERACAO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_PREMOLD)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_PROCESSO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_TAB_CUS)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_TPACESSORIO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_TPBORRA)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOP_TPPNEU)
    PESQUISA_DO_CATALOGO(PreparaPesquisaOperador)
    PESQUISA_DO_CATALOGO(PreparaPesquisaPedidoVenda)
    PESQUISA_DO_CATALOGO(PreparaPesquisaPedidoVendedorWeb)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSCOTACAO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIBANCOS)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSICADTP)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSICEP)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSICRTC)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIESTBAN)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIESTEST)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIESTOBS)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSiestpro)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIESTRPA)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIESTRPAJ)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIESTTRA)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIESTUNI)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSiFatGer)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSiFatura)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIFICDES)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIFICHAP)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIFICMED)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIFICMOD)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIFICPRO)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIMOTOR)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSINF)
    // With IngnorarConhecimentos only entries with a non-zero total are listed.
    void PreparaPesquisaSINFENT2(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional, bool IngnorarConhecimentos);
    void PreparaPesquisaSINFES(bool qryCarregado, platform::DataSet* query,
                               const QString& filtroAdicional);
    // The service invoice searches: SINFSERV and SINFES add the date range; a change of the range
    // searches `query` again, and so does the form for the two without one.
    void PreparaPesquisaSINFSERV(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSINFSERV_QVICON(bool qryCarregado, platform::DataSet* query,
                                        const QString& filtroAdicional);
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIOPRODU)
    // The filter, when given, starts with "and": it follows the text's own condition.
    void PreparaPesquisaSIPIVENDA(platform::DataSet* query, const QString& filtroAdicional);
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIRBDOC)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSIRBMOV)
    PESQUISA_DO_CATALOGO(PreparaPesquisaSITPDOC)
    PESQUISA_DO_CATALOGO(PreparaPesquisaTABAJUST)
    PESQUISA_DO_CATALOGO(PreparaPesquisaTipoMov)
    PESQUISA_DO_CATALOGO(PreparaPesquisaTransportador)
    PESQUISA_DO_CATALOGO(PreparaPesquisaUCTABUSERS)
    PESQUISA_DO_CATALOGO(PreparaPesquisaVendedor)
    PESQUISA_DO_CATALOGO(PreparaPesquisaCSTPisCof)

    // Searches over the code lists built into the program.
    void PreparaPesquisaCST_ICMS();
    void PreparaPesquisaCST_PIS();
    void PreparaPesquisaIndicadorNatReceita();
    void PreparaPesquisaNaturezaBaseCredito();
    void PreparaPesquisaEFD_PIS_COF_Tabela_4_3_7();
    // "M605" the COFINS codes, "M205" the PIS/Pasep codes, anything else none.
    void PreparaPesquisaCodigoDetalhamentoBlocoM(const QString& tipo);
    // The state is not consulted: the list is the same for all.
    void PreparaPesquisaCodigoReceita(const QString& Estado);
    // "1" the assessment adjustments, anything else the document adjustments.
    void PreparaPesquisaAjusteICMS(const QString& anexo);

public:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void btn1Click();
    void eBitBtn21Click();
    void gridPesquisaDBTableView1DblClick();
    void gridPesquisaDBTableView1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void chkRecursoAvancadoPropertiesChange();
    void cxImage1Click();
    void edtdtIniExit();
    void edtdtIniKeyPress(QChar& key);
    void edtdtFimExit();
    void edtdtFimKeyPress(QChar& key);

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void executaPesquisa(const QString& tabela, const QString& filtro, bool qryCarregado,
                         platform::DataSet* query);
    // The text with the caller's filter, and with the date range when it is shown (its two
    // dates go to `valores`). `filtroComoLinha`: the filter is a line added as it is.
    QString comCondicao(const QString& texto, bool filtroComoLinha, const QString& filtro,
                        QVariantList& valores);
    // The form as designed, with no search in it.
    void limpaPesquisa();
    // The first steps of a database search: a clean form and its filter option.
    void iniciaPesquisa(const PesquisaBanco& pesquisa, const QString& filtroAdicional);
    // Title, key, columns, auto width and focused column of a database search.
    void montaPesquisa(const PesquisaBanco& pesquisa, platform::DataSet* query);
    void executaPesquisaDoCatalogo(const QString& preset, bool qryCarregado,
                                   platform::DataSet* query, const QString& filtroAdicional);
    // A database search over the service invoices: the caller's query is the one a change of the
    // date range searches again; `comIntervalo` shows the date area.
    void executaPesquisaDeServico(const QString& preset, bool qryCarregado,
                                  platform::DataSet* query, const QString& filtroAdicional,
                                  bool comIntervalo);
    void mostraIntervalo();
    void travaOpcaoFiltro();
    // A code list of two text fields, code and description, into the in-memory table.
    void mostraLista(const QString& titulo, int capacidadeCodigo, int larguraCodigo,
                     int larguraDescricao, int colunaFocada, std::span<const CodigoFiscal> lista);

    std::unique_ptr<Ui::TfrmPesquisaGeral> ui;
    platform::SqlQuery* m_ibqProprio;
    // The date range of the last search run with the date area shown.
    QDate m_inicioPesquisado;
    QDate m_fimPesquisado;
    bool m_ativado = false;  // since the form was last shown
};

#undef PESQUISA_DO_CATALOGO

extern TfrmPesquisaGeral* frmPesquisaGeral;
