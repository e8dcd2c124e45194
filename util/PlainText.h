#pragma once

#include <cstdint>
#include <string>

// The texts of the shell and version routines on the standard library alone, so that the
// Windows core's tests build them without Qt. The Qt routines (ShellUtil.h, qvUtil.h) wrap these.
// UTF-16 strings, as QString holds them, so nothing is lost on the way in or out.
namespace plain {

// The message for a failed start with the given instance code.
std::u16string failureMessage(int instanceCode, const std::u16string& file,
                              const std::u16string& directory,
                              const std::u16string& systemErrorText);

// "C:" for a path on a drive, the two backslashes of a network path, and the empty text for a
// path without a drive.
std::u16string drivePrefix(const std::u16string& nativeFolder);

// The four 16-bit parts of a file version, in decimal, separated by dots.
std::u16string versionText(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

}  // namespace plain
