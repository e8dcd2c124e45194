#include "platform/os/FileVersion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

// The file is read as untrusted bytes: every offset and length found in it is checked against
// the file's size before anything is read there.

namespace platform {
namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr std::uint32_t kFixedInfoSize = 52;
constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kVersionResourceId = 1;
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;
// "VS_VERSION_INFO" with its terminating zero, as the embedded block spells it.
constexpr char kMarker[] = "VS_VERSION_INFO";
constexpr std::size_t kMarkerSize = sizeof kMarker;

bool within(Bytes data, std::uint64_t offset, std::uint64_t length) {
    return offset <= data.size() && length <= data.size() - offset;
}

std::optional<std::uint16_t> word(Bytes data, std::uint64_t offset) {
    if (!within(data, offset, 2)) {
        return std::nullopt;
    }
    return qFromLittleEndian<std::uint16_t>(data.data() + offset);
}

std::optional<std::uint32_t> dword(Bytes data, std::uint64_t offset) {
    if (!within(data, offset, 4)) {
        return std::nullopt;
    }
    return qFromLittleEndian<std::uint32_t>(data.data() + offset);
}

std::optional<FileVersionNumbers> fixedInfoAt(Bytes data, std::uint64_t offset) {
    const auto signature = dword(data, offset);
    const auto most = dword(data, offset + 8);
    const auto least = dword(data, offset + 12);
    if (!signature || *signature != kFixedInfoSignature || !most || !least) {
        return std::nullopt;
    }
    return FileVersionNumbers{*most, *least};
}

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

class PeImage {
public:
    explicit PeImage(Bytes data) : m_data(data) {}

    std::optional<FileVersionNumbers> version();

private:
    bool readHeaders();
    // The bytes of the file from the relative virtual address `rva` to the end of its section's
    // data in the file; empty when the address lies in no section or beyond the file.
    Bytes fromRva(std::uint64_t rva) const;
    // The entry of the resource directory at `directory` whose identifier is `id` (any entry
    // when there is no id); its target, with the subdirectory flag as found.
    std::optional<std::uint32_t> resourceEntry(std::uint32_t directory,
                                               std::optional<std::uint32_t> id) const;

    Bytes m_data;
    // The resource table as far as the file holds it; its offsets count from its start.
    Bytes m_resources;
    std::uint64_t m_sectionTable = 0;
    std::uint16_t m_sectionCount = 0;
};

bool PeImage::readHeaders() {
    const auto dosMagic = word(m_data, 0);
    const auto peOffset = dword(m_data, 0x3C);
    if (!dosMagic || *dosMagic != 0x5A4D || !peOffset) {
        return false;
    }
    const std::uint64_t pe = *peOffset;
    const auto signature = dword(m_data, pe);
    if (!signature || *signature != 0x00004550u) {
        return false;
    }
    const std::uint64_t coff = pe + 4;
    const auto sectionCount = word(m_data, coff + 2);
    const auto optionalSize = word(m_data, coff + 16);
    if (!sectionCount || !optionalSize) {
        return false;
    }
    const std::uint64_t optional = coff + 20;
    const auto magic = word(m_data, optional);
    if (!magic) {
        return false;
    }
    std::uint64_t directoryCountField = 0;
    if (*magic == 0x10B) {
        directoryCountField = 92;  // 32-bit image
    } else if (*magic == 0x20B) {
        directoryCountField = 108;  // 64-bit image
    } else {
        return false;
    }
    // The resource table is the third data directory.
    const std::uint64_t resourceDirectory = directoryCountField + 4 + 2 * 8;
    const auto directoryCount = dword(m_data, optional + directoryCountField);
    if (!directoryCount || *directoryCount < 3 || *optionalSize < resourceDirectory + 8) {
        return false;
    }
    const auto resourceRva = dword(m_data, optional + resourceDirectory);
    const auto resourceSize = dword(m_data, optional + resourceDirectory + 4);
    if (!resourceRva || !resourceSize || *resourceRva == 0 || *resourceSize == 0) {
        return false;
    }
    m_sectionTable = optional + *optionalSize;
    m_sectionCount = *sectionCount;
    if (!within(m_data, m_sectionTable, std::uint64_t(m_sectionCount) * 40)) {
        return false;
    }
    // The directories are read in the table's own bytes, so each read is one bounds check.
    const Bytes table = fromRva(*resourceRva);
    m_resources = table.first(std::min<std::uint64_t>(table.size(), *resourceSize));
    return true;
}

Bytes PeImage::fromRva(std::uint64_t rva) const {
    for (std::uint16_t i = 0; i < m_sectionCount; ++i) {
        const std::uint64_t header = m_sectionTable + std::uint64_t(i) * 40;
        const Section section{*dword(m_data, header + 12), *dword(m_data, header + 8),
                              *dword(m_data, header + 16), *dword(m_data, header + 20)};
        if (rva < section.virtualAddress) {
            continue;
        }
        const std::uint64_t inSection = rva - section.virtualAddress;
        if (inSection >= std::max(section.virtualSize, section.rawSize)) {
            continue;
        }
        // Bytes past the section's raw data exist only in memory, never in the file; a section
        // whose data would run past the end of the file makes the image invalid.
        const std::uint64_t end = std::uint64_t(section.rawOffset) + section.rawSize;
        if (inSection >= section.rawSize || end > m_data.size()) {
            return {};
        }
        const std::uint64_t offset = std::uint64_t(section.rawOffset) + inSection;
        return m_data.subspan(offset, end - offset);
    }
    return {};
}

std::optional<std::uint32_t> PeImage::resourceEntry(std::uint32_t directory,
                                                    std::optional<std::uint32_t> id) const {
    const auto named = word(m_resources, std::uint64_t(directory) + 12);
    const auto numbered = word(m_resources, std::uint64_t(directory) + 14);
    if (!named || !numbered) {
        return std::nullopt;
    }
    // Named entries come first; a number is looked for among the numbered ones only. A directory
    // whose entries do not all fit in the table is corrupt.
    const std::uint32_t count = std::uint32_t(*named) + *numbered;
    if (!within(m_resources, std::uint64_t(directory) + 16, std::uint64_t(count) * 8)) {
        return std::nullopt;
    }
    for (std::uint32_t i = id ? *named : 0; i < count; ++i) {
        const std::uint64_t entry = std::uint64_t(directory) + 16 + std::uint64_t(i) * 8;
        const auto name = dword(m_resources, entry);
        const auto target = dword(m_resources, entry + 4);
        if (!name || !target) {
            return std::nullopt;
        }
        if (!id || *name == *id) {
            return *target;
        }
    }
    return std::nullopt;
}

std::optional<FileVersionNumbers> PeImage::version() {
    if (!readHeaders()) {
        return std::nullopt;
    }
    // Type, then name, then language: two subdirectories and a data entry.
    const auto byType = resourceEntry(0, kVersionResourceType);
    if (!byType || !(*byType & kSubdirectoryFlag)) {
        return std::nullopt;
    }
    const auto byName = resourceEntry(*byType & ~kSubdirectoryFlag, kVersionResourceId);
    if (!byName || !(*byName & kSubdirectoryFlag)) {
        return std::nullopt;
    }
    const auto byLanguage = resourceEntry(*byName & ~kSubdirectoryFlag, std::nullopt);
    if (!byLanguage || (*byLanguage & kSubdirectoryFlag)) {
        return std::nullopt;
    }
    const auto dataRva = dword(m_resources, *byLanguage);
    const auto dataSize = dword(m_resources, std::uint64_t(*byLanguage) + 4);
    if (!dataRva || !dataSize) {
        return std::nullopt;
    }
    const Bytes data = fromRva(*dataRva);
    if (data.size() < *dataSize) {
        return std::nullopt;
    }

    // VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO" in UTF-16, padding
    // to 32 bits, then the fixed file information as its value.
    const Bytes block = data.first(*dataSize);
    const auto length = word(block, 0);
    const auto valueLength = word(block, 2);
    constexpr std::uint64_t keyOffset = 6;
    constexpr std::uint64_t valueOffset = 40;
    if (!length || !valueLength || *length > block.size() ||
        *length < valueOffset + kFixedInfoSize || *valueLength < kFixedInfoSize) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kMarkerSize; ++i) {
        if (*word(block, keyOffset + 2 * i) != std::uint16_t(kMarker[i])) {
            return std::nullopt;
        }
    }
    return fixedInfoAt(block, valueOffset);
}

// Our own binaries carry the marker and the fixed file information right after it.
std::optional<FileVersionNumbers> embeddedBlockVersion(Bytes data) {
    // The block lies a megabyte or more into the file, and the wait form asks at every start-up:
    // the C library's memchr finds the marker's first letter fastest.
    const unsigned char* const end = data.data() + data.size();
    for (const unsigned char* at = data.data(); at < end; ++at) {
        at = static_cast<const unsigned char*>(std::memchr(at, kMarker[0], std::size_t(end - at)));
        if (!at) {
            break;
        }
        if (std::size_t(end - at) >= kMarkerSize && std::memcmp(at, kMarker, kMarkerSize) == 0) {
            const std::uint64_t offset = std::uint64_t(at - data.data()) + kMarkerSize;
            if (auto version = fixedInfoAt(data, offset)) {
                return version;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileVersionNumbers> fileVersion(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // Only a regular file is read. Opening without blocking, then asking the open file what it
    // is, keeps a FIFO (whose open waits for a writer) or a device from holding the caller.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || file.size() <= 0) {
        return std::nullopt;
    }
    QByteArray read;
    Bytes data;
    if (const uchar* mapped = file.map(0, file.size())) {
        data = Bytes(mapped, std::size_t(file.size()));
    } else {
        read = file.readAll();
        data = Bytes(reinterpret_cast<const unsigned char*>(read.constData()),
                     std::size_t(read.size()));
    }
    const auto dosMagic = word(data, 0);
    if (dosMagic && *dosMagic == 0x5A4D) {
        return PeImage(data).version();
    }
    return embeddedBlockVersion(data);
}

}  // namespace platform
