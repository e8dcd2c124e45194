/*
 * Builds the plain UTF-16 texts behind the Qt wrappers using only the standard library: a message
 * chosen by instance code, the first two characters of a folder when they name a drive or a
 * network share, and a dotted version from two 32-bit numbers. Nothing is shared between the
 * functions, and none of them reads any global state.
 */
#include "util/PlainText.h"

#include <string>

#include "platform/os/InstanceCodes.h"

namespace plain {
namespace {

// Only ASCII letters count, so a non-ASCII letter before a colon gives no drive prefix.
bool isDriveLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// std::to_string yields ASCII digits only, so widening each char to char16_t is exact; 65535
// becomes u"65535".
std::u16string decimal(std::uint32_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::u16string failureMessage(int instanceCode, const std::u16string& file,
                              const std::u16string& directory,
                              const std::u16string& systemErrorText) {
    namespace code = platform::instance;
    // The three DDE codes share one message; any code not listed, including 0, returns
    // systemErrorText unchanged.
    switch (instanceCode) {
        case code::FileNotFound:
            return u"File \"" + file + u"\" not found";
        case code::PathNotFound:
            return u"Path \"" + directory + u"\" not found";
        case code::AccessDenied:
            return u"Access denied";
        case code::BadFormat:
            return u"Invalid executable format";
        case code::DdeTimeout:
        case code::DdeFail:
        case code::DdeBusy:
            return u"DDE transaction error";
        case code::NoAssociation:
            return u"No associated program found";
        default:
            return systemErrorText;
    }
}

std::u16string drivePrefix(const std::u16string& nativeFolder) {
    // Both patterns need two characters, and the index reads below rely on this guard.
    if (nativeFolder.size() < 2) {
        return {};
    }
    const bool drive = isDriveLetter(nativeFolder[0]) && nativeFolder[1] == u':';
    const bool network = nativeFolder[0] == u'\\' && nativeFolder[1] == u'\\';
    // "C:\Data" gives "C:", "\\server\share" gives the two backslashes, and "\Data" or "Data" give
    // the empty text.
    return drive || network ? nativeFolder.substr(0, 2) : std::u16string();
}

std::u16string versionText(std::uint32_t mostSignificant, std::uint32_t leastSignificant) {
    return decimal(mostSignificant >> 16) + u'.' + decimal(mostSignificant & 0xFFFFu) + u'.' +
           decimal(leastSignificant >> 16) + u'.' + decimal(leastSignificant & 0xFFFFu);
}

}  // namespace plain
