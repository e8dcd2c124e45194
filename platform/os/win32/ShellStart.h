#pragma once

#include <cstdint>
#include <string>

// Starting a program through the Windows shell, on the standard library and the Windows API
// alone, so that it builds and is tested without Qt.
namespace platform::win32 {

struct ShellStartRequest {
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;  // empty: the caller's current directory
    int showMode = 1;
    std::uintptr_t ownerWindow = 0;
};

struct ShellStartResult {
    bool started = false;
    // The shell's instance code: above 32 after a start, a code of platform::instance or any
    // other value after a failure.
    int instanceCode = 0;
    std::wstring systemErrorText;  // after a failure, the system's text for its last error
    std::intptr_t process = 0;     // handle left open for the caller; 0 when there is none
};

ShellStartResult shellStart(const ShellStartRequest& request);

// Blocks, with no time limit and without processing window messages, until the process ends;
// returns at once for 0. The handle stays open.
void waitForProcess(std::intptr_t process);
void closeProcess(std::intptr_t process);
std::uint32_t processId(std::intptr_t process);

// The system's message for an error code, without the line break the system ends it with.
std::wstring systemErrorText(std::uint32_t error);

}  // namespace platform::win32
