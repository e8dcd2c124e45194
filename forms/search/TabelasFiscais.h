#pragma once

#include <span>

// The Brazilian fiscal code lists that the search dialog offers without a database. Codes and
// descriptions are UTF-8 and keep the published wording, typos, stray spaces and row order
// included: users search them by that wording.

struct CodigoFiscal {
    const char* codigo;
    const char* descricao;
};

// An ICMS adjustment code; `tipo` is 'C' (credit), 'D' (debit) or 'I' (information only).
struct AjusteIcms {
    const char* codigo;
    const char* descricao;
    char tipo;
};

// Every built-in adjustment code has the same validity date and user; its annex names its set.
inline constexpr const char* kValidadeAjustes = "01/01/2009";
inline constexpr const char* kUsuarioAjustes = "Q.V.";
inline constexpr const char* kAnexoAjustesApuracao = "1";
inline constexpr const char* kAnexoAjustesDocumentos = "2";

// The CST of ICMS, table B (taxation by ICMS).
std::span<const CodigoFiscal> CstIcms();
// The CST shared by PIS/Pasep and COFINS.
std::span<const CodigoFiscal> CstPisCofins();
// The indicator of the nature of contracted freight, in two digits.
std::span<const CodigoFiscal> IndicadorNaturezaFrete();
// The nature of the credit base, with its own punctuation.
std::span<const CodigoFiscal> NaturezaBaseCredito();
// The base of calculation of the PIS/COFINS credit, codes 01 to 18.
std::span<const CodigoFiscal> BaseCalculoCredito();
// The federal revenue codes of COFINS for its detail register (M605).
std::span<const CodigoFiscal> ReceitaCofins();
// The federal revenue codes of PIS/Pasep for its detail register (M205).
std::span<const CodigoFiscal> ReceitaPisPasep();
// The ICMS revenue codes of the state of Minas Gerais.
std::span<const CodigoFiscal> ReceitaEstadual();
// The ICMS assessment adjustment codes of Minas Gerais (annex 1); descriptions padded with spaces
// to 137 characters.
std::span<const AjusteIcms> AjustesApuracao();
// The Minas Gerais adjustment codes of values from fiscal documents (annex 2); descriptions padded
// with spaces to 135 characters.
std::span<const AjusteIcms> AjustesDocumentos();
