#pragma once

#include <QString>

// The SQL the search writes for a table, looked up by the table's name in upper case. Two sets:
// one for the company database query (SqlQuery), one in the standard dialect for a query read
// whole through the provider (SqlReadQuery). A table without a text reads " SELECT * FROM " and
// its name.
QString TextoPesquisa(const QString& tabela);
QString TextoPesquisaPadrao(const QString& tabela);

// The ORDER BY or GROUP BY clause that closes the statement, after any condition; empty for most
// tables.
QString FechoPesquisa(const QString& tabela);
QString FechoPesquisaPadrao(const QString& tabela);

// Whether the caller's filter follows the text as a line of its own, as it is, instead of being
// placed as a condition: the text ends with its own "where 1=1" and the filter starts with "and".
bool FiltroComoLinha(const QString& tabela);
bool FiltroComoLinhaPadrao(const QString& tabela);

// `texto` restricted by `condicao`: joined with AND to the text's own WHERE, or in a WHERE of its
// own, and always before the text's trailing ORDER BY or GROUP BY, so that any text takes a
// condition. Words inside quotes, comments and parentheses are not the text's own.
QString ComCondicao(const QString& texto, const QString& condicao);

// What the text's own trailing ORDER BY orders by ("codigo_his" for "... order by codigo_his"),
// trimmed; empty when it has none. A GROUP BY counts as an order of its own.
QString OrdemDoTexto(const QString& texto);
