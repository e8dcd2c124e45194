/*
 * Checks the fiscal code tables from TabelasFiscais against their published form. It covers row
 * counts, first and last codes, code shapes, exact description texts with their published
 * oddities, the published row order, fixed description widths, adjustment types, and how
 * adjustment descriptions are built from the digits of their codes. Every test reaches a table
 * through linhasDe, which picks the table function by list name and turns each row into a Linha by
 * decoding it as UTF-8, so all comparisons are between QStrings. The data-driven tests name their
 * table in a 'lista' column, and descricaoDe adds a code lookup on top of linhasDe.
 */
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <map>
#include <span>
#include <type_traits>

#include "forms/search/TabelasFiscais.h"
#include "support/TestMain.h"

namespace {

// One table row in comparable form: code and description as QString, plus the adjustment type
// letter, which stays a null QChar for rows that carry none.
struct Linha {
    QString codigo;
    QString descricao;
    QChar tipo;
};

// Converts a table's rows into Linha in their stored order. The read of tipo is compiled only when
// T is AjusteIcms, so element types without that member still instantiate the template, and their
// rows get an empty tipo.
template <typename T>
QList<Linha> comoTexto(std::span<const T> linhas) {
    QList<Linha> resultado;
    for (const T& linha : linhas) {
        Linha texto{QString::fromUtf8(linha.codigo), QString::fromUtf8(linha.descricao), {}};
        if constexpr (std::is_same_v<T, AjusteIcms>) {
            texto.tipo = QChar::fromLatin1(linha.tipo);
        }
        resultado.append(texto);
    }
    return resultado;
}

// Maps a list name used in the test data to its table function, so the names here must match the
// 'lista' values in every _data slot exactly. An unknown name calls qFatal, which aborts the whole
// run rather than failing one row. Each call rebuilds the converted list from scratch.
QList<Linha> linhasDe(const QString& lista) {
    if (lista == "CstIcms")
        return comoTexto(CstIcms());
    if (lista == "CstPisCofins")
        return comoTexto(CstPisCofins());
    if (lista == "IndicadorNaturezaFrete")
        return comoTexto(IndicadorNaturezaFrete());
    if (lista == "NaturezaBaseCredito")
        return comoTexto(NaturezaBaseCredito());
    if (lista == "BaseCalculoCredito")
        return comoTexto(BaseCalculoCredito());
    if (lista == "ReceitaCofins")
        return comoTexto(ReceitaCofins());
    if (lista == "ReceitaPisPasep")
        return comoTexto(ReceitaPisPasep());
    if (lista == "ReceitaEstadual")
        return comoTexto(ReceitaEstadual());
    if (lista == "AjustesApuracao")
        return comoTexto(AjustesApuracao());
    if (lista == "AjustesDocumentos")
        return comoTexto(AjustesDocumentos());
    qFatal("unknown list %s", qPrintable(lista));
}

// Returns the description of the first row with this code, found by linear scan; shapeOfEachList
// checks that codes are unique, so the first match is the only one. A missing code returns a
// marker such as '(no row 9999)' instead of failing here, so the QCOMPARE in publishedTexts prints
// which code was absent.
QString descricaoDe(const QString& lista, const QString& codigo) {
    for (const Linha& linha : linhasDe(lista)) {
        if (linha.codigo == codigo)
            return linha.descricao;
    }
    return "(no row " + codigo + ")";
}

// A single U+2013 character spliced into expected texts, keeping the en dash some published
// descriptions use apart from the ASCII hyphen others use, as CST PIS/COFINS 50 and 51 show.
const QString kEnDash = QString(QChar(0x2013));

// A row of publishedTexts: the case, then the list and code to look up and the text expected.
void textoPublicado(const char* caso, const QString& lista, const QString& codigo,
                    const QString& descricao) {
    QTest::newRow(caso) << lista << codigo << descricao;
}

}  // namespace

// QtTest test object: each private slot is a test function, and each _data slot feeds the slot of
// the same name one row at a time through QFETCH.
class TestTabelasFiscais : public QObject {
    Q_OBJECT

private slots:
    // One row per table: the expected row count, the first and last code in stored order, and a
    // regular expression every code must match in full. For example, ReceitaEstadual must hold 65
    // four-digit codes running from 1016 to 3301.
    void shapeOfEachList_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("ultimo");
        QTest::addColumn<QString>("formaDoCodigo");
        // clang-format off
        QTest::newRow("CST ICMS") << "CstIcms" << 11 << "00" << "90" << "\\d{2}";
        QTest::newRow("CST PIS/COFINS") << "CstPisCofins" << 33 << "01" << "99" << "\\d{2}";
        QTest::newRow("freight nature") << "IndicadorNaturezaFrete" << 7 << "00" << "09" << "\\d{2}";
        QTest::newRow("credit base nature") << "NaturezaBaseCredito" << 6 << "01" << "14" << "\\d{2}";
        QTest::newRow("credit calculation base") << "BaseCalculoCredito" << 18 << "01" << "18" << "\\d{2}";
        QTest::newRow("COFINS revenue") << "ReceitaCofins" << 41 << "076001" << "864508" << "\\d{6}";
        QTest::newRow("PIS/Pasep revenue") << "ReceitaPisPasep" << 39 << "067901" << "849608" << "\\d{6}";
        QTest::newRow("state revenue") << "ReceitaEstadual" << 65 << "1016" << "3301" << "\\d{4}";
        // Adjustment codes carry the MG prefix before their digits, which is why the
        // code-structure tests below read digits from index 2 onward.
        QTest::newRow("assessment adjustments") << "AjustesApuracao" << 46 << "MG009999" << "MG150699" << "MG\\d{6}";
        QTest::newRow("document adjustments") << "AjustesDocumentos" << 58 << "MG02990002" << "MG99990002" << "MG\\d{8}";
        // clang-format on
    }

    // Codes are unique within a list even where a description repeats.
    void shapeOfEachList() {
        QFETCH(QString, lista);
        QFETCH(int, linhas);
        QFETCH(QString, primeiro);
        QFETCH(QString, ultimo);
        QFETCH(QString, formaDoCodigo);
        // First and last are taken in stored order, not sorted order, so these checks also pin
        // where each list begins and ends.
        const QList<Linha> tabela = linhasDe(lista);
        QCOMPARE(tabela.size(), linhas);
        QCOMPARE(tabela.first().codigo, primeiro);
        QCOMPARE(tabela.last().codigo, ultimo);
        // anchoredPattern makes the expression match the whole code: with \d{2}, both '001' and
        // '0a' fail, whereas an unanchored search would accept '001'.
        const QRegularExpression forma(QRegularExpression::anchoredPattern(formaDoCodigo));
        QSet<QString> vistos;
        for (const Linha& linha : tabela) {
            QVERIFY2(forma.match(linha.codigo).hasMatch(), qPrintable(linha.codigo));
            // Checked before insertion so the repeated code itself is reported; repeated
            // descriptions are allowed, only codes must be unique.
            QVERIFY2(!vistos.contains(linha.codigo), qPrintable(linha.codigo + " repeats"));
            vistos.insert(linha.codigo);
            // trimmed() makes a description made only of spaces or tabs count as empty.
            QVERIFY2(!linha.descricao.trimmed().isEmpty(), qPrintable(linha.codigo));
        }
    }

    // The published oddities are part of the text users search by.
    void publishedTexts_data() {
        // Expected descriptions are compared character for character, so leading and trailing
        // spaces, tabs, doubled spaces and spelling all matter.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        textoPublicado("CST ICMS 10 misspells subtituição", "CstIcms", "10",
                       "Tributada e com cobrança de ICMS por subtituição tributária");
        textoPublicado(
            "CST ICMS 30 ends with a semicolon", "CstIcms", "30",
            "Isenta ou não tributada e com cobrança do ICMS por substituição tributária;");
        textoPublicado("CST PIS/COFINS 50 has a hyphen", "CstPisCofins", "50",
                       "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita "
                       "Tributada no Mercado Interno");
        textoPublicado("CST PIS/COFINS 51 has an en dash", "CstPisCofins", "51",
                       "Operação com Direito a Crédito " + kEnDash +
                           " Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno");
        textoPublicado("freight 00 ends with a semicolon and a space", "IndicadorNaturezaFrete",
                       "00",
                       "Operações de vendas, com ônus suportado pelo estabelecimento vendedor; ");
        textoPublicado("freight 01 ends with a semicolon and a space", "IndicadorNaturezaFrete",
                       "01", "Operações de vendas, com ônus suportado pelo adquirente; ");
        textoPublicado("freight 02 ends with a semicolon and a space", "IndicadorNaturezaFrete",
                       "02",
                       "Operações de compras (bens para revenda, matérias-prima e outros produtos, "
                       "geradores de crédito); ");
        textoPublicado("freight 03 begins with a space and ends with the semicolon",
                       "IndicadorNaturezaFrete", "03",
                       " Operações de compras (bens para revenda, matérias-prima e outros "
                       "produtos, não geradores de crédito);");
        textoPublicado(
            "freight 04 ends with a semicolon and a space", "IndicadorNaturezaFrete", "04",
            "Transferência de produtos acabados entre estabelecimentos da pessoa jurídica; ");
        textoPublicado(
            "freight 05 ends with a semicolon and a space", "IndicadorNaturezaFrete", "05",
            "Transferência de produtos em elaboração entre estabelecimentos da pessoa jurídica; ");
        textoPublicado("freight 09 has no trailing space", "IndicadorNaturezaFrete", "09",
                       "Outras.");
        textoPublicado("credit base nature 01 ends with a semicolon and a space",
                       "NaturezaBaseCredito", "01", "Aquisição de bens para revenda; ");
        textoPublicado("credit base nature 02 ends with a semicolon and a space",
                       "NaturezaBaseCredito", "02", "Aquisição de bens utilizados como insumo; ");
        textoPublicado("credit base nature 03 ends with the semicolon", "NaturezaBaseCredito", "03",
                       "Aquisição de serviços utilizados como insumo;");
        textoPublicado("credit base nature 07 ends with a semicolon and a space",
                       "NaturezaBaseCredito", "07",
                       "Armazenagem de mercadoria e frete na operação de venda; ");
        textoPublicado("credit base nature 14 has an en dash", "NaturezaBaseCredito", "14",
                       "Atividade de Transporte de Cargas " + kEnDash + " Subcontratação.");
        textoPublicado("calculation base 14 has an en dash", "BaseCalculoCredito", "14",
                       "Atividade de Transporte de Cargas " + kEnDash + " Subcontratação");
        textoPublicado(
            "calculation base 15 has an en dash", "BaseCalculoCredito", "15",
            "Atividade Imobiliária " + kEnDash + " Custo Incorrido de Unidade Imobiliária");
        textoPublicado(
            "calculation base 16 has an en dash", "BaseCalculoCredito", "16",
            "Atividade Imobiliária " + kEnDash + " Custo Orçado de unidade não concluída");
        textoPublicado(
            "calculation base 17 has an en dash", "BaseCalculoCredito", "17",
            "Atividade de Prestação de Serviços de Limpeza, Conservação e Manutenção " + kEnDash +
                " vale-transporte, vale-refeição ou vale-alimentação, fardamento ou uniforme.");
        textoPublicado("COFINS 184001 ends with one space", "ReceitaCofins", "184001",
                       "Cofins - Substituição tributária na revenda de produtos sujeitos a "
                       "alíquotas diferenciadas (art. 64, Lei nº 11.196/2005) ");
        textoPublicado("COFINS 184002 ends with two spaces", "ReceitaCofins", "184002",
                       "Cofins - Substituição tributária na revenda de produtos sujeitos a "
                       "alíquotas diferenciadas (art. 65, Lei nº 11.196/2005)  ");
        textoPublicado("COFINS 184003 ends with two spaces", "ReceitaCofins", "184003",
                       "Cofins - Substituição tributária na revenda de produtos sujeitos a "
                       "alíquotas diferenciadas (art. 64, Lei nº 11.196/2005) - SCP  ");
        textoPublicado("COFINS 184004 has no trailing space", "ReceitaCofins", "184004",
                       "Cofins - Substituição tributária na revenda de produtos sujeitos a "
                       "alíquotas diferenciadas (art. 65, Lei nº 11.196/2005) - SCP");
        textoPublicado("COFINS 217208 ends with one space", "ReceitaCofins", "217208",
                       "Cofins - Faturamento - PJ em geral - SCP ");
        textoPublicado("COFINS 544201 ends with one space", "ReceitaCofins", "544201",
                       "Cofins - Importação de serviços ");
        textoPublicado("COFINS 544208 ends with one space", "ReceitaCofins", "544208",
                       "Cofins - Importação de serviços - SCP ");
        textoPublicado("COFINS 585601 ends with one space", "ReceitaCofins", "585601",
                       "Cofins - Não cumulativa ");
        textoPublicado("COFINS 684001 ends with one space", "ReceitaCofins", "684001",
                       "Cofins - Combustíveis ");
        textoPublicado("PIS 192102 and 192103 share a description, 192102", "ReceitaPisPasep",
                       "192102",
                       "PIS/Pasep - Substituição tributária na revenda de produtos sujeitos a "
                       "alíquotas diferenciadas (art. 65, Lei nº 11.196/2005)");
        textoPublicado("PIS 192102 and 192103 share a description, 192103", "ReceitaPisPasep",
                       "192103",
                       "PIS/Pasep - Substituição tributária na revenda de produtos sujeitos a "
                       "alíquotas diferenciadas (art. 65, Lei nº 11.196/2005)");
        // The tab and the digits after it are part of the stored description, not a separate
        // field.
        textoPublicado("PIS 691215 ends with a tab and a date", "ReceitaPisPasep", "691215",
                       "PIS/Pasep - Não cumulativo - PJ enquadrada nos códigos CNAE relacionados "
                       "no Anexo Único da Portaria MF 206/2012 - SCP\t01012014");
        textoPublicado("state 3053 shares its text with 3095", "ReceitaEstadual", "3053",
                       "Fundo de Erradicação da Miséria - Fem por apuração");
        textoPublicado("state 3095 shares its text with 3053", "ReceitaEstadual", "3095",
                       "Fundo de Erradicação da Miséria - Fem por apuração");
        textoPublicado("state 1164 shares its text with 3160", "ReceitaEstadual", "1164",
                       "ICMS Comunicação");
        textoPublicado("state 3160 shares its text with 1164", "ReceitaEstadual", "3160",
                       "ICMS Comunicação");
        textoPublicado("state 1206 shares its text with 3202", "ReceitaEstadual", "1206",
                       "ICMS Comércio - Outros");
        textoPublicado("state 3202 shares its text with 1206", "ReceitaEstadual", "3202",
                       "ICMS Comércio - Outros");
        textoPublicado("state 1107 writes Açucar", "ReceitaEstadual", "1107",
                       "ICMS Açucar de Cana");
        textoPublicado("state 2105 writes Açucar", "ReceitaEstadual", "2105",
                       "ICMS Subst. Trib. - Açucar de Cana");
        textoPublicado("state 3012 writes Mineirais", "ReceitaEstadual", "3012",
                       "ICMS Mineirais - Outros");
        textoPublicado("state 3244 writes Difença and a double space", "ReceitaEstadual", "3244",
                       "ICMS Difença de Alíquota  - Autuação");
        textoPublicado("state 3251 has a double space", "ReceitaEstadual", "3251",
                       "ICMS Subst. Trib  - Autuação");
        textoPublicado("state 3145 keeps its circumflex", "ReceitaEstadual", "3145",
                       "ICMS Outros - Débito Extemporâneo");
        // leftJustified(137) pads with spaces up to the fixed width every assessment adjustment
        // has, matching adjustmentsAreOfFixedWidth. It never truncates, so a longer text would
        // stay longer and fail there too.
        textoPublicado(
            "assessment MG029999 repeats its heading", "AjustesApuracao", "MG029999",
            QString(
                "Apuração do ICMS; Apuração do ICMS; Outros créditos para ajuste de apuração ICMS.")
                .leftJustified(137));
        textoPublicado("assessment MG030002, the longest, has one trailing space",
                       "AjustesApuracao", "MG030002",
                       "Apuração do ICMS; Estorno de débitos; referente ao CTRC emitido pelo "
                       "transportador, com ICMS de responsabilidade do remetente/alienante. ");
        textoPublicado(
            "assessment MG020003", "AjustesApuracao", "MG020003",
            QString("Apuração do ICMS; Outros créditos; Incentivo fiscal a cultura - lei 12733.")
                .leftJustified(137));
        // Document adjustments are padded to 135 instead. This text stops at 'Créd' before the
        // padding, which is why documentAdjustmentsFollowTheirCode exempts this code from its
        // final-period check.
        textoPublicado("document MG02990002 is cut short", "AjustesDocumentos", "MG02990002",
                       QString("Crédito por entrada; Outras Apurações; Resp.: Informativo; Apur.: "
                               "Informativo; Mercadoria; Transf. Créd")
                           .leftJustified(135));
        textoPublicado("document MG20010000 says Estorno de débito", "AjustesDocumentos",
                       "MG20010000",
                       QString("Estorno de débito; Op.Própria; Resp.: Própria; Apur.: Recolhimento "
                               "Espontâneo; Mercadoria; Op. Normal.")
                           .leftJustified(135));
        textoPublicado("document MG20000008 says Estorno débito", "AjustesDocumentos", "MG20000008",
                       QString("Estorno débito; Op.Própria; Resp.: Própria; Apur.: A apurar; "
                               "Mercadoria; Ativo permanente.")
                           .leftJustified(135));
        textoPublicado("document MG90990007", "AjustesDocumentos", "MG90990007",
                       QString("Informativo; Op.Própria; Resp.: Informativo; Apur.: Informativo; "
                               "Mercadoria; Desconto - ICMS repassado ao destinatário.")
                           .leftJustified(135));
    }

    // Each row looks up one code and compares the whole returned description, including its
    // padding and stray whitespace.
    void publishedTexts() {
        QFETCH(QString, lista);
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QCOMPARE(descricaoDe(lista, codigo), descricao);
    }

    // Every list ascends by code except the rows published out of place, named here.
    void publishedOrder_data() {
        // foraDeOrdem lists, in stored order, every code that sorts below the code just before it;
        // an empty list means the table ascends throughout.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("foraDeOrdem");
        for (const char* lista :
             {"CstIcms", "CstPisCofins", "IndicadorNaturezaFrete", "NaturezaBaseCredito",
              "BaseCalculoCredito", "ReceitaCofins", "ReceitaPisPasep", "ReceitaEstadual"}) {
            // The eight lists without out-of-place rows each get a row named after the list, with
            // an empty expectation.
            QTest::addRow("%s", lista) << lista << QStringList();
        }
        QTest::newRow("assessment adjustments: eight rows after MG159999")
            << "AjustesApuracao" << QStringList{"MG020003"};
        QTest::newRow("document adjustments: MG20010000, MG20020000 and MG91990011 come early")
            << "AjustesDocumentos" << QStringList{"MG20000008", "MG20000504", "MG91990006"};
    }

    void publishedOrder() {
        QFETCH(QString, lista);
        QFETCH(QStringList, foraDeOrdem);
        const QList<Linha> tabela = linhasDe(lista);
        QStringList abaixoDoAnterior;
        // Walks adjacent pairs from index 1 and records the later code of each pair that descends.
        // QString's < compares UTF-16 code units, which orders these fixed-width codes as their
        // numbers would: 'MG020003' < 'MG159999' because '0' < '1' at index 2. Only the first row
        // after a drop is recorded; rows that then rise again from that lower code are not.
        for (qsizetype i = 1; i < tabela.size(); ++i) {
            if (tabela[i].codigo < tabela[i - 1].codigo)
                abaixoDoAnterior << tabela[i].codigo;
        }
        // Comparing the whole list fails both when a new descent appears and when a named one
        // disappears.
        QCOMPARE(abaixoDoAnterior, foraDeOrdem);
    }

    // Each adjustment table pads its descriptions to one width: 137 characters for assessment
    // adjustments, 135 for document adjustments.
    void adjustmentsAreOfFixedWidth_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("largura");
        QTest::newRow("assessment adjustments") << "AjustesApuracao" << 137;
        QTest::newRow("document adjustments") << "AjustesDocumentos" << 135;
    }

    void adjustmentsAreOfFixedWidth() {
        QFETCH(QString, lista);
        QFETCH(int, largura);
        for (const Linha& linha : linhasDe(lista)) {
            // QString::size counts UTF-16 code units, so accented letters such as 'ç' count as one
            // each, and the trailing padding spaces are included.
            QCOMPARE(linha.descricao.size(), largura);
        }
    }

    // Compared whole, so that a row moved or dropped shows up too.
    void adjustmentTypes_data() {
        // tipos holds one letter per row in stored order, so its length equals the row counts
        // pinned in shapeOfEachList: 46 and 58.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("tipos");
        // clang-format off
        QTest::newRow("assessment adjustments") << "AjustesApuracao" << "DDDCCCCCCDDDDDDDDDDDDDDDDCCDDDDDDDDDDDCDDDDDDD";
        QTest::newRow("document adjustments") << "AjustesDocumentos" << "CCCCCCCCCCCCCCCCCCDDDDDDDDDDDDDDDDDDDDDDDDDDDDIIIIIIIIIIII";
        // clang-format on
    }

    void adjustmentTypes() {
        QFETCH(QString, lista);
        QFETCH(QString, tipos);
        QString lidos;
        // Concatenates each row's tipo in order; a row whose type letter comoTexto did not fill
        // would add a null character and fail the comparison.
        for (const Linha& linha : linhasDe(lista))
            lidos += linha.tipo;
        QCOMPARE(lidos, tipos);
    }

    // The heading names the tax of the code's first digit and the group of its second.
    void assessmentAdjustmentsFollowTheirCode() {
        // Maps the code's second digit, at index 3 after 'MG', to the group text the description
        // must contain. std::map::at throws for a digit with no entry, so an unknown group cannot
        // pass unnoticed.
        const std::map<QChar, QString> grupos{{'0', "Outros débitos"},
                                              {'1', "Estorno de créditos"},
                                              {'2', "Outros créditos"},
                                              {'3', "Estorno de débitos"},
                                              {'4', "Dedução do imposto apurado"},
                                              {'5', "Débito Especial"}};
        for (const Linha& linha : linhasDe("AjustesApuracao")) {
            // Trimming removes the padding to 137, so endsWith('.') sees the real last character
            // of the text.
            const QString texto = linha.descricao.trimmed();
            // The first digit sits at index 2, and a '1' there selects 'ICMS ST'. Because the
            // prefix includes '; ', 'Apuração do ICMS; ' cannot match an ICMS ST row. Example:
            // MG030002 has '0' at index 2, so it needs 'Apuração do ICMS; ', and '3' at index 3,
            // so it must contain 'Estorno de débitos'.
            const QString imposto = linha.codigo[2] == '1' ? "ICMS ST" : "ICMS";
            QVERIFY2(texto.startsWith("Apuração do " + imposto + "; "), qPrintable(texto));
            QVERIFY2(texto.contains(grupos.at(linha.codigo[3])), qPrintable(texto));
            QVERIFY2(texto.endsWith('.'), qPrintable(texto));
        }
    }

    // Parts two to five of a description follow digits two to five of the code; the first part
    // names the kind of the first digit.
    void documentAdjustmentsFollowTheirCode() {
        // Maps the first digit to its kind. Digit '2' accepts two spellings because both occur in
        // the published rows, in MG20010000 and MG20000008.
        const std::map<QChar, QStringList> especies{{'0', {"Crédito por entrada"}},
                                                    {'1', {"Outros créditos"}},
                                                    {'2', {"Estorno de débito", "Estorno débito"}},
                                                    {'3', {"Débito por saída"}},
                                                    {'4', {"Outros débitos"}},
                                                    {'7', {"Débitos especiais"}},
                                                    {'9', {"Informativo"}}};
        const std::map<QChar, QString> operacoes{
            {'0', "Op.Própria"}, {'1', "Op.ST"}, {'2', "Outras Apurações"}, {'9', "Informativo"}};
        const std::map<QChar, QString> responsabilidades{
            {'0', "Resp.: Própria"}, {'1', "Resp.: Solidária"}, {'9', "Resp.: Informativo"}};
        const std::map<QChar, QString> apuracoes{{'0', "Apur.: A apurar"},
                                                 {'1', "Apur.: Recolhimento Espontâneo"},
                                                 {'2', "Apur.: Recolhimento por autuação"},
                                                 {'9', "Apur.: Informativo"}};
        const std::map<QChar, QString> objetos{{'0', "Mercadoria"}, {'1', "Transporte"}};
        for (const Linha& linha : linhasDe("AjustesDocumentos")) {
            const QString texto = linha.descricao.trimmed();
            // Trimming first drops the padding to 135, so the last part has no trailing spaces and
            // the final-period check tests the real end. Every description must split into exactly
            // six parts on '; '.
            const QStringList partes = texto.split("; ");
            // d[2] to d[6] are the five digits after 'MG'. Example: MG02990002 gives kind '0'
            // Crédito por entrada, operation '2' Outras Apurações, responsibility '9' and
            // settlement '9' both Informativo, and object '0' Mercadoria, matching its published
            // text.
            const QString& d = linha.codigo;
            QCOMPARE(partes.size(), 6);
            // The kind is checked against a list of allowed texts, hence contains() rather than
            // QCOMPARE; the sixth part is free text, and only its final period is checked.
            QVERIFY2(especies.at(d[2]).contains(partes[0]), qPrintable(texto));
            QCOMPARE(partes[1], operacoes.at(d[3]));
            QCOMPARE(partes[2], responsabilidades.at(d[4]));
            QCOMPARE(partes[3], apuracoes.at(d[5]));
            QCOMPARE(partes[4], objetos.at(d[6]));
            // MG02990002 is exempt because its published text is cut short and ends without a
            // period.
            if (linha.codigo != "MG02990002")
                QVERIFY2(texto.endsWith('.'), qPrintable(texto));
        }
    }
};

VANTREL_TEST_MAIN(TestTabelasFiscais)
#include "test_TabelasFiscais.moc"
