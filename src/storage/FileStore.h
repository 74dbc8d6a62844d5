#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing the game's small files in its data folder.

// What reading one of the game's small files found.
enum class FileStatus {
    Read,        // a regular file, read whole
    Missing,     // nothing there
    Unreadable,  // there, but it may not be opened (permissions, a loop of links)
    Damaged,     // not a regular file (a pipe, a device, a folder), or over the size cap
};

struct SmallFile {
    FileStatus status = FileStatus::Missing;
    std::string bytes;  // the contents, when status is Read
    int error = 0;      // errno of the failed open, when status is Unreadable
};

// Far above the largest file the game writes (a few kilobytes).
inline constexpr std::size_t kSmallFileCap = 1 << 20;

// Reads a file that anyone could have put in our place: it is opened without
// blocking (a named pipe cannot stall us), must be a regular file (a link to
// a device or a pipe is Damaged), and is read up to maxBytes (a larger file
// is Damaged). Every file the game reads goes through here.
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes = kSmallFileCap);

// Says once on standard error that a file which is there could not be read
// and is left as it is: the game runs on without writing over it.
void ReportKeptFile(const std::filesystem::path& path, int error);

// How many damaged copies of one file are kept beside it.
inline constexpr int kDamagedCopiesKept = 3;

// Moves a damaged file of the game aside, to "<name>.damaged-<UTC time>" in
// the same folder, so that writing it afresh loses nothing a player could
// still recover; only the newest kDamagedCopiesKept such copies are kept.
// Says on standard error what was wrong and where the copy is. Returns the
// copy's path, or empty when the file could not be moved (it is then left).
std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, std::string_view why);

// The whole file when ReadSmallFile could read it, else nothing.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Text as a text-mode write stores it: every line feed becomes CR LF.
std::string WithCrLf(std::string_view text);

// Removes what a save of this file that was cut short (the game killed in
// mid-write) left behind: the temporary files SaveFileAtomically names
// ".<file name>.XXXXXX" in the same folder. Called when the file is loaded
// at start-up.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Replaces the file with the bytes in one step: they are written to a
// temporary file in the same folder, flushed to the disk and renamed over
// the old file, so that a crash or a full disk mid-way leaves the old file
// whole. The new file gets the permission bits of mode. Returns false (and
// leaves the old file) when any step fails, with errno saying why, or when
// the path is not absolute.
bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                        mode_t mode = 0600);

// Start-up holds back the saves of the files a first start (or a damaged
// file) has to write, so that the first frame waits for no disk: while
// held, a save of one of these paths keeps its bytes (a later save of the
// same path replaces them) and returns true. ReleaseHeldSaves ends the hold
// and writes what was kept, in the order HoldSaves named the paths. Reads meanwhile see
// the file as it is on the disk.
void HoldSaves(std::vector<std::filesystem::path> paths);
void ReleaseHeldSaves();
