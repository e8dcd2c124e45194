#include "util/qvUtil.h"

#include <QCoreApplication>

#include "platform/FileVersion.h"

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
