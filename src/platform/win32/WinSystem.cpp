// The system of the Windows edition: the game's data in %APPDATA%\Vortle,
// its private e-mail game file in %LOCALAPPDATA%\Vortle, files replaced with
// MoveFileExW and locked with LockFileEx. Errors are told as the C error
// numbers the seam speaks (errno), mapped from Windows' own codes.

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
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

// The temporary files of a save: ".<name>.XXXXXX" beside the file.
constexpr std::size_t kRandomPart = 6;

std::wstring TemporaryName(const fs::path& path) {
    static std::mt19937 random(std::random_device{}() ^ GetCurrentProcessId());
    static std::mutex mutex;
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring name = L"." + path.filename().wstring() + L".";
    const std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = 0; i < kRandomPart; ++i)
        name += static_cast<wchar_t>(kLetters[random() % (sizeof kLetters - 1)]);
    return (path.parent_path() / name).wstring();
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
        if (ok && !MoveFileExW(temporary.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            ok = false;
            error = GetLastError();
        }
        if (!ok) {
            DeleteFileW(temporary.c_str());
            errno = ErrnoFor(error);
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
            errno = ErrnoFor(GetLastError());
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
        if (!path.is_absolute())
            return;
        const std::wstring prefix = L"." + path.filename().wstring() + L".";
        std::error_code ec;
        std::vector<fs::path> stale;
        for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
            const std::wstring name = entry.path().filename().wstring();
            if (name.size() != prefix.size() + kRandomPart ||
                name.compare(0, prefix.size(), prefix) != 0 || name.ends_with(L".lock"))
                continue;
            std::error_code typeError;
            if (entry.is_regular_file(typeError))
                stale.push_back(entry.path());
        }
        for (const fs::path& file : stale)
            fs::remove(file, ec);
    }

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
