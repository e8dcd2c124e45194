#include "util/qvUtil.h"

#include <QCoreApplication>

#include "platform/FileVersion.h"
#include "platform/Settings.h"

QString VersaoArquivo(const QString& arquivo) {
    const auto versao = platform::fileVersion(arquivo);
    if (!versao) {
        return {};
    }
    return QStringLiteral("%1.%2.%3.%4")
        .arg(versao->mostSignificant >> 16)
        .arg(versao->mostSignificant & 0xFFFFu)
        .arg(versao->leastSignificant >> 16)
        .arg(versao->leastSignificant & 0xFFFFu);
}

QString VersaoExe() {
    return VersaoArquivo(QCoreApplication::applicationFilePath());
}

QUrl BaseQVwiki() {
    const QUrl base(platform::setting(QStringLiteral("wiki/baseUrl")).toString());
    // Scheme, host and port only: a path or query in the setting would change every address.
    return base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                         QUrl::RemoveUserInfo);
}

QString EnderecoQVwiki(const QString& caminhoEConsulta) {
    return BaseQVwiki().toString(QUrl::FullyEncoded) + caminhoEConsulta;
}
