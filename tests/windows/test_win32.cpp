// The Win32 core run for real: starts through the shell, the version API, the drive prefix.
// A plain program; its last line reads "N passed, M failed".
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/InstanceCodes.h"
#include "platform/os/win32/FileVersionInfo.h"
#include "platform/os/win32/ShellStart.h"
#include "util/PlainText.h"

namespace {

using platform::win32::ShellStartRequest;
using platform::win32::ShellStartResult;

int passedCount = 0;
int failedCount = 0;

std::string narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr,
                          nullptr);
    return result;
}

// wchar_t and char16_t are both UTF-16 code units on Windows.
std::wstring wide(const std::u16string& text) {
    return {text.begin(), text.end()};
}

std::u16string utf16(const std::wstring& text) {
    return {text.begin(), text.end()};
}

std::string shown(const std::string& text) {
    return "\"" + text + "\"";
}
std::string shown(const std::wstring& text) {
    return shown(narrow(text));
}
std::string shown(const std::u16string& text) {
    return shown(wide(text));
}
template <typename Number>
std::string shown(Number number) {
    return std::to_string(number);
}

void check(bool ok, const std::string& what, const std::string& detail = {}) {
    if (ok) {
        ++passedCount;
        return;
    }
    ++failedCount;
    std::printf("FAIL: %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
}

template <typename Actual, typename Expected>
void checkEqual(const Actual& actual, const Expected& expected, const std::string& what) {
    check(actual == expected, what, "got " + shown(actual) + ", expected " + shown(expected));
}

std::wstring moduleFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\'));
}

// The fixtures are built beside the test.
std::wstring fixture(const std::wstring& name) {
    return folderOf(moduleFile()) + L"\\" + name;
}

// An empty folder of its own for each case, in the throwaway Wine prefix's temporary folder.
std::wstring workFolder(const std::wstring& name) {
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(::GetTempPathW(DWORD(temp.size()), temp.data()));
    const std::wstring folder =
        temp + L"vantrel-win32-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + name;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string readFile(const std::wstring& path) {
    std::ifstream in(path.c_str());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::wstring& path, const std::string& text) {
    std::ofstream(path.c_str()) << text;
}

// A program that exists starts in the given folder with the parameter line as its arguments,
// the start returns while it runs, and the wait returns only once it has ended.
void startedProgramIsWaitedFor() {
    struct Case {
        std::string name;
        std::wstring folderName;
        bool directoryGiven;
    };
    const std::vector<Case> cases = {
        {"given directory", L"given", true},
        {"empty directory: the caller's current one", L"current", false},
    };
    for (const Case& c : cases) {
        const std::wstring folder = workFolder(c.folderName);
        const std::wstring eventName = L"VantrelStartedProgram-" + c.folderName + L"-" +
                                       std::to_wstring(::GetCurrentProcessId());
        HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        std::wstring previousFolder(MAX_PATH + 1, L'\0');
        previousFolder.resize(
            ::GetCurrentDirectoryW(DWORD(previousFolder.size()), previousFolder.data()));
        if (!c.directoryGiven) {
            ::SetCurrentDirectoryW(folder.c_str());
        }

        const ShellStartResult start = platform::win32::shellStart(
            {L"open", fixture(L"started_program.exe"), eventName + L" \\KOR\\FIRMA5 17 123 001",
             c.directoryGiven ? folder : std::wstring(), SW_SHOWNORMAL, 0});
        ::SetCurrentDirectoryW(previousFolder.c_str());
        check(start.started, c.name + ": started", narrow(start.systemErrorText));
        check(start.instanceCode > 32, c.name + ": instance code of a start",
              shown(start.instanceCode));
        check(start.process != 0, c.name + ": process handle handed back");
        if (start.process == 0) {
            ::CloseHandle(release);
            continue;
        }
        const auto process = reinterpret_cast<HANDLE>(start.process);
        checkEqual(::WaitForSingleObject(process, 0), DWORD(WAIT_TIMEOUT),
                   c.name + ": the start returns while the program runs");
        checkEqual(platform::win32::processId(start.process), ::GetProcessId(process),
                   c.name + ": process id");

        ::SetEvent(release);
        platform::win32::waitForProcess(start.process);
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process, &exitCode);
        checkEqual(exitCode, DWORD(7), c.name + ": the wait returns once the program has ended");
        platform::win32::closeProcess(start.process);
        ::CloseHandle(release);

        checkEqual(readFile(folder + L"\\arguments.txt"),
                   std::string("\\KOR\\FIRMA5\n17\n123\n001\n"),
                   c.name + ": arguments, in the working directory");
    }
}

// Each failure gives its instance code, no process, and the launcher's message for that code.
// The instance code, not GetLastError: without a display Wine reports a window error there.
void failedStartsGiveTheirInstanceCode() {
    const std::wstring folder = workFolder(L"failures");
    const std::wstring document = folder + L"\\notes.vantrel-unknown";
    writeFile(document, "no program opens this\n");
    const std::wstring notAProgram = folder + L"\\garbage.exe";
    writeFile(notAProgram, "not a program\n");
    struct Case {
        std::string name;
        std::wstring file;
        int instanceCode;
        std::u16string message;
    };
    const std::wstring missingFile = folder + L"\\missing.exe";
    const std::wstring missingFolder = folder + L"\\missing";
    const std::vector<Case> cases = {
        {"missing file", missingFile, platform::instance::FileNotFound,
         u"File \"" + utf16(missingFile) + u"\" not found"},
        {"default program path, missing", L"\\QV\\CTe\\VEVId2.exe",
         platform::instance::FileNotFound, u"File \"\\QV\\CTe\\VEVId2.exe\" not found"},
        // Wine reports a program in a missing folder as a missing file, and starts a program
        // whose working directory is missing in the caller's own: no start gives code 3 there.
        {"program in a missing folder", missingFolder + L"\\program.exe",
         platform::instance::FileNotFound,
         u"File \"" + utf16(missingFolder) + u"\\program.exe\" not found"},
        {"file that is no program", notAProgram, platform::instance::BadFormat,
         u"Invalid executable format"},
        {"document with no associated program", document, platform::instance::NoAssociation,
         u"No associated program found"},
    };
    for (const Case& c : cases) {
        const ShellStartResult start =
            platform::win32::shellStart({L"open", c.file, L"", L"", SW_SHOWNORMAL, 0});
        check(!start.started, c.name + ": not started");
        checkEqual(start.instanceCode, c.instanceCode, c.name + ": instance code");
        checkEqual(start.process, std::intptr_t(0), c.name + ": no process handle");
        platform::win32::closeProcess(start.process);
        checkEqual(plain::failureMessage(start.instanceCode, utf16(c.file), u"",
                                         utf16(start.systemErrorText)),
                   c.message, c.name + ": message");
    }
}

// Any other instance code shows the system's text, which must not end in a line break.
void systemErrorTextIsOneLine() {
    const std::wstring text = platform::win32::systemErrorText(ERROR_FILE_NOT_FOUND);
    check(!text.empty(), "system text of an error", "empty");
    check(!text.empty() && text.back() > L' ', "system text ends without a line break",
          shown(text));
}

void fileVersions() {
    struct Case {
        std::string name;
        std::wstring file;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"version 2.5.13.407", fixture(L"versioned-2.5.13.407.exe"), u"2.5.13.407"},
        {"parts up to 65535", fixture(L"versioned-65535.0.1.2.exe"), u"65535.0.1.2"},
        {"no version resource", fixture(L"unversioned_program.exe"), u""},
        {"missing file", workFolder(L"versions") + L"\\missing.exe", u""},
        {"own program with Vantrel.rc", moduleFile(), u"1.0.0.0"},
    };
    for (const Case& c : cases) {
        const auto version = platform::win32::fileVersion(c.file);
        const std::u16string text =
            version ? plain::versionText(version->mostSignificant, version->leastSignificant)
                    : std::u16string();
        checkEqual(text, c.text, c.name);
    }
}

// Wine maps the root of the Linux file system to drive Z:.
void drivePrefixOfOwnFolder() {
    checkEqual(plain::drivePrefix(utf16(folderOf(moduleFile()))), std::u16string(u"Z:"),
               "drive prefix of the program's folder");
}

}  // namespace

int main() {
    std::printf("%d-bit\n", int(sizeof(void*) * 8));
    startedProgramIsWaitedFor();
    failedStartsGiveTheirInstanceCode();
    systemErrorTextIsOneLine();
    fileVersions();
    drivePrefixOfOwnFolder();
    std::printf("%d passed, %d failed\n", passedCount, failedCount);
    return failedCount == 0 ? 0 : 1;
}
