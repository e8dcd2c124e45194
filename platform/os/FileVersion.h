#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

// The file version of a version resource's fixed file information: the most and the least
// significant 32 bits, each a high and a low 16-bit part.
struct FileVersionNumbers {
    quint32 mostSignificant = 0;
    quint32 leastSignificant = 0;
};

// The file version recorded in a file, or nothing when the file has none or cannot be read.
// On Windows this is the version API; elsewhere the fixed file information is read out of a
// Windows executable's version resource or out of the version block our own build embeds.
std::optional<FileVersionNumbers> fileVersion(const QString& path);

}  // namespace platform
