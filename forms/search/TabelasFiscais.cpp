/*
 * Holds fiscal code lists as compile-time tables of code and description text, and hands each one
 * out through a getter that returns a read-only span over it, in the order the rows are written
 * and without copying them. The two ICMS adjustment tables also carry a type letter, and they are
 * returned padded instead of raw. On its first call, each of their getters builds a function-local
 * static AjustesPreenchidos. That object copies every description with trailing spaces up to a
 * fixed width and keeps a second array of rows that point at those copies. All the spans stay
 * valid for the whole run, because the tables are static constants and the padded sets are
 * function-local statics.
 */
#include "forms/search/TabelasFiscais.h"

#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// CST codes for ICMS as two-character text, kept as strings so that "00" keeps its leading zero,
// listed in ascending order from "00" to "90". The descriptions are returned exactly as written
// here, since nothing in this file trims or edits them.
constexpr CodigoFiscal kCstIcms[] = {
    {"00", "Tributada Integralmente"},
    {"10", "Tributada e com cobrança de ICMS por subtituição tributária"},
    {"20", "Com redução de base de cálculo"},
    {"30", "Isenta ou não tributada e com cobrança do ICMS por substituição tributária;"},
    {"40", "Isenta"},
    {"41", "Não tributada"},
    {"50", "Suspensão"},
    {"51", "Diferimento"},
    {"60", "ICMS cobrado anteriormente por substituição tributária"},
    {"70", "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
    {"90", "Outros"},
};

// CST codes for PIS/COFINS in ascending text order, from "01" to "99". The list jumps from "09" to
// "49" and has gaps after "56", "67" and "75", so a caller cannot find a row by using the code as
// an index. It has to search by the code text instead.
constexpr CodigoFiscal kCstPisCofins[] = {
    {"01", "Operação Tributável com Alíquota Básica"},
    {"02", "Operação Tributável com Alíquota Diferenciada"},
    {"03", "Operação Tributável com Alíquota por Unidade de Medida de Produto"},
    {"04", "Operação Tributável Monofásica - Revenda a Alíquota Zero"},
    {"05", "Operação Tributável por Substituição Tributária"},
    {"06", "Operação Tributável a Alíquota Zero"},
    {"07", "Operação Isenta da Contribuição"},
    {"08", "Operação sem Incidência da Contribuição"},
    {"09", "Operação com Suspensão da Contribuição"},
    {"49", "Outras Operações de Saída"},
    {"50",
     "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado "
     "Interno"},
    {"51",
     "Operação com Direito a Crédito – Vinculada Exclusivamente a Receita Não Tributada no Mercado "
     "Interno"},
    {"52", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação"},
    {"53",
     "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
     "Interno"},
    {"54",
     "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de "
     "Exportação"},
    {"55",
     "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
     "Exportação"},
    {"56",
     "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
     "Interno, e de Exportação"},
    {"60",
     "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no "
     "Mercado Interno"},
    {"61",
     "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada "
     "no Mercado Interno"},
    {"62",
     "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação"},
    {"63",
     "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas "
     "no Mercado Interno"},
    {"64",
     "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno "
     "e de Exportação"},
    {"65",
     "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado "
     "Interno e de Exportação"},
    {"66",
     "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas "
     "no Mercado Interno, e de Exportação"},
    {"67", "Crédito Presumido - Outras Operações"},
    {"70", "Operação de Aquisição sem Direito a Crédito"},
    {"71", "Operação de Aquisição com Isenção"},
    {"72", "Operação de Aquisição com Suspensão"},
    {"73", "Operação de Aquisição a Alíquota Zero"},
    {"74", "Operação de Aquisição sem Incidência da Contribuição"},
    {"75", "Operação de Aquisição por Substituição Tributária"},
    {"98", "Outras Operações de Entrada"},
    {"99", "Outras Operações"},
};

// Freight nature indicator codes, "00" to "05" and then "09". Most descriptions end in "; " and
// the one for "03" starts with a space. The getter hands them out as they stand, so any padding or
// trimming for display is left to the caller.
constexpr CodigoFiscal kIndicadorNaturezaFrete[] = {
    {"00", "Operações de vendas, com ônus suportado pelo estabelecimento vendedor; "},
    {"01", "Operações de vendas, com ônus suportado pelo adquirente; "},
    {"02",
     "Operações de compras (bens para revenda, matérias-prima e outros produtos, geradores de "
     "crédito); "},
    {"03",
     " Operações de compras (bens para revenda, matérias-prima e outros produtos, não geradores de "
     "crédito);"},
    {"04", "Transferência de produtos acabados entre estabelecimentos da pessoa jurídica; "},
    {"05", "Transferência de produtos em elaboração entre estabelecimentos da pessoa jurídica; "},
    {"09", "Outras."},
};

// Its codes and wording are a subset of kBaseCalculoCredito ("01", "02", "03", "07", "13", "14").
// The difference is that these descriptions end with ";" or "." and sometimes a trailing space.
// Because of that, text taken from this list will not compare equal to the text from the other
// list for the same code.
constexpr CodigoFiscal kNaturezaBaseCredito[] = {
    {"01", "Aquisição de bens para revenda; "},
    {"02", "Aquisição de bens utilizados como insumo; "},
    {"03", "Aquisição de serviços utilizados como insumo;"},
    {"07", "Armazenagem de mercadoria e frete na operação de venda; "},
    {"13", "Outras Operações com Direito a Crédito;"},
    {"14", "Atividade de Transporte de Cargas – Subcontratação."},
};

// Credit calculation base codes from "01" to "18", consecutive and ascending. Some descriptions
// end with a period and others do not, and the getter returns them unchanged.
constexpr CodigoFiscal kBaseCalculoCredito[] = {
    {"01", "Aquisição de bens para revenda"},
    {"02", "Aquisição de bens utilizados como insumo"},
    {"03", "Aquisição de serviços utilizados como insumo"},
    {"04", "Energia elétrica e térmica, inclusive sob a forma de vapor"},
    {"05", "Aluguéis de prédios"},
    {"06", "Aluguéis de máquinas e equipamentos"},
    {"07", "Armazenagem de mercadoria e frete na operação de venda"},
    {"08", "Contraprestações de arrendamento mercantil"},
    {"09",
     "Máquinas, equipamentos e outros bens incorporados ao ativo imobilizado (crédito sobre "
     "encargos de depreciação)."},
    {"10",
     "Máquinas, equipamentos e outros bens incorporados ao ativo imobilizado (crédito com base no "
     "valor de aquisição)."},
    {"11", "Amortização e Depreciação de edificações e benfeitorias em imóveis"},
    {"12", "Devolução de Vendas Sujeitas à Incidência Não-Cumulativa"},
    {"13", "Outras Operações com Direito a Crédito"},
    {"14", "Atividade de Transporte de Cargas – Subcontratação"},
    {"15", "Atividade Imobiliária – Custo Incorrido de Unidade Imobiliária"},
    {"16", "Atividade Imobiliária – Custo Orçado de unidade não concluída"},
    {"17",
     "Atividade de Prestação de Serviços de Limpeza, Conservação e Manutenção – vale-transporte, "
     "vale-refeição ou vale-alimentação, fardamento ou uniforme."},
    {"18", "Estoque de abertura de bens"},
};

// Six-digit Cofins revenue codes in ascending text order. The codes are stored as text, so the
// leading zero in "076001" is kept. Read as a number, that code would become 76001 and would no
// longer match its six-character form. Several descriptions carry trailing spaces, and those are
// returned too.
constexpr CodigoFiscal kReceitaCofins[] = {
    {"076001", "Cofins - Regime Especial de Tributação - Cervejas (art. 32 Lei nº 11.727/2008)"},
    {"076002",
     "Cofins - Regime Especial de Tributação - Cervejas (art. 32 Lei nº 11.727/2008) - SCP"},
    {"077601",
     "Cofins - Regime Especial de Tributação - Demais Bebidas (art. 32 Lei nº 11.727/2008)"},
    {"077602",
     "Cofins - Regime Especial de Tributação - Demais Bebidas (art. 32 Lei nº 11.727/2008) - SCP"},
    {"092901", "Cofins - Regime Especial de Apuração e Pagamento (RECOB) - Álcool"},
    {"092902", "Cofins - Regime Especial de Apuração e Pagamento (RECOB) - Álcool - SCP"},
    {"184001",
     "Cofins - Substituição tributária na revenda de produtos sujeitos a alíquotas diferenciadas "
     "(art. 64, Lei nº 11.196/2005) "},
    {"184002",
     "Cofins - Substituição tributária na revenda de produtos sujeitos a alíquotas diferenciadas "
     "(art. 65, Lei nº 11.196/2005)  "},
    {"184003",
     "Cofins - Substituição tributária na revenda de produtos sujeitos a alíquotas diferenciadas "
     "(art. 64, Lei nº 11.196/2005) - SCP  "},
    {"184004",
     "Cofins - Substituição tributária na revenda de produtos sujeitos a alíquotas diferenciadas "
     "(art. 65, Lei nº 11.196/2005) - SCP"},
    {"217201", "Cofins - Faturamento - PJ em geral"},
    {"217202", "Cofins - Faturamento - PJ em geral (art. 9º, Lei nº 10.833/2003)"},
    {"217204", "Cofins - Substituição tributária na comercialização de cigarros"},
    {"217205",
     "Cofins Faturamento - PJ em geral - Diferença apurada em decorrência da opção pelo RTT (art. "
     "15, Lei nº 11.941, de 2009)"},
    {"217206",
     "Cofins Faturamento - PJ em geral - Diferença apurada em decorrência da opção pelo RTT - SCP "
     "(art. 15, Lei nº 11.941, de 2009)"},
    {"217208", "Cofins - Faturamento - PJ em geral - SCP "},
    {"217209", "Cofins - Substituição tributária na comercialização de cigarros - SCP"},
    {"217210",
     "Cofins - Faturamento - PJ em geral - Perda de isenção, suspensão, redução de alíquotas ou "
     "não incidência por não cumprimento das condições exigidas para o benefício"},
    {"217211",
     "Cofins - Faturamento - PJ em geral - Perda de isenção, suspensão, redução de alíquotas ou "
     "não incidência por não cumprimento das condições exigidas para o benefício - SCP"},
    {"217214",
     "Cofins - Faturamento - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012"},
    {"217215",
     "Cofins - Faturamento - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012 - SCP"},
    {"544201", "Cofins - Importação de serviços "},
    {"544208", "Cofins - Importação de serviços - SCP "},
    {"544210",
     "Cofins - Importação de serviços - Perda de isenção, suspensão, redução de alíquotas ou não "
     "incidência por não cumprimento das condições exigidas para o benefício"},
    {"544211",
     "Cofins - Importação de serviços - Perda de isenção, suspensão, redução de alíquotas ou não "
     "incidência por não cumprimento das condições exigidas para o benefício - SCP"},
    {"585601", "Cofins - Não cumulativa "},
    {"585602",
     "Cofins Não cumulativa - Diferença apurada em decorrência da opção pelo RTT (art. 15, Lei nº "
     "11.941, de 2009)"},
    {"585608", "Cofins - Não cumulativa - SCP"},
    {"585609",
     "Cofins Não cumulativa - Diferença apurada em decorrência da opção pelo RTT - SCP (art. 15, "
     "Lei nº 11.941, de 2009)"},
    {"585610",
     "Cofins - Não cumulativa - Perda de isenção, suspensão, redução de alíquotas ou não "
     "incidência por não cumprimento das condições exigidas para o benefício"},
    {"585611",
     "Cofins - Não cumulativa - Perda de isenção, suspensão, redução de alíquotas ou não "
     "incidência por não cumprimento das condições exigidas para o benefício - SCP"},
    {"585614",
     "Cofins - Não cumulativa - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012"},
    {"585615",
     "Cofins - Não cumulativa - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012 - SCP"},
    {"684001", "Cofins - Combustíveis "},
    {"684008", "Cofins - Combustíveis - SCP"},
    {"749800", "Cofins - Depósito judicial"},
    {"765000", "Cofins - Depósito administrativo"},
    {"798701",
     "Cofins - Entidades financeiras e equiparadas (PJ relacionadas no § 1º, art. 22 da Lei nº "
     "8.212/1991)"},
    {"798703",
     "Cofins - Entidades financeiras e equiparadas (PJ relacionadas no § 1º, art. 22 da Lei nº "
     "8.212/1991) - Diferença apurada em decorrência da opção pelo RTT (art. 15, Lei nº 11.941, de "
     "2009)"},
    {"864501", "Cofins - Substituição tributária na comercialização de veículos"},
    {"864508", "Cofins - Substituição tributária na comercialização de veículos - SCP"},
};

// Six-digit PIS/Pasep revenue codes, in ascending text order like kReceitaCofins, and stored as
// text for the same reason: "067901" keeps its leading zero.
constexpr CodigoFiscal kReceitaPisPasep[] = {
    {"067901", "PIS/Pasep - Regime Especial de Tributação - Cervejas (art. 32 Lei nº 11.727/2008)"},
    {"067902",
     "PIS/Pasep - Regime Especial de Tributação - Cervejas (art. 32 Lei nº 11.727/2008) - SCP"},
    {"069101",
     "PIS/Pasep - Regime Especial de Tributação - Demais Bebidas (art. 32 Lei nº 11.727/2008)"},
    {"069102",
     "PIS/Pasep - Regime Especial de Tributação - Demais Bebidas (art. 32 Lei nº 11.727/2008) - "
     "SCP"},
    {"090601", "PIS/Pasep - Regime Especial de Apuração e Pagamento (RECOB) - Álcool"},
    {"090602", "PIS/Pasep - Regime Especial de Apuração e Pagamento (RECOB) - Álcool - SCP"},
    {"192101",
     "PIS/Pasep - Substituição tributária na revenda de produtos sujeitos a alíquotas "
     "diferenciadas (art. 64, Lei nº 11.196/2005)"},
    {"192102",
     "PIS/Pasep - Substituição tributária na revenda de produtos sujeitos a alíquotas "
     "diferenciadas (art. 65, Lei nº 11.196/2005)"},
    {"192103",
     "PIS/Pasep - Substituição tributária na revenda de produtos sujeitos a alíquotas "
     "diferenciadas (art. 65, Lei nº 11.196/2005)"},
    {"192104",
     "PIS/Pasep - Substituição tributária na revenda de produtos sujeitos a alíquotas "
     "diferenciadas (art. 64, Lei nº 11.196/2005) - SCP"},
    {"370301", "PIS/Pasep - Pessoa jurídica de direito público"},
    {"457401",
     "PIS/Pasep - Entidades financeiras e equiparadas (PJ relacionadas no § 1º, art. 22 da Lei nº "
     "8.212/1991)"},
    {"457403",
     "PIS/Pasep - Entidades financeiras e equiparadas (PJ relacionadas no § 1º do art. 22 da Lei "
     "nº 8.212/1991) - Diferença apurada em decorrência da opção pelo RTT (art. 15, Lei nº 11.941, "
     "de 2009)"},
    {"543401", "PIS/Pasep - Importação de serviços"},
    {"543408", "PIS/Pasep - Importação de serviços - SCP"},
    {"543410",
     "PIS/Pasep - Importação de serviços - Perda de isenção, suspensão, redução de alíquotas ou "
     "não-incidência por não cumprimento das condições exigidas para o benefício"},
    {"543411",
     "PIS/Pasep - Importação de serviços - Perda de isenção, suspensão, redução de alíquotas ou "
     "não-incidência por não cumprimento das condições exigidas para o benefício - SCP"},
    {"682401", "PIS/Pasep - Combustíveis"},
    {"682408", "PIS/Pasep - Combustíveis - SCP"},
    {"691201", "PIS/Pasep - Não cumulativo"},
    {"691202",
     "PIS/Pasep - Não cumulativo - Diferença apurada em decorrência da opção pelo RTT (art. 15, "
     "Lei nº 11.941, de 2009)"},
    {"691208", "PIS/Pasep - Não cumulativo - SCP"},
    {"691209",
     "PIS/Pasep - Não cumulativo - Diferença apurada em decorrência da opção pelo RTT - SCP (art. "
     "15, Lei nº 11.941, de 2009)"},
    {"691210",
     "PIS/Pasep - Não cumulativo - Perda de isenção, suspensão, redução de alíquotas ou "
     "não-incidência por não cumprimento das condições exigidas para o benefício"},
    {"691214",
     "PIS/Pasep - Não cumulativo - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012"},
    {"691215",
     "PIS/Pasep - Não cumulativo - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012 - SCP\t01012014"},
    {"746000", "PIS - Depósito judicial"},
    {"763400", "PIS - Depósito administrativo"},
    {"810902", "PIS/Pasep - Faturamento - PJ em geral (cumulativo)."},
    {"810907", "PIS/Pasep - Substituição tributária na comercialização de cigarros."},
    {"810908", "PIS/Pasep - Faturamento - PJ em geral (cumulativo) - SCP."},
    {"810909", "PIS/Pasep - Substituição tributária na comercialização de cigarros - SCP."},
    {"810912",
     "PIS/Pasep - Faturamento - PJ em geral - Diferença apurada em decorrência da opção pelo RTT "
     "(art. 15, Lei nº 11.941, de 2009)."},
    {"810913",
     "PIS/Pasep - Faturamento - PJ em geral - Diferença apurada em decorrência da opção pelo RTT - "
     "SCP (art. 15, Lei nº 11.941, de 2009)."},
    {"810914",
     "PIS/Pasep - Faturamento - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012."},
    {"810915",
     "PIS/Pasep - Faturamento - PJ enquadrada nos códigos CNAE relacionados no Anexo Único da "
     "Portaria MF 206/2012 - SCP."},
    {"830102", "PIS/Pasep - Folha de salários."},
    {"849601", "PIS/Pasep - Substituição tributária na comercialização de veículos."},
    {"849608", "PIS/Pasep - Substituição tributária na comercialização de veículos - SCP."},
};

// Four-digit state revenue codes in ascending order, from "1016" to "3301". Unlike the federal
// revenue lists, these codes are four characters wide, so a caller that checks code length must
// allow for both widths.
constexpr CodigoFiscal kReceitaEstadual[] = {
    {"1016", "ICMS Minerais"},
    {"1024", "ICMS Cimento"},
    {"1032", "ICMS Siderurgia"},
    {"1040", "ICMS Veículos/Automotores"},
    {"1057", "ICMS Combustíveis/Lubrificantes"},
    {"1065", "ICMS Café"},
    {"1073", "ICMS Gado/Carne Bovina e Suína"},
    {"1081", "ICMS Aves"},
    {"1099", "ICMS Leite/Derivados"},
    {"1107", "ICMS Açucar de Cana"},
    {"1115", "ICMS Bebidas"},
    {"1123", "ICMS Medicamento"},
    {"1131", "ICMS Cigarros"},
    {"1149", "ICMS Energia Elétrica"},
    {"1156", "ICMS Transportes"},
    {"1164", "ICMS Comunicação"},
    {"1198", "ICMS Agropecuária"},
    {"1206", "ICMS Comércio - Outros"},
    {"1214", "ICMS Indústria - Outros"},
    {"1750", "Dep. Administrativa Judicial - ICMS"},
    {"1826", "Multa Isolada de ICMS - Demais"},
    {"2022", "ICMS Subst. Trib. - Cimento"},
    {"2048", "ICMS Subst. Trib. - Veículos Automotores"},
    {"2055", "ICMS Subst. Trib. - Combustível/Lubrificantes"},
    {"2063", "ICMS Subst. Trib. - Café"},
    {"2071", "ICMS Subst. Trib. - Gado/Carne bovina suína"},
    {"2089", "ICMS Subst. Trib. - Aves"},
    {"2097", "ICMS Subst. Trib. - Entradas"},
    {"2105", "ICMS Subst. Trib. - Açucar de Cana"},
    {"2113", "ICMS Subst. Trib. - Bebidas"},
    {"2121", "ICMS Subst. Trib. - Medicamentos"},
    {"2139", "ICMS Subst. Trib. - Cigarros"},
    {"2147", "ICMS Subst. Trib. - Leite/Derivados"},
    {"2154", "ICMS Subst. Trib. - Transporte"},
    {"2162", "Combustíveis - Repasse retido para outros contribuintes"},
    {"2204", "ICMS Subst. Trib. Comércio - Outros"},
    {"2212", "ICMS Subst. Trib. Indústria - Outros"},
    {"2220", "ICMS Subst. Trib. Energia Elétrica"},
    {"2436", "Multa isolada de ICMS - Artigo 55 LEI 6763/75"},
    {"3012", "ICMS Mineirais - Outros"},
    {"3053", "Fundo de Erradicação da Miséria - Fem por apuração"},
    {"3061", "ICMS Outros - Café"},
    {"3079", "ICMS - Simples Nacional"},
    {"3087", "ICMS NFA - Produto Rural"},
    {"3095", "Fundo de Erradicação da Miséria - Fem por apuração"},
    {"3103", "Fundo de Erradicação da Miséria - Notificação"},
    {"3129", "Notificação ICMS - Simples Nacional"},
    {"3137", "ICMS Subst. Trib - Antecipada"},
    {"3145", "ICMS Outros - Débito Extemporâneo"},
    {"3152", "ICMS Transportes - Outros"},
    {"3160", "ICMS Comunicação"},
    {"3178", "ICMS Outros - Diferença de Alíquota"},
    {"3186", "ICMS Outros - Importação"},
    {"3194", "ICMS Outros Agropecuária"},
    {"3202", "ICMS Comércio - Outros"},
    {"3210", "ICMS Outros Indústria - Outros"},
    {"3228", "ICMS Outros Origens"},
    {"3236", "ICMS Subst. Trib - Notificação"},
    {"3244", "ICMS Difença de Alíquota  - Autuação"},
    {"3251", "ICMS Subst. Trib  - Autuação"},
    {"3269", "ICMS Outros - Receita Antecipada - Comércio"},
    {"3277", "ICMS Outros - Receita Antecipada - Indústria"},
    {"3285", "ICMS Outros - Estorno Abatimentos EPP"},
    {"3293", "ICMS Diferencial de Alíquota - Construção Civil"},
    {"3301", "ICMS - Importação Correios"},
};

// Padded on first use, see AjustesPreenchidos. The heading names the tax (first digit) and the
// group (second digit). The last eight rows stand after MG159999 as published.
constexpr AjusteIcms kAjustesApuracao[] = {
    {"MG009999", "Apuração do ICMS; Outros débitos para ajuste de apuração ICMS.", 'D'},
    {"MG010001",
     "Apuração do ICMS; Estorno de créditos; determinados por ato administrativo ou judicial.",
     'D'},
    {"MG019999", "Apuração do ICMS; Estorno de créditos para ajuste de apuração ICMS.", 'D'},
    {"MG020001", "Apuração do ICMS; Outros créditos; Crédito recebido em transferência.", 'C'},
    {"MG020002", "Apuração do ICMS; Outros créditos; Crédito presumido.", 'C'},
    {"MG029999",
     "Apuração do ICMS; Apuração do ICMS; Outros créditos para ajuste de apuração ICMS.", 'C'},
    {"MG030001",
     "Apuração do ICMS; Estorno de débitos; determinados por ato administrativo ou judicial.", 'C'},
    {"MG030002",
     "Apuração do ICMS; Estorno de débitos; referente ao CTRC emitido pelo transportador, com ICMS "
     "de responsabilidade do remetente/alienante.",
     'C'},
    {"MG039999", "Apuração do ICMS; Estorno de débitos para ajuste de apuração ICMS.", 'C'},
    {"MG040001",
     "Apuração do ICMS; Dedução do imposto apurado; Utilização de crédito transferido, limitado a "
     "30% do débito.",
     'D'},
    {"MG040002",
     "Apuração do ICMS; Dedução do imposto apurado; Utilização de saldo credor acumulado.", 'D'},
    {"MG049999", "Apuração do ICMS; Dedução do imposto apurado para ajuste de apuração ICMS.", 'D'},
    {"MG050000",
     "Apuração do ICMS; Débito Especial; ICMS Diferença de Alíquota apurado em verificação fiscal.",
     'D'},
    {"MG050001",
     "Apuração do ICMS; Débito Especial; ICMS Diferença de Alíquota recolhido por denúncia "
     "espontânea.",
     'D'},
    {"MG050100",
     "Apuração do ICMS; Débito Especial; ICMS Importação apurado em verificação fiscal.", 'D'},
    {"MG050101",
     "Apuração do ICMS; Débito Especial; ICMS Importação recolhido por denúncia espontânea.", 'D'},
    {"MG050200",
     "Apuração do ICMS; Débito Especial; ICMS Antecipação apurado em verificação fiscal.", 'D'},
    {"MG050201",
     "Apuração do ICMS; Débito Especial; ICMS Antecipação recolhido por denúncia espontânea.", 'D'},
    {"MG050300",
     "Apuração do ICMS; Débito Especial; ICMS Energia Elétrica apurado em verificação fiscal.",
     'D'},
    {"MG050301",
     "Apuração do ICMS; Débito Especial; ICMS Energia Elétrica recolhido por denúncia espontânea.",
     'D'},
    {"MG050400",
     "Apuração do ICMS; Débito Especial; ICMS interestadual apurado em verificação fiscal.", 'D'},
    {"MG050401",
     "Apuração do ICMS; Débito Especial; ICMS interestadual recolhido por denúncia espontânea.",
     'D'},
    {"MG059998", "Apuração do ICMS; Débito Especial; ICMS - Outros.", 'D'},
    {"MG109999", "Apuração do ICMS ST; Outros débitos para ajuste de apuração ICMS ST.", 'D'},
    {"MG119999", "Apuração do ICMS ST; Estorno de créditos para ajuste de apuração ICMS ST.", 'D'},
    {"MG129999", "Apuração do ICMS ST; Outros créditos para ajuste de apuração ICMS ST.", 'C'},
    {"MG139999", "Apuração do ICMS ST; Estorno de débitos para ajuste de apuração ICMS ST.", 'C'},
    {"MG149999", "Apuração do ICMS ST; Dedução do imposto apurado para ajuste de apuração ICMS ST.",
     'D'},
    {"MG150000",
     "Apuração do ICMS ST; Débito Especial; ICMS ST Diferença de Alíquota apurado em verificação "
     "fiscal.",
     'D'},
    {"MG150001",
     "Apuração do ICMS ST; Débito Especial; ICMS ST Diferença de Alíquota recolhido por denúncia "
     "espontânea.",
     'D'},
    {"MG150400",
     "Apuração do ICMS ST; Débito Especial; ICMS ST interestadual apurado em verificação fiscal.",
     'D'},
    {"MG150401",
     "Apuração do ICMS ST; Débito Especial; ICMS ST interestadual recolhido por denúncia "
     "espontânea.",
     'D'},
    {"MG150500",
     "Apuração do ICMS ST; Débito Especial; ICMS ST interna apurado em verificação fiscal.", 'D'},
    {"MG150501",
     "Apuração do ICMS ST; Débito Especial; ICMS ST interna recolhido por denúncia espontânea.",
     'D'},
    {"MG150502",
     "Apuração do ICMS ST; Débito Especial; ICMS ST interna pago no período com emissão de Nota de "
     "entrada no período posterior.",
     'D'},
    {"MG150600",
     "Apuração do ICMS ST; Débito Especial; ICMS ST Transporte apurado em verificação fiscal.",
     'D'},
    {"MG150601",
     "Apuração do ICMS ST; Débito Especial; ICMS ST Transporte recolhido por denúncia espontânea.",
     'D'},
    {"MG159999", "Apuração do ICMS ST; Débito Especial; ICMS ST - Outros.", 'D'},
    {"MG020003", "Apuração do ICMS; Outros créditos; Incentivo fiscal a cultura - lei 12733.", 'C'},
    {"MG050099", "Apuração do ICMS; Débito Especial; ICMS Diferença de Alíquota - Outros.", 'D'},
    {"MG050199", "Apuração do ICMS; Débito Especial; ICMS Importação - Outros.", 'D'},
    {"MG050299", "Apuração do ICMS; Débito Especial; ICMS Antecipação - Outros.", 'D'},
    {"MG050399", "Apuração do ICMS; Débito Especial; ICMS Energia Elétrica - Outros.", 'D'},
    {"MG150099", "Apuração do ICMS ST; Débito Especial; ICMS ST Diferença de Alíquota - Outros.",
     'D'},
    {"MG150599", "Apuração do ICMS ST; Débito Especial; ICMS ST interna - Outros.", 'D'},
    {"MG150699", "Apuração do ICMS ST; Débito Especial; ICMS ST Transporte - Outros.", 'D'},
};

// Padded on first use. Digits one to five give kind, operation, responsibility, assessment and
// object, the last three the detail. MG20010000, MG20020000 and MG91990011 stand before lower
// codes as published.
constexpr AjusteIcms kAjustesDocumentos[] = {
    {"MG02990002",
     "Crédito por entrada; Outras Apurações; Resp.: Informativo; Apur.: Informativo; Mercadoria; "
     "Transf. Créd",
     'C'},
    {"MG10000004",
     "Outros créditos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Antecipação "
     "Tributária.",
     'C'},
    {"MG10000008",
     "Outros créditos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Ativo permanente.",
     'C'},
    {"MG10000013",
     "Outros créditos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Crédito presumido.",
     'C'},
    {"MG10000503",
     "Outros créditos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Benefício fiscal - "
     "Crédito presumido.",
     'C'},
    {"MG10000504",
     "Outros créditos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Benefício fiscal - "
     "Diferimento.",
     'C'},
    {"MG10001014",
     "Outros créditos; Op.Própria; Resp.: Própria; Apur.: A apurar; Transporte; ST - Transporte.",
     'C'},
    {"MG10990002",
     "Outros créditos; Op.Própria; Resp.: Informativo; Apur.: Informativo; Mercadoria; Transf. "
     "Crédito.",
     'C'},
    {"MG10990010",
     "Outros créditos; Op.Própria; Resp.: Informativo; Apur.: Informativo; Mercadoria; "
     "Rest.ICMS/ST - Restituição.",
     'C'},
    {"MG11000012",
     "Outros créditos; Op.ST; Resp.: Própria; Apur.: A apurar; Mercadoria; Rest.ICMS/ST - "
     "Compensação.",
     'C'},
    {"MG11900011",
     "Outros créditos; Op.ST; Resp.: Informativo; Apur.: A apurar; Mercadoria; Rest.ICMS/ST - "
     "Ressarcimento.",
     'C'},
    {"MG11990002",
     "Outros créditos; Op.ST; Resp.: Informativo; Apur.: Informativo; Mercadoria; Transf. Crédito.",
     'C'},
    {"MG20010000",
     "Estorno de débito; Op.Própria; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Op. Normal.",
     'C'},
    {"MG20000008",
     "Estorno débito; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Ativo permanente.",
     'C'},
    {"MG20020000",
     "Estorno de débito; Op.Própria; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; "
     "Op. Normal.",
     'C'},
    {"MG20000504",
     "Estorno débito; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Benefício fiscal - "
     "Diferimento.",
     'C'},
    {"MG21010000",
     "Estorno de débito; Op.ST; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; Op. "
     "Normal.",
     'C'},
    {"MG21020000",
     "Estorno de débito; Op.ST; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; Op. "
     "Normal.",
     'C'},
    {"MG32990002",
     "Débito por saída; Outras Apurações; Resp.: Informativo; Apur.: Informativo; Mercadoria; "
     "Transf. Crédito.",
     'D'},
    {"MG40000000",
     "Outros débitos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Op. Normal.", 'D'},
    {"MG40000008",
     "Outros débitos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Ativo permanente.",
     'D'},
    {"MG40000999",
     "Outros débitos; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Outros Ajustes.",
     'D'},
    {"MG40990002",
     "Outros débitos; Op.Própria; Resp.: Informativo; Apur.: Informativo; Mercadoria; Transf. "
     "Crédito.",
     'D'},
    {"MG41000000",
     "Outros débitos; Op.ST; Resp.: Própria; Apur.: A apurar; Mercadoria; Op. Normal.", 'D'},
    {"MG70000001",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Diferencial de "
     "Alíquota.",
     'D'},
    {"MG70000004",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: A apurar; Mercadoria; Antecipação "
     "Tributária.",
     'D'},
    {"MG70010001",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Diferencial de Alíquota.",
     'D'},
    {"MG70010004",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Antecipação Tributária.",
     'D'},
    {"MG70010010",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Rest.ICMS/ST - Restituição.",
     'D'},
    {"MG70010017",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Importação.",
     'D'},
    {"MG70010502",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Benefício fiscal - Base reduzida.",
     'D'},
    {"MG70020004",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; "
     "Antecipação Tributária.",
     'D'},
    {"MG70020010",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; "
     "Rest.ICMS/ST - Restituição.",
     'D'},
    {"MG70020017",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; "
     "Importação.",
     'D'},
    {"MG70020502",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; "
     "Benefício fiscal - Base reduzida.",
     'D'},
    {"MG70090017",
     "Débitos especiais; Op.Própria; Resp.: Própria; Apur.: Informativo; Mercadoria; Importação.",
     'D'},
    {"MG70110000",
     "Débitos especiais; Op.Própria; Resp.: Solidária; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Op. Normal.",
     'D'},
    {"MG70120000",
     "Débitos especiais; Op.Própria; Resp.: Solidária; Apur.: Recolhimento por autuação; "
     "Mercadoria; Op. Normal.",
     'D'},
    {"MG71000501",
     "Débitos especiais; Op.ST; Resp.: Própria; Apur.: A apurar; Mercadoria; Benefício fiscal - "
     "Isenção.",
     'D'},
    {"MG71010010",
     "Débitos especiais; Op.ST; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Rest.ICMS/ST - Restituição.",
     'D'},
    {"MG71010501",
     "Débitos especiais; Op.ST; Resp.: Própria; Apur.: Recolhimento Espontâneo; Mercadoria; "
     "Benefício fiscal - Isenção.",
     'D'},
    {"MG71020010",
     "Débitos especiais; Op.ST; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; "
     "Rest.ICMS/ST - Restituição.",
     'D'},
    {"MG71020501",
     "Débitos especiais; Op.ST; Resp.: Própria; Apur.: Recolhimento por autuação; Mercadoria; "
     "Benefício fiscal - Isenção.",
     'D'},
    {"MG71091014",
     "Débitos especiais; Op.ST; Resp.: Própria; Apur.: Informativo; Transporte; ST - Transporte.",
     'D'},
    {"MG71110000",
     "Débitos especiais; Op.ST; Resp.: Solidária; Apur.: Recolhimento Espontâneo; Mercadoria; Op. "
     "Normal.",
     'D'},
    {"MG71120000",
     "Débitos especiais; Op.ST; Resp.: Solidária; Apur.: Recolhimento por autuação; Mercadoria; "
     "Op. Normal.",
     'D'},
    {"MG90090017",
     "Informativo; Op.Própria; Resp.: Própria; Apur.: Informativo; Mercadoria; Importação.", 'I'},
    {"MG90990001",
     "Informativo; Op.Própria; Resp.: Informativo; Apur.: Informativo; Mercadoria; Diferencial de "
     "Alíquota.",
     'I'},
    {"MG90990007",
     "Informativo; Op.Própria; Resp.: Informativo; Apur.: Informativo; Mercadoria; Desconto - ICMS "
     "repassado ao destinatário.",
     'I'},
    {"MG90990008",
     "Informativo; Op.Própria; Resp.: Informativo; Apur.: Informativo; Mercadoria; Ativo "
     "permanente.",
     'I'},
    {"MG91001014",
     "Informativo; Op.ST; Resp.: Própria; Apur.: A apurar; Transporte; ST - Transporte.", 'I'},
    {"MG91011014",
     "Informativo; Op.ST; Resp.: Própria; Apur.: Recolhimento Espontâneo; Transporte; ST - "
     "Transporte.",
     'I'},
    {"MG91021014",
     "Informativo; Op.ST; Resp.: Própria; Apur.: Recolhimento por autuação; Transporte; ST - "
     "Transporte.",
     'I'},
    {"MG91090501",
     "Informativo; Op.ST; Resp.: Própria; Apur.: Informativo; Mercadoria; Benefício fiscal - "
     "Isenção.",
     'I'},
    {"MG91990005",
     "Informativo; Op.ST; Resp.: Informativo; Apur.: Informativo; Mercadoria; ST - Dif.Aliquota.",
     'I'},
    {"MG91990011",
     "Informativo; Op.ST; Resp.: Informativo; Apur.: Informativo; Mercadoria; Rest.ICMS/ST - "
     "Ressarcimento.",
     'I'},
    {"MG91990006",
     "Informativo; Op.ST; Resp.: Informativo; Apur.: Informativo; Mercadoria; ST - Antecipação.",
     'I'},
    {"MG99990002",
     "Informativo; Informativo; Resp.: Informativo; Apur.: Informativo; Mercadoria; Transf. "
     "Crédito.",
     'I'},
};

// Text columns of fixed width: an adjustment description is stored padded with spaces to the
// width of its set, counted in UTF-16 code units like the grid's text fields.
class AjustesPreenchidos {
public:
    // Builds the padded set in two passes. The first pass makes a padded copy of each description.
    // The second builds rows that reuse each constant code and type and point at the matching
    // copy, so row i always pairs with descricoes_[i].
    AjustesPreenchidos(std::span<const AjusteIcms> ajustes, qsizetype largura) {
        // The number of descriptions is known in advance, so the vector is sized once and never
        // grows while it is filled.
        descricoes_.reserve(ajustes.size());
        // Each source row is visited in table order, so the padded set keeps the table's order,
        // including the rows that the table comments say stand out of sequence.
        for (const AjusteIcms& ajuste : ajustes) {
            // The shortfall is counted in UTF-16 code units after reading the bytes as UTF-8, not
            // in bytes. For example, "Apuração" is 10 bytes but only 8 units, so with a width of
            // 12 it needs 4 spaces, not 2.
            const qsizetype falta = largura - QString::fromUtf8(ajuste.descricao).size();
            // A negative shortfall is clamped to zero, so a description longer than largura is
            // kept whole rather than cut. Each space is one byte and one code unit, so the result
            // reaches exactly largura units: with the earlier example, "Apuração" becomes 14 bytes
            // and 12 units.
            descricoes_.push_back(ajuste.descricao +
                                  std::string(std::max<qsizetype>(falta, 0), ' '));
        }
        // Rows are built only once descricoes_ is complete. If a push_back reallocated that
        // vector, the strings could move, and short strings keep their characters inside the
        // string object, so any c_str pointer taken earlier would be left dangling.
        linhas_.reserve(ajustes.size());
        // Indexes run in step over the source table and descricoes_, which have the same length
        // because the first pass pushed exactly one string per source row.
        for (std::size_t i = 0; i < ajustes.size(); ++i) {
            // The code is the constant table's pointer, which lives for the whole run, and the
            // type letter is copied. The description pointer belongs to this object, so it stays
            // valid only while descricoes_ is left untouched.
            linhas_.push_back({ajustes[i].codigo, descricoes_[i].c_str(), ajustes[i].tipo});
        }
    }
    // With copying deleted, a copy can no longer keep rows that point into another object's
    // strings. Because the copy operations are declared, no move operations are implicitly
    // declared either, so each set stays where it was built.
    AjustesPreenchidos(const AjustesPreenchidos&) = delete;
    // Assignment is deleted for the same reason: replacing descricoes_ would leave the copied row
    // pointers aimed at the other object's text.
    AjustesPreenchidos& operator=(const AjustesPreenchidos&) = delete;

    // The span views linhas_ without copying it, so it is valid for as long as this object lives.
    // For the function-local statics below, that is until the program exits.
    std::span<const AjusteIcms> linhas() const { return linhas_; }

private:
    // Owns the padded texts that the rows point into. It is declared before linhas_, so it is
    // destroyed after linhas_ and the text never goes away before the rows that refer to it.
    std::vector<std::string> descricoes_;
    // Same length and order as the source table; each descricao points at the string with the same
    // index in descricoes_.
    std::vector<AjusteIcms> linhas_;
};

}  // namespace

// Each getter for a plain code list converts a constant array into a span that carries the array's
// size. Nothing is allocated, and the result is valid for the whole run. The rows come back in the
// order they are written above.
std::span<const CodigoFiscal> CstIcms() {
    return kCstIcms;
}
// The span covers the full PIS/COFINS list, gaps included. A caller that wants only certain codes
// has to filter the span itself.
std::span<const CodigoFiscal> CstPisCofins() {
    return kCstPisCofins;
}
// The span returns the descriptions byte for byte, including their trailing "; " and the leading
// space on "03".
std::span<const CodigoFiscal> IndicadorNaturezaFrete() {
    return kIndicadorNaturezaFrete;
}
// The span covers only the six codes of the shorter list, not the full credit base list.
std::span<const CodigoFiscal> NaturezaBaseCredito() {
    return kNaturezaBaseCredito;
}
// Rows are consecutive, so row i holds code i+1 written in two digits: row 0 is "01" and row 17 is
// "18".
std::span<const CodigoFiscal> BaseCalculoCredito() {
    return kBaseCalculoCredito;
}
// Lookups on this span should compare code text, because "076001" and 76001 differ once the
// leading zero is dropped.
std::span<const CodigoFiscal> ReceitaCofins() {
    return kReceitaCofins;
}
// Like ReceitaCofins, the span holds text codes of six characters, in ascending order.
std::span<const CodigoFiscal> ReceitaPisPasep() {
    return kReceitaPisPasep;
}
// The codes here are four characters wide, unlike the six-character federal revenue codes.
std::span<const CodigoFiscal> ReceitaEstadual() {
    return kReceitaEstadual;
}

// Pads the settlement adjustment descriptions to 137 UTF-16 units. A description of 100 units gets
// 37 spaces, and one longer than 137 is left unchanged.
std::span<const AjusteIcms> AjustesApuracao() {
    // The padded set is built on the first call only. C++ guarantees that a function-local static
    // is initialised once, even when threads call in at the same moment. Later calls return a span
    // over the same rows.
    static const AjustesPreenchidos ajustes(kAjustesApuracao, 137);
    return ajustes.linhas();
}

// Pads the document adjustment descriptions to 135 units in the same way, two fewer than the
// settlement set. A description of 100 units gets 35 spaces here.
std::span<const AjusteIcms> AjustesDocumentos() {
    // This is a separate static from the one in AjustesApuracao, so each set is built the first
    // time its own getter runs and lives until the program exits.
    static const AjustesPreenchidos ajustes(kAjustesDocumentos, 135);
    return ajustes.linhas();
}
