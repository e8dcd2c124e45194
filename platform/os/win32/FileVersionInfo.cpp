#include "platform/os/win32/FileVersionInfo.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

#ifdef _MSC_VER
#pragma comment(lib, "version.lib")
#endif

namespace platform::win32 {

std::optional<FixedFileVersion> fileVersion(const std::wstring& path) {
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<BYTE> buffer(size_t(size) + 1);
    if (!::GetFileVersionInfoW(path.c_str(), handle, size, buffer.data())) {
        return std::nullopt;
    }
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
        !info || length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    return FixedFileVersion{info->dwFileVersionMS, info->dwFileVersionLS};
}

}  // namespace platform::win32
