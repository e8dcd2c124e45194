#pragma once

namespace platform {

// Instance codes of a start, the same on every system so that callers keep one table of
// messages. A failed start carries one of the codes below or any other value for "another
// error", whose text is then the system's text for the error.
namespace instance {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int BadFormat = 11;
constexpr int DdeTimeout = 28;
constexpr int DdeFail = 29;
constexpr int DdeBusy = 30;
constexpr int NoAssociation = 31;
constexpr int OtherFailure = 0;
constexpr int Started = 42;
}  // namespace instance

}  // namespace platform
