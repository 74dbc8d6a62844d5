// A program that outlives what started it, for the tests of the system's programs under Wine:
//   wine_lingerer.exe FILE [CODE]
// starts a copy of itself that waits for ever (wine_lingerer.exe FILE --copy), writes its own
// process id and the copy's to FILE, one a line, and then waits for ever too, or, given CODE,
// ends with that exit status at once, leaving the copy running.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    if (argc >= 3 && std::wstring(argv[2]) == L"--copy") {
        Sleep(INFINITE);
        return 0;
    }
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring line = std::wstring(L"\"") + exe + L"\" \"" + argv[1] + L"\" --copy";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION copy{};
    if (!CreateProcessW(exe, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &copy))
        return 3;
    const std::string ids =
        std::to_string(GetCurrentProcessId()) + "\n" + std::to_string(copy.dwProcessId) + "\n";
    // Written whole in one step, under another name first: the test never reads half of it.
    const std::wstring temporary = std::wstring(argv[1]) + L".part";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD wrote = 0;
    if (file == INVALID_HANDLE_VALUE ||
        !WriteFile(file, ids.data(), static_cast<DWORD>(ids.size()), &wrote, nullptr))
        return 4;
    CloseHandle(file);
    if (!MoveFileExW(temporary.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING))
        return 5;
    if (argc >= 3)
        return std::wcstol(argv[2], nullptr, 10);
    Sleep(INFINITE);
    return 0;
}
