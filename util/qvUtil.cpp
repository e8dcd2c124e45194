#include "util/qvUtil.h"

#include <QCoreApplication>

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Settings.h"
#include "platform/os/FileVersion.h"
#include "util/PlainText.h"

namespace {

// The piece of `texto` from the 1-based position `inicio`, at most `quantos` characters; a
// position below 1 reads from the start, as the rounding routines cut their text.
QString corte(const QString& texto, qsizetype inicio, qsizetype quantos) {
    inicio = std::max<qsizetype>(inicio, 1);
    if (quantos <= 0 || inicio > texto.size()) {
        return {};
    }
    return texto.mid(inicio - 1, quantos);
}

// 1-based position of the decimal comma, 0 when the text has none.
qsizetype posicaoDaVirgula(const QString& texto) {
    return texto.indexOf(QLatin1Char(',')) + 1;
}

// A plain rounding half away from zero to `casas` places, checked against the currency range.
long double arredondamentoComum(int casas, long double valor) {
    const QString texto = platform::formatFixed(valor, 0, casas);
    const platform::Currency centesimos = platform::strToCurr(texto);
    if (casas <= 4) {
        return centesimos / static_cast<long double>(platform::kCurrencyScale);
    }
    return platform::strToFloat(texto);
}

}  // namespace

long double Arredonda(int casas, long double valor) {
    casas = std::clamp(casas, 0, 15);
    if (casas != 2 || valor < 0) {
        return arredondamentoComum(casas, valor);
    }
    const QString texto = platform::formatFixed(valor, 10, 3);
    const qsizetype p = posicaoDaVirgula(texto);
    const QString inteiro = corte(texto, 1, p - 1);
    const QString decimais = corte(texto, p + 1, casas);
    const QString proximo = corte(texto, p + casas + 1, 1);
    platform::Currency ajuste = 0;
    bool digito = false;
    if (!proximo.isEmpty() && proximo.toInt(&digito) >= 5 && digito) {
        ajuste = 100;  // one cent
    }
    const platform::Currency valorCortado =
        platform::strToCurr(inteiro + QLatin1Char(',') + decimais);
    return (static_cast<long double>(valorCortado) + ajuste) /
           static_cast<long double>(platform::kCurrencyScale);
}

double ArredondaCasas(int casas, double valor) {
    casas = std::clamp(casas, 0, 15);
    if (casas == 0) {
        return static_cast<double>(arredondamentoComum(0, valor));
    }
    const QString texto = platform::formatFixed(valor, 10, casas);
    const qsizetype p = posicaoDaVirgula(texto);
    const platform::Currency valorLido =
        platform::strToCurr(corte(texto, 1, p - 1) + QLatin1Char(',') + corte(texto, p + 1, casas));
    return static_cast<double>(valorLido / static_cast<long double>(platform::kCurrencyScale));
}

QString VersaoArquivo(const QString& arquivo) {
    const auto versao = platform::fileVersion(arquivo);
    if (!versao) {
        return {};
    }
    return QString::fromStdU16String(
        plain::versionText(versao->mostSignificant, versao->leastSignificant));
}

QString VersaoExe() {
    return VersaoArquivo(QCoreApplication::applicationFilePath());
}

QString FiltroAvancado;

QUrl BaseQVwiki() {
    const QUrl base(platform::setting(QStringLiteral("wiki/baseUrl")).toString());
    // Scheme, host and port only: a path or query in the setting would change every address.
    return base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                         QUrl::RemoveUserInfo);
}

QString EnderecoQVwiki(const QString& caminhoEConsulta) {
    return BaseQVwiki().toString(QUrl::FullyEncoded) + caminhoEConsulta;
}

namespace {

std::function<void(const QString&)>& abridorQVwiki() {
    static std::function<void(const QString&)> abridor;
    return abridor;
}

}  // namespace

void RegistraAbridorQVwiki(std::function<void(const QString& endereco)> abridor) {
    abridorQVwiki() = std::move(abridor);
}

void AbrirQVwiki(const QString& endereco) {
    const auto& abridor = abridorQVwiki();
    if (!abridor) {
        throw platform::Exception(
            QStringLiteral("A ajuda (QVwiki) não está disponível neste programa."));
    }
    abridor(endereco);
}
