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
    void PesquisaImpostoSiteCupom(bool qryCarregado, platform::DataSet* query,
                                  const QString& filtroAdicional);
    void PreparaPesquisaATEND_FUNCIONARIO(bool qryCarregado, platform::DataSet* query,
                                          const QString& filtroAdicional);
    void PreparaPesquisaC450(bool qryCarregado, platform::DataSet* query,
                             const QString& filtroAdicional);
    void PreparaPesquisaC460(bool qryCarregado, platform::DataSet* query,
                             const QString& filtroAdicional);
    void PreparaPesquisaCEDENTE(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaCIAP(bool qryCarregado, platform::DataSet* query,
                             const QString& filtroAdicional);
    void PreparaPesquisaCliente(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaCOBRANCANOSSONUMERO(bool qryCarregado, platform::DataSet* query,
                                            const QString& filtroAdicional);
    void PreparaPesquisaCondicaoPagamento(bool qryCarregado, platform::DataSet* query,
                                          const QString& filtroAdicional);
    void PreparaPesquisaCONFSEGDESEMP(bool qryCarregado, platform::DataSet* query,
                                      const QString& filtroAdicional);
    void PreparaPesquisaCONTRIBUINTES(bool qryCarregado, platform::DataSet* query,
                                      const QString& filtroAdicional);
    void PreparaPesquisaCTContas(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaCTFilial(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaCTHISTOR(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaCTLANCAM(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaCTTPLAN(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaCXCONTAS(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaCXHIST(bool qryCarregado, platform::DataSet* query,
                               const QString& filtroAdicional);
    void PreparaPesquisaFornecedor(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaGropoEmpresa(bool qryCarregado, platform::DataSet* query,
                                     const QString& filtroAdicional);
    void PreparaPesquisaGropoProdutos(bool qryCarregado, platform::DataSet* query,
                                      const QString& filtroAdicional);
    void PreparaPesquisaItem(bool qryCarregado, platform::DataSet* query,
                             const QString& filtroAdicional);
    void PreparaPesquisaLFCODCFO(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaMaquina(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaMovim(bool qryCarregado, platform::DataSet* query,
                              const QString& filtroAdicional);
    void PreparaPesquisaMPneus(bool qryCarregado, platform::DataSet* query,
                               const QString& filtroAdicional);
    void PreparaPesquisaMPOSPNEU(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaMTPMPNEU(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaMVeiculo(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaNFSERV_ICON(bool qryCarregado, platform::DataSet* query,
                                    const QString& filtroAdicional);
    void PreparaPesquisaNUCLEOS(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaOP_ACESSORIOS(bool qryCarregado, platform::DataSet* query,
                                      const QString& filtroAdicional);
    void PreparaPesquisaOP_AUTOCLAVE(bool qryCarregado, platform::DataSet* query,
                                     const QString& filtroAdicional);
    void PreparaPesquisaOP_CADPNEU(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaOP_DANO(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaOP_DEFEXAMEINTER(bool qryCarregado, platform::DataSet* query,
                                         const QString& filtroAdicional);
    void PreparaPesquisaOP_DESENHO(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaOP_ENTPNEU(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaOP_FABRICANTE(bool qryCarregado, platform::DataSet* query,
                                      const QString& filtroAdicional);
    void PreparaPesquisaOP_FLUXO(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaOP_FORNECEDMP(bool qryCarregado, platform::DataSet* query,
                                      const QString& filtroAdicional);
    void PreparaPesquisaOP_MAQRASPA(bool qryCarregado, platform::DataSet* query,
                                    const QString& filtroAdicional);
    void PreparaPesquisaOP_MEDIDA(bool qryCarregado, platform::DataSet* query,
                                  const QString& filtroAdicional);
    void PreparaPesquisaOP_MODELO(bool qryCarregado, platform::DataSet* query,
                                  const QString& filtroAdicional);
    void PreparaPesquisaOP_MOT_SUCAT(bool qryCarregado, platform::DataSet* query,
                                     const QString& filtroAdicional);
    void PreparaPesquisaOP_NCONF(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaOP_OPERACAO(bool qryCarregado, platform::DataSet* query,
                                    const QString& filtroAdicional);
    void PreparaPesquisaOP_PREMOLD(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaOP_PROCESSO(bool qryCarregado, platform::DataSet* query,
                                    const QString& filtroAdicional);
    void PreparaPesquisaOP_TAB_CUS(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaOP_TPACESSORIO(bool qryCarregado, platform::DataSet* query,
                                       const QString& filtroAdicional);
    void PreparaPesquisaOP_TPBORRA(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaOP_TPPNEU(bool qryCarregado, platform::DataSet* query,
                                  const QString& filtroAdicional);
    void PreparaPesquisaOperador(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaPedidoVenda(bool qryCarregado, platform::DataSet* query,
                                    const QString& filtroAdicional);
    void PreparaPesquisaPedidoVendedorWeb(bool qryCarregado, platform::DataSet* query,
                                          const QString& filtroAdicional);
    void PreparaPesquisaSCOTACAO(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIBANCOS(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSICADTP(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaSICEP(bool qryCarregado, platform::DataSet* query,
                              const QString& filtroAdicional);
    void PreparaPesquisaSICRTC(bool qryCarregado, platform::DataSet* query,
                               const QString& filtroAdicional);
    void PreparaPesquisaSIESTBAN(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIESTEST(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIESTOBS(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSiestpro(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIESTRPA(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIESTRPAJ(bool qryCarregado, platform::DataSet* query,
                                  const QString& filtroAdicional);
    void PreparaPesquisaSIESTTRA(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIESTUNI(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSiFatGer(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSiFatura(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIFICDES(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIFICHAP(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIFICMED(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIFICMOD(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIFICPRO(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSIMOTOR(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaSINF(bool qryCarregado, platform::DataSet* query,
                             const QString& filtroAdicional);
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
    void PreparaPesquisaSIOPRODU(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    // The filter, when given, starts with "and": it follows the text's own condition.
    void PreparaPesquisaSIPIVENDA(platform::DataSet* query, const QString& filtroAdicional);
    void PreparaPesquisaSIRBDOC(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaSIRBMOV(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaSITPDOC(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaTABAJUST(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaTipoMov(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaTransportador(bool qryCarregado, platform::DataSet* query,
                                      const QString& filtroAdicional);
    void PreparaPesquisaUCTABUSERS(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaVendedor(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaCSTPisCof(bool qryCarregado, platform::DataSet* query,
                                  const QString& filtroAdicional);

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

extern TfrmPesquisaGeral* frmPesquisaGeral;
