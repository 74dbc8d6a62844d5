// The system of the Windows edition: the game's data in %APPDATA%\Vortle,
// its private e-mail game file in %LOCALAPPDATA%\Vortle, files replaced with
// MoveFileExW and locked with LockFileEx; programs started with CreateProcessW
// in a job object that ends whatever they leave; the file types registered
// for the current user (HKCU\Software\Classes); web pages and modules
// through the shell and the loader. Errors are told as the C error numbers
// the seam speaks (errno), mapped from Windows' own codes.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/System.h"
#include "platform/win32/WinApi.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// The C error number for a Windows error code.
int ErrnoFor(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        default:
            return EIO;
    }
}

// The C error number for a failed open or replace of the file at target: a
// folder in the file's place is refused as any access is, and is told as
// what it is.
int ErrnoAt(DWORD error, const fs::path& target) {
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return EISDIR;
    }
    return ErrnoFor(error);
}

// A folder the shell knows (the user's application data, local or roaming,
// and the profile); empty when it cannot say.
fs::path KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    fs::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path)
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

// Closes a handle when it goes.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (Valid())
            CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE Get() const { return h_; }

  private:
    HANDLE h_;
};

// The temporary files of a save: ".<name>.<writer's process>.XXXXXX" beside
// the file, so that only those whose writer is gone are taken for stale.
constexpr std::size_t kRandomPart = 6;

std::wstring TemporaryName(const fs::path& path) {
    static std::mt19937 random(std::random_device{}() ^ GetCurrentProcessId());
    static std::mutex mutex;
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring name =
        L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L".";
    const std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = 0; i < kRandomPart; ++i)
        name += static_cast<wchar_t>(kLetters[random() % (sizeof kLetters - 1)]);
    return (path.parent_path() / name).wstring();
}

// Whether a process of that number still runs.
bool Runs(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;  // another user's
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// Whether a file name is ".<file>.<writer>.XXXXXX" of a writer that is gone;
// prefix, when given, is ".<file>.", and then ".<file>.XXXXXX" counts too, as
// builds before named them (the Linux edition's, in a data folder brought
// along): their writer is gone.
bool StaleTemporary(const std::wstring& name, const std::wstring& prefix) {
    if (name.size() < kRandomPart + 5 || name[0] != L'.' ||
        (!prefix.empty() && name.compare(0, prefix.size(), prefix) != 0))
        return false;
    if (!prefix.empty() && name.size() == prefix.size() + kRandomPart)
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                           [](wchar_t c) { return c < 128 && std::isalnum(c); });
    const std::size_t writerEnd = name.size() - kRandomPart - 1;
    if (name[writerEnd] != L'.')
        return false;
    const std::size_t writerDot = name.rfind(L'.', writerEnd - 1);
    if (writerDot == std::wstring::npos || writerDot + 1 >= writerEnd ||
        (!prefix.empty() && writerDot + 1 != prefix.size()))
        return false;
    const std::wstring writer = name.substr(writerDot + 1, writerEnd - writerDot - 1);
    if (writer.size() > 10 || writer.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    return !Runs(static_cast<DWORD>(std::stoul(writer)));
}

void RemoveStaleIn(const fs::path& folder, const std::wstring& prefix) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (StaleTemporary(entry.path().filename().wstring(), prefix) &&
            entry.is_regular_file(typeError))
            stale.push_back(entry.path());
    }
    for (const fs::path& file : stale)
        fs::remove(file, ec);
}

// An argument as the C runtime's command-line parser reads it back: quoted
// when it holds a blank, a tab or a quote, a quote and the backslashes before
// one doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
    std::wstring line;
    for (const std::string& arg : argv) {
        if (!line.empty())
            line += L' ';
        line += QuotedArgument(win::Wide(arg));
    }
    return line;
}

// A handle of the null device, for a program's unused standard streams.
HANDLE NullDevice(bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(L"NUL", write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

// The default (unnamed) value of a key, created with the key when missing.
bool SetDefaultValue(HKEY root, const std::wstring& key, const std::wstring& value) {
    HKEY k = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &k, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG r =
        RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

bool KeyExists(HKEY root, const std::wstring& key) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

// The game's two file types: the e-mail game file opens the game with its
// path (quoted, as the game's reader expects), the scores file shows the
// game's icon.
constexpr wchar_t kEmailType[] = L"QIRO Vortle Email File";
constexpr wchar_t kScoresType[] = L"VSC RULES";

void WriteFileTypes(HKEY root, const std::wstring& prefix, const std::wstring& exe) {
    const std::wstring icon = L"\"" + exe + L"\",0";
    const std::wstring email = prefix + kEmailType;
    SetDefaultValue(root, prefix + L".vsc", kScoresType);
    SetDefaultValue(root, prefix + kScoresType + L"\\DefaultIcon", icon);
    SetDefaultValue(root, email + L"\\shell\\open\\command", L"\"" + exe + L"\" \"%1\"");
    SetDefaultValue(root, email + L"\\DefaultIcon", icon);
    SetDefaultValue(root, email, kEmailType);
    SetDefaultValue(root, prefix + L".vtl", kEmailType);
}

void DeleteFileTypes(HKEY root, const std::wstring& prefix) {
    RegDeleteTreeW(root, (prefix + kEmailType).c_str());
    RegDeleteTreeW(root, (prefix + kScoresType).c_str());
}

// Writes a shortcut note where none is; false when it cannot be made.
bool WriteNote(const fs::path& path, const std::string& text) {
    Handle h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr));
    if (!h.Valid())
        return GetLastError() == ERROR_FILE_EXISTS;
    DWORD wrote = 0;
    return WriteFile(h.Get(), text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) &&
           wrote == text.size();
}

// Ends the game at once when the console it was started from asks
// (Ctrl+C, the console closed, a logoff), after any file being replaced is
// in place.
BOOL WINAPI OnConsoleQuit(DWORD) {
    TheSystem().HoldQuit();
    ExitProcess(1);
}

class WinSystem : public System {
  public:
    fs::path ExecutableFile() override {
        static const fs::path exe = [] {
            std::wstring buffer(MAX_PATH, L'\0');
            for (;;) {
                const DWORD n =
                    GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
                if (n == 0)
                    return fs::path();
                if (n < buffer.size())
                    return fs::path(buffer.substr(0, n));
                buffer.resize(buffer.size() * 2);
            }
        }();
        return exe;
    }

    // Beside the executable, in the portable zip's folder and in an install
    // alike.
    fs::path ResourceDir() override {
        const fs::path exe = ExecutableFile();
        std::error_code ec;
        return (exe.empty() ? fs::current_path(ec) : exe.parent_path()) / "resources";
    }

    fs::path HomeDir() override { return KnownFolder(FOLDERID_Profile); }

    // %APPDATA%\Vortle: a standard user may not write the Windows folder.
    fs::path DataDir() override { return OwnFolder(FOLDERID_RoamingAppData, "data"); }

    // The folders under the user's profile are the user's own.
    fs::path RefusedDataDir() override { return {}; }

    fs::path ConfigFile() override {
        const fs::path data = KnownFolder(FOLDERID_RoamingAppData);
        return data.empty() ? data : data / "Vortle" / "vortle.toml";
    }

    fs::path CacheDir() override {
        const fs::path local = KnownFolder(FOLDERID_LocalAppData);
        return local.empty() ? local : local / "Vortle" / "Cache";
    }

    // %LOCALAPPDATA%\Vortle\email.vtl: the user's own, not roaming.
    fs::path EmailGameFile() override {
        const fs::path dir = OwnFolder(FOLDERID_LocalAppData, "local data");
        return dir.empty() ? dir : dir / "email.vtl";
    }

    // The folders under the user's profile are the user's alone already.
    bool MakePrivateDir(const fs::path& dir) override {
        std::error_code ec;
        if (!fs::exists(dir, ec))
            fs::create_directories(dir, ec);
        return fs::is_directory(dir, ec);
    }

    SmallFile ReadSmallFile(const fs::path& path, std::size_t maxBytes) override {
        SmallFile file;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
                file.status = FileStatus::Missing;
            } else {
                file.status = FileStatus::Unreadable;
                file.error = ErrnoFor(error);
            }
            return file;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            file.status = FileStatus::Damaged;
            return file;
        }
        Handle h(CreateFileW(path.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.Valid()) {
            file.status = FileStatus::Unreadable;
            file.error = ErrnoFor(GetLastError());
            return file;
        }
        // A pipe or a device in the file's place cannot stall the game.
        if (GetFileType(h.Get()) != FILE_TYPE_DISK) {
            file.status = FileStatus::Damaged;
            return file;
        }
        char chunk[4096];
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(h.Get(), chunk, sizeof chunk, &got, nullptr)) {
                file.status = FileStatus::Unreadable;
                file.error = ErrnoFor(GetLastError());
                break;
            }
            if (got == 0) {
                file.status = FileStatus::Read;
                break;
            }
            if (file.bytes.size() + got > maxBytes) {
                file.status = FileStatus::Damaged;
                break;
            }
            file.bytes.append(chunk, got);
        }
        if (file.status != FileStatus::Read)
            file.bytes.clear();
        return file;
    }

    // Every file is the user's alone under the profile; access makes no
    // difference here.
    bool SaveFileAtomically(const fs::path& path, std::string_view bytes, FileAccess) override {
        if (!path.is_absolute()) {
            errno = EINVAL;
            return false;
        }
        // A quit meanwhile waits until the file is in place.
        const std::lock_guard<std::recursive_mutex> hold(quit_);
        std::wstring temporary;
        HANDLE raw = INVALID_HANDLE_VALUE;
        for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
            temporary = TemporaryName(path);
            raw = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        if (raw == INVALID_HANDLE_VALUE) {
            errno = ErrnoFor(GetLastError());
            return false;
        }
        bool ok = true;
        DWORD error = 0;
        {
            Handle h(raw);
            while (ok && !bytes.empty()) {
                DWORD wrote = 0;
                const DWORD chunk =
                    static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
                ok = WriteFile(h.Get(), bytes.data(), chunk, &wrote, nullptr) && wrote > 0;
                bytes.remove_prefix(wrote);
            }
            ok = ok && FlushFileBuffers(h.Get());
            if (!ok)
                error = GetLastError();
        }
        // One step: the old file or the new one, never a mix.
        bool replacing = false;
        if (ok && !MoveFileExW(temporary.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            ok = false;
            replacing = true;
            error = GetLastError();
        }
        if (!ok) {
            DeleteFileW(temporary.c_str());
            errno = replacing ? ErrnoAt(error, path) : ErrnoFor(error);
        }
        return ok;
    }

    bool UpdateFileAtomically(const fs::path& path, const FileChange& change,
                              FileAccess access) override {
        if (!path.is_absolute()) {
            errno = EINVAL;
            return false;
        }
        const fs::path lockPath =
            path.parent_path() / (L"." + path.filename().wstring() + L".lock");
        Handle lock(CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!lock.Valid()) {
            errno = ErrnoAt(GetLastError(), lockPath);
            return false;
        }
        // Each handle is a lock of its own: another thread of this process
        // waits as another process does.
        OVERLAPPED whole{};
        if (!LockFileEx(lock.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
            errno = ErrnoFor(GetLastError());
            return false;
        }
        bool ok = true;
        if (const std::optional<std::string> bytes = change(ReadSmallFile(path, kSmallFileCap)))
            ok = SaveFileAtomically(path, *bytes, access);
        const int error = errno;
        UnlockFileEx(lock.Get(), 0, 1, 0, &whole);
        errno = error;
        return ok;
    }

    void RemoveStaleTemporaries(const fs::path& path) override {
        if (path.is_absolute())
            RemoveStaleIn(path.parent_path(), L"." + path.filename().wstring() + L".");
    }
    void RemoveStaleTemporariesIn(const fs::path& folder) override {
        if (folder.is_absolute())
            RemoveStaleIn(folder, L"");
    }

    std::string LoginName() override {
        wchar_t name[257] = {};
        DWORD size = 257;
        return GetUserNameW(name, &size) && name[0] ? win::Utf8(name) : "vortle";
    }
    std::string HostName() override {
        wchar_t name[256] = {};
        DWORD size = 256;
        return GetComputerNameExW(ComputerNameDnsHostname, name, &size) && name[0] ? win::Utf8(name)
                                                                                   : "localhost";
    }

    // As CreateProcessW finds it: a path as it is, else along the search
    // path, ".exe" added to a name without an extension.
    fs::path FindProgram(const std::string& name) override {
        const std::wstring wide = win::Wide(name);
        if (wide.empty())
            return {};
        wchar_t found[MAX_PATH] = {};
        const DWORD n = SearchPathW(nullptr, wide.c_str(), L".exe", MAX_PATH, found, nullptr);
        if (n == 0 || n >= MAX_PATH)
            return {};
        return fs::path(found);
    }

    ProgramResult RunProgram(const Program& program) override {
        ProgramResult result;
        if (program.argv.empty())
            return result;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
        if (program.input) {
            CreatePipe(&inRead, &inWrite, &inherit, 0);
            SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
        } else {
            inRead = NullDevice(false);
        }
        if (program.output) {
            CreatePipe(&outRead, &outWrite, &inherit, 0);
            SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        } else {
            outWrite = NullDevice(true);
        }
        HANDLE errors = NullDevice(true);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inRead;
        startup.hStdOutput = outWrite;
        startup.hStdError = errors;
        PROCESS_INFORMATION process{};
        std::wstring line = CommandLine(program.argv);
        const BOOL started =
            CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                           CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                           nullptr, nullptr, &startup, &process);
        const DWORD startError = started ? 0 : GetLastError();
        for (HANDLE h : {inRead, outWrite, errors}) {
            if (h && h != INVALID_HANDLE_VALUE)
                CloseHandle(h);
        }
        if (!started) {
            for (HANDLE h : {inWrite, outRead}) {
                if (h)
                    CloseHandle(h);
            }
            result.status = ErrnoFor(startError);
            return result;
        }
        // Everything the program starts stays in its job, ended with it.
        HANDLE job = nullptr;
        if (!program.detach) {
            job = CreateJobObjectW(nullptr, nullptr);
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            if (job) {
                SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                        sizeof limits);
                AssignProcessToJobObject(job, process.hProcess);
            }
        }
        ResumeThread(process.hThread);
        CloseHandle(process.hThread);
        std::thread feeder, reader;
        if (inWrite) {
            feeder = std::thread([inWrite, input = program.input] {
                std::string_view bytes = *input;
                while (!bytes.empty()) {
                    DWORD wrote = 0;
                    if (!WriteFile(inWrite, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote,
                                   nullptr))
                        break;
                    bytes.remove_prefix(wrote);
                }
                CloseHandle(inWrite);
            });
        }
        if (outRead) {
            reader = std::thread([outRead, &program] {
                char chunk[4096];
                DWORD got = 0;
                while (ReadFile(outRead, chunk, sizeof chunk, &got, nullptr) && got > 0)
                    program.output(chunk, got);
                CloseHandle(outRead);
            });
        }
        if (program.detach) {
            result.end = ProgramEnd::Detached;
        } else {
            const DWORD limit =
                program.limit.count() > 0 ? static_cast<DWORD>(program.limit.count()) : INFINITE;
            if (WaitForSingleObject(process.hProcess, limit) == WAIT_TIMEOUT) {
                result.end = ProgramEnd::TimedOut;
            } else {
                DWORD code = 0;
                GetExitCodeProcess(process.hProcess, &code);
                result.end = ProgramEnd::Exited;
                result.status = static_cast<int>(code);
            }
            // What is left of it, in time or not, ends now.
            if (job)
                TerminateJobObject(job, 1);
        }
        if (feeder.joinable())
            feeder.join();
        if (reader.joinable())
            reader.join();
        if (job)
            CloseHandle(job);
        CloseHandle(process.hProcess);
        return result;
    }

    DesktopRegistration PrepareDesktopRegistration() override {
        const fs::path exe = ExecutableFile();
        const fs::path resources = ResourceDir();
        const fs::path desktop = KnownFolder(FOLDERID_Desktop);
        const fs::path startMenu = KnownFolder(FOLDERID_StartMenu);
        return [exe, resources, desktop, startMenu](bool redo, const std::string& noteText) {
            std::vector<NoteFailure> failures;
            // Only the game itself, with its resources beside it, registers.
            std::error_code ec;
            if (exe.empty() || _wcsicmp(exe.filename().c_str(), L"vortle.exe") != 0 ||
                !fs::is_directory(resources, ec))
                return failures;
            const std::wstring classes = L"Software\\Classes\\";
            const std::wstring command = classes + kEmailType + L"\\shell\\open\\command";
            if (redo || !KeyExists(HKEY_CURRENT_USER, command)) {
                if (redo)
                    DeleteFileTypes(HKEY_CURRENT_USER, classes);
                WriteFileTypes(HKEY_CURRENT_USER, classes, exe.wstring());
                // Windows shows the user's classes in HKEY_CLASSES_ROOT; where
                // that view misses them (Wine), they are written there too.
                if (!KeyExists(HKEY_CLASSES_ROOT,
                               std::wstring(kEmailType) + L"\\shell\\open\\command"))
                    WriteFileTypes(HKEY_CLASSES_ROOT, L"", exe.wstring());
                SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
            }
            // The notes: on the desktop, then in the Start menu, each only
            // where none is yet.
            if (desktop.empty())
                return failures;
            const fs::path onDesktop = desktop / L"Shortcut to Vortle.vtl";
            if (!WriteNote(onDesktop, noteText))
                failures.push_back({NoteFolder::Desktop, onDesktop});
            if (!startMenu.empty()) {
                const fs::path inMenu = startMenu / L"Shortcut to Vortle.vtl";
                if (!WriteNote(inMenu, noteText))
                    failures.push_back({NoteFolder::StartMenu, inMenu});
            }
            return failures;
        };
    }

    // The user's default browser takes the address as it is: it never
    // becomes part of a command line.
    bool OpenWebPage(const std::string& address) override {
        const std::wstring wide = win::Wide(address);
        const auto r = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        return r > 32;
    }

    Module LoadModule(const fs::path& file, std::string* error) override {
        HMODULE module = LoadLibraryW(file.c_str());
        if (!module && error)
            *error = std::system_category().message(static_cast<int>(GetLastError()));
        return reinterpret_cast<Module>(module);
    }
    void* FindSymbol(Module module, const char* name) override {
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
    }
    void UnloadModule(Module module) override {
        if (module)
            FreeLibrary(static_cast<HMODULE>(module));
    }

    ProcessFigures MeasureProcess() override {
        ProcessFigures figures;
        HANDLE self = GetCurrentProcess();
        PROCESS_MEMORY_COUNTERS memory{};
        if (GetProcessMemoryInfo(self, &memory, sizeof memory))
            figures.peakKb = static_cast<long>(memory.PeakWorkingSetSize / 1024);
        DWORD needed = 0;
        if (EnumProcessModules(self, nullptr, 0, &needed))
            figures.libraries = static_cast<int>(needed / sizeof(HMODULE));
        FILETIME created, exited, kernel, user;
        if (GetProcessTimes(self, &created, &exited, &kernel, &user)) {
            auto us = [](FILETIME t) {
                return static_cast<long long>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) |
                                              t.dwLowDateTime) /
                       10;
            };
            figures.cpuUs = us(kernel) + us(user);
        }
        return figures;
    }
    // The lowest of the normal thread priorities: the search yields to the game's own thread,
    // and still runs whenever the processor has nothing else to do.
    bool LowerThisThreadsPriority() override {
        return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST) != 0;
    }

    void StartQuitWatch() override { SetConsoleCtrlHandler(OnConsoleQuit, TRUE); }
    void HoldQuit() override { quit_.lock(); }
    void ReleaseQuit() override { quit_.unlock(); }

  private:
    // <known folder>\Vortle, made when missing; empty (said once) when the
    // shell names no such folder.
    fs::path OwnFolder(REFKNOWNFOLDERID id, const char* what) {
        const fs::path base = KnownFolder(id);
        if (base.empty()) {
            static bool told = false;
            if (!told) {
                std::fprintf(stderr, "vortle: no %s folder found: nothing is saved this time\n",
                             what);
                told = true;
            }
            return {};
        }
        const fs::path dir = base / "Vortle";
        MakePrivateDir(dir);
        return dir;
    }

    std::recursive_mutex quit_;
};

}  // namespace

System& NativeSystem() {
    static WinSystem system;
    return system;
}

}  // namespace plat
