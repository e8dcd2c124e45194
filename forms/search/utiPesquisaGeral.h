#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <span>

#include "platform/ui/Form.h"

namespace Ui {
class TfrmPesquisaGeral;
}
namespace platform {
class CheckBox;
class DataSet;
class DataSetProvider;
class DataSource;
class DateEdit;
class DBTableView;
class Grid;
class Image;
class Label;
class MemTable;
class Panel;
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
    platform::SqlQuery* ibqAux;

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

    // Database searches. `query` is the caller's SqlQuery (the company database) or SqlReadQuery;
    // `filtroAdicional` an SQL condition written by the calling program, never by the user.
    void PreparaPesquisaCliente(bool qryCarregado, platform::DataSet* query,
                                const QString& filtroAdicional);
    void PreparaPesquisaCTHISTOR(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaFornecedor(bool qryCarregado, platform::DataSet* query,
                                   const QString& filtroAdicional);
    void PreparaPesquisaItem(bool qryCarregado, platform::DataSet* query,
                             const QString& filtroAdicional);
    void PreparaPesquisaMVeiculo(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    void PreparaPesquisaSINFES(bool qryCarregado, platform::DataSet* query,
                               const QString& filtroAdicional);
    void PreparaPesquisaSINFSERV(bool qryCarregado, platform::DataSet* query,
                                 const QString& filtroAdicional);
    // The filter, when given, starts with "and": it follows the text's own condition.
    void PreparaPesquisaSIPIVENDA(platform::DataSet* query, const QString& filtroAdicional);
    void PreparaPesquisaSIRBDOC(bool qryCarregado, platform::DataSet* query,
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
    void showEvent(QShowEvent* event) override;

private:
    void executaPesquisa(const QString& tabela, const QString& filtro, bool qryCarregado,
                         platform::DataSet* query);
    // The form as designed, with no search in it.
    void limpaPesquisa();
    // The first steps of a database search: a clean form and its filter option.
    void iniciaPesquisa(const PesquisaBanco& pesquisa, const QString& filtroAdicional);
    // Title, key, columns, auto width and focused column of a database search.
    void montaPesquisa(const PesquisaBanco& pesquisa, platform::DataSet* query);
    void executaPesquisaDoCatalogo(const QString& preset, bool qryCarregado,
                                   platform::DataSet* query, const QString& filtroAdicional);
    // A database search over the service invoices, with the date area: a change of the range
    // searches `query` again.
    void executaPesquisaComIntervalo(const QString& preset, bool qryCarregado,
                                     platform::DataSet* query, const QString& filtroAdicional);
    void mostraIntervalo(platform::DataSet* query, const QString& filtroAdicional);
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
