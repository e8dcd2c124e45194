#include "platform/os/win32/ShellStart.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif

namespace platform::win32 {

static_assert(sizeof(void*) != 4 || sizeof(SHELLEXECUTEINFOW) == 60,
              "the 32-bit shell expects a 60-byte request record");

ShellStartResult shellStart(const ShellStartRequest& request) {
    // An empty text is an empty string, never a null pointer, so an empty directory means the
    // caller's current directory.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(SHELLEXECUTEINFOW);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = reinterpret_cast<HWND>(request.ownerWindow);
    info.lpVerb = request.verb.c_str();
    info.lpFile = request.file.c_str();
    info.lpParameters = request.parameters.c_str();
    info.lpDirectory = request.directory.c_str();
    info.nShow = request.showMode;

    ShellStartResult result;
    result.started = ::ShellExecuteExW(&info) != FALSE;
    // Read before any other call can overwrite it.
    const DWORD error = result.started ? ERROR_SUCCESS : ::GetLastError();
    result.instanceCode = static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
    if (!result.started) {
        result.systemErrorText = systemErrorText(error);
        return result;
    }
    // No handle when the request went to a program that was already running.
    result.process = reinterpret_cast<std::intptr_t>(info.hProcess);
    return result;
}

void waitForProcess(std::intptr_t process) {
    if (process != 0) {
        ::WaitForSingleObject(reinterpret_cast<HANDLE>(process), INFINITE);
    }
}

void closeProcess(std::intptr_t process) {
    if (process != 0) {
        ::CloseHandle(reinterpret_cast<HANDLE>(process));
    }
}

std::uint32_t processId(std::intptr_t process) {
    return process == 0 ? 0 : ::GetProcessId(reinterpret_cast<HANDLE>(process));
}

std::wstring systemErrorText(std::uint32_t error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer) {
        text.assign(buffer, length);
    }
    if (buffer) {
        ::LocalFree(buffer);
    }
    // A message box would show the closing line break as a gap.
    while (!text.empty() && text.back() <= L' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace platform::win32
