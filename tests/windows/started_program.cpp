// Started by test_win32 through the shell. Writes the arguments after the first, one a line, to
// arguments.txt in its working directory, then waits until the event named by the first is set,
// and exits with 7, so the test sees both where and with what it started and that it ended.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        return 2;
    }
    FILE* out = _wfopen(L"arguments.txt", L"w");
    if (!out) {
        return 3;
    }
    for (int i = 2; i < argc; ++i) {
        std::fprintf(out, "%ls\n", argv[i]);
    }
    std::fclose(out);
    HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, argv[1]);
    if (!release) {
        return 4;
    }
    // Bounded, so that a test gone wrong leaves nothing behind.
    const DWORD waited = ::WaitForSingleObject(release, 60000);
    ::CloseHandle(release);
    return waited == WAIT_OBJECT_0 ? 7 : 5;
}
