#include "platform/os/ProcessStart.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Children whose handle was released before they ended. A child cannot be reaped before it
// ends, so the next start, and the end of the program, reap those that have ended since.
class ReleasedChildren {
public:
    ReleasedChildren() = default;
    ReleasedChildren(const ReleasedChildren&) = delete;
    ReleasedChildren& operator=(const ReleasedChildren&) = delete;
    ~ReleasedChildren() { reapEnded(); }

    void add(pid_t pid) { m_pids.push_back(pid); }

    void reapEnded() {
        std::erase_if(m_pids, [](pid_t pid) {
            pid_t reaped;
            do {
                reaped = ::waitpid(pid, nullptr, WNOHANG);
            } while (reaped < 0 && errno == EINTR);
            // ECHILD: reaped elsewhere, or SIGCHLD is ignored and the system did it.
            return reaped != 0;
        });
    }

private:
    std::vector<pid_t> m_pids;
};

ReleasedChildren& releasedChildren() {
    static ReleasedChildren children;
    return children;
}

class SpawnSettings {
public:
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings() {
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

ShellExecuteResult failure(int instanceCode, int error) {
    ShellExecuteResult result;
    result.instanceCode = instanceCode;
    result.systemErrorText = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

// A NUL ends the text, as it does for the Windows call that reads the characters.
QString untilNul(const QString& text) {
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return end < 0 ? text : text.left(end);
}

// The program path is a Windows path: its backslashes separate folders, so "\\QV\\CTe\\x.exe"
// names /QV/CTe/x.exe from the root and never a file of that name in the current folder.
QString programPath(const QString& file) {
    QString path = file;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Split as a Windows program splits an unquoted command line: on runs of spaces and tabs.
// Quote characters deliberately stay literal; the lines this system builds carry none, and no
// character of the line can turn into anything but argument text. Split by hand: a regular
// expression matches nothing in text that is not valid UTF-16.
QStringList splitParameters(const QString& line) {
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == u' ' || line[i] == u'\t') {
            if (i > start) {
                words << line.mid(start, i - start);
            }
            start = i + 1;
        }
    }
    return words;
}

QByteArray currentDirectory() {
    char* path = ::getcwd(nullptr, 0);
    if (!path) {
        return {};
    }
    QByteArray result(path);
    std::free(path);
    return result;
}

int codeForSpawnError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return instance::AccessDenied;
        case ENOEXEC:
            return instance::BadFormat;
        default:
            return instance::OtherFailure;
    }
}

}  // namespace

void StartedProcess::wait() {
    if (m_native == 0) {
        return;
    }
    const auto pid = static_cast<pid_t>(m_native);
    m_native = 0;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void StartedProcess::release() {
    if (m_native == 0) {
        return;
    }
    const auto pid = static_cast<pid_t>(m_native);
    m_native = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(pid, nullptr, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) {
        releasedChildren().add(pid);
    }
}

qint64 StartedProcess::processId() const {
    return m_native;
}

ShellExecuteResult shellExecute(const ShellExecuteRequest& request) {
    releasedChildren().reapEnded();

    const QString verb = untilNul(request.verb);
    const QByteArray directory = QFile::encodeName(untilNul(request.directory));
    QByteArray path = QFile::encodeName(programPath(untilNul(request.file)));

    struct stat info {};
    if (!directory.isEmpty()) {
        if (::stat(directory.constData(), &info) != 0) {
            const int error = errno;
            return failure(error == EACCES ? instance::AccessDenied : instance::PathNotFound,
                           error);
        }
        if (!S_ISDIR(info.st_mode)) {
            return failure(instance::PathNotFound, ENOTDIR);
        }
    }

    // The working directory is entered before the program starts, so a relative file has to
    // be made absolute here to name the file the caller meant.
    if (!path.isEmpty() && !path.startsWith('/')) {
        const QByteArray current = currentDirectory();
        if (current.isEmpty()) {
            return failure(instance::OtherFailure, errno);
        }
        path = current + '/' + path;
    }
    if (::stat(path.constData(), &info) != 0) {
        const int error = errno;
        if (error == EACCES) {
            return failure(instance::AccessDenied, error);
        }
        const bool missing = error == ENOENT || error == ENOTDIR;
        return failure(missing ? instance::FileNotFound : instance::OtherFailure, error);
    }
    // Without execute permission there is no program that would open the file here.
    if (S_ISDIR(info.st_mode) || (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        return failure(instance::NoAssociation, EACCES);
    }
    // Starting the program is the only verb a file has on this system.
    if (!verb.isEmpty() && verb.compare(u"open", Qt::CaseInsensitive) != 0) {
        return failure(instance::NoAssociation, EINVAL);
    }

    std::vector<QByteArray> arguments{path};
    for (const QString& word : splitParameters(untilNul(request.parameters))) {
        arguments.push_back(word.toLocal8Bit());
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (QByteArray& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    SpawnSettings settings;
    if (!directory.isEmpty()) {
        const int error =
            ::posix_spawn_file_actions_addchdir_np(&settings.actions, directory.constData());
        if (error != 0) {
            return failure(instance::OtherFailure, error);
        }
    }
    // The program starts with default signal handling and nothing blocked, whatever this
    // process has set for itself, as a program started from the desktop would.
    sigset_t signalSet;
    sigemptyset(&signalSet);
    ::posix_spawnattr_setsigmask(&settings.attributes, &signalSet);
    sigfillset(&signalSet);
    sigdelset(&signalSet, SIGKILL);
    sigdelset(&signalSet, SIGSTOP);
    ::posix_spawnattr_setsigdefault(&settings.attributes, &signalSet);
    ::posix_spawnattr_setflags(&settings.attributes,
                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.constData(), &settings.actions, &settings.attributes,
                                    argv.data(), environ);
    if (error != 0) {
        return failure(codeForSpawnError(error), error);
    }

    ShellExecuteResult result;
    result.started = true;
    result.instanceCode = instance::Started;
    result.process = StartedProcess(pid);
    return result;
}

}  // namespace platform
