#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// "S" makes the searches over large tables load every row, so that the filter row works on all of
// them. Set by the calling program; empty until then.
extern QString FiltroAvancado;

// An amount rounded to cents by way of its decimal text: written with three decimals, cut to
// two, and one cent added when the third decimal is 5 or more. Other counts (clamped to 0…15) and
// negative values are rounded half away from zero to `casas` places. Throws
// platform::ConvertError when the text is no number in the process's number format (a decimal
// separator other than the comma, NaN, infinity) or the amount lies outside the currency range.
long double Arredonda(int casas, long double valor);

// The value as written with `casas` decimals (clamped to 0…15), read back as a currency amount
// of four decimals. Throws platform::ConvertError as Arredonda does.
double ArredondaCasas(int casas, double valor);

// The file version of `arquivo` as "major.minor.release.build", or an empty text when the file
// has no version information or cannot be read.
QString VersaoArquivo(const QString& arquivo);

// The file version of the running program's own file.
QString VersaoExe();

// The help wiki's base address (scheme, host and port), from the setting "wiki/baseUrl".
QUrl BaseQVwiki();

// The address of a wiki page: the base address followed by `caminhoEConsulta`, the path and
// query exactly as they travel ("/qvwiki/index.php?title=…").
QString EnderecoQVwiki(const QString& caminhoEConsulta);

// Opens `endereco` in a new modal wiki form, which signs in to the wiki by itself, and frees
// the form when it closes. The form is reached through the opener the program registered at
// start-up (util/ knows no form); without one this raises platform::Exception.
void AbrirQVwiki(const QString& endereco);

// The opener AbrirQVwiki calls; an empty one takes the registration back.
void RegistraAbridorQVwiki(std::function<void(const QString& endereco)> abridor);
