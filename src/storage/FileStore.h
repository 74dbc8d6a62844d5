#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing the game's small files in its data folder.

// The whole file, or nothing when it cannot be opened for reading.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Text as a text-mode write stores it: every line feed becomes CR LF.
std::string WithCrLf(std::string_view text);

// Replaces the file with the bytes in one step: they are written to a
// temporary file in the same folder, flushed to the disk and renamed over
// the old file, so that a crash or a full disk mid-way leaves the old file
// whole. The new file gets the permission bits of mode. Returns false (and
// leaves the old file) when any step fails.
bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                        mode_t mode = 0600);
