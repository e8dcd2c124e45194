/*
 * Qt wrappers over the plain routines and the platform's shell start. ExecutaArquivo fills a start
 * request with the main form's native window as owner, turns a failed result into
 * platform::Exception through MensagemFalhaExecucao, and only then waits when asked to.
 * MensagemFalhaExecucao and PrefixoDrive convert to UTF-16, call PlainText and convert back.
 */
#include "util/ShellUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <utility>

#include "platform/core/Exception.h"
#include "platform/os/ProcessStart.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "util/PlainText.h"

namespace {

bool isBlank(QChar c) {
    // Code 32 or less covers the space, tab, CR, LF and NUL.
    return c.unicode() <= u' ';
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
    // When every character is blank, end reaches 0, the start loop never runs and mid(0, 0) is
    // empty.
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    qsizetype start = 0;
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    // " \tab\n" has length 5: end stops at 4 and start at 2, giving mid(2, 2) = "ab".
    return text.mid(start, end - start);
}

QString MensagemFalhaExecucao(int instanceCode, const QString& file, const QString& directory,
                              const QString& systemErrorText) {
    return QString::fromStdU16String(plain::failureMessage(instanceCode, file.toStdU16String(),
                                                           directory.toStdU16String(),
                                                           systemErrorText.toStdU16String()));
}

void ExecutaArquivo(QString verb, QString file, QString parameters, QString directory, int showMode,
                    bool wait) {
    platform::ShellExecuteRequest request;
    request.verb = std::move(verb);
    // file and directory are copied, not moved, because the failure message below still needs
    // them.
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
    // With an application the wait runs inside its runBlocking; without one this thread waits
    // directly.
    if (auto* application = platform::Application::instance()) {
        application->runBlocking([&] { result.process.wait(); });
    } else {
        result.process.wait();
    }
}

QString PrefixoDrive(const QString& executableFolder) {
    return QString::fromStdU16String(
        plain::drivePrefix(QDir::toNativeSeparators(executableFolder).toStdU16String()));
}

QString PastaExecutavel() {
    return QCoreApplication::applicationDirPath();
}
