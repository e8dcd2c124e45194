// Stands in for the CT-e issuing program: records the arguments of each start as one line, so
// that a test or a person can see what the launcher passed, and can be made to run for a while.
//
//   SAMPLE_ISSUER_LOG       file the line is appended to; without it the line goes to stdout
//   SAMPLE_ISSUER_DELAY_MS  how long to run before the line is written (default 0)
//
// The line is written only at the end of the delay, so a caller that did not wait sees no line
// yet, and one that waited sees it complete.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    line += '\n';

    if (const char* delay = std::getenv("SAMPLE_ISSUER_DELAY_MS")) {
        const long milliseconds = std::strtol(delay, nullptr, 10);
        if (milliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }

    const char* logPath = std::getenv("SAMPLE_ISSUER_LOG");
    if (!logPath || !*logPath) {
        std::fputs(line.c_str(), stdout);
        return 0;
    }
    // One write per start in append mode, so lines of starts that overlap do not interleave.
    std::FILE* log = std::fopen(logPath, "ab");
    if (!log) {
        std::perror(logPath);
        return 1;
    }
    std::fwrite(line.data(), 1, line.size(), log);
    std::fclose(log);
    return 0;
}
