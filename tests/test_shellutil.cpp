/*
 * Tests the shell-start helpers: trimming of blanks, the texts of start failures, drive prefixes,
 * and starting programs through ExecutaArquivo and platform::shellExecute. The starting tests run
 * a built sample program found through VANTREL_BIN_DIR, which writes its arguments as one line to
 * the file named by SAMPLE_ISSUER_LOG, and scripts written into a temporary folder shared by all
 * tests. initTestCase builds the fixture files once, and init resets the log path and the sample's
 * delay before every test, so a test that changes them affects only itself. Failures are compared
 * as exception message text, and process ends are checked with waitid and waitpid.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/core/Exception.h"
#include "platform/os/ProcessStart.h"
#include "support/TestMain.h"
#include "util/ShellUtil.h"

namespace {

// Returned by errorOf when the call throws nothing, so a successful start compares equal to this
// text.
const QString kNoError = QStringLiteral("<no error>");

// Runs the call and turns a platform::Exception into its message; any other exception is not
// caught and leaves the test.
QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Exception& error) {
        return error.message();
    }
    return kNoError;
}

// The C library's text for an errno value, decoded from the local 8-bit encoding; failedStart uses
// it for ENOENT when a script's interpreter is missing.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Truncate drops content left by an earlier run; permissions are applied last, after close, and a
// failure to set them is the result.
bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        return false;
    }
    file.close();
    return file.setPermissions(permissions);
}

// A file that cannot be opened reads as empty, so an absent log compares unequal to any expected
// line.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process has ended, whether or not it was reaped; a zombie stays a zombie.
bool hasEnded(qint64 pid) {
    // Zeroed so that si_pid stays 0 when WNOHANG finds the process still running.
    siginfo_t info{};
    const int result = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    // A failing call, such as ECHILD when the pid has already been reaped or is no child of this
    // process, also counts as ended.
    return result < 0 || info.si_pid == pid;
}

// Restores the process's current directory on scope exit, including when a failed QVERIFY returns
// early; copying is deleted so the restore happens once.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : m_saved(QDir::currentPath()) {}
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;
    ~CurrentDirectoryGuard() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

// Owner may read, write and run, others may read and run, the group gets nothing.
constexpr QFile::Permissions kExecutable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
// No execute bits at all; notes.txt started with these gives "No associated program found".
constexpr QFile::Permissions kPlain = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;

// Exit statuses of accessDenied's child that are not instance codes.
constexpr int kCannotDropRights = 250;
// Exits with this when the unprivileged user cannot search the fixture folder, so a refusal there
// is not taken for the refusal under test.
constexpr int kFixtureUnreachable = 251;

}  // namespace

// One temporary folder serves every test; sample is set once in initTestCase and logPath again
// before each test in init.
class TestShellUtil : public QObject {
    Q_OBJECT

private:
    QTemporaryDir temp;
    // Absolute path of the built sample program.
    QString sample;
    // Absolute log path the sample writes to, removed before each test so its absence shows
    // nothing ran.
    QString logPath;

    // A name holding backslashes stays one file name directly in the folder, since only "/"
    // separates folders here.
    QString path(const QString& name) const { return temp.filePath(name); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // With VANTREL_BIN_DIR unset this becomes "/sample_issuer", which the next check rejects
        // as not built.
        sample = qEnvironmentVariable("VANTREL_BIN_DIR") + QStringLiteral("/sample_issuer");
        QVERIFY2(QFileInfo(sample).isExecutable(), qPrintable(sample + " is not built"));

        // Executable but neither a binary nor a script, so the start fails with "Invalid
        // executable format".
        QVERIFY(writeFile(path("text.exe"), "just some text\n", kExecutable));
        QVERIFY(writeFile(path("empty.exe"), QByteArray(), kExecutable));
        // The interpreter line names a program that does not exist, so the start fails with the
        // system text for ENOENT.
        QVERIFY(writeFile(path("lost.sh"), "#!/no/such/interpreter\n", kExecutable));
        QVERIFY(writeFile(path("notes.txt"), "notes\n", kPlain));
        QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("folder")));
        QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("work")));
        QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("caller")));
        // A folder and a program copy whose names hold spaces, for workingDirectory.
        QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("Arquivos de programas")));
        QVERIFY(QFile::copy(sample, path("Arquivos de programas/emissor CTe")));
    }

    // Runs before every test; the delay of 0 lets the sample write its line at once unless a test
    // sets another.
    void init() {
        logPath = path(QStringLiteral("issuer.log"));
        QFile::remove(logPath);
        // Set in this process's environment, so every program started later inherits it.
        qputenv("SAMPLE_ISSUER_LOG", logPath.toLocal8Bit());
        qputenv("SAMPLE_ISSUER_DELAY_MS", "0");
    }

    // Only codes 0 to 32 are trimmed, and only at the two ends; U+00A0 and anything inside the
    // text are kept.
    void tiraBrancos_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QChar nul(0);
        const QChar noBreak(0x00A0);
        QTest::newRow("three blanks") << "   "
                                      << "";
        QTest::newRow("tab before, CR LF after") << "\t123\r\n"
                                                 << "123";
        QTest::newRow("NUL at both ends") << QString(nul) + "abc" + nul << "abc";
        // Puts all 33 codes from 0 to 32 on both sides of "x"; only "x" remains.
        QTest::newRow("every code up to 32 at both ends") << [] {
            QString s;
            for (char16_t c = 0; c <= 32; ++c) {
                s += QChar(c);
            }
            return s + "x" + s;
        }() << "x";
        QTest::newRow("no-break space kept")
            << QString(noBreak) + "001" + noBreak << QString(noBreak) + "001" + noBreak;
        // Trimming stops at the no-break space from either side, so of "\t", U+00A0 and " " only
        // U+00A0 remains.
        QTest::newRow("no-break space among blanks")
            << QString("\t") + noBreak + " " << QString(noBreak);
        QTest::newRow("blank between letters kept") << " a b "
                                                    << "a b";
        QTest::newRow("inner control characters kept") << "a\t\r\nb"
                                                       << "a\t\r\nb";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }

    void tiraBrancos() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TiraBrancos(text), expected);
    }

    // Codes 2 and 3 quote the file or the directory, 5, 11, 28 to 30 and 31 have fixed texts, and
    // any other code gives the system text passed in.
    void mensagemFalhaExecucao_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("expected");
        const QString program = "\\QV\\CTe\\VEVId2.exe";
        const QString company = "\\KOR\\FIRMA5";
        QTest::newRow("2 file not found")
            << 2 << program << company << "File \"\\QV\\CTe\\VEVId2.exe\" not found";
        // Percent signs and "%1" in the file name come out unchanged, so the name is inserted as
        // plain text and not read as a pattern.
        QTest::newRow("2 file text with percent signs") << 2 << "C:\\100%\\%1 %s.exe"
                                                        << ""
                                                        << "File \"C:\\100%\\%1 %s.exe\" not found";
        QTest::newRow("3 path not found")
            << 3 << program << company << "Path \"\\KOR\\FIRMA5\" not found";
        // An empty directory is still quoted, giving two quote marks with nothing between.
        QTest::newRow("3 with empty directory") << 3 << program << ""
                                                << "Path \"\" not found";
        QTest::newRow("5 access denied") << 5 << program << company << "Access denied";
        QTest::newRow("11 invalid executable")
            << 11 << program << company << "Invalid executable format";
        QTest::newRow("28 DDE time-out") << 28 << program << company << "DDE transaction error";
        QTest::newRow("29 DDE failure") << 29 << program << company << "DDE transaction error";
        QTest::newRow("30 DDE busy") << 30 << program << company << "DDE transaction error";
        QTest::newRow("31 no association")
            << 31 << program << company << "No associated program found";
        // 0, 26 and 32 have no text of their own and fall back to the fourth argument.
        QTest::newRow("0 other") << 0 << program << company << "system text";
        QTest::newRow("26 other") << 26 << program << company << "system text";
        QTest::newRow("32 other") << 32 << program << company << "system text";
    }

    void mensagemFalhaExecucao() {
        QFETCH(int, code);
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QFETCH(QString, expected);
        QCOMPARE(MensagemFalhaExecucao(code, file, directory, QStringLiteral("system text")),
                 expected);
    }

    // A letter and a colon give the first two characters in their case, a leading pair of
    // backslashes gives that pair, and anything else, a single character or empty text included,
    // gives "".
    void prefixoDrive_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive C") << "C:\\Programas\\QV"
                                 << "C:";
        QTest::newRow("root of drive D") << "D:\\"
                                         << "D:";
        QTest::newRow("lower-case drive, forward slashes") << "d:/x"
                                                           << "d:";
        QTest::newRow("network path") << "\\\\srv\\share\\qv"
                                      << "\\\\";
        QTest::newRow("path without drive") << "/opt/vantrel"
                                            << "";
        QTest::newRow("one character") << "C"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void prefixoDrive() {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(PrefixoDrive(folder), expected);
    }

    // Each start fails before the program runs, and the expected text is the one
    // mensagemFalhaExecucao_data pairs with the failure's code.
    void failedStart_data() {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("expected");
        const QString open = "open";
        // A path beginning with a backslash is a path from the root, where no such file exists.
        QTest::newRow("default program path, relative with backslashes")
            << open << "\\QV\\CTe\\VEVId2.exe"
            << ""
            << "File \"\\QV\\CTe\\VEVId2.exe\" not found";
        QTest::newRow("missing file in an existing folder")
            << open << path("absent") << ""
            << "File \"" + path("absent") + "\" not found";
        // A name below a plain file is reported as a missing file too.
        QTest::newRow("file below a plain file")
            << open << path("notes.txt/prog") << ""
            << "File \"" + path("notes.txt/prog") + "\" not found";
        QTest::newRow("empty file name") << open << ""
                                         << ""
                                         << "File \"\" not found";
        // The sample exists, so only the missing working directory can make this start fail.
        QTest::newRow("missing working directory") << open << sample << "\\KOR\\FIRMA5"
                                                   << "Path \"\\KOR\\FIRMA5\" not found";
        QTest::newRow("working directory is a plain file")
            << open << sample << path("notes.txt")
            << "Path \"" + path("notes.txt") + "\" not found";
        QTest::newRow("text marked executable") << open << path("text.exe") << ""
                                                << "Invalid executable format";
        QTest::newRow("empty file marked executable") << open << path("empty.exe") << ""
                                                      << "Invalid executable format";
        // A file without execute bits is treated as a document with no program to open it.
        QTest::newRow("file without execute bits") << open << path("notes.txt") << ""
                                                   << "No associated program found";
        QTest::newRow("folder") << open << path("folder") << ""
                                << "No associated program found";
        // Any verb other than "open" on a program finds no associated program.
        QTest::newRow("verb the program has not") << "print" << sample << ""
                                                  << "No associated program found";
        // Unlike an absent program, a present script whose interpreter is missing reports the
        // system's text.
        QTest::newRow("script whose interpreter is missing")
            << open << path("lost.sh") << "" << systemText(ENOENT);
    }

    // The log stays absent because the sample never got to run.
    void failedStart() {
        QFETCH(QString, verb);
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QFETCH(QString, expected);
        QCOMPARE(errorOf([&] { ExecutaArquivo(verb, file, "17 123 001", directory, 1, true); }),
                 expected);
        QVERIFY(!QFile::exists(logPath));
    }

    // Runs as root in CI, where nothing is refused; the start is made from a child that has
    // dropped to the unprivileged user, which reports the instance code as its exit status.
    void accessDenied_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::newRow("file in a folder the user may not enter") << "closed/prog"
                                                                 << "";
        QTest::newRow("file the user may not run") << "refused"
                                                   << "";
        QTest::newRow("working directory the user may not enter") << "open/prog"
                                                                  << "locked";
    }

    // Builds its own fixture folder so the permission changes never touch the folder shared by the
    // other tests.
    void accessDenied() {
        QFETCH(QString, file);
        QFETCH(QString, directory);
        const bool root = ::geteuid() == 0;

        QTemporaryDir fixture;
        QVERIFY(fixture.isValid());
        const QDir base(fixture.path());
        QVERIFY(base.mkpath("closed") && base.mkpath("open") && base.mkpath("locked"));
        QVERIFY(writeFile(base.filePath("closed/prog"), "#!/bin/sh\n", kExecutable));
        QVERIFY(writeFile(base.filePath("open/prog"), "#!/bin/sh\n", kExecutable));
        // Execute bits set, none of them for the user who tries: owner-only when the try runs
        // as nobody, for everyone but the owner when it runs as the owner.
        QVERIFY(writeFile(base.filePath("refused"), "#!/bin/sh\n",
                          root ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                               : QFile::ReadOther | QFile::ExeOther | QFile::ExeGroup));
        // The fixture folder is made searchable by everyone so the unprivileged child can reach
        // into it; "closed" gets no bits, and "locked" may be read but not entered.
        QCOMPARE(::chmod(QFile::encodeName(fixture.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(base.filePath("closed")).constData(), 0000), 0);
        QCOMPARE(::chmod(QFile::encodeName(base.filePath("locked")).constData(), 0600), 0);
        // Declared after the fixture, so it runs first and restores search rights before
        // QTemporaryDir deletes the folders, also after a failed check.
        const auto reopen = qScopeGuard([&] {
            ::chmod(QFile::encodeName(base.filePath("closed")).constData(), 0755);
            ::chmod(QFile::encodeName(base.filePath("locked")).constData(), 0755);
        });

        platform::ShellExecuteRequest request;
        request.verb = "open";
        request.file = base.filePath(file);
        // An empty directory becomes a null QString, so no working directory is requested.
        request.directory = directory.isEmpty() ? QString() : base.filePath(directory);
        // Encoded in the parent, so the child only has to call access on it.
        const QByteArray reachable = QFile::encodeName(fixture.path());

        // Only the child drops privileges; the test process keeps its own user for the checks and
        // the cleanup.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Supplementary groups and group are dropped before the user, since after setuid a
            // non-root process can no longer change them.
            if (root &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(kCannotDropRights);
            }
            // Checks that the dropped user can pass through the fixture folder before trying the
            // start.
            if (::access(reachable.constData(), X_OK) != 0) {
                ::_exit(kFixtureUnreachable);
            }
            ::_exit(platform::shellExecute(request).instanceCode & 0xff);
        }
        int status = 0;
        // Reaps the child so it does not stay behind as a zombie.
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child ended by a signal fails here rather than being read as an instance code.
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotDropRights) {
            QSKIP("cannot drop to an unprivileged user here");
        }
        if (WEXITSTATUS(status) == kFixtureUnreachable) {
            QSKIP("the temporary folder is out of the unprivileged user's reach");
        }
        // The exit status carries the low eight bits of the instance code, which is compared with
        // AccessDenied.
        QCOMPARE(WEXITSTATUS(status), platform::instance::AccessDenied);
    }

    void waitReturnsAfterProgramEnded() {
        // The sample writes its log only after 400 ms, so a log present right after the call shows
        // the call waited.
        qputenv("SAMPLE_ISSUER_DELAY_MS", "400");
        QCOMPARE(errorOf([&] {
                     ExecutaArquivo("open", sample, "\\KOR\\FIRMA5 17 123 001", "", 1, true);
                 }),
                 kNoError);
        // The sample writes its line only when its delay is over.
        QCOMPARE(readAll(logPath), QByteArray("\\KOR\\FIRMA5 17 123 001\n"));
    }

    // The program started is held until the test writes a line to a FIFO, so the call can only
    // have returned while it ran; it writes its arguments once let go, then ends.
    void noWaitReturnsWhileProgramRuns() {
        const QString gatePath = path(QStringLiteral("gate"));
        const QString pidPath = path(QStringLiteral("held.pid"));
        // Leftovers from an earlier run are removed, because mkfifo fails on an existing path.
        QFile::remove(gatePath);
        QFile::remove(pidPath);
        QCOMPARE(::mkfifo(QFile::encodeName(gatePath).constData(), 0600), 0);
        // Held open for writing, so the program's read waits for the line rather than an end.
        const int gate = ::open(QFile::encodeName(gatePath).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(gate >= 0);
        // Closes the writing end when the test leaves, so a script still held would then see the
        // end of the FIFO.
        const auto closeGate = qScopeGuard([gate] { ::close(gate); });
        const QString program = path(QStringLiteral("held.sh"));
        // The script writes its own pid, blocks on one line from the FIFO, then appends its
        // arguments to the log like the sample.
        QVERIFY(writeFile(program,
                          "#!/bin/sh\necho $$ > '" + QFile::encodeName(pidPath) + "'\nread go < '" +
                              QFile::encodeName(gatePath) +
                              "'\nprintf '%s\\n' \"$*\" >> \"$SAMPLE_ISSUER_LOG\"\n",
                          kExecutable));

        QCOMPARE(errorOf([&] {
                     ExecutaArquivo("open", program, "C:\\KOR\\FIRMA5 7 123 001", "", 1, false);
                 }),
                 kNoError);
        // Waits for the trailing newline, so a half-written pid file is never parsed.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(pidPath).endsWith('\n'), 20000);
        const qint64 pid = readAll(pidPath).trimmed().toLongLong();
        QVERIFY(pid > 0);
        // Still running after ExecutaArquivo returned with waiting off, and the log is still
        // absent.
        QVERIFY(!hasEnded(pid));
        QVERIFY(!QFile::exists(logPath));

        // The one line the script's read is waiting for.
        QCOMPARE(::write(gate, "go\n", 3), ssize_t(3));
        QTRY_VERIFY_WITH_TIMEOUT(hasEnded(pid), 20000);
        QCOMPARE(readAll(logPath), QByteArray("C:\\KOR\\FIRMA5 7 123 001\n"));
    }

    // A started process whose result is dropped without waiting is still reaped: once it has ended
    // and another start has run, waitpid finds no such child.
    void releasedChildIsReaped() {
        qputenv("SAMPLE_ISSUER_DELAY_MS", "500");
        qint64 pid = 0;
        {
            platform::ShellExecuteRequest request;
            request.verb = "open";
            request.file = sample;
            platform::ShellExecuteResult result = platform::shellExecute(request);
            QVERIFY(result.ok());
            QVERIFY(result.process.hasProcess());
            pid = result.process.processId();
            QVERIFY(pid > 0);
        }
        // hasEnded does not reap, so any reaping that follows is left to the code under test.
        QTRY_VERIFY_WITH_TIMEOUT(hasEnded(pid), 20000);

        qputenv("SAMPLE_ISSUER_DELAY_MS", "0");
        QCOMPARE(errorOf([&] { ExecutaArquivo("open", sample, "", "", 1, true); }), kNoError);
        // Cleared so the ECHILD check below reflects this waitpid alone.
        errno = 0;
        QCOMPARE(::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
    }

    // With no verb set, the start still runs the sample; wait reaps it and leaves the result
    // without a process.
    void waitReleasesTheProcess() {
        platform::ShellExecuteRequest request;
        request.file = sample;
        platform::ShellExecuteResult result = platform::shellExecute(request);
        QVERIFY(result.ok());
        const qint64 pid = result.process.processId();
        result.process.wait();
        QVERIFY(!result.process.hasProcess());
        // No parameters, so the sample logs an empty line.
        QCOMPARE(readAll(logPath), QByteArray("\n"));
        errno = 0;
        QCOMPARE(::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
    }

    // Runs of spaces and tabs split the parameters into separate arguments, which the sample joins
    // with single spaces; every other character, quotes, line breaks and shell syntax included,
    // reaches the program as text.
    void parametersBecomeArguments_data() {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("expected");
        // A file that exists only if some shell interpreted the parameters.
        const QString x = path("injected");
        QTest::newRow("launcher line") << "\\KOR\\FIRMA5 17 123 001"
                                       << "\\KOR\\FIRMA5 17 123 001";
        QTest::newRow("runs of spaces and tabs") << "a  b\t\tc \t d"
                                                 << "a b c d";
        QTest::newRow("blanks before and after") << "  \\KOR\\FIRMA5 17  123 001 \t"
                                                 << "\\KOR\\FIRMA5 17 123 001";
        QTest::newRow("quotes stay literal") << "\"C:\\Arquivos de programas\" 7"
                                             << "\"C:\\Arquivos de programas\" 7";
        QTest::newRow("line break is no separator") << "a\rb\nc"
                                                    << "a\rb\nc";
        QTest::newRow("accented text") << "Impressão série 001"
                                       << "Impressão série 001";
        QTest::newRow("no parameters") << ""
                                       << "";
        // The lone surrogate comes back as the replacement character once the argument is encoded
        // and the log is read as UTF-8.
        QTest::newRow("unpaired surrogate") << "a  b" + QString(QChar(0xD800)) + "\tc"
                                            << "a b" + QString(QChar::ReplacementCharacter) + " c";
        QTest::newRow("semicolon") << "1; touch " + x << "1; touch " + x;
        QTest::newRow("and-and") << "1 && touch " + x << "1 && touch " + x;
        QTest::newRow("pipe") << "1 | touch " + x << "1 | touch " + x;
        QTest::newRow("command substitution") << "$(touch " + x + ")"
                                              << "$(touch " + x + ")";
        QTest::newRow("backticks") << "`touch " + x + "`"
                                   << "`touch " + x + "`";
        QTest::newRow("redirection") << "1 > " + x << "1 > " + x;
        QTest::newRow("variable") << "$HOME ${PATH}"
                                  << "$HOME ${PATH}";
    }

    void parametersBecomeArguments() {
        QFETCH(QString, parameters);
        QFETCH(QString, expected);
        QCOMPARE(errorOf([&] { ExecutaArquivo("open", sample, parameters, "", 1, true); }),
                 kNoError);
        QCOMPARE(QString::fromUtf8(readAll(logPath)), expected + '\n');
        QVERIFY(!QFile::exists(path("injected")));
    }

    // A program path that starts with a backslash names a path from the root, as on Windows:
    // a file whose name is that whole text in the current folder must never run.
    void leadingBackslashIsNeverTheCurrentFolder() {
        const QString typed = QStringLiteral("\\QV\\CTe\\VEVId2.exe");
        // A decoy copy of the sample whose file name is the whole typed text, placed in what
        // becomes the current folder.
        QVERIFY(QFile::copy(sample, path(typed)));
        // Declared before the directory guard, so it runs after the current directory has been
        // restored; it removes the decoy by absolute path either way.
        const auto removeDecoy = qScopeGuard([&] { QFile::remove(path(typed)); });
        CurrentDirectoryGuard guard;
        QVERIFY(QDir::setCurrent(temp.path()));
        QCOMPARE(errorOf([&] { ExecutaArquivo("open", typed, "17 123 001", "", 1, true); }),
                 "File \"" + typed + "\" not found");
        QVERIFY(!QFile::exists(logPath));
    }

    // The sample's log is named relatively, so it lands in the program's working directory.
    void workingDirectory_data() {
        QTest::addColumn<QString>("callerDirectory");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("logFolder");
        // Folder of the built sample, used as the caller's folder so the bare name "sample_issuer"
        // can be found from it.
        const QString binDir = QFileInfo(sample).absolutePath();
        QTest::newRow("given working directory")
            << path("caller") << sample << path("work") << path("work");
        QTest::newRow("empty directory keeps the caller's")
            << path("caller") << sample << "" << path("caller");
        QTest::newRow("relative file found from the caller's folder")
            << binDir << "sample_issuer" << path("work") << path("work");
        // "work" is resolved against the caller's current folder, the temporary folder.
        QTest::newRow("relative working directory")
            << temp.path() << sample << "work" << path("work");
        // Backslashes in the program name are read as folder separators, reaching "Arquivos de
        // programas/emissor CTe".
        QTest::newRow("backslashes separate the program's folders")
            << temp.path() << "Arquivos de programas\\emissor CTe" << path("work") << path("work");
        QTest::newRow("spaces in program and directory")
            << path("caller") << path("Arquivos de programas/emissor CTe")
            << path("Arquivos de programas") << path("Arquivos de programas");
    }

    void workingDirectory() {
        QFETCH(QString, callerDirectory);
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QFETCH(QString, logFolder);
        const QString logName = "relative.log";
        // Where the sample's relatively named log must land: in the program's working directory.
        const QString expectedLog = QDir(logFolder).filePath(logName);
        QFile::remove(expectedLog);
        qputenv("SAMPLE_ISSUER_LOG", logName.toLocal8Bit());
        {
            // Restores the current directory at the end of the block, before the log is checked.
            CurrentDirectoryGuard guard;
            QVERIFY(QDir::setCurrent(callerDirectory));
            QCOMPARE(
                errorOf([&] { ExecutaArquivo("open", file, "17 123 001", directory, 1, true); }),
                kNoError);
        }
        QCOMPARE(readAll(expectedLog), QByteArray("17 123 001\n"));
        QFile::remove(expectedLog);
    }
};

// Runs the TestShellUtil test slots.
VANTREL_TEST_MAIN(TestShellUtil)
#include "test_shellutil.moc"
