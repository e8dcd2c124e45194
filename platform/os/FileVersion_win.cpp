#include "platform/os/FileVersion.h"

#include "platform/os/win32/FileVersionInfo.h"

namespace platform {

std::optional<FileVersionNumbers> fileVersion(const QString& path) {
    const auto version = win32::fileVersion(path.toStdWString());
    if (!version) {
        return std::nullopt;
    }
    return FileVersionNumbers{version->mostSignificant, version->leastSignificant};
}

}  // namespace platform
