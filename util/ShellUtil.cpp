#include "util/ShellUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <utility>

#include "platform/core/Exception.h"
#include "platform/os/ProcessStart.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace {

bool isBlank(QChar c) {
    return c.unicode() <= u' ';
}

bool isDriveLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The window that owns whatever the shell shows, as long as it already has a native window;
// asking for one here would create it as a side effect of a start.
quintptr ownerWindow() {
    const auto* application = platform::Application::instance();
    const platform::Form* form = application ? application->mainForm() : nullptr;
    return form ? static_cast<quintptr>(form->internalWinId()) : 0;
}

}  // namespace

QString TiraBrancos(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    qsizetype start = 0;
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    return text.mid(start, end - start);
}

QString MensagemFalhaExecucao(int instanceCode, const QString& file, const QString& directory,
                              const QString& systemErrorText) {
    namespace code = platform::instance;
    switch (instanceCode) {
        case code::FileNotFound:
            return QStringLiteral("File \"%1\" not found").arg(file);
        case code::PathNotFound:
            return QStringLiteral("Path \"%1\" not found").arg(directory);
        case code::AccessDenied:
            return QStringLiteral("Access denied");
        case code::BadFormat:
            return QStringLiteral("Invalid executable format");
        case code::DdeTimeout:
        case code::DdeFail:
        case code::DdeBusy:
            return QStringLiteral("DDE transaction error");
        case code::NoAssociation:
            return QStringLiteral("No associated program found");
        default:
            return systemErrorText;
    }
}

void ExecutaArquivo(QString verb, QString file, QString parameters, QString directory, int showMode,
                    bool wait) {
    platform::ShellExecuteRequest request;
    request.verb = std::move(verb);
    request.file = file;
    request.parameters = std::move(parameters);
    request.directory = directory;
    request.showMode = showMode;
    request.ownerWindow = ownerWindow();
    platform::ShellExecuteResult result = platform::shellExecute(request);
    if (!result.ok()) {
        throw platform::Exception(
            MensagemFalhaExecucao(result.instanceCode, file, directory, result.systemErrorText));
    }
    if (!wait) {
        return;
    }
    if (auto* application = platform::Application::instance()) {
        application->runBlocking([&] { result.process.wait(); });
    } else {
        result.process.wait();
    }
}

QString PrefixoDrive(const QString& executableFolder) {
    const QString path = QDir::toNativeSeparators(executableFolder);
    if (path.size() < 2) {
        return {};
    }
    const bool drive = isDriveLetter(path[0]) && path[1] == u':';
    const bool network = path[0] == u'\\' && path[1] == u'\\';
    return drive || network ? path.left(2) : QString();
}

QString PastaExecutavel() {
    return QCoreApplication::applicationDirPath();
}
