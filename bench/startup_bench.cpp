// Start-up benchmark: how much later than a bare Qt Widgets dialog does Vantrel show its main
// form, and how much more memory does it take to get there? The goal is at most 1.3x the floor
// (bench_bare_floor) in both.
//
// Usage: bench_startup [--runs N] [--warmup N] [--timeout SECONDS] [--vantrel PATH]
//                      [--floor PATH] [--verbose]
// Runs Vantrel and the floor alternately, N times each (default 15, after 1 uncounted warm-up
// run of each), with VANTREL_STARTUP_PROBE=1 and QT_QPA_PLATFORM=offscreen unless the
// environment already names a platform (e.g. QT_QPA_PLATFORM=xcb xvfb-run -a bench_startup).
// A run is timed from just before the child is spawned to the moment its "shown" line arrives
// on the pipe; peak memory is the child's ru_maxrss. Prints the medians and the ratios against
// the floor. Both programs are looked for next to this one unless given. A child that has not
// shown within the timeout (default 20 s) is killed and counted as failed; the exit code is
// non-zero when any counted run failed.
//
// Kept free of Qt on purpose: a child's ru_maxrss can never be below the resident size of the
// process that spawned it (Linux carries the parent's high-water mark over exec), so the harness
// must stay much smaller than what it measures.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Harness.h"

extern char** environ;

namespace {

using bench::median;
using bench::now;
using bench::ownDirectory;
using bench::stderrExcerpt;

constexpr double kGoal = 1.3;
constexpr int kGiveUpAfter = 3;  // failures in a row before a program is no longer run
constexpr double kExitBoundSeconds = 10.0;

struct Options {
    int runs = 15;
    int warmup = 1;
    double timeoutSeconds = 20.0;
    std::string vantrel;
    std::string floor;
    bool verbose = false;
};

struct RunResult {
    bool ok = false;
    double ms = 0;
    double rssMiB = 0;
    std::string failure;
};

struct Program {
    std::string label;
    std::string path;
    std::vector<RunResult> runs;
    int failuresInARow = 0;
    bool givenUp = false;
};

// The caller's environment plus the probe switch; the platform is left alone if already chosen.
std::vector<std::string> childEnvironment(std::string& platform) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "VANTREL_STARTUP_PROBE=", 22) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.emplace_back("VANTREL_STARTUP_PROBE=1");
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen && *chosen) {
        platform = chosen;
    } else {
        platform = "offscreen";
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    return env;
}
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", value);
    return text;
}

std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

RunResult runOnce(const std::string& path, char* const* envp, int errFd, double timeoutSeconds) {
    RunResult result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.failure = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    // stderr goes to a scratch file: kept out of the report, yet there to explain a failure.
    if (ftruncate(errFd, 0) != 0 || lseek(errFd, 0, SEEK_SET) != 0) {
        close(out[0]);
        close(out[1]);
        result.failure = std::string("scratch file: ") + std::strerror(errno);
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);

    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const double start = now();
    const int spawnError = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawnError != 0) {
        close(out[0]);
        result.failure = std::string("cannot start: ") + std::strerror(spawnError);
        return result;
    }

    // Read line by line until "shown", the end of output, or the deadline.
    std::string pending;
    bool shown = false;
    bool eof = false;
    double shownAt = 0;
    double deadline = start + timeoutSeconds;
    char buffer[4096];
    while (!eof) {
        const double left = deadline - now();
        if (left <= 0) {
            break;
        }
        pollfd pfd{out[0], POLLIN, 0};
        const int ready = poll(&pfd, 1, int(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;  // the deadline check above decides
        }
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            eof = true;
            break;
        }
        if (shown) {
            continue;  // output after "shown" is only drained
        }
        pending.append(buffer, size_t(got));
        size_t newline;
        while (!shown && (newline = pending.find('\n')) != std::string::npos) {
            std::string_view line(pending.data(), newline);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (line == "shown") {
                shownAt = now();
                shown = true;
                // The child should now quit by itself; give it a bound of its own to do so.
                deadline = shownAt + kExitBoundSeconds;
            }
            pending.erase(0, newline + 1);
        }
    }
    close(out[0]);

    const bool killed = !eof;
    if (killed) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }

    result.rssMiB = double(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
    if (!shown) {
        result.failure = killed
                             ? "no \"shown\" within " + seconds(timeoutSeconds) + ", killed"
                             : "ended without printing \"shown\" (" + describeStatus(status) + ")";
    } else if (killed) {
        result.failure =
            "shown, but did not quit within " + seconds(kExitBoundSeconds) + ", killed";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.failure = "shown, then " + describeStatus(status);
    } else {
        result.ok = true;
        result.ms = (shownAt - start) * 1000.0;
    }
    if (!result.ok) {
        result.failure += stderrExcerpt(errFd);
    }
    return result;
}

void usage(const char* argv0) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--warmup N] [--timeout SECONDS] [--vantrel PATH] "
                 "[--floor PATH] [--verbose]\n",
                 argv0);
}

bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if (arg == "--runs" && hasValue) {
            options.runs = std::atoi(argv[++i]);
        } else if (arg == "--warmup" && hasValue) {
            options.warmup = std::atoi(argv[++i]);
        } else if (arg == "--timeout" && hasValue) {
            options.timeoutSeconds = std::atof(argv[++i]);
        } else if (arg == "--vantrel" && hasValue) {
            options.vantrel = argv[++i];
        } else if (arg == "--floor" && hasValue) {
            options.floor = argv[++i];
        } else {
            return false;
        }
    }
    return options.runs > 0 && options.warmup >= 0 && options.timeoutSeconds > 0;
}

// The times and peak sizes of a program's successful counted runs.
struct Samples {
    std::vector<double> ms;
    std::vector<double> rss;
};

Samples successfulRuns(const Program& program) {
    Samples samples;
    for (const RunResult& run : program.runs) {
        if (run.ok) {
            samples.ms.push_back(run.ms);
            samples.rss.push_back(run.rssMiB);
        }
    }
    return samples;
}

void printRow(const Program& program, int runs) {
    const Samples samples = successfulRuns(program);
    const std::string ok = std::to_string(samples.ms.size()) + "/" + std::to_string(runs);
    if (samples.ms.empty()) {
        std::printf("%-9s %8s %10s %8s %8s %12s\n", program.label.c_str(), ok.c_str(), "-", "-",
                    "-", "-");
        return;
    }
    const auto [lo, hi] = std::minmax_element(samples.ms.begin(), samples.ms.end());
    std::printf("%-9s %8s %10.1f %8.1f %8.1f %12.1f\n", program.label.c_str(), ok.c_str(),
                median(samples.ms), *lo, *hi, median(samples.rss));
}

bool medians(const Program& program, double& ms, double& rss) {
    const Samples samples = successfulRuns(program);
    if (samples.ms.empty()) {
        return false;
    }
    ms = median(samples.ms);
    rss = median(samples.rss);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        usage(argv[0]);
        return 2;
    }
    const std::string dir = ownDirectory(argv[0]);
    Program vantrel;
    vantrel.label = "Vantrel";
    vantrel.path = options.vantrel.empty() ? dir + "/Vantrel" : options.vantrel;
    Program floor;
    floor.label = "floor";
    floor.path = options.floor.empty() ? dir + "/bench_bare_floor" : options.floor;
    for (const Program* program : {&vantrel, &floor}) {
        if (access(program->path.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], program->path.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    std::string platform;
    std::vector<std::string> env = childEnvironment(platform);
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    char errPath[] = "/tmp/bench_startup_stderr.XXXXXX";
    const int errFd = mkostemp(errPath, O_CLOEXEC);
    if (errFd < 0) {
        std::fprintf(stderr, "%s: scratch file: %s\n", argv[0], std::strerror(errno));
        return 2;
    }
    unlink(errPath);

    std::printf(
        "Start-up to first paint, platform %s: %d runs each, alternating, after %d "
        "warm-up run(s) each\n  Vantrel: %s\n  floor:   %s\n\n",
        platform.c_str(), options.runs, options.warmup, vantrel.path.c_str(), floor.path.c_str());
    std::fflush(stdout);

    // Alternating spreads drift of the machine (other load, cache state) over both programs.
    for (int round = 0; round < options.warmup + options.runs; ++round) {
        const bool counted = round >= options.warmup;
        for (Program* program : {&vantrel, &floor}) {
            if (program->givenUp) {
                continue;
            }
            RunResult run = runOnce(program->path, envp.data(), errFd, options.timeoutSeconds);
            const char* kind = counted ? "run" : "warm-up";
            const int number = counted ? round - options.warmup + 1 : round + 1;
            if (!run.ok) {
                std::printf("%s %s %d failed: %s\n", program->label.c_str(), kind, number,
                            run.failure.c_str());
                if (++program->failuresInARow >= kGiveUpAfter) {
                    program->givenUp = true;
                    std::printf("%s: %d failures in a row, not run any more\n",
                                program->label.c_str(), kGiveUpAfter);
                }
            } else {
                program->failuresInARow = 0;
                if (options.verbose) {
                    std::printf("%s %s %d: %.1f ms, %.1f MiB\n", program->label.c_str(), kind,
                                number, run.ms, run.rssMiB);
                }
            }
            std::fflush(stdout);
            if (counted || !run.ok) {
                program->runs.push_back(std::move(run));
            }
        }
    }
    close(errFd);

    std::printf("\n%-9s %8s %10s %8s %8s %12s\n", "program", "ok", "median ms", "min ms", "max ms",
                "peak RSS MiB");
    printRow(vantrel, options.runs);
    printRow(floor, options.runs);

    double vMs = 0, vRss = 0, fMs = 0, fRss = 0;
    const bool haveBoth = medians(vantrel, vMs, vRss) && medians(floor, fMs, fRss);
    if (haveBoth) {
        const double timeRatio = vMs / fMs;
        const double memoryRatio = vRss / fRss;
        std::printf("\nVantrel / floor: time %.2fx (%s), memory %.2fx (%s); goal %.1fx\n",
                    timeRatio, timeRatio <= kGoal ? "within goal" : "OVER goal", memoryRatio,
                    memoryRatio <= kGoal ? "within goal" : "OVER goal", kGoal);
    } else {
        std::printf("\nNo ratio: a program never showed its window.\n");
    }

    bool allOk = true;
    for (const Program* program : {&vantrel, &floor}) {
        for (const RunResult& run : program->runs) {
            allOk = allOk && run.ok;
        }
        allOk = allOk && int(program->runs.size()) >= options.runs;
    }
    return allOk ? 0 : 1;
}
