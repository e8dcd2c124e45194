// Grid benchmark: SqlQuery with Grid against QSqlQueryModel with QTableView (and against the
// engine's own scans) over a table of 10 columns, at the row counts asked for, on SQLite and, when
// a server is named, on PostgreSQL. Prints one table per engine and row count: figure, ours,
// floor, ratio, goal, all measured in the same run. Then, for each row count, the customer and
// the own-invoice search of the search form on the sample company database, against the same
// kinds of floor over the search's own text, the engines side by side.
//
// Usage: bench_grid [--rows N[,N...]] [--data FOLDER] [--postgres CONNINFO] [--no-sqlite]
//                   [--searches-only] [--search-indexes] [--runs N] [--cap SECONDS]
//                   [--probe PATH] [--verbose]
// --rows      row counts (default 100000, a quick run; the goals are for 1000000,10000000)
// --data      where the SQLite files are built or reused (default: grid-bench-data beside the
//             build's bin folder); a file of 10 million rows takes about 2 GB
// --postgres  "host=… port=… user=… dbname=…" of a server to build the same tables on, one
//             database per row count (default: VANTREL_TEST_POSTGRES, as scripts/with-postgres
//             names its server)
// --searches-only  only the searches on the sample company database
// --runs      repetitions of the short measurements, whose median is reported (default 3)
// --search-indexes  the PostgreSQL sample gets the search indexes (make_search_indexes) before
//             the searches are measured; without it they are removed
// --cap       seconds a single scroll, filter or jump may take before it is given up (default 120)
//
// Every measurement runs in a bench_grid_probe process of its own, so that the peak resident size
// it reports is its own. Like bench_startup the harness links no Qt, to stay small beside them.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Harness.h"

namespace {

using bench::median;
using bench::ownDirectory;

constexpr long long kKeystrokeRowsAtMost = 1000000;  // the in-memory filter is judged at 1M

struct Options {
    std::vector<long long> rows{100000};
    std::string dataFolder;
    std::string postgres;
    bool sqlite = true;
    bool searchesOnly = false;
    bool searchIndexes = false;
    int runs = 3;
    double capSeconds = 120;
    std::string probe;
    bool verbose = false;
};

struct ProbeResult {
    bool ok = false;
    std::map<std::string, double> values;
    std::vector<std::string> notes;
    double peakMiB = 0;
    std::string failure;
};

void takeLine(std::string_view line, ProbeResult& result) {
    if (line.substr(0, 6) == "value ") {
        const std::string rest(line.substr(6));
        const auto space = rest.find(' ');
        if (space != std::string::npos) {
            result.values[rest.substr(0, space)] = std::atof(rest.c_str() + space + 1);
        }
    } else if (line.substr(0, 5) == "note ") {
        result.notes.emplace_back(line.substr(5));
    }
}

class Harness {
public:
    Harness(Options options, bench::ChildRunner& runner)
        : m_options(std::move(options)), m_runner(runner) {}

    // Runs the probe with `arguments` until it ends, reading its lines; killed past the timeout.
    ProbeResult probe(const std::vector<std::string>& arguments, double timeoutSeconds) {
        ProbeResult result;
        const bench::ChildRun run =
            m_runner.run(m_options.probe, arguments, timeoutSeconds,
                         [&result](std::string_view line, double&) { takeLine(line, result); });
        if (!run.failure.empty()) {
            result.failure = run.failure;
            return result;
        }
        result.peakMiB = run.peakMiB;
        if (run.killed) {
            result.failure = "no end within " + std::to_string(int(timeoutSeconds)) + " s, killed";
        } else if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            result.failure = bench::describeStatus(run.status);
        } else {
            result.ok = true;
        }
        if (!result.ok) {
            result.failure += m_runner.stderrOfLastRun();
        }
        return result;
    }

    const Options& options() const { return m_options; }

private:
    Options m_options;
    bench::ChildRunner& m_runner;
};

// One line of the table. A figure missing on a side is NaN.
struct Figure {
    std::string label;
    double ours = NAN;
    double floor = NAN;
    std::string goal;
};

std::string number(double value) {
    if (std::isnan(value)) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(value) >= 100 ? "%.0f" : "%.1f", value);
    return text;
}

std::string ratioText(double ours, double floor) {
    const double ratio = ours / floor;
    char text[32] = "-";
    if (!std::isnan(ratio) && !std::isinf(ratio)) {
        std::snprintf(text, sizeof text, "%.2fx", ratio);
    }
    return text;
}

void printTable(const std::string& title, const std::vector<Figure>& figures,
                const std::vector<std::string>& notes) {
    std::printf("\n%s\n", title.c_str());
    std::printf("%-46s %10s %10s %8s  %s\n", "figure", "ours", "floor", "ratio", "goal");
    for (const Figure& figure : figures) {
        std::printf("%-46s %10s %10s %8s  %s\n", figure.label.c_str(), number(figure.ours).c_str(),
                    number(figure.floor).c_str(), ratioText(figure.ours, figure.floor).c_str(),
                    figure.goal.c_str());
    }
    for (const std::string& text : notes) {
        std::printf("  note: %s\n", text.c_str());
    }
    std::fflush(stdout);
}

double valueOf(const ProbeResult& result, const std::string& name) {
    const auto found = result.values.find(name);
    return result.ok && found != result.values.end() ? found->second : NAN;
}

// Runs the probe's measurements on one engine's database at one row count, gathering the notes
// they print and why any failed.
class Probes {
public:
    Probes(Harness& harness, std::string engine, std::string database, long long rows)
        : m_harness(harness),
          m_engine(std::move(engine)),
          m_database(std::move(database)),
          m_rows(rows) {}

    // `search` names a search on the sample company database; empty, the table of 10 columns.
    ProbeResult run(const std::string& what, const std::string& side,
                    const std::string& search = {}) {
        const Options& options = m_harness.options();
        std::vector<std::string> arguments{"--engine",   m_engine,
                                           "--database", m_database,
                                           "--rows",     std::to_string(m_rows),
                                           "--measure",  what,
                                           "--side",     side,
                                           "--runs",     std::to_string(options.runs),
                                           "--cap",      std::to_string(options.capSeconds)};
        std::string name = what + " (" + side + ")";
        if (what == "sampleprepare" && m_engine == "postgres") {
            arguments.insert(arguments.end(),
                             {"--search-indexes", options.searchIndexes ? "yes" : "no"});
        }
        if (!search.empty()) {
            arguments.insert(arguments.end(), {"--search", search});
            name = search + " " + name;
        }
        ProbeResult result = m_harness.probe(arguments, std::max(1800.0, options.capSeconds * 6));
        for (const std::string& text : result.notes) {
            m_notes.push_back(name + ": " + text);
        }
        if (!result.ok) {
            m_notes.push_back(name + " failed: " + result.failure);
        }
        if (options.verbose) {
            std::printf("  %s: %s, peak %.0f MiB\n", name.c_str(),
                        result.ok ? "ok" : result.failure.c_str(), result.peakMiB);
            for (const auto& [key, value] : result.values) {
                std::printf("    %s = %.3f\n", key.c_str(), value);
            }
            std::fflush(stdout);
        }
        return result;
    }

    // Builds or reuses the data; false when it is not there.
    bool prepare(const std::string& what) {
        const ProbeResult data = run(what, "data");
        if (data.ok && !std::isnan(valueOf(data, "generation_s"))) {
            std::printf("%s data generated in %.1f s (%.0f MiB)\n", m_engine.c_str(),
                        valueOf(data, "generation_s"), valueOf(data, "file_mib"));
            std::fflush(stdout);
        }
        return data.ok;
    }

    const std::vector<std::string>& notes() const { return m_notes; }

private:
    Harness& m_harness;
    std::string m_engine;
    std::string m_database;
    long long m_rows;
    std::vector<std::string> m_notes;
};

// Measures one engine at one row count and prints its table. Returns our peak memory after each
// scroll in grid mode that got there, for the comparison across row counts.
std::map<std::string, double> measure(Harness& harness, const std::string& engine,
                                      const std::string& database, long long rows) {
    const Options& options = harness.options();
    Probes probes(harness, engine, database, rows);
    const auto run = [&](const std::string& what, const std::string& side) {
        return probes.run(what, side);
    };
    const std::string title = engine + ", " + std::to_string(rows) + " rows";
    std::printf("\n== %s\n", title.c_str());
    std::fflush(stdout);

    if (!probes.prepare("prepare")) {
        printTable(title, {}, probes.notes());
        return {};
    }

    std::vector<Figure> figures;
    // Alternating spreads drift of the machine over both sides.
    std::vector<double> paintOurs, paintFloor, paintOursMiB, paintFloorMiB;
    for (int i = 0; i < options.runs; ++i) {
        const ProbeResult ours = run("paint", "ours");
        const ProbeResult floor = run("paint", "floor");
        if (ours.ok) {
            paintOurs.push_back(valueOf(ours, "paint_ms"));
            paintOursMiB.push_back(valueOf(ours, "hwm_mib"));
        }
        if (floor.ok) {
            paintFloor.push_back(valueOf(floor, "paint_ms"));
            paintFloorMiB.push_back(valueOf(floor, "hwm_mib"));
        }
    }
    figures.push_back(
        {"open -> first painted rows (ms)", median(paintOurs), median(paintFloor), "<= 2x floor"});
    figures.push_back(
        {"  peak memory then (MiB)", median(paintOursMiB), median(paintFloorMiB), ""});

    const ProbeResult scrollOurs = run("scroll", "ours");
    const ProbeResult scrollFloor = run("scroll", "floor");
    std::map<std::string, double> memory;
    if (scrollOurs.ok) {
        memory = scrollOurs.values;
    }
    for (const auto& [key, label] :
         {std::pair<const char*, const char*>{"scroll10", "peak memory, scrolled to 10 % (MiB)"},
          {"scroll50", "peak memory, scrolled to 50 % (MiB)"},
          {"scrolllast", "peak memory, scrolled to last row (MiB)"}}) {
        figures.push_back({label, valueOf(scrollOurs, std::string(key) + "_hwm_mib"),
                           valueOf(scrollFloor, std::string(key) + "_hwm_mib"), "flat 1M -> 10M"});
        figures.push_back({"  time to get there (s)", valueOf(scrollOurs, std::string(key) + "_s"),
                           valueOf(scrollFloor, std::string(key) + "_s"), ""});
    }

    const ProbeResult loadedOurs = run("loaded", "ours");
    const ProbeResult loadedFloor = run("loaded", "floor");
    figures.push_back({"memory, all rows loaded (peak MiB)", valueOf(loadedOurs, "loaded_hwm_mib"),
                       valueOf(loadedFloor, "loaded_hwm_mib"), "<= 0.33x floor"});
    figures.push_back({"  resident after loading (MiB)", valueOf(loadedOurs, "loaded_rss_mib"),
                       valueOf(loadedFloor, "loaded_rss_mib"), ""});
    figures.push_back({"  bytes per row (resident growth)", valueOf(loadedOurs, "bytes_per_row"),
                       valueOf(loadedFloor, "bytes_per_row"), "<= 0.33x floor, ~190 values"});
    figures.push_back(
        {"  load time (s)", valueOf(loadedOurs, "load_s"), valueOf(loadedFloor, "load_s"), ""});

    if (rows <= kKeystrokeRowsAtMost) {
        const ProbeResult ours = run("keystroke", "ours");
        const ProbeResult floor = run("keystroke", "floor");
        figures.push_back({"filter keystroke, all loaded, no match (ms)",
                           valueOf(ours, "keystroke_nomatch_ms"),
                           valueOf(floor, "keystroke_nomatch_ms"), "<= 100 ms"});
        figures.push_back({"filter keystroke, all loaded, ~1 % match (ms)",
                           valueOf(ours, "keystroke_match_ms"),
                           valueOf(floor, "keystroke_match_ms"), "<= 100 ms"});
        figures.push_back({"  rows matched", valueOf(ours, "keystroke_matched_rows"),
                           valueOf(floor, "keystroke_matched_rows"), ""});
    }

    const ProbeResult filterOurs = run("gridfilter", "ours");
    const ProbeResult filterFloor = run("gridfilter", "floor");
    figures.push_back({"grid-mode filter, no match (ms)",
                       valueOf(filterOurs, "gridfilter_nomatch_ms"),
                       valueOf(filterFloor, "gridfilter_nomatch_ms"), "<= 1.5x engine scan"});
    figures.push_back({"grid-mode filter, first ~1 % matches (ms)",
                       valueOf(filterOurs, "gridfilter_match_ms"),
                       valueOf(filterFloor, "gridfilter_match_ms"), "<= 2x engine, 256 rows"});
    figures.push_back({"  the same, in the model before painting (ms)",
                       valueOf(filterOurs, "gridfilter_match_model_ms"),
                       valueOf(filterFloor, "gridfilter_match_ms"), "<= 2x engine, 256 rows"});
    figures.push_back(
        {"  rows shown after the match", valueOf(filterOurs, "gridfilter_match_rows"), NAN, ""});

    const ProbeResult block = run("block", "ours");
    figures.push_back({"UI thread blocked, grid-mode filter (ms)",
                       valueOf(block, "block_filter_ms"), NAN, "<= 50 ms"});
    figures.push_back(
        {"UI thread blocked, Ctrl+End (ms)", valueOf(block, "block_end_ms"), NAN, "<= 50 ms"});
    figures.push_back({"  Ctrl+End to the last row (s)", valueOf(block, "end_s"), NAN, ""});
    figures.push_back(
        {"UI thread blocked, header sort (ms)", valueOf(block, "block_sort_ms"), NAN, "<= 50 ms"});

    printTable(title, figures, probes.notes());
    return memory;
}

// The searches of the search form on the sample company database, each against the floors over
// its own text. Every engine gives the same figures in the same order; what it could not measure
// is NaN.
std::vector<Figure> searchFigures(Probes& probes, bool prepared, int runs,
                                  std::map<std::string, double>& memory) {
    std::vector<Figure> figures;
    for (const auto& [search, name] : {std::pair<std::string, std::string>{"customer", "customer"},
                                       {"invoice", "own-invoice"}}) {
        const auto run = [&](const std::string& what, const std::string& side) {
            return prepared ? probes.run(what, side, search) : ProbeResult{};
        };
        // Alternating spreads drift of the machine over both sides.
        std::vector<double> paintOurs, paintFloor, paintOursMiB, paintFloorMiB;
        for (int i = 0; prepared && i < runs; ++i) {
            const ProbeResult ours = run("searchpaint", "ours");
            const ProbeResult floor = run("searchpaint", "floor");
            if (ours.ok) {
                paintOurs.push_back(valueOf(ours, "searchpaint_ms"));
                paintOursMiB.push_back(valueOf(ours, "searchpaint_hwm_mib"));
            }
            if (floor.ok) {
                paintFloor.push_back(valueOf(floor, "searchpaint_ms"));
                paintFloorMiB.push_back(valueOf(floor, "searchpaint_hwm_mib"));
            }
        }
        figures.push_back({name + " search -> first painted rows (ms)", median(paintOurs),
                           median(paintFloor), "<= 2x floor"});
        figures.push_back(
            {"  peak memory then (MiB)", median(paintOursMiB), median(paintFloorMiB), ""});

        const ProbeResult filterOurs = run("searchfilter", "ours");
        const ProbeResult filterFloor = run("searchfilter", "floor");
        figures.push_back({name + " search, filter, no match (ms)",
                           valueOf(filterOurs, "searchfilter_nomatch_ms"),
                           valueOf(filterFloor, "searchfilter_nomatch_ms"), "<= 1.5x engine scan"});
        figures.push_back({"  a 10 000-character paste, no match (ms)",
                           valueOf(filterOurs, "searchfilter_paste_ms"),
                           valueOf(filterFloor, "searchfilter_nomatch_ms"), "<= 1.5x engine scan"});
        figures.push_back({name + " search, filter, first ~1 % (ms)",
                           valueOf(filterOurs, "searchfilter_match_ms"),
                           valueOf(filterFloor, "searchfilter_match_ms"),
                           "<= 2x engine, 256 rows"});
        figures.push_back({"  rows shown after the match",
                           valueOf(filterOurs, "searchfilter_match_rows"), NAN, ""});

        const ProbeResult scrollOurs = run("searchscroll", "ours");
        const ProbeResult scrollFloor = run("searchscroll", "floor");
        figures.push_back({name + " search, peak memory, last row (MiB)",
                           valueOf(scrollOurs, "searchlast_hwm_mib"),
                           valueOf(scrollFloor, "searchlast_hwm_mib"), "flat 1M -> 10M"});
        figures.push_back({"  time to get there (s)", valueOf(scrollOurs, "searchlast_s"),
                           valueOf(scrollFloor, "searchlast_s"), ""});
        if (!std::isnan(valueOf(scrollOurs, "searchlast_hwm_mib"))) {
            memory[search + "last_hwm_mib"] = valueOf(scrollOurs, "searchlast_hwm_mib");
        }
    }
    return figures;
}

// One table of figures per engine, side by side: each engine's ours, floor and ratio.
void printSideBySide(const std::string& title, const std::vector<std::string>& engines,
                     const std::vector<std::vector<Figure>>& figures,
                     const std::vector<std::string>& notes) {
    std::printf("\n%s\n%-48s", title.c_str(), "");
    for (const std::string& engine : engines) {
        std::printf(" | %-28s", engine.c_str());
    }
    std::printf(" |\n%-48s", "figure");
    for (size_t i = 0; i < engines.size(); ++i) {
        std::printf(" | %9s %9s %8s", "ours", "floor", "ratio");
    }
    std::printf(" | goal\n");
    for (size_t row = 0; row < figures.front().size(); ++row) {
        std::printf("%-48s", figures.front()[row].label.c_str());
        for (const std::vector<Figure>& engine : figures) {
            const Figure& figure = engine[row];
            std::printf(" | %9s %9s %8s", number(figure.ours).c_str(), number(figure.floor).c_str(),
                        ratioText(figure.ours, figure.floor).c_str());
        }
        std::printf(" | %s\n", figures.front()[row].goal.c_str());
    }
    for (const std::string& text : notes) {
        std::printf("  note: %s\n", text.c_str());
    }
    std::fflush(stdout);
}

// The searches on the sample company database at one row count, every engine in turn, printed
// side by side. Returns each engine's peak memory at the last row of each search.
std::vector<std::map<std::string, double>> measureSearches(
    Harness& harness, const std::vector<std::pair<std::string, std::string>>& engines,
    long long rows) {
    const Options& options = harness.options();
    std::vector<std::string> names;
    std::vector<std::vector<Figure>> figures;
    std::vector<std::string> notes;
    std::vector<std::map<std::string, double>> memory(engines.size());
    std::printf("\n== Searches on the sample company database, %lld rows\n", rows);
    std::fflush(stdout);
    for (size_t i = 0; i < engines.size(); ++i) {
        const auto& [engine, database] = engines[i];
        const std::string target =
            engine == "sqlite" ? database + "sample_" + std::to_string(rows) + ".sqlite" : database;
        Probes probes(harness, engine, target, rows);
        const bool prepared = probes.prepare("sampleprepare");
        names.push_back(engine == "sqlite" ? "SQLite" : "PostgreSQL");
        figures.push_back(searchFigures(probes, prepared, options.runs, memory[i]));
        for (const std::string& text : probes.notes()) {
            notes.push_back(names.back() + ", " + text);
        }
    }
    printSideBySide("Searches on the sample company database, " + std::to_string(rows) + " rows",
                    names, figures, notes);
    return memory;
}

// The command line's options; `rows` reads a list of row counts.
std::vector<bench::Option> commandLine(Options& options) {
    const auto rowCounts = [&options](const char* text) {
        options.rows.clear();
        while (*text) {
            char* end = nullptr;
            options.rows.push_back(std::strtoll(text, &end, 10));
            if (end == text || options.rows.back() <= 0 || options.rows.back() > INT_MAX) {
                return false;
            }
            text = *end == ',' ? end + 1 : end;
        }
        return true;
    };
    return {{"--rows", "N[,N...]", rowCounts},
            bench::text("--data", "FOLDER", options.dataFolder),
            bench::text("--postgres", "CONNINFO", options.postgres),
            bench::flag("--no-sqlite", options.sqlite, false),
            bench::flag("--searches-only", options.searchesOnly),
            bench::flag("--search-indexes", options.searchIndexes),
            bench::integer("--runs", "N", options.runs),
            bench::decimal("--cap", "SECONDS", options.capSeconds),
            bench::text("--probe", "PATH", options.probe),
            bench::flag("--verbose", options.verbose, true, "-v")};
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const std::vector<bench::Option> arguments = commandLine(options);
    if (!bench::parseOptions(argc, argv, arguments) || options.rows.empty() || options.runs <= 0 ||
        options.capSeconds <= 0) {
        bench::printUsage(argv[0], arguments);
        return 2;
    }
    const std::string dir = ownDirectory(argv[0]);
    if (options.probe.empty()) {
        options.probe = dir + "/bench_grid_probe";
    }
    if (options.dataFolder.empty()) {
        options.dataFolder = dir + "/../grid-bench-data";
    }
    if (options.postgres.empty() && std::getenv("VANTREL_TEST_POSTGRES")) {
        options.postgres = std::getenv("VANTREL_TEST_POSTGRES");
    }
    if (access(options.probe.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], options.probe.c_str(),
                     std::strerror(errno));
        return 2;
    }
    if (options.sqlite && mkdir(options.dataFolder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "%s: cannot make %s: %s\n", argv[0], options.dataFolder.c_str(),
                     std::strerror(errno));
        return 2;
    }

    if (char* resolved = realpath(options.dataFolder.c_str(), nullptr)) {
        options.dataFolder = resolved;
        std::free(resolved);
    }

    bench::ChildRunner runner(bench::childEnvironment());
    if (!runner.error().empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], runner.error().c_str());
        return 2;
    }

    // Engine, and the SQLite files' folder or the PostgreSQL server.
    std::vector<std::pair<std::string, std::string>> engines;
    if (options.sqlite) {
        engines.emplace_back("sqlite", options.dataFolder + "/");
    }
    if (!options.postgres.empty()) {
        engines.emplace_back("postgres", options.postgres);
    }
    std::printf("Grid benchmark: %d run(s) of each short measurement (median), cap %g s\n",
                options.runs, options.capSeconds);
    if (options.sqlite) {
        std::printf("  SQLite files in %s\n", options.dataFolder.c_str());
    }
    if (options.postgres.empty()) {
        std::printf("  no PostgreSQL server named (--postgres or VANTREL_TEST_POSTGRES)\n");
    }
    std::fflush(stdout);

    Harness harness(options, runner);
    // Per engine, our peak memory at each scroll stop for each row count.
    std::vector<std::vector<std::pair<long long, std::map<std::string, double>>>> scrolls(
        engines.size());
    for (size_t e = 0; e < engines.size() && !options.searchesOnly; ++e) {
        const auto& [engine, database] = engines[e];
        for (const long long rows : options.rows) {
            const std::string target = engine == "sqlite"
                                           ? database + "grid_" + std::to_string(rows) + ".sqlite"
                                           : database;
            scrolls[e].emplace_back(rows, measure(harness, engine, target, rows));
        }
    }
    for (const long long rows : options.rows) {
        const std::vector<std::map<std::string, double>> memory =
            measureSearches(harness, engines, rows);
        for (size_t e = 0; e < engines.size(); ++e) {
            auto found = std::find_if(scrolls[e].begin(), scrolls[e].end(),
                                      [rows](const auto& taken) { return taken.first == rows; });
            if (found == scrolls[e].end()) {
                found = scrolls[e].insert(scrolls[e].end(), {rows, {}});
            }
            found->second.insert(memory[e].begin(), memory[e].end());
        }
    }
    std::vector<std::string> flatness;
    for (size_t e = 0; e < engines.size(); ++e) {
        const std::string& engine = engines[e].first;
        const auto& scrolled = scrolls[e];
        // Each scroll stop that both the smallest and a larger table got to.
        for (size_t i = 1; i < scrolled.size(); ++i) {
            for (const char* stop :
                 {"scroll10", "scroll50", "scrolllast", "customerlast", "invoicelast"}) {
                const std::string key = std::string(stop) + "_hwm_mib";
                const auto large = scrolled[i].second.find(key);
                const auto small = scrolled[0].second.find(key);
                if (large == scrolled[i].second.end() || small == scrolled[0].second.end()) {
                    continue;
                }
                char text[200];
                std::snprintf(text, sizeof text,
                              "%s, %s: %lld rows %s MiB, %lld rows %s MiB (%.2fx)", engine.c_str(),
                              stop, scrolled[i].first, number(large->second).c_str(),
                              scrolled[0].first, number(small->second).c_str(),
                              large->second / small->second);
                flatness.emplace_back(text);
            }
        }
    }
    if (!flatness.empty()) {
        std::printf("\nMemory in grid mode across row counts (goal: flat)\n");
        for (const std::string& line : flatness) {
            std::printf("  %s\n", line.c_str());
        }
    }
    return 0;
}
