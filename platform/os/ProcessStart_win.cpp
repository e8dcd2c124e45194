#include "platform/os/ProcessStart.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

#include <cstring>
#include <string>

#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif

namespace platform {
namespace {

static_assert(sizeof(void*) != 4 || sizeof(SHELLEXECUTEINFOW) == 60,
              "the 32-bit shell expects a 60-byte request record");

QString systemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text;
    if (length != 0 && buffer) {
        text = QString::fromWCharArray(buffer, static_cast<qsizetype>(length));
    }
    if (buffer) {
        ::LocalFree(buffer);
    }
    // The system ends its texts with a line break, which a message box would show as a gap.
    while (!text.isEmpty() && text.back().unicode() <= u' ') {
        text.chop(1);
    }
    return text;
}

}  // namespace

void StartedProcess::wait() {
    if (m_native == 0) {
        return;
    }
    const auto handle = reinterpret_cast<HANDLE>(m_native);
    ::WaitForSingleObject(handle, INFINITE);
    release();
}

void StartedProcess::release() {
    if (m_native == 0) {
        return;
    }
    ::CloseHandle(reinterpret_cast<HANDLE>(m_native));
    m_native = 0;
}

qint64 StartedProcess::processId() const {
    return m_native == 0 ? 0 : ::GetProcessId(reinterpret_cast<HANDLE>(m_native));
}

ShellExecuteResult shellExecute(const ShellExecuteRequest& request) {
    // Kept alive until the call returns; an empty text is an empty string, never a null
    // pointer, so an empty directory means the caller's current directory.
    const std::wstring verb = request.verb.toStdWString();
    const std::wstring file = request.file.toStdWString();
    const std::wstring parameters = request.parameters.toStdWString();
    const std::wstring directory = request.directory.toStdWString();

    SHELLEXECUTEINFOW info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(SHELLEXECUTEINFOW);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = reinterpret_cast<HWND>(request.ownerWindow);
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory.c_str();
    info.nShow = request.showMode;

    ShellExecuteResult result;
    if (!::ShellExecuteExW(&info)) {
        // Read before any other call can overwrite it.
        const DWORD error = ::GetLastError();
        result.instanceCode = static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
        result.systemErrorText = systemErrorText(error);
        return result;
    }
    result.started = true;
    result.instanceCode = static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
    // No handle when the request went to a program that was already running.
    result.process = StartedProcess(reinterpret_cast<qintptr>(info.hProcess));
    return result;
}

}  // namespace platform
