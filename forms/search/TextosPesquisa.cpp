/*
 * Turns an upper-case table name into the SQL text the search dialog runs, and splices a caller's
 * condition into such a text. Two hashes of Texto, one per dialect, are each built once on first
 * use. textoDe looks a name up, monta turns the entry into the statement, and the public getters
 * each read one member of that same entry. ComCondicao and OrdemDoTexto share clausulasDe, a
 * single scan that finds the text's own WHERE and its trailing ORDER BY or GROUP BY while stepping
 * over quotes, comments and parenthesised subqueries.
 */
#include "forms/search/TextosPesquisa.h"

#include <QHash>
#include <QStringList>

namespace {

// How the search writes the SQL of one table. A table names only what it has: the members it
// leaves out start empty (the braces spare a warning for each).
struct Texto {
    // The statement's lines; none reads every row: " SELECT * FROM " and the table's name.
    QStringList linhas{};
    // The ORDER BY or GROUP BY clause that closes the statement, after any condition.
    QString fecho{};
    // The caller's filter is one more line, as it is: the text ends with its own "where 1=1" and
    // the filter starts with "and".
    bool filtroComoLinha = false;
};

// Returns a reference, so the fallback for an unknown table is a function-local static that
// outlives the call. Its empty lines make monta read the whole table, its fecho is empty and its
// filtroComoLinha is false. The lookup is exact and case-sensitive: "sinf" falls back even though
// "SINF" has a text, so callers must pass the name already in upper case.
const Texto& textoDe(const QHash<QString, Texto>& textos, const QString& tabela) {
    static const Texto semTexto;
    const auto texto = textos.constFind(tabela);
    return texto == textos.cend() ? semTexto : *texto;
}

// Lines are joined with newlines, so a clause split across entries still reads as one clause, as
// with "LEFT JOIN CLIENTES ON CODIGO_CLI" followed by "= CODCLI_NF". An entry with no lines, such
// as TIPOMOV, gives " SELECT * FROM TIPOMOV", to which the caller later adds its fecho " ORDER BY
// CODIGO_TM ".
QString monta(const Texto& texto, const QString& tabela) {
    return texto.linhas.isEmpty() ? QStringLiteral(" SELECT * FROM ") + tabela
                                  : texto.linhas.join(QLatin1Char('\n'));
}

// Built once, on the first call, and kept until the program ends. Some texts carry their order
// inside a line, as CTHISTOR's "order by codigo_his" and SIRBDOC's do. ComCondicao still puts a
// condition before such an order because it finds the clause by scanning, whereas a fecho is
// appended by the caller after the condition. SINF's last line is a block comment, which the scan
// steps over, so a SINF condition goes at the very end.
const QHash<QString, Texto>& textos() {
    static const QHash<QString, Texto> porTabela{
        {"SINF",
         {.linhas = {"SELECT S.CODIGO_NF,S.SERIE_NF,DATA_NF,DT_SAI,",
                     "NATOPER_NF,VRTOTAL_NF,PLACA_UF,NF_CAN,",
                     "CODIGO_CLI,iif(SUBSTRING(CODFISCAL,1,1) IN "
                     "('5','6','7'),NOME_CLI,nome_for)nome_cli,",
                     "iif(SUBSTRING(CODFISCAL,1,1) IN ('5','6','7'),CIDADE_CLI,cidade_for) "
                     "cidade_cli,",
                     "iif(SUBSTRING(CODFISCAL,1,1) IN ('5','6','7'),ESTADO_CLI,estado_for) "
                     "estado_cli,",
                     "PLACA_nf, DESC_TM", "FROM SINF s",
                     "left JOIN CLIENTES ON CODIGO_CLI=CODCLI_NF",
                     "left JOIN FORNECED ON CODIGO_FOR=CODCLI_NF",
                     "INNER JOIN TIPOMOV T ON T.CODIGO_TM=NATOPER_NF",
                     "/*order by data_nf MUITO PESADO */"}}},
        {"SINFENT2",
         {.linhas = {"SELECT S.CODIGO_NF,NUMERO_NF,MODELO_ENT,S.SERIE_NF,DATA_NF,DT_ENT_NF,",
                     "VRTOT_NF,CODIGO_FOR,nome_for, cidade_for , estado_for, CODIGO_TM, DESC_TM",
                     "FROM SINFENT2 s", "left JOIN FORNECED ON CODIGO_FOR=COD_FOR_NF",
                     "INNER JOIN TIPOMOV T ON T.CODIGO_TM=TP_MOV_NF"},
          .fecho = " ORDER BY codigo_nf DESC "}},
        {"SINFSERV",
         {.linhas =
              {"SELECT S.CODIGO_NF, S.SERIE_NF, DATA_NF, DT_SAI, VRTOTAL_NF, CODIGO_CLI, "
               "NOME_CLI,",
               "CIDADE_CLI, ESTADO_CLI, CODIGO_TM, DESC_TM ,cast(NO_REG as sql_varchar)NO_REG, "
               "S.NF_CAN",
               "FROM SINFSERV S", "LEFT JOIN CLIENTES ON CODIGO_CLI= CODCLI_NF",
               "INNER JOIN TIPOMOV T ON T.CODIGO_TM=NATOPER_NF"}}},
        {"SINFES",
         {.linhas = {"SELECT CAST(S.NO_REG AS SQL_VARCHAR) NO_REG,S.SERIE_RPS,DATA_NF,",
                     "VRTOTAL_NF, VR_LIQUIDO, CODIGO_CLI, NOME_CLI, S.NO_RPS,",
                     "CIDADE_CLI, ESTADO_CLI,PROTOCOLO,S.NF_CAN,",
                     "CAST(NO_NFES  AS SQL_VARCHAR) NO_NFES,VRISS_NF", "FROM SINFES S",
                     "LEFT JOIN CLIENTES ON CODIGO_CLI", "= CODCLI_NF"}}},
        {"SIESTRPA",
         {.linhas = {"SELECT CODIGO_RPA, DATA_RPA, CODTRA_RPA, T.NOME_TRA, VRRPA, VRINSS,",
                     "VRSENAT, DESC_IR, SERVICO1", "FROM SIESTRPA",
                     "LEFT JOIN SIESTTRA T ON T.CODIGO_TRA = CODTRA_RPA"}}},
        {"COBRANCA",
         {.linhas = {"SELECT NUM_DUP, CODCLI_DUP, DATA_DUP, VENC_DUP, VALOR_DUP, NOME_CLI, "
                     "NOSSO_NUME",
                     "FROM COBRANCA",
                     "INNER JOIN CLIENTES ON CODCLI_DUP=CAST(CODIGO_CLI as SQL_INTEGER)",
                     "AND NOSSO_NUME<>''"}}},
        {"CTHISTOR", {.linhas = {"select * from cthistor  order by codigo_his"}}},
        {"SIPVENDA",
         {.linhas = {"SELECT COD_TM_PVE,DESC_TM,VRTOT_PVE-VRDES_PVE TOTAL, "
                     "CDCLI_PVE,NOME_CLI,CIDADE_CLI,ESTADO_CLI,CODIGO_PVE,DATA_PVE,DAV_CAN",
                     "FROM SIPVENDA", "INNER JOIN CLIENTES ON CDCLI_PVE=CODIGO_CLI",
                     "INNER JOIN TIPOMOV T ON T.CODIGO_TM=COD_TM_PVE", "where 1=1"},
          .filtroComoLinha = true}},
        {"SICRTC",
         {.linhas = {"SELECT C.NOME_CLI NOME_REM,F.NOME_CLI NOME_DEST,CT.*", "FROM SICRTC  CT",
                     "INNER JOIN CLIENTES C ON C.CODIGO_CLI = CT.REMETENTE",
                     "INNER JOIN CLIENTES F ON F.CODIGO_CLI = CT.DESTINATA"}}},
        {"CTTPLAN",
         {.linhas = {"SELECT C.CODIGO_LAN, C.DESC_LAN FROM CTTPLAN C",
                     "LEFT JOIN CTCFO O ON O.CODTP_LAN = C.CODIGO_LAN"}}},
        {"CLIENTES",
         {.linhas = {"SELECT CODIGO_CLI,STATUS_CLI,Nome_CLI,",
                     "FANT_CLI,RET_ISS,CIDADE_CLI,ESTADO_CLI,",
                     "BAIRRO_CLI,end_CLI,Nro_CLI,CEP_CLI,Fone_CLI,",
                     "CPF_CLI,CGC_CLI,insest_CLI,email", "FROM CLIENTES"},
          .fecho = " ORDER BY CODIGO_CLI "}},
        {"FORNECED",
         {.linhas = {"SELECT Codigo_For,nome_for,CIDADE_FOR,",
                     "end_FOR,nro_FOR,BAIRRO_FOR,CEP_FOR,",
                     "ESTADO_FOR,Fone_FOR,CPF_FOR,CGC_FOR,insest_FOR,", "email", "FROM FORNECED"},
          .fecho = " ORDER BY CODIGO_FOR "}},
        {"MOVIM",
         {.linhas = {"SELECT", "nf, tipomov, codfor, datmov,",
                     "iif(tipo_reg=2, 'Nota Fical', iif(tipo_reg=3, 'Nota Manual' ,  "
                     "iif(tipo_reg=4, 'Nota Manual 1', iif(tipo_reg=7, 'Cupom',",
                     "iif(tipo_reg=12, 'sinfser2', iif(tipo_reg=13, 'Sinf Serie 2',  "
                     "iif(tipo_reg=14, 'Sinf Serie 900', iif(tipo_reg=16,",
                     "'Nota Fiscal de Serviço', 'Nota Fiscal de Serviço')))))))) tabela,  "
                     "round(sum(qtde*custunit),2) valor",
                     "FROM MOVIM"},
          .fecho = " group by nf, datmov, tipomov, tipo_reg, codfor  order by tipo_reg "}},
        {"MVEICULO", {.linhas = {"SELECT *", "FROM MVEICULO", "WHERE STATUS = 'A'"}}},
        {"ITEM",
         {.linhas = {" SELECT trim(coditem) coditem,STATUS_ITM,DESCRICAO,UNIDADE,CDTRIBI,"
                     "CODTRIBUT,DESCNUM,",
                     "GRUPO,desc_gru,SALATUAL,Vendanorm,Cod_NCM",
                     "FROM ITEM i LEFT JOIN SIGRUPO ON CODIGO_GRU=GRUPO "},
          .fecho = " ORDER BY CODITEM "}},
        {"SIRBDOC", {.linhas = {" SELECT * FROM SIRBDOC ORDER BY CODIGO_DOC "}}},
        // Every row of the table, in order.
        {"LFCODCFO", {.fecho = " ORDER BY CODIGO_CFS "}},
        {"TIPOMOV", {.fecho = " ORDER BY CODIGO_TM "}},
        {"VENDEDOR", {.fecho = " ORDER BY CODIGO_VEN "}},
        {"CTCONTAS", {.fecho = " ORDER BY CODIGO_CT "}},
        {"SIFATGER", {.fecho = " ORDER BY numfat DESC "}},
        {"SIFATURA", {.fecho = " ORDER BY dt_emissao DESC, numfat  "}},
    };
    return porTabela;
}

// The standard-dialect set, built once in the same way. SIESTRPA and CTTPLAN copy the company
// entries by calling textos() while this hash is being initialised, so the company set is always
// built first. A table that is in neither set reads the whole table.
const QHash<QString, Texto>& textosPadrao() {
    static const QHash<QString, Texto> porTabela{
        {"ITEM",
         {.linhas = {"SELECT trim(coditem) coditem,STATUS_ITM,DESCRICAO, "
                     "UNIDADE,CDTRIBI,CODTRIBUT,DESCNUM,",
                     "GRUPO,desc_gru,SALATUAL,Vendanorm,Cod_NCM",
                     "FROM ITEM INNER JOIN SIGRUPO ON CODIGO_GRU=GRUPO "}}},
        {"SINF",
         {.linhas = {"SELECT S.CODIGO_NF,S.SERIE_NF,DATA_NF,DT_SAI,HORA,CODFISCAL,s.no_reg,",
                     "CODVEND1,CODTRANS,NATOPER_NF,VRTOTAL_NF,BASECAL_NF,s.FRETE,PLACA_UF,NF_CAN,",
                     "CODIGO_CLI,iif(SUBSTRING(CODFISCAL,1,1) IN ('5','6','7'),NOME_CLI,nome_for)"
                     "nome_cli,",
                     "iif(SUBSTRING(CODFISCAL,1,1) IN ('5','6','7'),CIDADE_CLI,cidade_for) "
                     "cidade_cli,",
                     "iif(SUBSTRING(CODFISCAL,1,1) IN ('5','6','7'),ESTADO_CLI,estado_for) "
                     "estado_cli,",
                     "PLACA_nf, DESC_TM,NOME_VEN,G.CHAVE,G.MENSAGEM", "FROM SINF s",
                     "left JOIN CLIENTES ON CODIGO_CLI=CODCLI_NF",
                     "left JOIN FORNECED ON CODIGO_FOR=CODCLI_NF",
                     "INNER JOIN TIPOMOV T ON T.CODIGO_TM=NATOPER_NF",
                     "LEFT  JOIN VENDEDOR V ON V.CODIGO_VEN=CODVEND1",
                     "LEFT  JOIN SINFEREG G ON G.no_reg=s.no_reg"}}},
        {"OP_DESENHO",
         {.linhas = {"select d.cod_desenho,d.desc_desenho,b.desc_borra", "from op_desenho d",
                     "inner join op_tpborra b on b.cod_borra = d.cod_tpborra"}}},
        {"OP_MEDIDA",
         {.linhas = {"SELECT M.cod_medida,M.desc_medida,M.numaro,M.perimpneu,T.desc_tp",
                     "FROM OP_MEDIDA M", "INNER JOIN op_tppneu T ON T.cod_tp = M.cod_tppneu"},
          .fecho = " ORDER BY COD_MEDIDA"}},
        {"OP_MODELO",
         {.linhas = {"SELECT M.cod_modelo,M.desc_modelo,F.nome_fabric", "FROM OP_MODELO M",
                     "INNER JOIN  op_fabricante f ON F.cod_fabric = M.cod_fabricante"}}},
        {"SIPVENDA",
         {.linhas = {"SELECT COD_TM_PVE,DESC_TM,VRTOT_PVE-VRDES_PVE TOTAL, "
                     "CODCLI_PVE CDCLI_PVE,NOME_CLI,CIDADE_CLI,ESTADO_CLI,CODIGO_PVE,DATA_PVE,"
                     "DAV_CAN",
                     "FROM SIPVENDA", "INNER JOIN CLIENTES ON CODCLI_PVE=CODIGO_CLI",
                     "INNER JOIN TIPOMOV T ON T.CODIGO_TM=COD_TM_PVE", "where 1=1"},
          .filtroComoLinha = true}},
        {"INTEGRACAO_COLABORADORES",
         {.linhas = {"select co.integracao_id,co.nome,co.email,co.telefone",
                     "from integracao_colaboradores co",
                     "inner join integracao_pedidos pe on pe.criador_id = co.id",
                     "where pe.status = 2 and pe.alterado_meuspedidos = 1",
                     "Group by co.integracao_id,co.nome,co.email,co.telefone"}}},
        {"OP_CADPNEU",
         {.linhas = {"SELECT  COD_PNEU,NUMPNEU,Desc_Processo,Desc_medida,Desc_Modelo,Codigo_cli,"
                     "Nome_cli,cidade_cli",
                     "FROM op_cadpneu P", "INNER JOIN op_medidA", "M  ON  M.cod_medida",
                     "= P.cod_medida", "INNER JOIN op_MODELO", "MO ON  Mo.cod_modelo",
                     "= P.cod_modelo", "INNER JOIN OP_PROCESSO", "PR ON  P.cod_processo",
                     "= PR.cod_processo", "inner join op_entpneu",
                     "e on  p.cod_entrada=e.cod_entrada", "inner join clientes",
                     "c on codigo_cli=e.cod_cli"}}},
        {"SIESTRPA", textos().value("SIESTRPA")},
        {"CTTPLAN", textos().value("CTTPLAN")},
        // The tables below read every row of the table: the outer joins only add the names the
        // columns show.
        {"SINFENT2",
         {.linhas = {"SELECT S.*, F.CODIGO_FOR, F.NOME_FOR, F.CIDADE_FOR, F.ESTADO_FOR, "
                     "T.CODIGO_TM,",
                     "T.DESC_TM", "FROM SINFENT2 S",
                     "LEFT JOIN FORNECED F ON F.CODIGO_FOR = S.COD_FOR_NF",
                     "LEFT JOIN TIPOMOV T ON T.CODIGO_TM = S.TP_MOV_NF"}}},
        {"SINFSERV",
         {.linhas = {"SELECT S.*, C.CODIGO_CLI, C.NOME_CLI", "FROM SINFSERV S",
                     "LEFT JOIN CLIENTES C ON C.CODIGO_CLI = S.CODCLI_NF"}}},
        {"SINFES",
         {.linhas = {"SELECT S.*, C.CODIGO_CLI, C.NOME_CLI, C.CIDADE_CLI, C.ESTADO_CLI",
                     "FROM SINFES S", "LEFT JOIN CLIENTES C ON C.CODIGO_CLI = S.CODCLI_NF"}}},
        {"SICRTC",
         {.linhas = {"SELECT C.NOME_CLI NOME_REM, F.NOME_CLI NOME_DEST, CT.*", "FROM SICRTC CT",
                     "LEFT JOIN CLIENTES C ON C.CODIGO_CLI = CT.REMETENTE",
                     "LEFT JOIN CLIENTES F ON F.CODIGO_CLI = CT.DESTINATA"}}},
        {"COBRANCA",
         {.linhas = {"SELECT B.*, C.NOME_CLI", "FROM COBRANCA B",
                     "LEFT JOIN CLIENTES C ON CAST(C.CODIGO_CLI AS INTEGER) = B.CODCLI_DUP"}}},
        // One row per item line; each line shows its document's origin and value, the value
        // summed over the lines of its document that the condition lets through.
        {"MOVIM",
         {.linhas = {"SELECT M.*,",
                     "CASE M.TIPO_REG WHEN 2 THEN 'Nota Fical' WHEN 3 THEN 'Nota Manual'",
                     "WHEN 4 THEN 'Nota Manual 1' WHEN 7 THEN 'Cupom' WHEN 12 THEN 'sinfser2'",
                     "WHEN 13 THEN 'Sinf Serie 2' WHEN 14 THEN 'Sinf Serie 900'",
                     "ELSE 'Nota Fiscal de Serviço' END TABELA,",
                     "ROUND(SUM(M.QTDE * M.CUSTUNIT) OVER (PARTITION BY M.NF, M.DATMOV, "
                     "M.TIPOMOV,",
                     "M.TIPO_REG, M.CODFOR), 2) VALOR", "FROM MOVIM M"}}},
    };
    return porTabela;
}

}  // namespace

// Looks the name up in the company set. For example, "VENDEDOR" yields " SELECT * FROM VENDEDOR",
// because that entry has only a fecho.
QString TextoPesquisa(const QString& tabela) {
    return monta(textoDe(textos(), tabela), tabela);
}

QString TextoPesquisaPadrao(const QString& tabela) {
    return monta(textoDe(textosPadrao(), tabela), tabela);
}

// Empty for unknown tables and for entries without a closing clause. The leading space that every
// shown fecho has keeps it apart from the text's last word when no condition has added a newline.
QString FechoPesquisa(const QString& tabela) {
    return textoDe(textos(), tabela).fecho;
}

QString FechoPesquisaPadrao(const QString& tabela) {
    return textoDe(textosPadrao(), tabela).fecho;
}

// True in both sets only for SIPVENDA, whose text ends in "where 1=1", so a filter that starts
// with "and" can follow it as a plain line.
bool FiltroComoLinha(const QString& tabela) {
    return textoDe(textos(), tabela).filtroComoLinha;
}

bool FiltroComoLinhaPadrao(const QString& tabela) {
    return textoDe(textosPadrao(), tabela).filtroComoLinha;
}

namespace {

// Where the text's own clauses start, outside quotes, comments and parentheses: its last WHERE
// and the first ORDER BY or GROUP BY after it. -1 where there is none.
struct Clausulas {
    // Every later WHERE found at depth zero replaces this one.
    qsizetype where = -1;
    // A later top-level WHERE sets this back to -1, so an ORDER BY that comes before the last
    // WHERE is forgotten.
    qsizetype fecho = -1;
};

// A case-insensitive match of palavra at i that also needs a boundary on both sides: either end of
// the text, or any character other than a letter, digit or underscore. So the WHERE in "x WHERE y"
// or ")where(" counts, but the "where" that ends "codigo_where" does not. Near the end, mid()
// returns a shorter string and the comparison simply fails.
bool palavraEm(const QString& texto, qsizetype i, QLatin1String palavra) {
    const auto limite = [&](qsizetype j) {
        return j < 0 || j >= texto.size() ||
               !(texto.at(j).isLetterOrNumber() || texto.at(j) == QLatin1Char('_'));
    };
    return texto.mid(i, palavra.size()).compare(palavra, Qt::CaseInsensitive) == 0 &&
           limite(i - 1) && limite(i + palavra.size());
}

// Lets ORDER and BY be separated by any run of spaces, tabs or line breaks. Returns texto.size()
// when only white space is left.
qsizetype depoisDeBrancos(const QString& texto, qsizetype i) {
    while (i < texto.size() && texto.at(i).isSpace()) {
        ++i;
    }
    return i;
}

// One pass that tracks parenthesis depth and looks for keywords only at depth zero, so a WHERE
// inside a subquery or an iif() is not taken as the text's own. A quote jumps to its matching
// quote, and a block comment to its closing mark, with the loop's ++i then stepping past them. A
// line comment runs to its newline, and any of these left unclosed ends the scan. ORDER and GROUP
// both have five letters, hence i + 5 to find the BY. For the CTHISTOR text this yields where -1
// and fecho at the "o" of order.
Clausulas clausulasDe(const QString& texto) {
    Clausulas achadas;
    int profundidade = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fim = texto.indexOf(c, i + 1);
            i = fim < 0 ? texto.size() : fim;
        } else if (texto.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = texto.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? texto.size() : fim + 1;
        } else if (texto.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = texto.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? texto.size() : fim;
        } else if (c == QLatin1Char('(')) {
            ++profundidade;
        } else if (c == QLatin1Char(')')) {
            --profundidade;
        } else if (profundidade == 0 && palavraEm(texto, i, QLatin1String("where"))) {
            achadas.where = i;
            achadas.fecho = -1;
        } else if (profundidade == 0 && achadas.fecho < 0 &&
                   (palavraEm(texto, i, QLatin1String("order")) ||
                    palavraEm(texto, i, QLatin1String("group"))) &&
                   palavraEm(texto, depoisDeBrancos(texto, i + 5), QLatin1String("by"))) {
            achadas.fecho = i;
        }
    }
    return achadas;
}

}  // namespace

// A blank condition returns the text untouched. Otherwise the cut is the closing clause or else
// the end of the text; since only a fecho after the WHERE is kept, a found WHERE is always before
// the cut. With its own WHERE, the text gets the condition ANDed in parentheses, so that an OR
// inside it stays contained: MVEICULO with "x=1" gains a line " and (x=1)". Without one, a WHERE
// is made: CTHISTOR with "codigo_his > 5" gains a line " where codigo_his > 5" just before "order
// by codigo_his".
QString ComCondicao(const QString& texto, const QString& condicao) {
    if (condicao.trimmed().isEmpty()) {
        return texto;
    }
    const Clausulas clausulas = clausulasDe(texto);
    const qsizetype corte = clausulas.fecho < 0 ? texto.size() : clausulas.fecho;
    const QString linha = clausulas.where >= 0 && clausulas.where < corte
                              ? QStringLiteral("\n and (") + condicao + QStringLiteral(")\n")
                              : QStringLiteral("\n where ") + condicao + QLatin1Char('\n');
    return texto.left(corte) + linha + texto.mid(corte);
}

// The clause is taken from its start to the end of the text, with its white space collapsed. So "
// ORDER BY dt_emissao DESC, numfat  " gives "dt_emissao DESC, numfat", the part after the first
// "by", which is the keyword since "order" contains none. A GROUP BY comes back whole, as "group
// by nf, datmov, ...", so it never equals a plain list of field names.
QString OrdemDoTexto(const QString& texto) {
    const Clausulas clausulas = clausulasDe(texto);
    if (clausulas.fecho < 0) {
        return {};
    }
    const QString fecho = texto.mid(clausulas.fecho).simplified();
    if (fecho.startsWith(QLatin1String("group"), Qt::CaseInsensitive)) {
        return fecho;
    }
    return fecho.mid(fecho.indexOf(QLatin1String("by"), 0, Qt::CaseInsensitive) + 2).trimmed();
}
