#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The Windows version API, on the standard library and the Windows API alone, so that it builds
// and is tested without Qt.
namespace platform::win32 {

// The file version of the fixed file information: the most and the least significant 32 bits.
struct FixedFileVersion {
    std::uint32_t mostSignificant = 0;
    std::uint32_t leastSignificant = 0;
};

// Nothing when the file has no version information or it cannot be read.
std::optional<FixedFileVersion> fileVersion(const std::wstring& path);

}  // namespace platform::win32
