/*
 * Puts the game's own rules around the platform system's file calls. A save first looks for its
 * path in a mutex-guarded list of held paths: a listed path keeps its bytes in memory until
 * ReleaseHeldSaves, and another goes straight to the system. Plain reads do not look at that list,
 * while UpdateFileAtomically does, so that a second change builds on the first. Files that cannot
 * be used are renamed beside the original under a time stamp, and old copies are pruned.
 */
#include "storage/FileStore.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return plat::TheSystem().ReadSmallFile(path, maxBytes);
}

void ReportKeptFile(const std::filesystem::path& path, int error) {
    std::fprintf(stderr,
                 "vortle: cannot read %s (%s): it is left as it is and not saved this time\n",
                 plat::PrintableName(path).c_str(), std::generic_category().message(error).c_str());
}

// May be called from several threads: the mutex guards the set of paths already told, and the
// printing is done after it is released. A second failure of the same path stays silent even when
// its reason differs.
void ReportUnsavedFile(const std::filesystem::path& path, std::string_view why) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> told;
    if (path.empty())
        return;  // no data folder, which was said already
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(path).second)
            return;
    }
    // The reason is a string_view, which need not end in a zero byte, so its length is passed
    // along with it.
    std::fprintf(stderr, "vortle: %s cannot be saved (%.*s): the game goes on without saving it\n",
                 plat::PrintableName(path).c_str(), static_cast<int>(why.size()), why.data());
}

// symlink_status looks at the link itself, so a link to a folder gives false. So does a missing
// path or one whose status cannot be read.
bool IsFolderInPlace(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, ec));
}

// Each field is padded with zeros to a fixed width, so that comparing names as text compares
// times: 42 microseconds past 14:07:09 ends in "-140709-000042". PruneDamagedCopies relies on
// this.
std::string TimeStampName() {
    using namespace std::chrono;
    // Rounding down to microseconds keeps the last field between 0 and 999999, which fits its six
    // digits.
    const auto now = floor<microseconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss time(now - day);
    char text[96];
    std::snprintf(
        text, sizeof text, "%04d%02u%02u-%02d%02d%02d-%06ld", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<long>(time.subseconds().count()));
    return text;
}

namespace {

// The oldest damaged copies of the file beyond the newest few are removed.
void PruneDamagedCopies(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".damaged-";
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    // When the folder cannot be opened, the error code form gives an empty range and nothing is
    // pruned.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        // Links and folders that happen to carry the prefix are neither counted nor removed.
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(typeError) &&
            !entry.is_symlink(typeError))
            copies.push_back(entry.path());
    }
    // The names differ only after the shared prefix, so this order puts the oldest time stamp
    // first.
    std::sort(copies.begin(), copies.end());
    // With five copies, indexes 0 and 1 go and the newest three stay. Adding on the left, rather
    // than subtracting from the unsigned size, keeps the test right when there are fewer than
    // three.
    for (std::size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i)
        std::filesystem::remove(copies[i], ec);
}

}  // namespace

std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, std::string_view why) {
    std::filesystem::path copy = path;
    copy += ".damaged-" + TimeStampName();
    std::error_code ec;
    // A relative path would be resolved against whatever folder the process is in, so it is
    // refused and reported like a failed rename.
    if (path.is_absolute())
        std::filesystem::rename(path, copy, ec);
    else
        ec = std::make_error_code(std::errc::invalid_argument);
    if (ec) {
        std::fprintf(stderr, "vortle: %s is damaged (%.*s) and could not be kept aside: %s\n",
                     plat::PrintableName(path).c_str(), static_cast<int>(why.size()), why.data(),
                     ec.message().c_str());
        return {};
    }
    std::fprintf(stderr, "vortle: %s is damaged (%.*s); it is kept as %s\n",
                 plat::PrintableName(path).c_str(), static_cast<int>(why.size()), why.data(),
                 plat::PrintableName(copy).c_str());
    // Pruning comes after the rename, so the copy just made counts among those kept.
    PruneDamagedCopies(path);
    return copy;
}

// The answer tells the caller whether it may go on as if there were no file. `keep` belongs to the
// caller and lasts between calls: it is raised for an unreadable file, which also silences the
// next report, and a folder in the way leaves it alone.
bool SetAsideUnusableFile(const std::filesystem::path& path, const SmallFile& now, bool& keep) {
    if (now.status == FileStatus::Unreadable) {
        if (!keep)
            ReportKeptFile(path, now.error);
        keep = true;
        return false;
    }
    if (IsFolderInPlace(path)) {
        ReportUnsavedFile(path, "a folder of that name is in its place");
        return false;
    }
    KeepDamagedFile(path, "it is not a regular file of at most 1 MB");
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    SmallFile file = ReadSmallFile(path);
    if (file.status != FileStatus::Read)
        return std::nullopt;
    return std::move(file.bytes);
}

// Expects bare line feeds: a CR LF already in the text would come out as CR CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    // Leaves room for about one line feed in 32 characters; text with shorter lines just makes the
    // string grow.
    out.reserve(text.size() + text.size() / 32);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    plat::TheSystem().RemoveStaleTemporaries(path);
}

void RemoveStaleTemporariesIn(const std::filesystem::path& folder) {
    plat::TheSystem().RemoveStaleTemporariesIn(folder);
}

namespace {

// `saved` tells a path that is merely on hold from one with bytes waiting, since an empty string
// is a valid file content too.
struct HeldSave {
    std::filesystem::path path;
    std::string bytes;
    FileAccess access = FileAccess::Private;
    bool saved = false;
};

struct HeldSaves {
    std::mutex mutex;
    std::vector<HeldSave> saves;
};

// Built on first use, so it is ready whichever caller comes first.
HeldSaves& TheHeldSaves() {
    static HeldSaves held;
    return held;
}

// The held save of the path, or nullptr when the path is not held; the
// caller holds the mutex.
HeldSave* FindHeld(HeldSaves& held, const std::filesystem::path& path) {
    // The pointer leads into the vector, so it holds good just as long as the caller keeps the
    // mutex and the list unchanged.
    for (HeldSave& save : held.saves) {
        if (save.path == path)
            return &save;
    }
    return nullptr;
}

// Keeps the save when its path is held; false when it is not.
bool KeepHeldSave(const std::filesystem::path& path, std::string_view bytes, FileAccess access) {
    HeldSaves& held = TheHeldSaves();
    const std::lock_guard<std::mutex> lock(held.mutex);
    HeldSave* save = FindHeld(held, path);
    if (!save)
        return false;
    // The bytes are copied because the caller's view may be gone by the time the hold ends.
    save->bytes.assign(bytes);
    save->access = access;
    save->saved = true;
    return true;
}

// What the held save of the path holds (nothing when none is held yet);
// false when the path is not held.
bool HeldBytes(const std::filesystem::path& path, std::optional<std::string>& bytes) {
    HeldSaves& held = TheHeldSaves();
    const std::lock_guard<std::mutex> lock(held.mutex);
    const HeldSave* save = FindHeld(held, path);
    if (!save)
        return false;
    // With no save waiting, `bytes` is left as it came while the function still returns true;
    // UpdateFileAtomically then turns to the disk.
    if (save->saved)
        bytes = save->bytes;
    return true;
}

}  // namespace

void HoldSaves(std::vector<std::filesystem::path> paths) {
    HeldSaves& held = TheHeldSaves();
    const std::lock_guard<std::mutex> lock(held.mutex);
    for (std::filesystem::path& path : paths) {
        // Without a data folder there is nothing to hold: such a save fails
        // as any save there does.
        if (path.is_absolute())
            held.saves.push_back({std::move(path), {}, FileAccess::Private, false});
    }
}

void ReleaseHeldSaves() {
    std::vector<HeldSave> saves;
    {
        HeldSaves& held = TheHeldSaves();
        const std::lock_guard<std::mutex> lock(held.mutex);
        // Taking the list out ends the hold before anything is written. SaveFileAtomically locks
        // this same mutex, so calling it under the lock would hang, and a path still listed would
        // be held again instead of written.
        saves.swap(held.saves);
    }
    for (const HeldSave& save : saves) {
        if (save.saved)
            SaveFileAtomically(save.path, save.bytes, save.access);
    }
}

bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                        FileAccess access) {
    // For a held path, true means that the bytes are kept in memory, not that they are on the
    // disk.
    if (KeepHeldSave(path, bytes, access))
        return true;
    return plat::TheSystem().SaveFileAtomically(path, bytes, access);
}

bool RemoveFile(const std::filesystem::path& path) {
    {
        HeldSaves& held = TheHeldSaves();
        const std::lock_guard<std::mutex> lock(held.mutex);
        // Without this, ReleaseHeldSaves would bring the removed file back. The path itself stays
        // on hold, so a later save of it is still kept in memory.
        if (HeldSave* save = FindHeld(held, path))
            save->saved = false;
    }
    return plat::TheSystem().RemoveFile(path);
}

bool UpdateFileAtomically(const std::filesystem::path& path, const plat::FileChange& change,
                          FileAccess access) {
    std::optional<std::string> held;
    // The lock is not kept while `change` runs, so `change` may itself call functions here that
    // take it.
    if (HeldBytes(path, held)) {
        SmallFile now;
        if (held) {
            now.status = FileStatus::Read;
            now.bytes = std::move(*held);
        } else {
            now = ReadSmallFile(path);
        }
        // A change that gives nothing leaves the held bytes, or the lack of them, as they were,
        // and still counts as success.
        if (const std::optional<std::string> bytes = change(now))
            KeepHeldSave(path, *bytes, access);
        return true;
    }
    return plat::TheSystem().UpdateFileAtomically(path, change, access);
}
