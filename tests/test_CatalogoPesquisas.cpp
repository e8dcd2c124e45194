#include <QMetaMethod>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "forms/search/CatalogoPesquisas.h"
#include "forms/search/TextosPesquisa.h"
#include "forms/search/utiPesquisaGeral.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/TableModel.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NumericEdits.h"
#include "support/TestDatabases.h"
#include "support/TestMain.h"
#include "tools/sampledb/SampleDatabase.h"
#include "util/qvUtil.h"

using platform::DataSet;

namespace {

const QString kSqlite = QStringLiteral("catalogo");
const QString kPostgres = QStringLiteral("catalogo_pg");
constexpr qint64 kLinhas = 300;

// Columns the company database's texts leave empty on purpose: they select no such field, so the
// grid shows the column empty. The standard dialect's texts select every column's field.
const QHash<QString, QStringList> kColunasVazias{
    {"PreparaPesquisaOP_DESENHO", {"desc_borra"}},
    {"PreparaPesquisaOP_MEDIDA", {"DESC_TP"}},
    {"PreparaPesquisaOP_MODELO", {"NOME_FABRIC"}},
    {"PreparaPesquisaOP_CADPNEU",
     {"Desc_Processo", "Desc_medida", "Desc_Modelo", "Codigo_cli", "Nome_cli", "Cidade_cli"}},
    {"PreparaPesquisaSINF", {"MENSAGEM"}},
};

// Runs the search of that name as a caller does, through its own method.
void rodaPesquisa(TfrmPesquisaGeral& form, const QString& preset, bool qryCarregado, DataSet* query,
                  const QString& filtro) {
    const QByteArray metodo = preset.toLatin1();
    bool chamado = false;
    if (preset == QLatin1String("PreparaPesquisaSIPIVENDA")) {
        chamado =
            QMetaObject::invokeMethod(&form, metodo.constData(), Qt::DirectConnection,
                                      Q_ARG(platform::DataSet*, query), Q_ARG(QString, filtro));
    } else if (preset == QLatin1String("PreparaPesquisaSINFENT2")) {
        chamado = QMetaObject::invokeMethod(
            &form, metodo.constData(), Qt::DirectConnection, Q_ARG(bool, qryCarregado),
            Q_ARG(platform::DataSet*, query), Q_ARG(QString, filtro), Q_ARG(bool, false));
    } else {
        chamado = QMetaObject::invokeMethod(
            &form, metodo.constData(), Qt::DirectConnection, Q_ARG(bool, qryCarregado),
            Q_ARG(platform::DataSet*, query), Q_ARG(QString, filtro));
    }
    QVERIFY2(chamado, qPrintable(preset));
}

// The service invoice searches start with the last 90 days; the sample has older rows too.
void abreIntervalo(TfrmPesquisaGeral& form) {
    if (!form.edtdtIni->isHidden()) {
        form.edtdtIni->setDate(QDate(2000, 1, 1));
        form.edtdtFimExit();
    }
}

// A search that reads every row reads them in the background: the grid shows them once there.
void esperaLinhas(TfrmPesquisaGeral& form) {
    if (const auto* linhas =
            dynamic_cast<const platform::DatabaseRows*>(form.dsPesquisa->dataSet())) {
        QVERIFY(QTest::qWaitFor([linhas] { return !linhas->loadingRows(); }, 30000));
    }
}

// What leaves a column of the grid over `mostrado` empty in every row: no field of its name in
// the result, or a field no row has a value in. A column in `vazias` is one the search leaves
// without a field on purpose, and must have none.
QStringList colunasSemValor(const platform::DBTableView* vista, DataSet* mostrado,
                            const QStringList& vazias) {
    QSet<QString> preenchidos;
    for (mostrado->first(); !mostrado->eof(); mostrado->next()) {
        for (int i = 0; i < mostrado->fieldCount(); ++i) {
            if (!mostrado->field(i)->asString().isEmpty()) {
                preenchidos.insert(mostrado->field(i)->fieldName().toUpper());
            }
        }
    }
    QStringList achadas;
    for (int i = 0; i < vista->columnCount(); ++i) {
        const QString campo = vista->model()->column(i).fieldName;
        const bool semCampo = vista->model()->fieldIndex(i) < 0;
        if (semCampo != vazias.contains(campo)) {
            achadas << campo + (semCampo ? QStringLiteral(" has no field")
                                         : QStringLiteral(" has a field"));
        } else if (!semCampo && !preenchidos.contains(campo.toUpper())) {
            achadas << campo + QStringLiteral(" is empty");
        }
    }
    return achadas;
}

QString literal(const QString& valor) {
    return QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

}  // namespace

class TestCatalogoPesquisas : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_pasta;
    std::unique_ptr<TfrmPesquisaGeral> form;

    bool bancoAberto(const QString& conexao) {
        return QSqlDatabase::database(conexao, false).isOpen();
    }

private Q_SLOTS:
    // The sample company database, small, on a SQLite file and on the test server.
    void initTestCase() {
        QVERIFY(m_pasta.isValid());
        const QString erro = testing_support::openTestEngines(
            kSqlite, m_pasta.filePath(QStringLiteral("empresa.sqlite")), kPostgres, {});
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        sampledb::Options opcoes;
        opcoes.rows = kLinhas;
        for (const QString& conexao : testing_support::openConnections({kSqlite, kPostgres})) {
            QSqlDatabase banco = QSqlDatabase::database(conexao);
            QVERIFY(sampledb::build(banco, opcoes));
        }
    }
    void cleanupTestCase() { testing_support::closeConnections({kSqlite, kPostgres}); }

    void init() {
        FiltroAvancado.clear();
        form = std::make_unique<TfrmPesquisaGeral>();
    }
    void cleanup() { form.reset(); }

    // The form's database searches (its public slots that take the caller's dataset) and the
    // catalogue name the same presets: a slot without its row compiles and fails only when a
    // caller runs it, a row without its slot is never run.
    void presetSlotsAndCatalogueAgree() {
        QStringList presets;
        const QMetaObject& meta = TfrmPesquisaGeral::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Slot &&
                method.access() == QMetaMethod::Public &&
                method.parameterTypes().contains(QByteArrayLiteral("platform::DataSet*"))) {
                presets << QString::fromLatin1(method.name());
            }
        }
        QVERIFY2(presets.contains(QStringLiteral("PreparaPesquisaCliente")),
                 "the searches are found by their dataset parameter");
        const QStringList catalogo = PresetsDoCatalogo();
        QStringList semLinha;
        for (const QString& preset : presets) {
            if (!catalogo.contains(preset)) {
                semLinha << preset;
            }
        }
        QStringList semSlot;
        for (const QString& preset : catalogo) {
            if (!presets.contains(preset)) {
                semSlot << preset;
            }
        }
        QVERIFY2(semLinha.isEmpty(),
                 qPrintable(QStringLiteral("no catalogue row: ") + semLinha.join(u' ')));
        QVERIFY2(semSlot.isEmpty(), qPrintable(QStringLiteral("no slot: ") + semSlot.join(u' ')));
        QCOMPARE(QSet<QString>(catalogo.cbegin(), catalogo.cend()).size(), catalogo.size());
    }

    void everySearch_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("conexao");
        QTest::addColumn<bool>("comFiltro");
        for (const QString& preset : PresetsDoCatalogo()) {
            for (const auto& [banco, conexao] :
                 {std::pair{"SQLite", kSqlite}, std::pair{"PostgreSQL", kPostgres}}) {
                QTest::addRow("%s, %s", qPrintable(preset), banco) << preset << conexao << false;
                QTest::addRow("%s, %s, filtered", qPrintable(preset), banco)
                    << preset << conexao << true;
            }
        }
    }

    // Each search opens on the sample database as its catalogue row says, with and without the
    // caller's filter, and gives back the key of the row the user confirms.
    void everySearch() {
        QFETCH(QString, preset);
        QFETCH(QString, conexao);
        QFETCH(bool, comFiltro);
        if (!bancoAberto(conexao)) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        const PesquisaBanco& pesquisa = PesquisaDoCatalogo(preset);
        const QStringList chaves = pesquisa.chave.split(QLatin1Char(';'));
        platform::SqlQuery query;
        query.setConnectionName(conexao);
        DataSet* mostrado = nullptr;
        const auto chaveDaLinha = [&] {
            QStringList valores;
            for (const QString& chave : chaves) {
                valores << mostrado->fieldByName(chave)->asString();
            }
            return valores;
        };

        rodaPesquisa(*form, preset, false, &query, QString());
        abreIntervalo(*form);
        esperaLinhas(*form);
        mostrado = form->dsPesquisa->dataSet();
        QCOMPARE(mostrado, &query);
        mostrado->first();
        QVERIFY2(!mostrado->eof(), "no rows");
        QStringList chave = chaveDaLinha();
        platform::DBTableView* vista = form->gridPesquisaDBTableView1;
        const QStringList semValor = colunasSemValor(vista, mostrado, kColunasVazias.value(preset));
        QVERIFY2(semValor.isEmpty(), qPrintable(semValor.join(QStringLiteral(", "))));
        QString filtro;
        if (comFiltro) {
            filtro = chaves.first() + QStringLiteral(" = ") + literal(chave.first());
            if (pesquisa.tabela.compare(QLatin1String("SIPVENDA"), Qt::CaseInsensitive) == 0) {
                filtro.prepend(QStringLiteral("and "));
            }
            rodaPesquisa(*form, preset, false, &query, filtro);
            abreIntervalo(*form);
            esperaLinhas(*form);
            int linhas = 0;
            for (mostrado->first(); !mostrado->eof(); mostrado->next(), ++linhas) {
                QCOMPARE(mostrado->fieldByName(chaves.first())->asString(), chave.first());
            }
            QVERIFY2(linhas > 0, "the filter lets no row through");
            mostrado->first();
            chave = chaveDaLinha();
        }

        QCOMPARE(form->caption(), pesquisa.titulo);
        QCOMPARE(form->campoChavePrimaria, pesquisa.chave);
        QCOMPARE(vista->columnCount(), pesquisa.colunas.size());
        for (int i = 0; i < pesquisa.colunas.size(); ++i) {
            const ColunaPesquisa& coluna = pesquisa.colunas.at(i);
            QCOMPARE(vista->model()->column(i).caption, coluna.titulo);
            QCOMPARE(vista->model()->column(i).fieldName, coluna.campo);
            if (!pesquisa.larguraAutomatica) {
                QCOMPARE(vista->columnWidth(i), coluna.largura);
            }
        }
        QCOMPARE(vista->columnAutoWidth(), pesquisa.larguraAutomatica);
        QCOMPARE(vista->focusedColumn(), pesquisa.colunaFocada);
        const bool travada =
            pesquisa.opcaoFiltro == OpcaoFiltro::Sempre ||
            (pesquisa.opcaoFiltro == OpcaoFiltro::SeFiltroOuFiltroAvancado && comFiltro);
        QCOMPARE(form->chkRecursoAvancado->isChecked(), travada);
        QCOMPARE(form->chkRecursoAvancado->isEnabled(), !travada);
        QCOMPARE(vista->gridMode(), !travada);

        // The table's own text and closing line, also for a name written in lower case.
        const QString T = pesquisa.tabela.toUpper();
        const QString inicio = TextoPesquisa(T).section(QLatin1Char('\n'), 0, 0);
        const qsizetype ordem = inicio.indexOf(QRegularExpression(
            QStringLiteral("order\\s+by"), QRegularExpression::CaseInsensitiveOption));
        QVERIFY2(query.sql().startsWith(inicio.left(ordem)), qPrintable(query.sql()));
        QVERIFY2(query.sql().endsWith(FechoPesquisa(T)), qPrintable(query.sql()));

        // A key names one row: the grid pages by it and the caller finds the row by it.
        QSet<QStringList> chavesVistas;
        int linhas = 0;
        for (mostrado->first(); !mostrado->eof(); mostrado->next(), ++linhas) {
            chavesVistas.insert(chaveDaLinha());
        }
        QCOMPARE(chavesVistas.size(), linhas);

        vista->setFocusedRowIndex(0);
        mostrado->first();
        chave = chaveDaLinha();
        form->Confirma = true;
        QCOMPARE(form->RetornaChavePesquisa(), chave.join(QLatin1Char('-')));
    }

    // Another kind of query gets the text of the standard dialect, read whole into the form's
    // in-memory table, on both engines; every column shows its field, which has a value in some
    // row of the sample.
    void everySearchThroughTheProvider_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("conexao");
        for (const QString& preset : PresetsDoCatalogo()) {
            for (const auto& [banco, conexao] :
                 {std::pair{"SQLite", kSqlite}, std::pair{"PostgreSQL", kPostgres}}) {
                QTest::addRow("%s, %s", qPrintable(preset), banco) << preset << conexao;
            }
        }
    }

    void everySearchThroughTheProvider() {
        QFETCH(QString, preset);
        QFETCH(QString, conexao);
        if (!bancoAberto(conexao)) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        platform::SqlReadQuery query;
        query.setConnectionName(conexao);
        rodaPesquisa(*form, preset, false, &query, QString());
        abreIntervalo(*form);
        QCOMPARE(form->dsPesquisa->dataSet(), form->cdsPesquisa);
        const QString T = PesquisaDoCatalogo(preset).tabela.toUpper();
        QVERIFY2(query.sql().startsWith(TextoPesquisaPadrao(T).section(QLatin1Char('\n'), 0, 0)),
                 qPrintable(query.sql()));
        QVERIFY2(form->cdsPesquisa->recordCount() > 0, "no rows");
        const QStringList semValor =
            colunasSemValor(form->gridPesquisaDBTableView1, form->cdsPesquisa, {});
        QVERIFY2(semValor.isEmpty(), qPrintable(semValor.join(QStringLiteral(", "))));
        form->cdsPesquisa->first();
        QStringList chave;
        for (const QString& campo : form->campoChavePrimaria.split(QLatin1Char(';'))) {
            chave << form->cdsPesquisa->fieldByName(campo)->asString();
        }
        form->Confirma = true;
        QCOMPARE(form->RetornaChavePesquisa(), chave.join(QLatin1Char('-')));
    }

    // A query the caller loaded is shown as it is by the searches that let the caller say so;
    // the others write their text whatever the caller says.
    void queryLoadedByTheCaller_data() {
        QTest::addColumn<QString>("preset");
        for (const QString& preset : PresetsDoCatalogo()) {
            QTest::newRow(qPrintable(preset)) << preset;
        }
    }

    void queryLoadedByTheCaller() {
        QFETCH(QString, preset);
        const QString carregada = QStringLiteral("SELECT 1 AS marca");
        platform::SqlQuery query;
        query.setConnectionName(kSqlite);
        query.setSql(carregada);
        query.open();
        rodaPesquisa(*form, preset, true, &query, QString());
        QCOMPARE(query.sql() == carregada, PesquisaDoCatalogo(preset).usaQryCarregado);
    }

    // Received invoices without the transport documents: only entries with a total, the
    // caller's filter kept whole.
    void receivedInvoicesWithoutTransportDocuments_data() {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<bool>("ignorar");
        QTest::addColumn<QString>("condicao");  // as the search writes it
        QTest::newRow("ignored, no filter") << "" << true << " where  vrtot_NF<>0 ";
        QTest::newRow("ignored, a filter")
            << "COD_FOR_NF = 1 or COD_FOR_NF = 2" << true
            << " where (COD_FOR_NF = 1 or COD_FOR_NF = 2) AND vrtot_NF<>0 ";
        QTest::newRow("kept, a filter") << "COD_FOR_NF = 1 or COD_FOR_NF = 2" << false
                                        << " where COD_FOR_NF = 1 or COD_FOR_NF = 2";
        QTest::newRow("kept, no filter") << "" << false << "";
    }

    void receivedInvoicesWithoutTransportDocuments() {
        QFETCH(QString, filtro);
        QFETCH(bool, ignorar);
        QFETCH(QString, condicao);
        // A transport document of supplier 1, entered with no total.
        testing_support::runSql(
            QStringLiteral("UPDATE SINFENT2 SET VRTOT_NF = 0, COD_FOR_NF = 1 WHERE CODIGO_NF = "
                           "(SELECT min(CODIGO_NF) FROM SINFENT2)"),
            kSqlite);
        platform::SqlQuery query;
        query.setConnectionName(kSqlite);
        form->PreparaPesquisaSINFENT2(false, &query, filtro, ignorar);
        QVERIFY2(condicao.isEmpty() ? !query.sql().contains(QLatin1String("where"))
                                    : query.sql().contains(condicao),
                 qPrintable(query.sql()));
        int semTotal = 0;
        for (query.first(); !query.eof(); query.next()) {
            semTotal += query.fieldByName(QStringLiteral("VRTOT_NF"))->asFloat() == 0;
            if (!filtro.isEmpty()) {
                QVERIFY(query.fieldByName(QStringLiteral("CODIGO_FOR"))->asInteger() <= 2);
            }
        }
        QCOMPARE(semTotal > 0, !ignorar);
    }

    // The own invoices lock the filter option when the caller gives a filter or asks for it.
    void ownInvoicesFilterOption_data() {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("avancado");
        QTest::addColumn<bool>("travada");
        QTest::newRow("neither") << ""
                                 << "" << false;
        QTest::newRow("a filter") << "NF_CAN = 'N'"
                                  << "" << true;
        QTest::newRow("asked for") << ""
                                   << "S" << true;
        QTest::newRow("asked for in lower case") << ""
                                                 << "s" << false;
    }

    void ownInvoicesFilterOption() {
        QFETCH(QString, filtro);
        QFETCH(QString, avancado);
        QFETCH(bool, travada);
        FiltroAvancado = avancado;
        platform::SqlQuery query;
        query.setConnectionName(kSqlite);
        form->PreparaPesquisaSINF(false, &query, filtro);
        QCOMPARE(form->chkRecursoAvancado->isChecked(), travada);
        QCOMPARE(form->chkRecursoAvancado->isEnabled(), !travada);
        QCOMPARE(form->gridPesquisaDBTableView1->gridMode(), !travada);
        QVERIFY(query.active());
    }
};

VANTREL_TEST_MAIN(TestCatalogoPesquisas)
#include "test_CatalogoPesquisas.moc"
