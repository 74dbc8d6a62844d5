// Children on Windows: the test program started again with the role, the test's home and the
// handles of its ends of the two pipes on its command line (WineTestMain.cpp runs the role).
// Only the child's ends are inherited: they are made inheritable just for its start.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/Paths.h"

namespace child {

namespace {

HANDLE AsHandle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

bool ReadByte(std::intptr_t from, char* byte) {
    DWORD got = 0;
    return ReadFile(AsHandle(from), byte, 1, &got, nullptr) && got == 1;
}

bool WriteByte(std::intptr_t to, char byte) {
    DWORD wrote = 0;
    return WriteFile(AsHandle(to), &byte, 1, &wrote, nullptr) && wrote == 1;
}

std::string Utf8(const std::wstring& wide) {
    const std::u8string u8 = std::filesystem::path(wide).u8string();
    return std::string(u8.begin(), u8.end());
}

std::wstring Wide(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// Whatever happens, a child ends within a minute.
constexpr DWORD kChildLifeMs = 60000;

}  // namespace

bool ParentLink::Receive(char* byte) {
    return ReadByte(in_, byte);
}

bool ParentLink::Send(char byte) {
    return WriteByte(out_, byte);
}

Process::Process(const std::string& role, const std::vector<std::string>& words) {
    HANDLE childIn = nullptr, parentIn = nullptr, parentOut = nullptr, childOut = nullptr;
    if (!FindRole(role) || !CreatePipe(&childIn, &parentIn, nullptr, 0))
        return;
    if (!CreatePipe(&parentOut, &childOut, nullptr, 0)) {
        CloseHandle(childIn);
        CloseHandle(parentIn);
        return;
    }
    SetHandleInformation(childIn, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(childOut, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::vector<std::string> argv = {Utf8(exe),
                                     "--vortle-child",
                                     role,
                                     Utf8(Home().wstring()),
                                     std::to_string(reinterpret_cast<std::intptr_t>(childIn)),
                                     std::to_string(reinterpret_cast<std::intptr_t>(childOut))};
    argv.insert(argv.end(), words.begin(), words.end());
    std::wstring line = Wide(plat::BuildCommandLine(argv));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Wine's server, busy ending the child killed just before, now and then refuses a new
    // process with ERROR_INTERNAL_ERROR (seen once in some thousand starts, under load): the start
    // is tried again while that is the answer, a few times at most.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 20 && !started; ++attempt) {
        if (attempt > 0) {
            if (GetLastError() != ERROR_INTERNAL_ERROR)
                break;
            Sleep(1);
        }
        started = CreateProcessW(exe, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &info);
    }
    CloseHandle(childIn);
    CloseHandle(childOut);
    in_ = reinterpret_cast<std::intptr_t>(parentIn);
    out_ = reinterpret_cast<std::intptr_t>(parentOut);
    if (!started) {
        // The test says only that the child did not start: the reason goes beside it.
        std::fprintf(stderr, "CreateProcessW failed: error %lu\n", GetLastError());
        return;
    }
    CloseHandle(info.hThread);
    process_ = reinterpret_cast<std::intptr_t>(info.hProcess);
    id_ = static_cast<long>(info.dwProcessId);
}

Process::~Process() {
    CloseInput();
    if (Started() && WaitForSingleObject(AsHandle(process_), kChildLifeMs) == WAIT_TIMEOUT)
        Kill();
    Wait();
    if (out_ != -1)
        CloseHandle(AsHandle(out_));
    if (process_)
        CloseHandle(AsHandle(process_));
}

bool Process::Send(char byte) {
    return in_ != -1 && WriteByte(in_, byte);
}

bool Process::Receive(char* byte) {
    return out_ != -1 && ReadByte(out_, byte);
}

void Process::CloseInput() {
    if (in_ != -1)
        CloseHandle(AsHandle(in_));
    in_ = -1;
}

bool Process::Running() {
    return Started() && !done_ && WaitForSingleObject(AsHandle(process_), 0) == WAIT_TIMEOUT;
}

void Process::Kill() {
    if (Started() && !done_ && TerminateProcess(AsHandle(process_), 1)) {
        WaitForSingleObject(AsHandle(process_), INFINITE);
        done_ = true;
        status_ = -1;
    }
}

int Process::Wait() {
    if (!Started() || done_)
        return status_;
    DWORD code = 0;
    if (WaitForSingleObject(AsHandle(process_), INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(AsHandle(process_), &code))
        status_ = static_cast<int>(code);
    done_ = true;
    return status_;
}

}  // namespace child
