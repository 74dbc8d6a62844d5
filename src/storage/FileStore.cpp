/*
 * Reads small files under a size cap and replaces them through a temporary file and a rename, so a
 * reader finds the old contents or the new, not a mixture. ReadSmallFile turns what it meets into
 * a status, and ReadWholeFile builds on it. SaveFileAtomically first offers its bytes to a
 * mutex-guarded list of held paths; a path listed there stays in memory until ReleaseHeldSaves
 * empties the list and sends the bytes through the same function again. The clean-up functions
 * find their files by name pattern, so the names built and the names matched must stay in step.
 */
#include "storage/FileStore.h"

#include "platform/QuitSignals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    SmallFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Copied at once, because the stat below may overwrite errno.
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
    // Checked on the open descriptor, not the path, so the file judged is the file read even if
    // the name is replaced in between.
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
        // Tested before appending: a file of exactly maxBytes is Read, one byte more is Damaged.
        // Counting what arrives also catches a file that grows while it is read.
        if (file.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            file.status = FileStatus::Damaged;
            break;
        }
        file.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // A partial read is dropped, so the start of a file cannot be taken for the whole.
    if (file.status != FileStatus::Read)
        file.bytes.clear();
    return file;
}

void ReportKeptFile(const std::filesystem::path& path, int error) {
    std::fprintf(stderr,
                 "vortle: cannot read %s (%s): it is left as it is and not saved this time\n",
                 path.c_str(), std::strerror(error));
}

namespace {

// "YYYYMMDD-HHMMSS-micros" in UTC: names that sort in time order.
std::string DamagedStamp() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char text[96];
    // Years count from 1900 and months from 0, hence the additions. The zero padding makes text
    // order match time order: 5,000,000 ns is written as 005000.
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%06ld", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<long>(now.tv_nsec / 1000));
    return text;
}

// The oldest damaged copies of the file beyond the newest few are removed.
void PruneDamagedCopies(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".damaged-";
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(typeError) &&
            !entry.is_symlink(typeError))
            copies.push_back(entry.path());
    }
    // The copies share folder and prefix, so sorting the paths puts the oldest stamp first.
    std::sort(copies.begin(), copies.end());
    // Written as a sum because size() minus the limit would wrap round for a short list. With five
    // copies and a limit of three, i takes 0 and 1, and the two oldest go.
    for (std::size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i)
        std::filesystem::remove(copies[i], ec);
}

}  // namespace

std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, std::string_view why) {
    std::filesystem::path copy = path;
    copy += ".damaged-" + DamagedStamp();
    if (!path.is_absolute() || ::rename(path.c_str(), copy.c_str()) != 0) {
        std::fprintf(stderr, "vortle: %s is damaged (%.*s) and could not be kept aside: %s\n",
                     path.c_str(), static_cast<int>(why.size()), why.data(), std::strerror(errno));
        return {};
    }
    std::fprintf(stderr, "vortle: %s is damaged (%.*s); it is kept as %s\n", path.c_str(),
                 static_cast<int>(why.size()), why.data(), copy.c_str());
    // Pruning follows the rename, so the new copy counts among those kept.
    PruneDamagedCopies(path);
    return copy;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    SmallFile file = ReadSmallFile(path);
    if (file.status != FileStatus::Read)
        return std::nullopt;
    return std::move(file.bytes);
}

// Expects plain line feeds: a CR LF already in the text would come out as CR CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

namespace {

// write may take fewer bytes than offered; those taken are cut from the front and the rest is
// tried again. On false, errno is that of the failed write.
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

}  // namespace

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    if (!path.is_absolute())
        return;
    const std::string prefix = "." + path.filename().string() + ".";
    constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemp
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The exact length keeps longer names out: for a.txt the prefix ".a.txt." has 7
        // characters, so a match has 13.
        if (name.size() != prefix.size() + kRandomPart ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const bool random =
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        std::error_code typeError;
        if (random && entry.is_regular_file(typeError) && !entry.is_symlink(typeError))
            stale.push_back(entry.path());
    }
    for (const std::filesystem::path& file : stale)
        std::filesystem::remove(file, ec);
}

namespace {

struct HeldSave {
    std::filesystem::path path;
    std::string bytes;
    mode_t mode = 0600;
    // Tells a path that is merely held from one that was saved with empty contents, which must
    // still be written.
    bool saved = false;
};

struct HeldSaves {
    std::mutex mutex;
    std::vector<HeldSave> saves;
};

HeldSaves& Held() {
    static HeldSaves held;
    return held;
}

// Keeps the save when its path is held; false when it is not.
bool KeepHeldSave(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    HeldSaves& held = Held();
    const std::lock_guard<std::mutex> lock(held.mutex);
    for (HeldSave& save : held.saves) {
        // Paths are compared as spelled, so another spelling of the same file goes straight to the
        // disk.
        if (save.path == path) {
            save.bytes.assign(bytes);
            save.mode = mode;
            save.saved = true;
            return true;
        }
    }
    return false;
}

}  // namespace

void HoldSaves(std::vector<std::filesystem::path> paths) {
    HeldSaves& held = Held();
    const std::lock_guard<std::mutex> lock(held.mutex);
    for (std::filesystem::path& path : paths)
        held.saves.push_back({std::move(path), {}, 0600, false});
}

void ReleaseHeldSaves() {
    std::vector<HeldSave> saves;
    {
        HeldSaves& held = Held();
        const std::lock_guard<std::mutex> lock(held.mutex);
        // Taking the list out under the lock and writing after it is dropped are both needed:
        // SaveFileAtomically locks the same mutex, and would keep the bytes again if the paths
        // were still listed.
        saves.swap(held.saves);
    }
    for (const HeldSave& save : saves) {
        if (save.saved)
            SaveFileAtomically(save.path, save.bytes, save.mode);
    }
}

bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    if (KeepHeldSave(path, bytes, mode))
        return true;
    // The game's files always have a folder of their own: a path without one
    // (no data folder) is not written to whatever the current folder is.
    if (!path.is_absolute())
        return false;
    // A quit signal meanwhile waits until the file is in place.
    const plat::FileWriteGuard guard;
    const std::filesystem::path folder = path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the chosen letters over the Xs, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    // Permissions and contents must reach the disk before the rename shows them. The chain stops
    // at the first failure, so errno belongs to that step.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // close can report a late write error; it counts here if nothing failed earlier, so the first
    // error is the one passed on.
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
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
