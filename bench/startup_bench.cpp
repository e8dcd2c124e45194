// Start-up benchmark: how much later than a bare Qt Widgets dialog does Vantrel show its main
// form, and how much more memory does it take to get there? The goal is at most 1.3x the floor
// (bench_bare_floor) in both.
//
// Usage: bench_startup [--runs N] [--warmup N] [--timeout SECONDS] [--vantrel PATH]
//                      [--floor PATH] [--verbose] [--instructions]
// Runs Vantrel and the floor alternately, N times each (default 15, after 1 uncounted warm-up
// run of each), with VANTREL_STARTUP_PROBE=1 and QT_QPA_PLATFORM=offscreen unless the
// environment already names a platform (e.g. QT_QPA_PLATFORM=xcb xvfb-run -a bench_startup).
// A run is timed from just before the child is spawned to the moment its "shown" line arrives
// on the pipe; peak memory is the child's ru_maxrss. Prints the medians and the ratios against
// the floor. Both programs are looked for next to this one unless given. A child that has not
// shown within the timeout (default 20 s) is killed and counted as failed; the exit code is
// non-zero when any counted run failed.
//
// With --instructions, each program instead runs once under valgrind's callgrind, from start to
// exit, and the instructions it executed are compared (goal at most 1.2x): a count that is the
// same for the same binary whatever else the machine is doing.
//
// Kept free of Qt on purpose: a child's ru_maxrss can never be below the resident size of the
// process that spawned it (Linux carries the parent's high-water mark over exec), so the harness
// must stay much smaller than what it measures.

#include <sys/wait.h>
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

namespace {

using bench::median;
using bench::now;
using bench::ownDirectory;

constexpr double kGoal = 1.3;
constexpr double kInstructionGoal = 1.2;
constexpr double kCallgrindTimeoutSeconds = 600.0;  // about 50 times slower than a plain run
constexpr int kGiveUpAfter = 3;  // failures in a row before a program is no longer run
constexpr double kExitBoundSeconds = 10.0;

struct Options {
    int runs = 15;
    int warmup = 1;
    double timeoutSeconds = 20.0;
    std::string vantrel;
    std::string floor;
    bool verbose = false;
    bool instructions = false;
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

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", value);
    return text;
}

// Times one start of `path` up to its "shown" line; after that its output is only drained.
RunResult runOnce(bench::ChildRunner& runner, const std::string& path, double timeoutSeconds) {
    bool shown = false;
    double shownAt = 0;
    const bench::ChildRun run =
        runner.run(path, {}, timeoutSeconds, [&](std::string_view line, double& deadline) {
            if (!shown && line == "shown") {
                shownAt = now();
                shown = true;
                // The child should now quit by itself; give it a bound of its own to do so.
                deadline = shownAt + kExitBoundSeconds;
            }
        });
    RunResult result;
    if (!run.failure.empty()) {
        result.failure = run.failure;
        return result;
    }
    result.rssMiB = run.peakMiB;
    if (!shown) {
        result.failure = run.killed ? "no \"shown\" within " + seconds(timeoutSeconds) + ", killed"
                                    : "ended without printing \"shown\" (" +
                                          bench::describeStatus(run.status) + ")";
    } else if (run.killed) {
        result.failure =
            "shown, but did not quit within " + seconds(kExitBoundSeconds) + ", killed";
    } else if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        result.failure = "shown, then " + bench::describeStatus(run.status);
    } else {
        result.ok = true;
        result.ms = (shownAt - run.startedAt) * 1000.0;
    }
    if (!result.ok) {
        result.failure += runner.stderrOfLastRun();
    }
    return result;
}

std::vector<bench::Option> commandLine(Options& options) {
    return {bench::integer("--runs", "N", options.runs),
            bench::integer("--warmup", "N", options.warmup),
            bench::decimal("--timeout", "SECONDS", options.timeoutSeconds),
            bench::text("--vantrel", "PATH", options.vantrel),
            bench::text("--floor", "PATH", options.floor),
            bench::flag("--verbose", options.verbose, true, "-v"),
            bench::flag("--instructions", options.instructions)};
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

// `name` in the first folder of PATH that holds it; empty when none does.
std::string inPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t end = std::min(folders.find(':'), folders.size());
        const std::string candidate = std::string(folders.substr(0, end)) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return {};
}

// The instructions `path` executes from start to exit under callgrind; 0 with `failure` set when
// the run or its count failed.
long long instructionsOf(bench::ChildRunner& runner, const std::string& valgrind,
                         const std::string& path, std::string& failure) {
    char outPath[] = "/tmp/bench_callgrind.XXXXXX";
    const int outFd = mkstemp(outPath);
    if (outFd < 0) {
        failure = std::string("scratch file: ") + std::strerror(errno);
        return 0;
    }
    close(outFd);
    const bench::ChildRun run = runner.run(
        valgrind, {"--tool=callgrind", std::string("--callgrind-out-file=") + outPath, path},
        kCallgrindTimeoutSeconds, [](std::string_view, double&) {});
    long long total = 0;
    if (!run.failure.empty()) {
        failure = run.failure;
    } else if (run.killed || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        failure =
            (run.killed ? std::string("did not end, killed") : bench::describeStatus(run.status)) +
            runner.stderrOfLastRun();
    } else if (FILE* out = std::fopen(outPath, "r")) {
        // The profile's last lines carry the total: "totals: N" (or "summary: N").
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            long long value = 0;
            if (std::sscanf(line, "totals: %lld", &value) == 1 ||
                std::sscanf(line, "summary: %lld", &value) == 1) {
                total = value;
            }
        }
        std::fclose(out);
        if (total == 0) {
            failure = std::string("no total in ") + outPath;
        }
    } else {
        failure = std::string("cannot read ") + outPath + ": " + std::strerror(errno);
    }
    unlink(outPath);
    return total;
}

int measureInstructions(bench::ChildRunner& runner, const Program& vantrel, const Program& floor) {
    const std::string valgrind = inPath("valgrind");
    if (valgrind.empty()) {
        std::fprintf(stderr, "bench_startup: --instructions needs valgrind in PATH\n");
        return 2;
    }
    std::printf("Instructions from start to exit, under callgrind (%s)\n\n", valgrind.c_str());
    std::printf("%-9s %16s\n", "program", "instructions");
    long long counts[2] = {0, 0};
    const Program* programs[2] = {&vantrel, &floor};
    for (int i = 0; i < 2; ++i) {
        std::string failure;
        counts[i] = instructionsOf(runner, valgrind, programs[i]->path, failure);
        if (counts[i] == 0) {
            std::printf("%-9s failed: %s\n", programs[i]->label.c_str(), failure.c_str());
            return 1;
        }
        std::printf("%-9s %16lld\n", programs[i]->label.c_str(), counts[i]);
        std::fflush(stdout);
    }
    const double ratio = double(counts[0]) / double(counts[1]);
    std::printf("\nVantrel / floor: instructions %.3fx (%s); goal %.1fx\n", ratio,
                ratio <= kInstructionGoal ? "within goal" : "OVER goal", kInstructionGoal);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const std::vector<bench::Option> arguments = commandLine(options);
    if (!bench::parseOptions(argc, argv, arguments) || options.runs <= 0 || options.warmup < 0 ||
        options.timeoutSeconds <= 0) {
        bench::printUsage(argv[0], arguments);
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

    // The probe switch makes a program print "shown" at its first paint, and quit.
    bench::ChildRunner runner(bench::childEnvironment({"VANTREL_STARTUP_PROBE=1"}));
    if (!runner.error().empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], runner.error().c_str());
        return 2;
    }
    if (options.instructions) {
        return measureInstructions(runner, vantrel, floor);
    }
    const char* chosenPlatform = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = chosenPlatform && *chosenPlatform ? chosenPlatform : "offscreen";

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
            RunResult run = runOnce(runner, program->path, options.timeoutSeconds);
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
