#include "platform/posix/PosixSystem.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

// The data folder seen from the folder of the installed executable.
#ifndef VORTLE_DATA_FROM_BIN
#define VORTLE_DATA_FROM_BIN "../share"
#endif

namespace plat {

namespace fs = std::filesystem;

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder; empty without a home folder.
fs::path XdgDir(System& system, const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    const fs::path home = system.HomeDir();
    return home.empty() ? home : home / fallback;
}

mode_t ModeOf(FileAccess access) {
    return access == FileAccess::Shared ? 0644 : 0600;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Says once on standard error that a folder of the game's is someone
// else's to change, and what the game does instead.
void ReportForeignFolder(const fs::path& dir, const char* instead) {
    std::fprintf(stderr, "vortle: %s belongs to another user or others may write to it: %s\n",
                 PrintableName(dir).c_str(), instead);
}

}  // namespace

FolderState PrepareFolder(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(dir, ec))) {
        fs::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    struct stat info;
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FolderState::Unusable;
    // Whoever owns the folder (or may write to it) could replace a file in
    // it between the game's write and its use.
    if (info.st_uid != ::geteuid())
        return FolderState::Foreign;
    if ((info.st_mode & 07777) != 0700 &&
        (::chmod(dir.c_str(), 0700) != 0 || ::stat(dir.c_str(), &info) != 0 ||
         (info.st_mode & 022) != 0))
        return FolderState::Foreign;
    return FolderState::Private;
}

std::recursive_mutex& PosixQuitMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void PosixFileSystem::HoldQuit() {
    PosixQuitMutex().lock();
}

void PosixFileSystem::ReleaseQuit() {
    PosixQuitMutex().unlock();
}

// ---- Folders ----

fs::path PosixFileSystem::ExecutableFile() {
    // The link names the file the process runs; it does not change.
    static const fs::path exe = [] {
        std::error_code ec;
        fs::path path = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : path;
    }();
    return exe;
}

fs::path PosixFileSystem::ResourceDir() {
    std::error_code ec;
    const fs::path exe = ExecutableFile();
    const fs::path exeDir = exe.empty() ? fs::current_path(ec) : exe.parent_path();
    const fs::path beside = exeDir / "resources";
    if (fs::is_directory(beside, ec))
        return beside;
    // An install: <prefix>/bin/vortle with <prefix>/<data folder>/vortle/resources.
    const fs::path installed =
        (exeDir / VORTLE_DATA_FROM_BIN / "vortle" / "resources").lexically_normal();
    if (fs::is_directory(installed, ec))
        return installed;
    return beside;
}

fs::path PosixFileSystem::HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    // No usable $HOME: the user database knows the home folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    std::error_code ec;
    if (found && found->pw_dir && found->pw_dir[0] == '/' && fs::is_directory(found->pw_dir, ec)) {
        return found->pw_dir;
    }
    return {};
}

fs::path PosixFileSystem::DataDir() {
    const fs::path base = XdgDir(*this, "XDG_DATA_HOME", ".local/share");
    if (base.empty()) {
        static bool told = false;
        if (!told) {
            std::fprintf(stderr, "vortle: no home folder found: nothing is saved this time\n");
            told = true;
        }
        return {};
    }
    fs::path dir = base / "vortle";
    const bool foreign = PrepareFolder(dir) == FolderState::Foreign;
    const std::lock_guard<std::mutex> lock(refusedMutex_);
    if (!foreign) {
        refusedDataDir_.clear();
        return dir;
    }
    if (refusedDataDir_ != dir)
        ReportForeignFolder(dir, "nothing is saved there this time");
    refusedDataDir_ = dir;
    return {};
}

fs::path PosixFileSystem::RefusedDataDir() {
    const std::lock_guard<std::mutex> lock(refusedMutex_);
    return refusedDataDir_;
}

fs::path PosixFileSystem::ConfigFile() {
    const fs::path base = XdgDir(*this, "XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base / "vortle" / "vortle.toml";
}

fs::path PosixFileSystem::CacheDir() {
    const fs::path base = XdgDir(*this, "XDG_CACHE_HOME", ".cache");
    return base.empty() ? base : base / "vortle";
}

fs::path PosixFileSystem::EmailGameFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        fs::path dir = fs::path(runtime) / "vortle";
        const FolderState state = PrepareFolder(dir);
        if (state == FolderState::Private)
            return dir / "email.vtl";
        static std::once_flag told;
        if (state == FolderState::Foreign)
            std::call_once(told, [&] {
                ReportForeignFolder(dir, "the e-mail game file is kept in the data folder instead");
            });
    }
    const fs::path data = DataDir();
    return data.empty() ? data : data / "email.vtl";
}

bool PosixFileSystem::MakePrivateDir(const fs::path& dir) {
    return PrepareFolder(dir) == FolderState::Private;
}

// ---- The user ----

std::string PosixFileSystem::LoginName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    return "vortle";
}

std::string PosixFileSystem::HostName() {
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
        return "localhost";
    return host;
}

// ---- Files ----

SmallFile PosixFileSystem::ReadSmallFile(const fs::path& path, std::size_t maxBytes) {
    SmallFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info;
        if (error == ENOENT || error == ENOTDIR) {
            file.status = FileStatus::Missing;
        } else if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            file.status = FileStatus::Damaged;  // a socket, or a device without a driver
        } else {
            file.status = FileStatus::Unreadable;
            file.error = error;
        }
        return file;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.status = FileStatus::Damaged;
        return file;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            file.status = FileStatus::Unreadable;
            file.error = errno;
            break;
        }
        if (got == 0) {
            file.status = FileStatus::Read;
            break;
        }
        if (file.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            file.status = FileStatus::Damaged;
            break;
        }
        file.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (file.status != FileStatus::Read)
        file.bytes.clear();
    return file;
}

bool PosixFileSystem::SaveFileAtomically(const fs::path& path, std::string_view bytes,
                                         FileAccess access) {
    // The game's files always have a folder of their own: a path without one
    // (no data folder) is not written to whatever the current folder is.
    if (!path.is_absolute()) {
        errno = EINVAL;
        return false;
    }
    // A quit signal meanwhile waits until the file is in place.
    const std::lock_guard<std::recursive_mutex> hold(PosixQuitMutex());
    const fs::path folder = path.parent_path();
    // Named by the writer, so that a sweep removes only the temporary files
    // of saves whose writer is gone (RemoveStaleTemporaries).
    std::string pattern =
        (folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + ".XXXXXX"))
            .string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, ModeOf(access)) == 0 && WriteAll(fd, bytes) && MakeDurable(fd);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(name.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(name.data());
        errno = error;  // for the caller's message
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        MakeDurable(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool PosixFileSystem::MakeDurable(int fd) {
    return ::fsync(fd) == 0;
}

bool PosixFileSystem::UpdateFileAtomically(const fs::path& path, const FileChange& change,
                                           FileAccess access) {
    if (!path.is_absolute()) {
        errno = EINVAL;
        return false;
    }
    const fs::path lockPath = path.parent_path() / ("." + path.filename().string() + ".lock");
    const int lockFd =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return false;
    // Each open of the lock file is a lock of its own: another thread of
    // this process waits as another process does.
    while (::flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(lockFd);
            errno = error;
            return false;
        }
    }
    bool ok = true;
    if (const std::optional<std::string> bytes = change(ReadSmallFile(path, kSmallFileCap)))
        ok = SaveFileAtomically(path, *bytes, access);
    const int error = errno;
    ::close(lockFd);  // and with it the lock
    errno = error;
    return ok;
}

namespace {

constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemp

bool AllOf(std::string_view text, int (*test)(int)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [test](char c) {
        return test(static_cast<unsigned char>(c)) != 0;
    });
}

// Whether a process of that number runs (one of another user's included).
bool Runs(std::string_view pid) {
    if (pid.size() > 9)
        return false;
    const pid_t number = static_cast<pid_t>(std::stol(std::string(pid)));
    return number > 0 && (::kill(number, 0) == 0 || errno == EPERM);
}

// What follows ".<file name>." in the name of a temporary file of a save:
// "<writer's process>.XXXXXX", or "XXXXXX" as builds before named them.
// Whether it is one whose writer is gone.
bool StaleTail(std::string_view tail) {
    if (tail.size() < kRandomPart || !AllOf(tail.substr(tail.size() - kRandomPart), std::isalnum))
        return false;
    if (tail.size() == kRandomPart)
        return true;  // no writer named: a build before wrote it, and is gone
    const std::size_t dot = tail.size() - kRandomPart - 1;
    if (tail[dot] != '.' || !AllOf(tail.substr(0, dot), std::isdigit))
        return false;
    return !Runs(tail.substr(0, dot));
}

void RemoveEach(const std::vector<fs::path>& files) {
    std::error_code ec;
    for (const fs::path& file : files)
        fs::remove(file, ec);
}

bool IsPlainFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && !entry.is_symlink(ec);
}

}  // namespace

void PosixFileSystem::RemoveStaleTemporaries(const fs::path& path) {
    if (!path.is_absolute())
        return;
    const std::string prefix = "." + path.filename().string() + ".";
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 &&
            StaleTail(std::string_view(name).substr(prefix.size())) && IsPlainFile(entry))
            stale.push_back(entry.path());
    }
    RemoveEach(stale);
}

void PosixFileSystem::RemoveStaleTemporariesIn(const fs::path& folder) {
    if (!folder.is_absolute())
        return;
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // ".<file name>.<writer>.XXXXXX"
        const std::string name = entry.path().filename().string();
        if (name.size() < kRandomPart + 5 || name[0] != '.')
            continue;
        const std::size_t writerEnd = name.size() - kRandomPart - 1;
        const std::size_t writerDot = name.rfind('.', writerEnd - 1);
        if (writerDot == std::string::npos || writerDot < 2 || name[writerEnd] != '.')
            continue;
        const std::string_view tail = std::string_view(name).substr(writerDot + 1);
        if (writerEnd > writerDot + 1 && StaleTail(tail) && IsPlainFile(entry))
            stale.push_back(entry.path());
    }
    RemoveEach(stale);
}

}  // namespace plat
