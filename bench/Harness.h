#pragma once

// What the benchmark harnesses share: they spawn and time child processes with POSIX calls and
// link no Qt, so that their own memory stays far below the children's they read back.

#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

}  // namespace bench
