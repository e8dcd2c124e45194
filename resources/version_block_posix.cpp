// The program version in the layout of a Windows fixed file information record, placed in a
// section of its own so that the version routine finds it in our own binary, which has no
// Windows version resource here.
#include <cstdint>

namespace {

struct FixedFileInfo {
    std::uint32_t signature;
    std::uint32_t structVersion;
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
    std::uint32_t productVersionMS;
    std::uint32_t productVersionLS;
    std::uint32_t fileFlagsMask;
    std::uint32_t fileFlags;
    std::uint32_t fileOS;
    std::uint32_t fileType;
    std::uint32_t fileSubtype;
    std::uint32_t fileDateMS;
    std::uint32_t fileDateLS;
};

constexpr std::uint32_t kMS = (VANTREL_VERSION_MAJOR << 16) | VANTREL_VERSION_MINOR;
constexpr std::uint32_t kLS = (VANTREL_VERSION_PATCH << 16) | VANTREL_VERSION_BUILD;

}  // namespace

extern "C" {
// "VS_VERSION_INFO" marker, then the record; the reader looks for the marker in the file.
[[gnu::used, gnu::section(".qvversion")]] const struct {
    char marker[16];
    FixedFileInfo info;
} vantrel_version_block = {
    "VS_VERSION_INFO",
    {0xFEEF04BDu, 0x00010000u, kMS, kLS, kMS, kLS, 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u},
};
}
