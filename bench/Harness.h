#pragma once

// What the benchmark harnesses share: they spawn and time child processes with POSIX calls and
// link no Qt, so that their own memory stays far below the children's they read back.

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace bench {

// Seconds on the monotonic clock.
inline double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The folder of the running program, where the programs it starts were built too.
inline std::string ownDirectory(const char* argv0) {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path;
    if (length > 0) {
        path.assign(buffer, size_t(length));
    } else if (char* resolved = realpath(argv0, nullptr)) {
        path = resolved;
        std::free(resolved);
    } else {
        path = argv0;
    }
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The first lines a child wrote to the file `fd`, to say why a run failed.
inline std::string stderrExcerpt(int fd) {
    std::string text(2048, '\0');
    const ssize_t got = pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? size_t(got) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text.empty() ? std::string() : "; stderr:\n    " + text;
}

// NAN when there is no value.
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// "killed by signal N" or "exit code N", for a child's wait status.
inline std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

// The caller's environment with `settings` ("NAME=value") in place of any of the same names,
// and the offscreen platform unless the caller chose one.
inline std::vector<std::string> childEnvironment(const std::vector<std::string>& settings = {}) {
    const auto setHere = [&settings](const char* entry) {
        return std::any_of(settings.begin(), settings.end(), [entry](const std::string& setting) {
            const size_t nameEnd = setting.find('=') + 1;
            return std::strncmp(entry, setting.c_str(), nameEnd) == 0;
        });
    };
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        if (!setHere(*entry)) {
            env.emplace_back(*entry);
        }
    }
    env.insert(env.end(), settings.begin(), settings.end());
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (!chosen || !*chosen) {
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    return env;
}

// How a child run by ChildRunner went.
struct ChildRun {
    std::string failure;   // why it could not be started; the rest is then unset
    double startedAt = 0;  // just before it was spawned, on the monotonic clock
    bool killed = false;   // its output had not ended by the deadline
    int status = 0;        // as wait4 gives it
    double peakMiB = 0;    // its peak resident size
};

// Starts programs one at a time: standard input from /dev/null, standard output read line by
// line, standard error into a scratch file that explains a failed run and stays out of the
// report.
class ChildRunner {
public:
    explicit ChildRunner(std::vector<std::string> environment) : m_env(std::move(environment)) {
        for (std::string& entry : m_env) {
            m_envp.push_back(entry.data());
        }
        m_envp.push_back(nullptr);
        char errPath[] = "/tmp/bench_stderr.XXXXXX";
        m_errFd = mkostemp(errPath, O_CLOEXEC);
        if (m_errFd >= 0) {
            unlink(errPath);
        } else {
            m_error = std::string("scratch file: ") + std::strerror(errno);
        }
    }
    ~ChildRunner() {
        if (m_errFd >= 0) {
            close(m_errFd);
        }
    }
    ChildRunner(const ChildRunner&) = delete;
    ChildRunner& operator=(const ChildRunner&) = delete;

    // Why the runner cannot run anything; empty when it can.
    const std::string& error() const { return m_error; }

    // Runs `path` with `arguments` until its output ends, handing each line (without its line
    // end) to `onLine`, which may move the deadline; killed once the deadline passes.
    ChildRun run(const std::string& path, const std::vector<std::string>& arguments,
                 double timeoutSeconds,
                 const std::function<void(std::string_view line, double& deadline)>& onLine) {
        ChildRun result;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            result.failure = std::string("pipe: ") + std::strerror(errno);
            return result;
        }
        if (ftruncate(m_errFd, 0) != 0 || lseek(m_errFd, 0, SEEK_SET) != 0) {
            close(out[0]);
            close(out[1]);
            result.failure = std::string("scratch file: ") + std::strerror(errno);
            return result;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, m_errFd, 2);
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        result.startedAt = now();
        const int spawnError =
            posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), m_envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawnError != 0) {
            close(out[0]);
            result.failure = std::string("cannot start: ") + std::strerror(spawnError);
            return result;
        }

        std::string pending;
        bool eof = false;
        double deadline = result.startedAt + timeoutSeconds;
        char buffer[4096];
        while (!eof) {
            const double left = deadline - now();
            if (left <= 0) {
                break;
            }
            pollfd pfd{out[0], POLLIN, 0};
            if (poll(&pfd, 1, int(left * 1000) + 1) <= 0) {
                continue;  // interrupted or timed out: the deadline check above decides
            }
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                eof = true;
                break;
            }
            pending.append(buffer, size_t(got));
            size_t newline;
            while ((newline = pending.find('\n')) != std::string::npos) {
                std::string_view line(pending.data(), newline);
                if (!line.empty() && line.back() == '\r') {
                    line.remove_suffix(1);
                }
                onLine(line, deadline);
                pending.erase(0, newline + 1);
            }
        }
        close(out[0]);
        result.killed = !eof;
        if (result.killed) {
            kill(pid, SIGKILL);
        }
        rusage usage{};
        while (wait4(pid, &result.status, 0, &usage) < 0 && errno == EINTR) {
        }
        result.peakMiB = double(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
        return result;
    }

    // The first lines the last child wrote to its standard error, to say why it failed.
    std::string stderrOfLastRun() const { return stderrExcerpt(m_errFd); }

private:
    std::vector<std::string> m_env;
    std::vector<char*> m_envp;
    int m_errFd = -1;
    std::string m_error;
};

// One option of a benchmark's command line: a switch when `metavar` is null, else followed by a
// value that `take` reads, returning false when the value is none it accepts.
struct Option {
    std::string name;
    const char* metavar;
    std::function<bool(const char* value)> take;
    std::string alias = {};
};

inline Option flag(std::string name, bool& target, bool value = true, std::string alias = {}) {
    return {std::move(name), nullptr,
            [&target, value](const char*) { return target = value, true; }, std::move(alias)};
}

inline Option integer(std::string name, const char* metavar, int& target) {
    return {std::move(name), metavar, [&target](const char* value) {
                target = std::atoi(value);
                return true;
            }};
}

inline Option decimal(std::string name, const char* metavar, double& target) {
    return {std::move(name), metavar, [&target](const char* value) {
                target = std::atof(value);
                return true;
            }};
}

inline Option text(std::string name, const char* metavar, std::string& target) {
    return {std::move(name), metavar, [&target](const char* value) {
                target = value;
                return true;
            }};
}

// Reads the command line into `options`; false on an unknown option, a missing value or one
// its option refuses.
inline bool parseOptions(int argc, char** argv, const std::vector<Option>& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto option = std::find_if(options.begin(), options.end(), [arg](const Option& o) {
            return arg == o.name || (!o.alias.empty() && arg == o.alias);
        });
        if (option == options.end()) {
            return false;
        }
        if (!option->metavar) {
            option->take(nullptr);
        } else if (i + 1 == argc || !option->take(argv[++i])) {
            return false;
        }
    }
    return true;
}

// "usage: PROGRAM [--name VALUE] [--switch] ...", on standard error.
inline void printUsage(const char* argv0, const std::vector<Option>& options) {
    std::fprintf(stderr, "usage: %s", argv0);
    for (const Option& option : options) {
        if (option.metavar) {
            std::fprintf(stderr, " [%s %s]", option.name.c_str(), option.metavar);
        } else {
            std::fprintf(stderr, " [%s]", option.name.c_str());
        }
    }
    std::fprintf(stderr, "\n");
}

}  // namespace bench
