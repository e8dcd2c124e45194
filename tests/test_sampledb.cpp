#include <QCryptographicHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

#include "forms/search/TextosPesquisa.h"
#include "platform/core/Exception.h"
#include "support/TestDatabases.h"
#include "tools/sampledb/SampleDatabase.h"

namespace {

constexpr quint32 kSeed = 7;
constexpr qint64 kRows = 300;
const QString kSqlite = QStringLiteral("sample_sqlite");
const QString kPostgresServer = QStringLiteral("sample_pg_server");
const QString kPostgres = QStringLiteral("sample_pg");
const QString kPostgresDatabase = QStringLiteral("vantrel_sample_test");

// The database searches: the table each reads, its key and the fields of its columns.
struct Search {
    const char* preset;
    const char* table;
    const char* key;
    const char* fields;
};

const Search kSearches[] = {
    {"PesquisaImpostoSiteCupom", "IMPCPSIT", "URL_SITE", "URL_SITE"},
    {"PreparaPesquisaATEND_FUNCIONARIO", "ATEND_FUNCIONARIO", "codigo",
     "codigo nome Cidade Funcao Status"},
    {"PreparaPesquisaC450", "SIT450", "CODT_450", "CODT_450 DESCRICAO"},
    {"PreparaPesquisaC460", "SIT460", "CODT_460", "CODT_460 DESCRICAO"},
    {"PreparaPesquisaCEDENTE", "CEDENTE", "codigo",
     "Codigo CED_NOME CED_CODIGO CED_DIGITO Ban_codigo BAN_NOME AGE_CODIGO AGE_NOME"},
    {"PreparaPesquisaCIAP", "ciapcad", "COD_CIAP", "cod_ciap descricao COD_CTA"},
    {"PreparaPesquisaCliente", "CLIENTES", "CODIGO_CLI",
     "CODIGO_CLI STATUS_CLI Nome_CLI FANT_CLI RET_ISS CIDADE_CLI ESTADO_CLI BAIRRO_CLI end_CLI "
     "nro_CLI CEP_CLI Fone_CLI CPF_CLI CGC_CLI insest_CLI email"},
    {"PreparaPesquisaCOBRANCANOSSONUMERO", "COBRANCA", "NOSSO_NUME",
     "NOSSO_NUME NUM_DUP CODCLI_DUP NOME_CLI VALOR_DUP DATA_DUP VENC_DUP"},
    {"PreparaPesquisaCondicaoPagamento", "SIESTCPG", "Codigo_CPG",
     "Codigo_CPG STATUS nome_CPG FIXO_CPG parc_cpg diaf_cpg dia1_CPG dia2_CPG dia3_CPG dia4_CPG"},
    {"PreparaPesquisaCONFSEGDESEMP", "CONFSEGDESEMP", "codigo", "codigo OBS"},
    {"PreparaPesquisaCONTRIBUINTES", "contribuinte", "Codigo",
     "codigo nome_con end_con numero_con bairro_con cidade_con vr_contrib fone_con"},
    {"PreparaPesquisaCTContas", "CTCONTAS", "CODIGO_CT", "CODIGO_CT DESC_CT"},
    {"PreparaPesquisaCTFilial", "CTFILIAL", "CODIGO_FIL", "codigo_fil nome_fil"},
    {"PreparaPesquisaCTHISTOR", "cthistor", "CODIGO_HIS", "codigo_his desc_his"},
    {"PreparaPesquisaCTLANCAM", "ctlancam", "CODIGO_LC", "codigo_lc data_lc credito_lc debito_lc"},
    {"PreparaPesquisaCTTPLAN", "cttplan", "CODIGO_LAN", "codigo_lan desc_lan"},
    {"PreparaPesquisaCXCONTAS", "CXCONTAS", "codigoct", "codigoct nomecontct"},
    {"PreparaPesquisaCXHIST", "CXHIST", "codigohist", "codigohist nomehist"},
    {"PreparaPesquisaFornecedor", "forneced", "Codigo_FOR",
     "Codigo_For nome_for CIDADE_FOR end_FOR nro_FOR BAIRRO_FOR CEP_FOR ESTADO_FOR Fone_FOR "
     "CPF_FOR CGC_FOR insest_FOR email"},
    {"PreparaPesquisaGropoEmpresa", "SIGRUEMP", "Codigo_emp", "Codigo_emp DESC_EMP Desconto"},
    {"PreparaPesquisaGropoProdutos", "SIGRUPO", "Codigo_gru", "Codigo_GRU DESC_GRU"},
    {"PreparaPesquisaItem", "ITEM", "coditem",
     "coditem STATUS_ITM DESCRICAO UNIDADE CDTRIBI CODTRIBUT DESCNUM GRUPO desc_gru SALATUAL "
     "Vendanorm Cod_NCM"},
    {"PreparaPesquisaLFCODCFO", "LFCODCFO", "codigo_CFS", "CODIGO_CFS DESCR_CFS"},
    {"PreparaPesquisaMaquina", "simaq", "codigo_maq", "codigo_maq desc_maq"},
    {"PreparaPesquisaMovim", "movim", "nf", "nf tipomov datmov tabela codfor valor"},
    {"PreparaPesquisaMPneus", "MPNEUS", "Codigo", "Codigo Nome COD_MOD COD_MED DT_FAB NO_SERIE"},
    {"PreparaPesquisaMPOSPNEU", "MPOSPNEU", "Codigo", "Codigo Nome"},
    {"PreparaPesquisaMTPMPNEU", "MTPMPNEU", "Codigo", "Codigo Nome Tipo"},
    {"PreparaPesquisaMVeiculo", "MVEICULO", "Codigo",
     "Codigo Placa Nome Renavam Marca Cor Ano_Fabric"},
    {"PreparaPesquisaNFSERV_ICON", "SINFES", "NO_REG",
     "NO_NFES DATA_NF CODIGO_CLI NOME_CLI VRTOTAL_NF VR_LIQUIDO NO_RPS serie_rps CIDADE_CLI "
     "ESTADO_CLI VRISS_NF PROTOCOLO"},
    {"PreparaPesquisaNUCLEOS", "NUCLEOS", "COD_NUCLEO", "COD_NUCLEO DESCRICAO"},
    {"PreparaPesquisaOP_ACESSORIOS", "OP_ACESSORIOS", "COD_ACES", "COD_ACES DESC_ACES"},
    {"PreparaPesquisaOP_AUTOCLAVE", "OP_AUTOCLAVE", "COD_AUTOCLAVE",
     "COD_AUTOCLAVE DESC_AUTOCLAVE"},
    {"PreparaPesquisaOP_CADPNEU", "OP_CADPNEU", "COD_PNEU",
     "COD_PNEU NUMPNEU Desc_Processo Desc_medida Desc_Modelo Codigo_cli Nome_cli Cidade_cli"},
    {"PreparaPesquisaOP_DANO", "OP_DANO", "COD_DANO", "COD_DANO DESC_DANO DESC_DANO2 CAUSA_DANO"},
    {"PreparaPesquisaOP_DEFEXAMEINTER", "OP_DEFEXAMEINTER", "COD_DEFEITO", "COD_DEFEITO DESC_DEF"},
    {"PreparaPesquisaOP_DESENHO", "OP_DESENHO", "COD_DESENHO",
     "COD_DESENHO DESC_DESENHO desc_borra"},
    {"PreparaPesquisaOP_ENTPNEU", "OP_ENTPNEU", "numcoleta",
     "COD_ENTRADA numcoleta COD_Cli DT_ENTRADA"},
    {"PreparaPesquisaOP_FABRICANTE", "OP_FABRICANTE", "COD_FABRIC", "COD_FABRIC NOME_FABRIC"},
    {"PreparaPesquisaOP_FLUXO", "OP_FLUXO", "COD_fluxo", "COD_FLUXO DESC"},
    {"PreparaPesquisaOP_FORNECEDMP", "OP_FORNECEDMP", "COD_FORNECEDMP", "COD_FORNECEDMP DESCRICAO"},
    {"PreparaPesquisaOP_MAQRASPA", "OP_MAQRASPA", "COD_MAQ", "COD_MAQ DESC_MAQ"},
    {"PreparaPesquisaOP_MEDIDA", "OP_MEDIDA", "COD_MEDIDA",
     "COD_MEDIDA DESC_MEDIDA NUMARO PERIMPNEU DESC_TP"},
    {"PreparaPesquisaOP_MODELO", "OP_MODELO", "COD_MODELO", "COD_MODELO DESC_MODELO NOME_FABRIC"},
    {"PreparaPesquisaOP_MOT_SUCAT", "OP_MOT_SUCAT", "COD_MOT_SUC", "COD_MOT_SUC DESC_MOT_SUC"},
    {"PreparaPesquisaOP_NCONF", "OP_NCONF", "COD_NCONF", "COD_NCONF DESC_NCONF"},
    {"PreparaPesquisaOP_OPERACAO", "OP_CADOPERACAO", "COD_OPERACAO", "COD_OPERACAO DESCRICAO"},
    {"PreparaPesquisaOP_PREMOLD", "OP_PREMOLD", "COD_PREMOLD", "COD_PREMOLD DESC_PREMOLD"},
    {"PreparaPesquisaOP_PROCESSO", "OP_PROCESSO", "COD_PROCESSO", "COD_PROCESSO DESC_PROCESSO"},
    {"PreparaPesquisaOP_TAB_CUS", "OP_TAB_CUS", "COD_TAB", "COD_TAB DESCRICAO"},
    {"PreparaPesquisaOP_TPACESSORIO", "OP_TPACESSORIO", "COD_TPACES", "COD_TPACES DESCRICAO"},
    {"PreparaPesquisaOP_TPBORRA", "OP_TPBORRA", "COD_BORRA", "COD_BORRA DESC_BORRA"},
    {"PreparaPesquisaOP_TPPNEU", "OP_TPPNEU", "COD_TP", "COD_TP DESC_TP"},
    {"PreparaPesquisaOperador", "sioper", "codigo_ope", "codigo_ope nome_oper"},
    {"PreparaPesquisaPedidoVenda", "siestorc", "codigo_orc",
     "codigo_orc cliente data pedido st prod_01 saldo_01"},
    {"PreparaPesquisaPedidoVendedorWeb", "INTEGRACAO_COLABORADORES", "INTEGRACAO_ID",
     "INTEGRACAO_ID NOME EMAIL TELEFONE"},
    {"PreparaPesquisaSCOTACAO", "SCOTACAO", "COD_COT", "COD_COT DATA_COT STATUS_COT"},
    {"PreparaPesquisaSIBANCOS", "SIBANCOS", "COD_BANCO", "COD_BANCO DESC_BANC"},
    {"PreparaPesquisaSICADTP", "SICADTP", "CODIGO_TP", "CODIGO_TP nome_tp"},
    {"PreparaPesquisaSICEP", "SICEP", "COCEP", "COCEP COMUNICIPI NOMUNICIPI ESTADO"},
    {"PreparaPesquisaSICRTC", "SICRTC", "codigo_crt;serie_crt",
     "codigo_crt serie_crt NAT_CARGA DATA_CRT REMETENTE NOME_REM DESTINATA NOME_DEST VALOR"},
    {"PreparaPesquisaSIESTBAN", "SIESTBAN", "CODIGO_BAN", "CODIGO_BAN NOME_BAN CONTA_CT"},
    {"PreparaPesquisaSIESTEST", "SIESTEST", "CODIGO_EST",
     "CODIGO_EST UF_EST NOME_EST ALIQ_EST ALIQ_IPI"},
    {"PreparaPesquisaSIESTOBS", "SIESTOBS", "codigo_obs", "codigo_obs desc_obs obs_fisco"},
    {"PreparaPesquisaSiestpro", "SIESTPRO", "Codigo_pro",
     "Codigo_pro nome_pro cidade_pro fone_pro"},
    {"PreparaPesquisaSIESTRPA", "SIESTRPA", "CODIGO_RPA",
     "CODIGO_RPA CODTRA_RPA NOME_TRA DATA_RPA VRRPA VRINSS VRSENAT DESC_IR SERVICO1"},
    {"PreparaPesquisaSIESTRPAJ", "SIESTRPAJ", "CODIGO_RPA",
     "CODIGO_RPA CODTRA_RPA NOME_TRA DATA_RPA VRTOTAL OBS"},
    {"PreparaPesquisaSIESTTRA", "SIESTTRA", "CODIGO_tra",
     "CODIGO_tra NOME_tra placa_TRA CIDADE_TRA ESTADO_TRA END_TRA fone_TRA cgc_TRA"},
    {"PreparaPesquisaSIESTUNI", "SIESTUNI", "CODIGO_UNI", "CODIGO_UNI NOME_UNI FRAC_UNI"},
    {"PreparaPesquisaSiFatGer", "SIFATGER", "NUMFAT",
     "NUMFAT DT_EMISSAO VALOR VENCTO CODCLI NOME_CLI"},
    {"PreparaPesquisaSiFatura", "SIFATURA", "NUMFAT",
     "NUMFAT DT_EMISSAO VALOR VENCTO CODCLI NOME_CLI"},
    {"PreparaPesquisaSIFICDES", "SIFICDES", "CODIGO_DES", "CODIGO_DES nome_Des"},
    {"PreparaPesquisaSIFICHAP", "SIFICHAP", "CODIGO_FIC",
     "CODIGO_FIC CODCLI_FIC NO_NFENT NO_NF NFENT_FIC DTENT_FIC CODPAG_FIC CODVEND_FIC MODELO_FIC "
     "NUMFOGO_FIC FABRIC_FIC MEDI_FIC PROCES_FIC DESEN_FIC STATUS_FIC"},
    {"PreparaPesquisaSIFICMED", "sificmed", "Codigo_med", "codigo_med nome_med"},
    {"PreparaPesquisaSIFICMOD", "SIFICMOD", "CODIGO_MOD", "CODIGO_MOD nome_MOD"},
    {"PreparaPesquisaSIFICPRO", "SIFICPRO", "CODIGO_PRO", "CODIGO_PRO NOME_PRO"},
    {"PreparaPesquisaSIMOTOR", "simotor", "codigo_mot", "codigo_mot nome_mot"},
    {"PreparaPesquisaSINF", "SINF", "codigo_nf;serie_nf",
     "NF_CAN codigo_nf serie_nf MENSAGEM DATA_NF dt_sai CODIGO_CLI NOME_CLI CIDADE_CLI ESTADO_CLI "
     "VRTOTAL_NF NATOPER_NF DESC_TM PLACA_nf"},
    {"PreparaPesquisaSINFENT2", "SINFENT2", "CODIGO_NF",
     "CODIGO_NF NUMERO_NF serie_nf MODELO_ENT DATA_NF DT_ENT_NF CODIGO_FOR NOME_FOR CIDADE_FOR "
     "ESTADO_FOR VRTOT_NF CODIGO_TM DESC_TM"},
    {"PreparaPesquisaSINFES", "SINFES", "NO_REG",
     "NO_REG NO_NFES DATA_NF CODIGO_CLI NOME_CLI VRTOTAL_NF VR_LIQUIDO NO_RPS serie_rps CIDADE_CLI "
     "ESTADO_CLI VRISS_NF PROTOCOLO"},
    {"PreparaPesquisaSINFSERV", "SINFSERV", "NO_REG",
     "no_reg DATA_NF CODIGO_CLI NOME_CLI VRTOTAL_NF NF_CAN"},
    {"PreparaPesquisaSINFSERV_QVICON", "SINFSERV", "NO_REG",
     "no_reg DATA_NF CODIGO_CLI NOME_CLI VRTOTAL_NF NF_CAN"},
    {"PreparaPesquisaSIOPRODU", "SIOPRODU", "CODIGO_OPD",
     "CODIGO_OPD CDPRO_OPD DATA_OPD CODCLI_OPD"},
    {"PreparaPesquisaSIPIVENDA", "sipvenda", "codigo_pve",
     "dav_can codigo_pve DATA_pve CDCLI_PVE NOME_CLI CIDADE_CLI ESTADO_CLI total COD_TM_PVE "
     "DESC_TM"},
    {"PreparaPesquisaSIRBDOC", "SIRBDOC", "CODIGO_DOC", "Codigo_DOC DESC_DOC CEDENTE"},
    {"PreparaPesquisaSIRBMOV", "SIRBMOV", "codigo_rb",
     "codigo_rb cod_cli valor vr_pago vr_nominal"},
    {"PreparaPesquisaSITPDOC", "SITPDOC", "CODIGO_TDC", "CODIGO_TDC desc_tdc STATUS_TDC TP_LC_CT"},
    {"PreparaPesquisaTABAJUST", "TABAJUST", "COD_AJUST", "COD_AJUST DESC_AJUST ANEXO VAL_AJUST"},
    {"PreparaPesquisaTipoMov", "tipomov", "Codigo_tm",
     "Codigo_TM ATIVO_TM DESC_TM sinal_tm cod_cfo_tm Soma_fat tp_preco COD_PIS COD_cofins CST_IPI"},
    {"PreparaPesquisaTransportador", "SIESTTRA", "CODIGO_TRA",
     "CODIGO_TRA nome_tra ST CIDADE_tra ESTADO_tra placa_tra plaUF_tra Fone_tra end_tra BAIRRO_tra "
     "CEP_tra email"},
    {"PreparaPesquisaUCTABUSERS", "UCTABUSERS", "UCIDUSER", "UCIDUSER UCUSERNAME UCLOGIN UCEMAIL"},
    {"PreparaPesquisaVendedor", "VENDEDOR", "Codigo_ven",
     "Codigo_VEN ST nome_VEN COMISSAO CIDADE_VEN ESTADO_VEN Fone_VEN BAIRRO_VEN end_VEN CEP_VEN "
     "email"},
};

// Fields the first dialect's text does not select, so those columns stay empty there; the
// second dialect's text joins the tables that hold them.
const std::map<QString, QStringList> kLeftEmpty{
    {"OP_DESENHO", {"desc_borra"}},
    {"OP_MEDIDA", {"DESC_TP"}},
    {"OP_MODELO", {"NOME_FABRIC"}},
    {"OP_CADPNEU",
     {"Desc_Processo", "Desc_medida", "Desc_Modelo", "Codigo_cli", "Nome_cli", "Cidade_cli"}},
    {"SINF", {"MENSAGEM"}},
    {"SINFSERV", {"NF_CAN"}},
};

QSqlQuery select(const QString& connection, const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(connection));
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        qWarning("%s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    }
    return query;
}

qint64 number(const QString& connection, const QString& sql) {
    QSqlQuery query = select(connection, sql);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// A value as the same text on both engines: numbers to four places, dates in ISO form.
QString canonical(const QVariant& value, QMetaType fieldType) {
    if (value.isNull()) {
        return QStringLiteral("\\N");
    }
    const auto numeric = [](QMetaType type) {
        return type.id() == QMetaType::Double || type.id() == QMetaType::Int ||
               type.id() == QMetaType::LongLong || type.id() == QMetaType::UInt ||
               type.id() == QMetaType::ULongLong;
    };
    if (numeric(value.metaType()) || numeric(fieldType)) {
        return QString::number(value.toDouble(), 'f', 4);
    }
    if (value.metaType().id() == QMetaType::QDate) {
        return value.toDate().toString(Qt::ISODate);
    }
    return value.toString();
}

// A digest of every row of the table, whatever order the engine gives them in.
QByteArray checksum(const QString& connection, const QString& table) {
    QSqlQuery query = select(connection, QStringLiteral("SELECT * FROM ") + table);
    QStringList rows;
    while (query.next()) {
        QStringList values;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            values << canonical(query.value(i), record.field(i).metaType());
        }
        rows << values.join(QChar(0x1f));
    }
    rows.sort();
    return QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

std::map<QString, QByteArray> checksums(const QString& connection) {
    std::map<QString, QByteArray> sums;
    for (const QString& table : sampledb::tableNames()) {
        sums[table] = checksum(connection, table);
    }
    return sums;
}

// Whether the sample was built; a refused statement's message goes to the test's output.
bool built(QSqlDatabase& db, quint32 seed) {
    try {
        return sampledb::build(db, {seed, kRows});
    } catch (const platform::DatabaseError& error) {
        qWarning("%s", qPrintable(error.message()));
        return false;
    }
}

void buildSqlite(const QString& connection, const QString& file, quint32 seed) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    QVERIFY(db.open());
    QVERIFY(built(db, seed));
}

std::set<QString> searchedTables() {
    std::set<QString> tables{QStringLiteral("TABCSTPC")};
    for (const Search& search : kSearches) {
        tables.insert(QString::fromLatin1(search.table).toUpper());
    }
    return tables;
}

// The check digit of CPF and CNPJ numbers: weights rising from 2 at the right, modulo 11.
bool checkDigitsValid(const QString& number, int weightLimit) {
    QString digits = number;
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    for (int position = int(digits.size()) - 2; position < digits.size(); ++position) {
        int sum = 0;
        int weight = 2;
        for (int i = position - 1; i >= 0; --i) {
            sum += digits.at(i).digitValue() * weight;
            weight = weight == weightLimit ? 2 : weight + 1;
        }
        const int expected = sum % 11 < 2 ? 0 : 11 - sum % 11;
        if (digits.at(position).digitValue() != expected) {
            return false;
        }
    }
    return true;
}

}  // namespace

class TestSampleDb : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    QStringList engines() const {
        return testing_support::testPostgresGiven() ? QStringList{kSqlite, kPostgres}
                                                    : QStringList{kSqlite};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        buildSqlite(kSqlite, m_folder.filePath(QStringLiteral("sample.db")), kSeed);
        if (!testing_support::testPostgresGiven()) {
            return;
        }
        QCOMPARE(testing_support::openTestPostgres(kPostgresServer), QString());
        testing_support::runSql(QStringLiteral("DROP DATABASE IF EXISTS ") + kPostgresDatabase,
                                kPostgresServer);
        testing_support::runSql(QStringLiteral("CREATE DATABASE ") + kPostgresDatabase,
                                kPostgresServer);
        QSqlDatabase db =
            QSqlDatabase::cloneDatabase(QSqlDatabase::database(kPostgresServer), kPostgres);
        db.setDatabaseName(kPostgresDatabase);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QVERIFY(built(db, kSeed));
    }

    void cleanupTestCase() {
        testing_support::closeConnections({kSqlite, kPostgres});
        if (testing_support::testPostgresGiven()) {
            testing_support::runSql(QStringLiteral("DROP DATABASE IF EXISTS ") + kPostgresDatabase,
                                    kPostgresServer);
        }
        testing_support::closeConnections({kPostgresServer});
    }

    void sameSeedGivesTheSameRows() {
        const QString again = QStringLiteral("sample_again");
        buildSqlite(again, m_folder.filePath(QStringLiteral("again.db")), kSeed);
        const auto sums = checksums(kSqlite);
        QCOMPARE(checksums(again), sums);
        testing_support::closeConnections({again});
        if (testing_support::testPostgresGiven()) {
            QCOMPARE(checksums(kPostgres), sums);
        }
    }

    void anotherSeedGivesOtherRows() {
        const QString other = QStringLiteral("sample_other");
        buildSqlite(other, m_folder.filePath(QStringLiteral("other.db")), kSeed + 1);
        for (const QString table : {"CLIENTES", "SINF", "COBRANCA", "SICRTC"}) {
            QVERIFY2(checksum(other, table) != checksum(kSqlite, table), qPrintable(table));
        }
        testing_support::closeConnections({other});
    }

    void tableNamesAreTheTablesBuilt() {
        QStringList built = QSqlDatabase::database(kSqlite).tables();
        QStringList names = sampledb::tableNames();
        built.sort();
        names.sort();
        QCOMPARE(built, names);
    }

    // Each statement counts the rows that break a rule of the sample's data.
    void rulesHold_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("sql");
        const std::pair<const char*, QString> rules[] = {
            {"customers: exactly the rows asked for",
             QStringLiteral("SELECT COUNT(*) - %1 FROM CLIENTES").arg(kRows)},
            {"own invoices: exactly the rows asked for",
             QStringLiteral("SELECT COUNT(*) - %1 FROM SINF").arg(kRows)},
            {"own invoice total",
             "SELECT COUNT(*) FROM SINF WHERE ABS(VRTOTAL_NF - (VRPROD_NF + FRETE + VRSEG_NF + "
             "VRIPI_NF - VRDESC_NF)) > 0.001"},
            {"own invoice ICMS base",
             "SELECT COUNT(*) FROM SINF WHERE ABS(BASECAL_NF - (VRPROD_NF + FRETE + VRSEG_NF - "
             "VRDESC_NF)) > 0.001"},
            {"own invoice fiscal code is its movement's",
             "SELECT COUNT(*) FROM SINF JOIN TIPOMOV ON CODIGO_TM = NATOPER_NF "
             "WHERE COD_CFO_TM <> CODFISCAL"},
            {"outgoing invoice names a customer",
             "SELECT COUNT(*) FROM SINF S WHERE SUBSTRING(CODFISCAL, 1, 1) IN ('5', '6', '7') "
             "AND NOT EXISTS (SELECT 1 FROM CLIENTES WHERE CODIGO_CLI = S.CODCLI_NF)"},
            {"incoming invoice names a supplier",
             "SELECT COUNT(*) FROM SINF S WHERE SUBSTRING(CODFISCAL, 1, 1) NOT IN ('5', '6', '7') "
             "AND NOT EXISTS (SELECT 1 FROM FORNECED WHERE CODIGO_FOR = S.CODCLI_NF)"},
            {"incoming invoices exist",
             "SELECT 1 - COUNT(*) FROM (SELECT 1 AS X FROM SINF "
             "WHERE SUBSTRING(CODFISCAL, 1, 1) IN ('1', '2') LIMIT 1) S"},
            {"service invoice ISS is the total at its rate",
             "SELECT COUNT(*) FROM SINFSERV WHERE ABS(VRISS_NF - VRTOTAL_NF * ALIQ_ISS / 100.0) "
             "> 0.0051"},
            {"electronic service invoice ISS is the total at its rate",
             "SELECT COUNT(*) FROM SINFES WHERE ABS(VRISS_NF - VRTOTAL_NF * ALIQ_ISS / 100.0) > "
             "0.0051"},
            {"service invoice net of withholdings",
             "SELECT COUNT(*) FROM SINFSERV WHERE ABS(VR_LIQUIDO - (VRTOTAL_NF - VRIR_RET - "
             "VRPCC_RET - VRISS_RET)) > 0.001"},
            {"electronic service invoice net of withholdings",
             "SELECT COUNT(*) FROM SINFES WHERE ABS(VR_LIQUIDO - (VRTOTAL_NF - VRIR_RET - "
             "VRPCC_RET - VRISS_RET)) > 0.001"},
            {"sales document discount within its total",
             "SELECT COUNT(*) FROM SIPVENDA WHERE VRDES_PVE < 0 OR VRDES_PVE > VRTOT_PVE"},
            {"sales document customer in both columns",
             "SELECT COUNT(*) FROM SIPVENDA WHERE CDCLI_PVE <> CODCLI_PVE"},
            {"transport document between two customers",
             "SELECT COUNT(*) FROM SICRTC WHERE REMETENTE = DESTINATA"},
            {"some bills have no bank number",
             "SELECT 1 - COUNT(*) FROM (SELECT 1 AS X FROM COBRANCA WHERE NOSSO_NUME = '' "
             "LIMIT 1) B"},
            {"vehicles active and inactive", "SELECT 2 - COUNT(DISTINCT STATUS) FROM MVEICULO"},
            {"document lines share their document's heading",
             "SELECT COUNT(*) FROM (SELECT NF FROM MOVIM GROUP BY NF HAVING COUNT(DISTINCT "
             "TIPO_REG) > 1 OR COUNT(DISTINCT CODFOR) > 1 OR COUNT(DISTINCT DATMOV) > 1) M"},
        };
        for (const QString& connection : engines()) {
            for (const auto& [name, sql] : rules) {
                QTest::addRow("%s, %s", name, qPrintable(connection)) << connection << sql;
            }
        }
    }
    void rulesHold() {
        QFETCH(QString, connection);
        QFETCH(QString, sql);
        QCOMPARE(number(connection, sql), 0);
    }

    void documentsHaveValidCheckDigits_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("weightLimit");
        const QString cpf = QStringLiteral("^\\d{3}\\.\\d{3}\\.\\d{3}-\\d{2}$");
        const QString cnpj = QStringLiteral("^\\d{2}\\.\\d{3}\\.\\d{3}/\\d{4}-\\d{2}$");
        QTest::newRow("customer CPF") << "SELECT CPF_CLI FROM CLIENTES" << cpf << 11;
        QTest::newRow("customer CNPJ") << "SELECT CGC_CLI FROM CLIENTES" << cnpj << 9;
        QTest::newRow("supplier CPF") << "SELECT CPF_FOR FROM FORNECED" << cpf << 11;
        QTest::newRow("supplier CNPJ") << "SELECT CGC_FOR FROM FORNECED" << cnpj << 9;
        QTest::newRow("carrier CNPJ") << "SELECT CGC_TRA FROM SIESTTRA" << cnpj << 9;
    }
    void documentsHaveValidCheckDigits() {
        QFETCH(QString, sql);
        QFETCH(QString, format);
        QFETCH(int, weightLimit);
        const QRegularExpression pattern(format);
        QSqlQuery query = select(kSqlite, sql);
        int checked = 0;
        while (query.next()) {
            const QString document = query.value(0).toString();
            QVERIFY2(pattern.match(document).hasMatch(), qPrintable(document));
            QVERIFY2(checkDigitsValid(document, weightLimit), qPrintable(document));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    void invoiceKeysHaveValidCheckDigits() {
        QSqlQuery query = select(kSqlite, QStringLiteral("SELECT CHAVE FROM SINFEREG"));
        int checked = 0;
        while (query.next()) {
            const QString key = query.value(0).toString();
            QCOMPARE(key.size(), 44);
            int sum = 0;
            int weight = 2;
            for (int i = 42; i >= 0; --i) {
                sum += key.at(i).digitValue() * weight;
                weight = weight == 9 ? 2 : weight + 1;
            }
            QCOMPARE(key.at(43).digitValue(), sum % 11 < 2 ? 0 : 11 - sum % 11);
            ++checked;
        }
        QCOMPARE(checked, kRows);
    }

    // Every table a search names, read by the text of either dialect with its closing line.
    void searchTextsRun_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("sql");
        for (const QString& connection : engines()) {
            for (const QString& table : searchedTables()) {
                QTest::addRow("%s, %s", qPrintable(table), qPrintable(connection))
                    << connection << TextoPesquisa(table) + u'\n' + FechoPesquisa(table);
                QTest::addRow("%s, standard dialect, %s", qPrintable(table), qPrintable(connection))
                    << connection
                    << TextoPesquisaPadrao(table) + u'\n' + FechoPesquisaPadrao(table);
            }
        }
    }
    void searchTextsRun() {
        QFETCH(QString, connection);
        QFETCH(QString, sql);
        QSqlQuery query(QSqlDatabase::database(connection));
        QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text()));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
    }

    // The first dialect's result holds each column's field, never empty, and the key once per
    // row; the fields it leaves out come with the second dialect's text.
    void searchesShowTheirColumns_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("fields");
        for (const QString& connection : engines()) {
            for (const Search& search : kSearches) {
                QTest::addRow("%s, %s", search.preset, qPrintable(connection))
                    << connection << QString::fromLatin1(search.table).toUpper()
                    << QString::fromLatin1(search.key)
                    << QString::fromLatin1(search.fields).split(u' ');
            }
        }
    }
    void searchesShowTheirColumns() {
        QFETCH(QString, connection);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QStringList, fields);
        const auto leftOut = kLeftEmpty.find(table);
        const QStringList empty = leftOut == kLeftEmpty.end() ? QStringList() : leftOut->second;
        QStringList shown;
        for (const QString& field : fields) {
            if (!empty.contains(field)) {
                shown << field;
            }
        }
        QSqlQuery first = select(connection, TextoPesquisa(table) + u'\n' + FechoPesquisa(table));
        QVERIFY(first.isActive());
        for (const QString& field : empty) {
            QVERIFY2(first.record().indexOf(field) < 0, qPrintable(field));
        }
        std::set<QString> keys;
        int rows = 0;
        while (first.next()) {
            for (const QString& field : shown) {
                const int column = first.record().indexOf(field);
                QVERIFY2(column >= 0, qPrintable(field + QStringLiteral(" missing")));
                QVERIFY2(!first.value(column).isNull(),
                         qPrintable(field + QStringLiteral(" empty")));
            }
            QStringList keyValues;
            for (const QString& field : key.split(u';')) {
                keyValues << first.value(first.record().indexOf(field)).toString();
            }
            keys.insert(keyValues.join(u';'));
            ++rows;
        }
        QVERIFY(rows > 0);
        QCOMPARE(qsizetype(keys.size()), qsizetype(rows));
        if (empty.isEmpty()) {
            return;
        }
        QSqlQuery second =
            select(connection, TextoPesquisaPadrao(table) + u'\n' + FechoPesquisaPadrao(table));
        QVERIFY(second.next());
        for (const QString& field : empty) {
            const int column = second.record().indexOf(field);
            QVERIFY2(column >= 0, qPrintable(field));
            QVERIFY2(!second.value(column).isNull(), qPrintable(field));
        }
    }

    void postgresTakesTheOtherEnginesForms_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("iif of untyped texts, nested")
            << "SELECT iif(2 = 3, 'dois', iif(3 = 3, 'três', 'outro'))"
            << "três";
        QTest::newRow("iif of numbers") << "SELECT iif(1 < 2, 10, 20)"
                                        << "10";
        QTest::newRow("iif of a column and an untyped text")
            << "SELECT iif(CODIGO_CLI = 1, NOME_CLI, 'outro') FROM CLIENTES WHERE CODIGO_CLI = 2"
            << "outro";
        QTest::newRow("cast to sql_varchar") << "SELECT CAST(12 AS SQL_VARCHAR) || 'x'"
                                             << "12x";
        QTest::newRow("cast to sql_integer") << "SELECT CAST('41' AS SQL_INTEGER) + 1"
                                             << "42";
        QTest::newRow("day-month-year date") << "SELECT CAST('02/01/2025' AS DATE)"
                                             << "2025-01-02";
    }
    void postgresTakesTheOtherEnginesForms() {
        if (!testing_support::testPostgresGiven()) {
            QSKIP(testing_support::kNoTestPostgres);
        }
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // A new session, which takes the database's date style.
        const QString fresh = QStringLiteral("sample_pg_fresh");
        const auto closeFresh =
            qScopeGuard([&fresh] { testing_support::closeConnections({fresh}); });
        QVERIFY(QSqlDatabase::cloneDatabase(QSqlDatabase::database(kPostgres), fresh).open());
        QVariant value;
        {
            QSqlQuery query = select(fresh, sql);
            QVERIFY(query.next());
            value = query.value(0);
        }
        QCOMPARE(value.metaType().id() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                           : value.toString(),
                 expected);
    }

    void progressRunsToAHundredAndStopsWhenAsked() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "sample_progress");
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QList<int> seen;
        QVERIFY(sampledb::build(db, {kSeed, 50}, [&seen](int percent) {
            seen << percent;
            return true;
        }));
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));

        seen.clear();
        QVERIFY(!sampledb::build(db, {kSeed, 50}, [&seen](int percent) {
            seen << percent;
            return percent < 40;
        }));
        QCOMPARE(seen.last(), 40);
        db = QSqlDatabase();
        testing_support::closeConnections({QStringLiteral("sample_progress")});
    }

    void refusedStatementThrowsTheDatabasesMessage() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "sample_refused");
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        // A view where a table is to be dropped.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE VIEW CLIENTES AS SELECT 1 AS X")));
        try {
            sampledb::build(db, {kSeed, 10});
            QFAIL("built over a view");
        } catch (const platform::DatabaseError& error) {
            QVERIFY2(error.message().contains(QLatin1String("view"), Qt::CaseInsensitive),
                     qPrintable(error.message()));
        }
        db = QSqlDatabase();
        testing_support::closeConnections({QStringLiteral("sample_refused")});
    }
};

QTEST_GUILESS_MAIN(TestSampleDb)
#include "test_sampledb.moc"
