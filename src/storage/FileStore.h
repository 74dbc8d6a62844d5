#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"

// Reading and writing the game's small files in its data folder, through the
// system in use (platform/System.h), with the game's own rules around it:
// the saves held back at start-up, the damaged files kept aside.

using plat::FileAccess;
using plat::FileStatus;
using plat::kSmallFileCap;
using plat::SmallFile;

// Reads a file that anyone could have put in our place (System::
// ReadSmallFile: no blocking, a regular file, at most maxBytes). Every file
// the game reads goes through here.
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes = kSmallFileCap);

// Says once on standard error that a file which is there could not be read
// and is left as it is: the game runs on without writing over it.
void ReportKeptFile(const std::filesystem::path& path, int error);

// Says on standard error, once a run for each file, that the file could not
// be saved and why: the game goes on with what it holds in memory.
void ReportUnsavedFile(const std::filesystem::path& path, std::string_view why);

// Whether a folder (not a link to one) stands where the file goes: it is
// never moved aside or written over.
bool IsFolderInPlace(const std::filesystem::path& path);

// How many damaged copies of one file are kept beside it.
inline constexpr int kDamagedCopiesKept = 3;

// Moves a damaged file of the game aside, to "<name>.damaged-<UTC time>" in
// the same folder, so that writing it afresh loses nothing a player could
// still recover; only the newest kDamagedCopiesKept such copies are kept.
// Says on standard error what was wrong and where the copy is. Returns the
// copy's path, or empty when the file could not be moved (it is then left).
std::filesystem::path KeepDamagedFile(const std::filesystem::path& path, std::string_view why);

// A file of the game's that ReadSmallFile found Damaged or Unreadable: a folder in its place
// and a file that may not be read are left as they are (said on standard error; `keep` is set,
// and a file that may not be read is said only while it was not), any other damaged file is
// moved aside (KeepDamagedFile). Returns whether a fresh file may be written in its place.
bool SetAsideUnusableFile(const std::filesystem::path& path, const SmallFile& now, bool& keep);

// The whole file when ReadSmallFile could read it, else nothing.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A name from the current time that sorts in time order,
// "YYYYMMDD-HHMMSS-micros", in UTC (the damaged copies, the kept turns).
std::string TimeStampName();

// Text as a text-mode write stores it: every line feed becomes CR LF.
std::string WithCrLf(std::string_view text);

// Removes what saves of this file that were cut short (the game killed in
// mid-write) left behind: their temporary files in the same folder, those
// whose writing process is gone (System::RemoveStaleTemporaries). Called
// when the file is loaded at start-up, or before it is written again.
void RemoveStaleTemporaries(const std::filesystem::path& path);
// The same for every file of a folder of the game's own.
void RemoveStaleTemporariesIn(const std::filesystem::path& folder);

// Replaces the file with the bytes in one step (System::SaveFileAtomically:
// the old file stays whole when a step fails). Returns false (and leaves
// the old file) when any step fails, with errno saying why, or when the
// path is not absolute.
bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                        FileAccess access = FileAccess::Private);

// Removes the file (System::RemoveFile); a save of it held back (below) is
// dropped too. False, errno saying why, when it could not be removed.
bool RemoveFile(const std::filesystem::path& path);

// A locked read-modify-write of the file (System::UpdateFileAtomically):
// change maps what is on the disk now to the bytes to save (nothing: the
// file is left as it is), and no other instance of the game writes the file
// in between. While the path's saves are held (below), change sees the held
// bytes, or the file on the disk when none are held yet, and what it returns
// is held in turn.
bool UpdateFileAtomically(const std::filesystem::path& path, const plat::FileChange& change,
                          FileAccess access = FileAccess::Private);

// Start-up holds back the saves of the files a first start (or a damaged
// file) has to write, so that the first frame waits for no disk: while
// held, a save of one of these paths keeps its bytes (a later save of the
// same path replaces them) and returns true. ReleaseHeldSaves ends the hold
// and writes what was kept, in the order HoldSaves named the paths. Reads meanwhile see
// the file as it is on the disk.
void HoldSaves(std::vector<std::filesystem::path> paths);
void ReleaseHeldSaves();
