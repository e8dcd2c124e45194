/*
 * Exercises the general search form against a small company database held on SQLite and, when a
 * server answers, on PostgreSQL. initTestCase opens both engines once and fills each open
 * connection with the same tables and rows; init then gives each test a fresh form, a fresh query
 * bound to the SQLite connection and a cleared global filter flag. Tests build a search with a
 * PreparaPesquisa method, read the grid's rows through valoresMostrados, and drive the modal form
 * with mostraEFaz, checking the key RetornaChavePesquisa returns after each way of closing.
 * Data-driven cases move the query to their connection through usaBanco and skip when that
 * connection is closed.
 */
#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "components/ebotoes2.h"
#include "forms/search/utiPesquisaGeral.h"
#include "platform/core/Exception.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumericEdits.h"
#include "support/ModalDriver.h"
#include "support/TestDatabases.h"
#include "support/TestMain.h"
#include "util/qvUtil.h"

using platform::DataSet;

namespace {

// Connection names for the two engines; every test's query starts on kBanco, and usaBanco moves it
// to the other one.
const QString kBanco = QStringLiteral("pesquisa");
const QString kBancoPostgres = QStringLiteral("pesquisa_pg");
// Taken once when the test program starts; the service invoice dates and the expected defaults of
// the date range are both counted from it.
const QDate kHoje = QDate::currentDate();
// The table names handed to openTestEngines together with both connection names.
const QStringList kTabelas{"CLIENTES", "FORNECED", "SIGRUPO",  "ITEM",     "SIRBDOC",  "CTHISTOR",
                           "MVEICULO", "TIPOMOV",  "SIPVENDA", "SINFSERV", "TABCSTPC", "SINF"};

// A small company database on an open connection: each table with rows that tell whether a
// text, its condition and its closing line were joined right.
void preencheBanco(const QString& conexao) {
    // Runs each statement on the given connection, so the same schema and rows land on SQLite and
    // on PostgreSQL.
    const auto sql = [&conexao](const QString& texto) { testing_support::runSql(texto, conexao); };
    sql("CREATE TABLE CLIENTES (CODIGO_CLI INTEGER PRIMARY KEY, STATUS_CLI TEXT, Nome_CLI TEXT, "
        "FANT_CLI TEXT, RET_ISS TEXT, CIDADE_CLI TEXT, ESTADO_CLI TEXT, BAIRRO_CLI TEXT, "
        "end_CLI TEXT, Nro_CLI TEXT, CEP_CLI TEXT, Fone_CLI TEXT, CPF_CLI TEXT, CGC_CLI TEXT, "
        "insest_CLI TEXT, email TEXT)");
    // Inserted out of key order, 4 first, so that only the search text's closing ORDER BY yields
    // 1, 2, 3, 4; customer 3 is the only one outside MG.
    sql("INSERT INTO CLIENTES (CODIGO_CLI, STATUS_CLI, Nome_CLI, CIDADE_CLI, ESTADO_CLI) VALUES "
        "(4, 'A', 'Luana Prado', 'Uberaba', 'MG'), (1, 'A', 'Ana Souza', 'Uberaba', 'MG'), "
        "(2, 'A', 'Bruno Lima', 'Uberlândia', 'MG'), (3, 'I', 'Mariana Alves', 'São Paulo', 'SP')");
    sql("CREATE TABLE FORNECED (Codigo_For INTEGER PRIMARY KEY, nome_for TEXT, CIDADE_FOR TEXT, "
        "end_FOR TEXT, nro_FOR TEXT, BAIRRO_FOR TEXT, CEP_FOR TEXT, ESTADO_FOR TEXT, "
        "Fone_FOR TEXT, CPF_FOR TEXT, CGC_FOR TEXT, insest_FOR TEXT, email TEXT)");
    // Two suppliers in Uberaba, stored 30 before 10; the filtered case expects them back as 10,
    // 30.
    sql("INSERT INTO FORNECED (Codigo_For, nome_for, CIDADE_FOR) VALUES (30, 'Pneus Brasil', "
        "'Uberaba'), (10, 'Borrachas Minas', 'Uberaba'), (20, 'Aço Forte', 'Araxá')");
    sql("CREATE TABLE SIGRUPO (CODIGO_GRU INTEGER, DESC_GRU TEXT)");
    sql("INSERT INTO SIGRUPO VALUES (1, 'Pneus'), (2, 'Câmaras')");
    sql("CREATE TABLE ITEM (coditem TEXT, STATUS_ITM TEXT, DESCRICAO TEXT, UNIDADE TEXT, "
        "CDTRIBI TEXT, CODTRIBUT TEXT, DESCNUM TEXT, GRUPO INTEGER, SALATUAL NUMERIC(15,3), "
        "Vendanorm NUMERIC(15,2), Cod_NCM TEXT)");
    // The codes carry trailing spaces, which the item search trims; groups 1 and 2 match the
    // SIGRUPO rows, so each item has a group description to join.
    sql("INSERT INTO ITEM (coditem, DESCRICAO, GRUPO) VALUES ('B7  ', 'Câmara aro 22', 2), "
        "('A1  ', 'Pneu 295', 1), ('A2  ', 'Câmara aro 20', 2)");
    sql("CREATE TABLE SIRBDOC (CODIGO_DOC INTEGER, DESC_DOC TEXT, CEDENTE INTEGER)");
    // Cedente 1 owns documents 3 and 1, stored in that order; document 2 belongs to cedente 2 and
    // must be filtered out.
    sql("INSERT INTO SIRBDOC VALUES (3, 'Boleto', 1), (1, 'Cheque', 1), (2, 'Depósito', 2)");
    sql("CREATE TABLE CTHISTOR (codigo_his INTEGER, desc_his TEXT)");
    // Two histories begin with Pagamento, 9 stored before 7, and one does not.
    sql("INSERT INTO CTHISTOR VALUES (9, 'Pagamento de fornecedor'), (5, 'Recebimento'), "
        "(7, 'Pagamento de salário')");
    sql("CREATE TABLE MVEICULO (Codigo INTEGER, Placa TEXT, Nome TEXT, Renavam TEXT, Marca TEXT, "
        "Cor TEXT, Ano_Fabric INTEGER, STATUS TEXT)");
    // Vehicle 2 is Branco but has STATUS 'I'; the OR-filter case expects 1, 3, so the search
    // text's own condition must keep vehicle 2 out and the OR must not escape that condition.
    sql("INSERT INTO MVEICULO (Codigo, Placa, Cor, STATUS) VALUES (1, 'ABC1D23', 'Prata', 'A'), "
        "(2, 'XYZ9K87', 'Branco', 'I'), (3, 'QWE4R56', 'Branco', 'A'), (4, 'RTY7U89', 'Azul', "
        "'A')");
    sql("CREATE TABLE TIPOMOV (CODIGO_TM INTEGER, DESC_TM TEXT)");
    sql("INSERT INTO TIPOMOV VALUES (1, 'Venda'), (2, 'Serviço')");
    sql("CREATE TABLE SIPVENDA (CODIGO_PVE INTEGER, DATA_PVE DATE, CDCLI_PVE INTEGER, "
        "VRTOT_PVE NUMERIC(15,2), VRDES_PVE NUMERIC(15,2), COD_TM_PVE INTEGER, DAV_CAN TEXT)");
    // Sale 12 is the only one with DAV_CAN 'S', so the filter "and DAV_CAN = 'N'" leaves 11 and
    // 13.
    sql("INSERT INTO SIPVENDA VALUES (11, '2026-01-05', 1, 100, 10, 1, 'N'), "
        "(12, '2026-01-06', 2, 50, 0, 1, 'S'), (13, '2026-01-07', 3, 70, 5, 1, 'N')");
    sql("CREATE TABLE SINFSERV (NO_REG INTEGER, CODIGO_NF INTEGER, SERIE_NF TEXT, DATA_NF DATE, "
        "DT_SAI DATE, VRTOTAL_NF NUMERIC(15,2), CODCLI_NF INTEGER, NATOPER_NF INTEGER, "
        "NF_CAN TEXT)");
    // These rows are bound rather than written as literals because their dates are relative to
    // kHoje; each insert takes NO_REG, a CODIGO_NF of 1000 plus NO_REG, the same date twice, and
    // the cancelled flag.
    QSqlQuery nota(QSqlDatabase::database(conexao));
    nota.prepare(QStringLiteral("INSERT INTO SINFSERV VALUES (?, ?, '1', ?, ?, 10, 1, 2, ?)"));
    // Per invoice, its NO_REG, its offset in days from today and its cancelled flag: 1 at -100, 2
    // at -50, 3 today, 4 at -10 and cancelled. The default range of the last 90 days therefore
    // holds 2, 3 and 4.
    const std::tuple<int, int, QString> notas[] = {
        {1, -100, "N"}, {2, -50, "N"}, {3, 0, "N"}, {4, -10, "S"}};
    for (const auto& [registro, dias, cancelada] : notas) {
        nota.addBindValue(registro);
        nota.addBindValue(1000 + registro);
        nota.addBindValue(kHoje.addDays(dias));
        nota.addBindValue(kHoje.addDays(dias));
        nota.addBindValue(cancelada);
        QVERIFY(nota.exec());
    }
    // Own invoices stored out of the order of their key, code and series.
    sql("CREATE TABLE SINF (CODIGO_NF INTEGER NOT NULL, SERIE_NF VARCHAR(3) NOT NULL, "
        "DATA_NF DATE, DT_SAI DATE, NATOPER_NF INTEGER, VRTOTAL_NF NUMERIC(15,2), PLACA_UF TEXT, "
        "NF_CAN TEXT, CODFISCAL TEXT, PLACA_nf TEXT, CODCLI_NF INTEGER, "
        "PRIMARY KEY (CODIGO_NF, SERIE_NF))");
    // Four rows, two of them sharing code 7 in different series, stored out of the order of their
    // key.
    sql("INSERT INTO SINF (CODIGO_NF, SERIE_NF, NATOPER_NF, CODFISCAL, CODCLI_NF) VALUES "
        "(7, '2', 1, '5102', 1), (12, '1', 1, '6102', 2), (7, '1', 2, '1102', 10), "
        "(3, '1', 1, '5102', 4)");
    sql("CREATE TABLE TABCSTPC (codigo TEXT, descricao TEXT)");
    // Three codes from '50' up, which the CSTPisCof filter case expects as 50, 70, 98.
    sql("INSERT INTO TABCSTPC VALUES ('01', 'Operação Tributável'), ('50', 'Crédito'), "
        "('70', 'Aquisição'), ('98', 'Outras entradas')");
}

using Preset = std::function<void(TfrmPesquisaGeral&, DataSet*, const QString&)>;

// Maps each preset name used by presetRunsItsText to a lambda calling its PreparaPesquisa method
// with the given query and filter; the first argument is false in each case except SIPIVENDA,
// whose method takes no such flag. The map is built once, on the first call.
const std::map<QString, Preset>& presets() {
    static const std::map<QString, Preset> porNome{
        {"Cliente",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaCliente(false, q, filtro); }},
        {"CTHISTOR",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaCTHISTOR(false, q, filtro); }},
        {"Fornecedor",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaFornecedor(false, q, filtro); }},
        {"Item", [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaItem(false, q, filtro); }},
        {"MVeiculo",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaMVeiculo(false, q, filtro); }},
        {"SINFSERV",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaSINFSERV(false, q, filtro); }},
        {"SIPIVENDA",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaSIPIVENDA(q, filtro); }},
        {"SINF", [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaSINF(false, q, filtro); }},
        {"SIRBDOC",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaSIRBDOC(false, q, filtro); }},
        {"CSTPisCof",
         [](auto& f, auto* q, auto& filtro) { f.PreparaPesquisaCSTPisCof(false, q, filtro); }},
    };
    return porNome;
}

// The values of `campo` in the rows the grid shows, in their order; of several fields
// ("codigo_nf;serie_nf") joined by "-".
QStringList valoresMostrados(TfrmPesquisaGeral& form, const QString& campo) {
    // Reads whatever data set the form's data source holds, which may be the query itself or the
    // form's in-memory table.
    DataSet* mostrado = form.dsPesquisa->dataSet();
    // Every row of a search comes in the background: the grid shows them once they are there.
    if (const auto* linhas = dynamic_cast<const platform::DatabaseRows*>(mostrado);
        linhas && !QTest::qWaitFor([linhas] { return !linhas->loadingRows(); }, 30000)) {
        return {QStringLiteral("(as linhas não chegaram)")};
    }
    QStringList valores;
    for (mostrado->first(); !mostrado->eof(); mostrado->next()) {
        QStringList partes;
        // Each name of a ';'-separated list is looked up in turn, so "codigo_nf;serie_nf" on the
        // row (7, '2') gives "7-2".
        for (const QString& parte : campo.split(QLatin1Char(';'))) {
            partes << mostrado->fieldByName(parte)->asString();
        }
        valores << partes.join(QLatin1Char('-'));
    }
    // Moves back to the first row, so a later RetornaChavePesquisa reads the first row's key, as
    // builtInLists relies on.
    mostrado->first();
    return valores;
}

// The same, in code order, for a text that orders nothing.
QStringList registrosMostrados(TfrmPesquisaGeral& form) {
    QStringList registros = valoresMostrados(form, QStringLiteral("NO_REG"));
    // A plain string sort, which gives code order for the single-digit NO_REG values used here.
    std::sort(registros.begin(), registros.end());
    return registros;
}

}  // namespace

class TestPesquisaGeral : public QObject {
    Q_OBJECT

private:
    // Holds the SQLite database file for the whole test case.
    QTemporaryDir m_pasta;
    // Both the form and the query are recreated by init for each test and destroyed by cleanup,
    // the form first.
    std::unique_ptr<TfrmPesquisaGeral> form;
    std::unique_ptr<platform::SqlQuery> query;

    // Shows the form modally, lets `acao` act on it and returns once it has closed.
    void mostraEFaz(const std::function<void()>& acao) {
        // Acts once the window is active, as in the input-box tests; a form the action left open
        // is closed so that showModal returns.
        auto watch = testing_support::onNextModal([this, acao](QWidget*) {
            if (QTest::qWaitForWindowActive(form.get())) {
                acao();
            }
            if (form->isVisible()) {
                // Queued with a zero delay so that the close runs from the event loop after this
                // callback returns.
                QTimer::singleShot(0, form.get(), [this] { form->close(); });
            }
        });
        form->showModal();
    }

    // The grid's view widget, which the key and mouse events of the closing tests are sent to.
    platform::GridSite* grade() { return form->gridPesquisa->site(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_pasta.isValid());
        const QString erro = testing_support::openTestEngines(
            kBanco, m_pasta.filePath(QStringLiteral("empresa.db")), kBancoPostgres, kTabelas);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        if (QSqlDatabase::database(kBancoPostgres, false).isOpen()) {
            // The text type name the company's texts cast to, as the company database declares
            // it.
            testing_support::runSql(QStringLiteral("DROP DOMAIN IF EXISTS sql_varchar"),
                                    kBancoPostgres);
            // Dropped just before and created again, so a server that still has the domain from an
            // earlier run accepts the statement.
            testing_support::runSql(QStringLiteral("CREATE DOMAIN sql_varchar AS varchar"),
                                    kBancoPostgres);
            // And its conditional function, which PostgreSQL lacks.
            testing_support::runSql(
                QStringLiteral("CREATE OR REPLACE FUNCTION iif(boolean, anyelement, anyelement) "
                               "RETURNS anyelement LANGUAGE sql IMMUTABLE "
                               "AS 'SELECT CASE WHEN $1 THEN $2 ELSE $3 END'"),
                kBancoPostgres);
        }
        // Each connection that openConnections returns receives the same tables and rows from
        // preencheBanco.
        for (const QString& conexao : testing_support::openConnections({kBanco, kBancoPostgres})) {
            preencheBanco(conexao);
        }
    }
    void cleanupTestCase() { testing_support::closeConnections({kBanco, kBancoPostgres}); }

    // The database of a data row's connection; false (and the case skipped) without a server.
    bool usaBanco(const QString& conexao) {
        // The query is switched before the check, so even a skipped case leaves it on that
        // connection; init builds a new query for the next test.
        query->setConnectionName(conexao);
        return QSqlDatabase::database(conexao, false).isOpen();
    }

    void init() {
        // FiltroAvancado is global state that the PreparaPesquisa methods read, as
        // filterOptionAndGridMode shows; clearing it keeps one test's setting from reaching the
        // next.
        FiltroAvancado.clear();
        form = std::make_unique<TfrmPesquisaGeral>();
        query = std::make_unique<platform::SqlQuery>();
        query->setConnectionName(kBanco);
    }
    void cleanup() {
        form.reset();
        query.reset();
    }

    void laidOut() {
        QCOMPARE(form->caption(), QStringLiteral("Pesquisa"));
        QCOMPARE(form->size(), QSize(800, 500));
        // Without the date edits the grid starts at y 22 and is 408 high; the date-range search
        // moves it to y 70 with height 360, so its bottom edge stays at 430.
        QCOMPARE(form->gridPesquisa->geometry(), QRect(0, 22, 800, 408));
        QCOMPARE(form->chkRecursoAvancado->text(), QStringLiteral("Habilitar opção de Filtros"));
        QVERIFY(!form->chkRecursoAvancado->isChecked() && form->chkRecursoAvancado->isEnabled());
        QVERIFY(form->chkRecursoAvancado->font().bold());
        QCOMPARE(form->btn1->kindPersonalizado(), TeBitBtn2::eConfirmar);
        QCOMPARE(form->eBitBtn21->kindPersonalizado(), TeBitBtn2::eFechar);
        QCOMPARE(form->btn1->geometry(), QRect(285, 13, 90, 44));
        QCOMPARE(form->eBitBtn21->geometry(), QRect(425, 13, 90, 44));
        QCOMPARE(form->cxImage1->geometry(), QRect(772, 0, 28, 24));
        // The date edits stay hidden until a search with a date range shows them.
        QVERIFY(form->edtdtIni->isHidden() && form->edtdtFim->isHidden());
        QCOMPARE(form->gridPesquisaDBTableView1->emptyText(),
                 QStringLiteral("Nenhum Registro Encontrado"));
        QVERIFY(form->gridPesquisaDBTableView1->gridMode());
        QVERIFY(form->keyPreview());
        // Nothing counts as confirmed before the form has been used.
        QCOMPARE(form->Confirma, false);
    }

    // Each row gives the key field list, the values of A and B in a single row, whether the search
    // was confirmed, and the key expected back; parts are joined with '-' as in "1234-1", and the
    // cases with empty values fix how an empty part is joined or left out.
    void retornaChave_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QStringList>("valores");  // of the fields a and b; none for no row
        QTest::addColumn<bool>("confirmado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("one key") << "a" << QStringList{"1234", "1"} << true << "1234";
        QTest::newRow("two keys") << "a;b" << QStringList{"1234", "1"} << true << "1234-1";
        QTest::newRow("empty first value") << "a;b" << QStringList{"", "7"} << true << "7";
        QTest::newRow("empty second value") << "a;b" << QStringList{"5", ""} << true << "5-";
        QTest::newRow("all values empty") << "a;b" << QStringList{"", ""} << true << "";
        QTest::newRow("nothing confirmed") << "a;b" << QStringList{"1234", "1"} << false << "";
        QTest::newRow("empty result") << "a;b" << QStringList{} << true << "";
        QTest::newRow("no key field") << "" << QStringList{"1234", "1"} << true << "";
    }

    void retornaChave() {
        QFETCH(QString, chave);
        QFETCH(QStringList, valores);
        QFETCH(bool, confirmado);
        QFETCH(QString, esperado);
        // Two string fields of width 10 named in upper case, while the key lists name them a and
        // b, so the lookup in RetornaChavePesquisa must match them regardless of case.
        platform::MemTable linhas;
        linhas.addFieldDef(QStringLiteral("A"), platform::FieldType::String, 10);
        linhas.addFieldDef(QStringLiteral("B"), platform::FieldType::String, 10);
        linhas.createDataSet();
        if (!valores.isEmpty()) {
            linhas.append();
            linhas.field(0)->setAsString(valores.at(0));
            linhas.field(1)->setAsString(valores.at(1));
            linhas.post();
        }
        // The form reads the key from whatever data set its data source holds, so no search has to
        // be prepared.
        form->dsPesquisa->setDataSet(&linhas);
        form->campoChavePrimaria = chave;
        form->Confirma = confirmado;
        QCOMPARE(form->RetornaChavePesquisa(), esperado);
    }

    void retornaChaveOfAFieldTheRowsLack() {
        // SIRBDOC rows have no NUMERO field, and naming it in the key makes RetornaChavePesquisa
        // throw DatabaseError; the wait below lets every row arrive first.
        form->PreparaPesquisaSIRBDOC(false, query.get(), QString());
        QTRY_VERIFY(!query->loadingRows());
        form->campoChavePrimaria = QStringLiteral("CODIGO_DOC;NUMERO");
        form->Confirma = true;
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, form->RetornaChavePesquisa());
    }

    void presetRunsItsText_data() {
        QTest::addColumn<QString>("conexao");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("esperado");
        // Each case is added once per engine, its name prefixed with the engine, so both
        // connections run the same expectations.
        for (const auto& [motor, conexao] :
             {std::pair{"SQLite", kBanco}, std::pair{"PostgreSQL", kBancoPostgres}}) {
            const auto linha = [&](const char* caso, const char* preset, const char* filtro,
                                   const char* campo, const QStringList& esperado) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(motor, caso)))
                    << conexao << preset << filtro << campo << esperado;
            };
            // Customers were stored 4, 1, 2, 3; the sorted result shows that the text's ORDER BY
            // is kept.
            linha("customers in the order of the closing line", "Cliente", "", "CODIGO_CLI",
                  {"1", "2", "3", "4"});
            linha("customers with a filter", "Cliente", "ESTADO_CLI = 'MG'", "CODIGO_CLI",
                  {"1", "2", "4"});
            linha("suppliers under a lower-case table name", "Fornecedor", "CIDADE_FOR = 'Uberaba'",
                  "Codigo_For", {"10", "30"});
            // Documents 3 and 1 come back ordered only if the filter is placed before the text's
            // ORDER BY rather than after it.
            linha("documents: a filter goes before the text's ORDER BY", "SIRBDOC", "CEDENTE = 1",
                  "CODIGO_DOC", {"1", "3"});
            linha("histories: a filter goes before the text's ORDER BY", "CTHISTOR",
                  "desc_his like 'Pagamento%'", "codigo_his", {"7", "9"});
            linha("vehicles: a filter with OR is joined to the text's WHERE", "MVeiculo",
                  "Cor = 'Prata' or Cor = 'Branco'", "Codigo", {"1", "3"});
            // This filter begins with "and" because it is appended after the text's where 1=1.
            linha("sales documents: the filter follows where 1=1", "SIPIVENDA", "and DAV_CAN = 'N'",
                  "codigo_pve", {"11", "13"});
            linha("tax situation codes", "CSTPisCof", "codigo >= '50'", "codigo",
                  {"50", "70", "98"});
            // Trimmed codes, in their order, with the group's description beside them.
            linha("items joined to their groups", "Item", "GRUPO = 2", "coditem", {"A2", "B7"});
            // With no ORDER BY in the text the rows must still come back by code and then series:
            // 3 before 12 numerically, and 7-1 before 7-2.
            linha("own invoices, whose text orders nothing, in the order of their key", "SINF", "",
                  "codigo_nf;serie_nf", {"3-1", "7-1", "7-2", "12-1"});
        }
    }

    // Each kind of text runs on the database with and without the caller's filter.
    void presetRunsItsText() {
        QFETCH(QString, conexao);
        if (!usaBanco(conexao)) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        QFETCH(QString, preset);
        QFETCH(QString, filtro);
        QFETCH(QString, campo);
        QFETCH(QStringList, esperado);
        // Runs the named preset; map::at throws for a name it lacks, so a misspelt data row ends
        // the test function with an exception.
        presets().at(preset)(*form, query.get(), filtro);
        // A query of this kind is shown directly: the form's data source points at the query
        // itself.
        QCOMPARE(form->dsPesquisa->dataSet(), query.get());
        QVERIFY(query->active());
        QCOMPARE(valoresMostrados(*form, campo), esperado);
    }

    // The search of another kind of query is written in the standard dialect and read through
    // the provider into the in-memory table.
    void queryReadThroughTheProvider_data() {
        QTest::addColumn<QString>("conexao");
        QTest::newRow("SQLite") << kBanco;
        QTest::newRow("PostgreSQL") << kBancoPostgres;
    }

    void queryReadThroughTheProvider() {
        QFETCH(QString, conexao);
        if (!usaBanco(conexao)) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        // With a SqlReadQuery the form reads the rows into its in-memory table cdsPesquisa, as the
        // check below shows, instead of showing the query.
        platform::SqlReadQuery leitura;
        leitura.setConnectionName(conexao);
        form->PreparaPesquisaItem(false, &leitura, QStringLiteral("GRUPO = 2"));
        // The item text trims the code in SQL and ends with a where clause built from the caller's
        // filter.
        QVERIFY(leitura.sql().startsWith(QStringLiteral("SELECT trim(coditem) coditem,")));
        QVERIFY(leitura.sql().contains(QStringLiteral("where GRUPO = 2")));
        QCOMPARE(form->dsPesquisa->dataSet(), form->cdsPesquisa);
        QStringList codigos = valoresMostrados(*form, QStringLiteral("coditem"));
        // Sorted because only the set of codes is checked here, not their order.
        std::sort(codigos.begin(), codigos.end());
        QCOMPARE(codigos, QStringList({"A2", "B7"}));
        // Both items of group 2 carry the joined group description.
        QCOMPARE(valoresMostrados(*form, QStringLiteral("desc_gru")),
                 QStringList({"Câmaras", "Câmaras"}));
    }

    // On the company database query, and read whole through another kind of query.
    void serviceInvoicesByDateRange_data() {
        QTest::addColumn<QString>("conexao");
        QTest::addColumn<bool>("lida");
        QTest::newRow("SQLite") << kBanco << false;
        QTest::newRow("PostgreSQL") << kBancoPostgres << false;
        QTest::newRow("SQLite, read whole") << kBanco << true;
        QTest::newRow("PostgreSQL, read whole") << kBancoPostgres << true;
    }

    void serviceInvoicesByDateRange() {
        QFETCH(QString, conexao);
        QFETCH(bool, lida);
        if (!usaBanco(conexao)) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        platform::SqlReadQuery leitura;
        leitura.setConnectionName(conexao);
        // Either the usual query or the read-whole one, passed through their common base type.
        platform::SqlDataSet* consulta = lida ? static_cast<platform::SqlDataSet*>(&leitura)
                                              : static_cast<platform::SqlDataSet*>(query.get());
        form->PreparaPesquisaSINFSERV(false, consulta, QString());
        QVERIFY(!form->edtdtIni->isHidden() && !form->edtdtFim->isHidden());
        // The default range runs from 90 days back to today.
        QCOMPARE(form->edtdtIni->date(), kHoje.addDays(-90));
        QCOMPARE(form->edtdtFim->date(), kHoje);
        QCOMPARE(form->gridPesquisa->geometry(), QRect(0, 70, 800, 360));
        // ibqAux holds the very query that was handed to the preparation.
        QCOMPARE(form->ibqAux, consulta);
        // The range limits the rows without a filter too.
        QCOMPARE(registrosMostrados(*form), QStringList({"2", "3", "4"}));

        // A second preparation with a filter: invoice 4 is cancelled, so 2 and 3 remain within the
        // range.
        form->PreparaPesquisaSINFSERV(false, consulta, QStringLiteral("NF_CAN = 'N'"));
        QCOMPARE(registrosMostrados(*form), QStringList({"2", "3"}));

        // Leaving the start date copies it to the end date; leaving the end date searches again.
        form->edtdtIni->setDate(kHoje.addDays(-120));
        // The exit handlers are called directly; no focus change is needed to run them.
        form->edtdtIniExit();
        QCOMPARE(form->edtdtFim->date(), kHoje.addDays(-120));
        form->edtdtFim->setDate(kHoje);
        form->edtdtFimExit();
        // The range now starts 120 days back and reaches invoice 1 at -100; 4 stays out because
        // the NF_CAN filter of the last preparation still applies.
        QCOMPARE(registrosMostrados(*form), QStringList({"1", "2", "3"}));

        // An empty end date becomes the start date.
        form->edtdtFim->setText(QString());
        // Commits the empty text, so the edit holds no date when the exit handler runs.
        form->edtdtFim->commitEditing();
        form->edtdtFimExit();
        QCOMPARE(form->edtdtFim->date(), kHoje.addDays(-120));
        // Both ends are now 120 days back, a day on which no invoice falls, so no row remains.
        QCOMPARE(registrosMostrados(*form), QStringList());
    }

    // Leaving the end date without a change of the range keeps the row the user stands on, so
    // that Confirm pressed from there returns that row.
    void leavingAnUnchangedRangeKeepsTheRow() {
        form->PreparaPesquisaSINFSERV(false, query.get(), QString());
        QTRY_VERIFY(!query->loadingRows());
        query->setRecNo(3);
        // Counts resets of the query; searching again would emit one, and leaving an unchanged
        // range must emit none.
        QSignalSpy reaberta(query.get(), &DataSet::reset);
        form->edtdtFimExit();
        QCOMPARE(reaberta.count(), 0);
        QCOMPARE(query->recNo(), 3);
        form->Confirma = true;
        // The row left current at record number 3 is the one whose key comes back, "4".
        QCOMPARE(form->RetornaChavePesquisa(), QStringLiteral("4"));
    }

    void rangeInTheWrongOrder() {
        form->PreparaPesquisaSINFSERV(false, query.get(), QString());
        QTRY_VERIFY(!query->loadingRows());
        // Shown without a modal loop, so the focus check at the end sees real window focus.
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->edtdtIni->setDate(kHoje);
        form->edtdtFim->setDate(kHoje.addDays(-5));
        form->edtdtFim->setFocus();
        QSignalSpy reaberta(query.get(), &DataSet::reset);
        // Filled by the message hook with whether a box appeared, and its title, text and buttons.
        testing_support::SeenMessage visto;
        {
            // The hook answers the box raised inside edtdtFimExit, so the call returns within this
            // block.
            auto watch = testing_support::answerNextMessage(visto);
            form->edtdtFimExit();
        }
        QVERIFY(visto.seen);
        QCOMPARE(visto.title, QStringLiteral("QV Informa !"));
        QCOMPARE(visto.text, QStringLiteral("Data inicial maior que a data final."));
        QCOMPARE(visto.buttons, QStringList({"OK"}));
        // The wrong end date is replaced by the start date, today, and no search runs.
        QCOMPARE(form->edtdtFim->date(), kHoje);
        QCOMPARE(reaberta.count(), 0);
        // The window's focus, which it gets back once the box has closed.
        QVERIFY(form->edtdtFim->isAncestorOf(form->focusWidget()));
    }

    // The date edits take digits and the editing keys only.
    void dateKeyFilter() {
        using KeyPress = void (TfrmPesquisaGeral::*)(QChar&);
        for (KeyPress handler :
             {&TfrmPesquisaGeral::edtdtIniKeyPress, &TfrmPesquisaGeral::edtdtFimKeyPress}) {
            QString kept;
            // The keys tried: the digits 1 and 9, a letter, '/', '-', carriage return, escape,
            // backspace and a space.
            for (const QChar tecla : QStringLiteral("1a/9-\r\x1b\b ")) {
                // Copied first, because each handler takes the key by reference and sets it to a
                // null QChar to drop it.
                QChar typed = tecla;
                (form.get()->*handler)(typed);
                kept += typed.isNull() ? QString() : QString(typed);
            }
            // Only 1, 9, Return, Esc and Backspace survive; the letter, slash, minus and space are
            // dropped, the same for both edits.
            QCOMPARE(kept, QStringLiteral("19\r\x1b\b"));
        }
    }

    void filterOptionAndGridMode() {
        form->PreparaPesquisaCliente(false, query.get(), QString());
        QVERIFY(!form->chkRecursoAvancado->isChecked() && form->chkRecursoAvancado->isEnabled());
        // A fresh customer search reads its rows in pages.
        QVERIFY(query->readsInPages());
        // The user turns the option on: every row is loaded.
        form->chkRecursoAvancado->setChecked(true);
        // Checking the box switches the query to reading every row, and all four customers arrive.
        QVERIFY(!query->readsInPages());
        QCOMPARE(valoresMostrados(*form, QStringLiteral("CODIGO_CLI")).size(), 4);

        // With the global flag set to "S", the next preparation starts with the option checked and
        // locked, reading every row.
        FiltroAvancado = QStringLiteral("S");
        form->PreparaPesquisaCliente(false, query.get(), QString());
        QVERIFY(form->chkRecursoAvancado->isChecked() && !form->chkRecursoAvancado->isEnabled());
        QVERIFY(!query->readsInPages());
    }

    // Leaving the form while its rows are still loading stops the loading: no row could have been
    // picked.
    void leavingWhileRowsLoadStopsThem() {
        form->PreparaPesquisaCliente(false, query.get(), QString());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Turning the option on starts loading every row, so loading is still under way when Esc
        // arrives.
        form->chkRecursoAvancado->setChecked(true);
        QVERIFY(query->loadingRows());
        QCOMPARE(form->gridPesquisa->site()->statusText(), QStringLiteral("Carregando registros…"));
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(!query->active());
        QVERIFY(!query->loadingRows());
        // Nothing was confirmed, so no key comes back.
        QCOMPARE(form->RetornaChavePesquisa(), QString());
    }

    // One instance serves one search after another, each on a clean form.
    void oneSearchAfterAnother() {
        form->PreparaPesquisaSINFSERV(false, query.get(), QStringLiteral("NF_CAN = 'N'"));
        form->Confirma = true;

        // Confirma was set by hand just before; the built-in list must clear it and undo the
        // date-range layout the SINFSERV search left.
        form->PreparaPesquisaCST_ICMS();
        QCOMPARE(form->Confirma, false);
        QCOMPARE(form->gridPesquisaDBTableView1->columnCount(), 2);
        QCOMPARE(form->dsPesquisa->dataSet(), form->cdsPesquisa);
        // The CST ICMS list is built in the form's in-memory table, 11 rows, with the query no
        // longer kept in ibqAux.
        QCOMPARE(form->cdsPesquisa->recordCount(), 11);
        QVERIFY(form->edtdtIni->isHidden() && form->edtdtFim->isHidden());
        QCOMPARE(form->gridPesquisa->geometry(), QRect(0, 22, 800, 408));
        QVERIFY(form->ibqAux != query.get());

        // The adjustment list holds 6 fields but shows only 2 of them as columns.
        form->PreparaPesquisaAjusteICMS(QStringLiteral("1"));
        QCOMPARE(form->cdsPesquisa->fieldCount(), 6);
        QCOMPARE(form->gridPesquisaDBTableView1->columnCount(), 2);

        form->PreparaPesquisaCliente(false, query.get(), QString());
        // One column per CLIENTES column, 16 in all, with the focus back on column 2 and the
        // filter option unlocked.
        QCOMPARE(form->gridPesquisaDBTableView1->columnCount(), 16);
        QCOMPARE(form->gridPesquisaDBTableView1->focusedColumn(), 2);
        QVERIFY(!form->chkRecursoAvancado->isChecked() && form->chkRecursoAvancado->isEnabled());
        QCOMPARE(form->caption(), QStringLiteral("Pesquisa de Clientes"));
    }

    void builtInLists_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("ultimo");
        QTest::addColumn<int>("focada");
        QTest::newRow("CST ICMS") << "CST_ICMS"
                                  << "Pesquisa CST ICMS" << 11 << "00"
                                  << "90" << 1;
        QTest::newRow("CST PIS/COFINS") << "CST_PIS"
                                        << "Pesquisa CST PIS/COFINS" << 33 << "01"
                                        << "99" << 1;
        QTest::newRow("freight nature") << "IndicadorNatReceita"
                                        << "Pesquisa Indicador Natureza da Receita" << 7 << "00"
                                        << "09" << 1;
        QTest::newRow("credit base nature") << "NaturezaBaseCredito"
                                            << "Pesquisa Natureza Base de Crédito" << 6 << "01"
                                            << "14" << 1;
        QTest::newRow("table 4.3.7")
            << "Tabela_4_3_7"
            << "Pesquisa Base de Cálculo do Crédito - Tabela 4.3.7" << 18 << "01"
            << "18" << 1;
        QTest::newRow("M605") << "M605"
                              << "Pesquisa Código da Receita" << 41 << "076001"
                              << "864508" << 0;
        QTest::newRow("M205") << "M205"
                              << "Pesquisa Código da Receita" << 39 << "067901"
                              << "849608" << 0;
        // Register codes are matched with their case: lower-case m605 yields no rows.
        QTest::newRow("m605 in lower case") << "m605"
                                            << "Pesquisa Código da Receita" << 0 << ""
                                            << "" << 0;
        // An empty register name also yields an empty list under the revenue title.
        QTest::newRow("no register") << ""
                                     << "Pesquisa Código da Receita" << 0 << ""
                                     << "" << 0;
        // The state after "Receita " does not change the list: with or without SP it holds the
        // same 65 codes.
        QTest::newRow("state revenue, any state") << "Receita SP"
                                                  << "Pesquisa Código da Receita" << 65 << "1016"
                                                  << "3301" << 1;
        QTest::newRow("state revenue, no state") << "Receita"
                                                 << "Pesquisa Código da Receita" << 65 << "1016"
                                                 << "3301" << 1;
        // After "Ajuste ", the number 1 gives a 46-row list; 2, 01 and an empty number all give
        // the same 58-row list.
        QTest::newRow("adjustments, set 1") << "Ajuste 1"
                                            << "Pesquisa Ajustes EFD ICMS/IPI" << 46 << "MG009999"
                                            << "MG150699" << 1;
        QTest::newRow("adjustments, 2") << "Ajuste 2"
                                        << "Pesquisa Ajustes EFD ICMS/IPI" << 58 << "MG02990002"
                                        << "MG99990002" << 1;
        QTest::newRow("adjustments, 01") << "Ajuste 01"
                                         << "Pesquisa Ajustes EFD ICMS/IPI" << 58 << "MG02990002"
                                         << "MG99990002" << 1;
        QTest::newRow("adjustments, empty") << "Ajuste "
                                            << "Pesquisa Ajustes EFD ICMS/IPI" << 58 << "MG02990002"
                                            << "MG99990002" << 1;
    }

    void builtInLists() {
        QFETCH(QString, lista);
        QFETCH(QString, titulo);
        QFETCH(int, linhas);
        QFETCH(QString, primeiro);
        QFETCH(QString, ultimo);
        QFETCH(int, focada);
        // A database search first: the list must not inherit anything of it.
        form->PreparaPesquisaCliente(false, query.get(), QString());
        // The simple lists, by name; the names of the other lists are parsed below.
        const std::map<QString, std::function<void()>> prepara{
            {"CST_ICMS", [&] { form->PreparaPesquisaCST_ICMS(); }},
            {"CST_PIS", [&] { form->PreparaPesquisaCST_PIS(); }},
            {"IndicadorNatReceita", [&] { form->PreparaPesquisaIndicadorNatReceita(); }},
            {"NaturezaBaseCredito", [&] { form->PreparaPesquisaNaturezaBaseCredito(); }},
            {"Tabela_4_3_7", [&] { form->PreparaPesquisaEFD_PIS_COF_Tabela_4_3_7(); }},
        };
        if (prepara.count(lista)) {
            prepara.at(lista)();
        } else if (lista.startsWith(QLatin1String("Receita"))) {
            // mid(8) drops "Receita ", so "Receita SP" passes "SP" and a bare "Receita" passes an
            // empty string.
            form->PreparaPesquisaCodigoReceita(lista.mid(8));
        } else if (lista.startsWith(QLatin1String("Ajuste "))) {
            // mid(7) drops "Ajuste ", so "Ajuste 01" passes "01" and "Ajuste " an empty string.
            form->PreparaPesquisaAjusteICMS(lista.mid(7));
        } else {
            // Every other name, the empty one included, is taken as a register code such as M605.
            form->PreparaPesquisaCodigoDetalhamentoBlocoM(lista);
        }
        // Adjustment lists return COD_AJUST as their key; every other list returns CODIGO.
        const QString chave = lista.startsWith(QLatin1String("Ajuste"))
                                  ? QStringLiteral("COD_AJUST")
                                  : QStringLiteral("CODIGO");
        QCOMPARE(form->caption(), titulo);
        QCOMPARE(form->campoChavePrimaria, chave);
        // Each built-in list comes with the filter option checked and disabled, undoing the
        // customer search before it.
        QVERIFY(form->chkRecursoAvancado->isChecked() && !form->chkRecursoAvancado->isEnabled());
        QCOMPARE(form->gridPesquisaDBTableView1->focusedColumn(), focada);
        const QStringList codigos = valoresMostrados(*form, chave);
        QCOMPARE(codigos.size(), linhas);
        QCOMPARE(codigos.value(0), primeiro);
        // value(0) gives an empty string on an empty list, and the conditional does the same for
        // the last code, so the empty cases compare with empty strings.
        QCOMPARE(codigos.isEmpty() ? QString() : codigos.last(), ultimo);
        // The grid stands on the first row appended: a confirmed key is its code.
        form->Confirma = true;
        QCOMPARE(form->RetornaChavePesquisa(), primeiro);
    }

    void closingTheForm_data() {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QString>("chave");
        QTest::newRow("Esc") << "Esc" << false << "";
        QTest::newRow("Enter on the rows") << "Enter" << true << "1";
        QTest::newRow("double click") << "double click" << true << "1";
        // Rows hold customers 1, 2, 3, 4 from row 0; keypad plus twice and minus once go from row
        // 0 to row 1, customer 2, while the other confirming ways return customer 1.
        QTest::newRow("keypad plus twice, minus once, Enter") << "+ + - Enter" << true << "2";
        QTest::newRow("Confirm button") << "btn1" << true << "1";
        QTest::newRow("Close button") << "eBitBtn21" << false << "";
        QTest::newRow("close icon") << "close" << false << "";
    }

    // After a confirmed search, a search left with Esc returns nothing.
    void closingTheForm() {
        QFETCH(QString, modo);
        QFETCH(bool, confirma);
        QFETCH(QString, chave);
        // A confirmed SIRBDOC search first, so each case shows that a later closing replaces its
        // result.
        form->PreparaPesquisaSIRBDOC(false, query.get(), QString());
        // The rows come in the background: Enter once they are there.
        mostraEFaz([this] {
            QTRY_VERIFY(grade()->model()->rowCount() > 0);
            QTest::keyClick(grade(), Qt::Key_Return);
        });
        // Enter on the first row of the ordered documents returns document 1.
        QCOMPARE(form->RetornaChavePesquisa(), QStringLiteral("1"));

        form->PreparaPesquisaCliente(false, query.get(), QString());
        // Waits until all four customers have loaded before the form is shown.
        QTRY_COMPARE(query->recordCount(), 4);
        mostraEFaz([&] {
            // Clicks the centre of row 0's cell in column 2, moving the focus onto the rows.
            const auto rows = [this] {
                QTest::mouseClick(grade()->viewport(), Qt::LeftButton, {},
                                  form->gridPesquisa->site()
                                      ->visualRect(form->gridPesquisa->site()->model()->index(0, 2))
                                      .center());
            };
            if (modo == "Esc") {
                // Esc goes to whichever widget holds the focus when the form opens.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else if (modo == "Enter") {
                rows();
                QTest::keyClick(grade(), Qt::Key_Return);
            } else if (modo == "double click") {
                const QPoint ponto =
                    form->gridPesquisa->site()
                        ->visualRect(form->gridPesquisa->site()->model()->index(0, 2))
                        .center();
                QTest::mouseDClick(grade()->viewport(), Qt::LeftButton, {}, ponto);
            } else if (modo.startsWith(QLatin1Char('+'))) {
                rows();
                QTest::keyClick(grade(), Qt::Key_Plus, Qt::KeypadModifier);
                QTest::keyClick(grade(), Qt::Key_Plus, Qt::KeypadModifier);
                QTest::keyClick(grade(), Qt::Key_Minus, Qt::KeypadModifier);
                QTest::keyClick(grade(), Qt::Key_Return);
            } else if (modo == "close") {
                form->close();
            } else {
                QTest::mouseClick(form->findChild<QWidget*>(modo), Qt::LeftButton);
            }
        });
        QCOMPARE(form->Confirma, confirma);
        QCOMPARE(form->RetornaChavePesquisa(), chave);
    }

    // A caller may show the form again without a new search: leaving it with Esc then is no
    // choice, whatever the showing before confirmed.
    void shownAgainAndLeftWithEsc() {
        form->PreparaPesquisaSIRBDOC(false, query.get(), QString());
        // The rows come in the background: Enter once they are there.
        mostraEFaz([this] {
            QTRY_VERIFY(grade()->model()->rowCount() > 0);
            QTest::keyClick(grade(), Qt::Key_Return);
        });
        QCOMPARE(form->RetornaChavePesquisa(), QStringLiteral("1"));
        // Shown again with no new preparation; Esc must reset Confirma although the last showing
        // confirmed.
        mostraEFaz([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        QCOMPARE(form->Confirma, false);
        QCOMPARE(form->RetornaChavePesquisa(), QString());
    }

    // Esc while a typed filter's statement waits on the server: the statement ends with the
    // form, not with the next search. The test holds a lock the statement waits for.
    void escStopsTheFilterOnTheServer() {
        if (!usaBanco(kBancoPostgres)) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        form->PreparaPesquisaCliente(false, query.get(), QString());
        QVERIFY(query->readsInPages());
        // Waits until the first page read has ended, so the only statement that can wait on the
        // lock is the one the typed filter sends.
        QTRY_VERIFY(!query->readingInBackground());
        // Counts the other sessions of this database that wait on a lock; -1 if the count could
        // not be read.
        const auto esperando = [] {
            QSqlQuery consulta = testing_support::runSql(
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid <> "
                               "pg_backend_pid() AND datname = current_database() AND "
                               "wait_event_type = 'Lock'"),
                kBancoPostgres);
            return consulta.next() ? consulta.value(0).toInt() : -1;
        };
        // On a connection of its own: inside a transaction the server's activity view stands
        // still.
        const QString trava = QStringLiteral("pesquisa_trava");
        const QString erro = testing_support::openTestPostgres(trava);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        const auto fecha = qScopeGuard([&] { testing_support::closeConnections({trava}); });
        // The lock stays held in this open transaction until the scope guard closes that
        // connection.
        QVERIFY(QSqlDatabase::database(trava, false).transaction());
        testing_support::runSql(QStringLiteral("LOCK TABLE clientes IN ACCESS EXCLUSIVE MODE"),
                                trava);
        mostraEFaz([&] {
            // Typing into the filter row makes the form send a filtered statement, which blocks on
            // the locked table.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ana"));
            QTRY_VERIFY(esperando() > 0);
            QCOMPARE(grade()->statusText(), QStringLiteral("Pesquisando…"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(!form->isVisible());
        // The waiting session disappears while the lock is still held, so the statement ended with
        // the form rather than by getting its lock.
        QTRY_COMPARE(esperando(), 0);
        QVERIFY(!query->readingInBackground());
    }

    // What a user does: the form opens with the typing in the filter row of the focused
    // column; Down goes to the rows, keypad plus moves on, Enter confirms.
    void keyboardWalk() {
        form->PreparaPesquisaCliente(false, query.get(), QString());
        mostraEFaz([this] {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ana"));
            // "ana" matches Ana Souza, Luana Prado and Mariana Alves regardless of case, so three
            // rows remain.
            QTRY_COMPARE(form->gridPesquisa->site()->model()->rowCount(), 3);
            QTRY_COMPARE(grade()->statusText(), QStringLiteral("3 registros"));
            // Past the end of the text to the next column's cell, and back.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            // Right past the end of the text moves the edit from column 2 to column 3.
            QCOMPARE(grade()->filterRow()->editedColumn(), 3);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            QCOMPARE(grade()->filterRow()->editedColumn(), 2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QVERIFY(grade()->hasFocus());
            QTest::keyClick(grade(), Qt::Key_Plus, Qt::KeypadModifier);
            // The rows are customers 1, 3 and 4; keypad plus moves from the first to the second,
            // so Enter confirms customer 3.
            QTest::keyClick(grade(), Qt::Key_Return);
        });
        // The typed filter is still in the filter row after the form has closed.
        QCOMPARE(form->gridPesquisaDBTableView1->filterRowText(2), QStringLiteral("ana"));
        QCOMPARE(form->RetornaChavePesquisa(), QStringLiteral("3"));
    }

    void helpPictureOpensTheWikiPage() {
        QStringList abertos;
        // Replaces the opener with one that only records addresses, so clicking the picture opens
        // nothing.
        RegistraAbridorQVwiki([&abertos](const QString& endereco) { abertos << endereco; });
        // Removes the recording opener when the test ends, even after a failed check.
        const auto semAbridor = qScopeGuard([] { RegistraAbridorQVwiki({}); });
        form->show();
        QTest::mouseClick(form->cxImage1, Qt::LeftButton);
        // The expected address is built with EnderecoQVwiki from the same page path, so only the
        // path is fixed here.
        QCOMPARE(
            abertos,
            QStringList(EnderecoQVwiki(QStringLiteral(
                "/qvwiki/index.php?title=Especial:Entrar&returnto=Funcionalides_do_%22Grid%22"))));
    }
};

VANTREL_TEST_MAIN(TestPesquisaGeral)
#include "test_utiPesquisaGeral.moc"
