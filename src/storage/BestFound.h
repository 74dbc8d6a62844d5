#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The best Practice score found for each numbered board, kept in the data folder
// ("best_found.dat"; the browser's storage in a page): the best of the games the search found
// and the games played on the board, so that a board's figure only grows, from one run and one
// game to the next. Every change is merged under the file's lock into what is on the disk then
// (another game in the same home may have raised a figure meanwhile), and the larger figure
// stays. The file is text in the text armour, whose checksum tells a damaged file (moved aside
// like every damaged file of the game): a heading, its format's version, then one line a board,
// "<board number> <score>", the board raised last at the end. Past kBestFoundBoards boards, those
// raised longest ago go.

// The file in the data folder.
std::filesystem::path BestFoundPath();

// How many boards the file keeps.
inline constexpr std::size_t kBestFoundBoards = 2000;

struct BestFoundEntry {
    std::uint32_t board = 0;
    int score = 0;

    bool operator==(const BestFoundEntry&) const = default;
};

// The file's boards, the one raised longest ago first.
using BestFoundTable = std::vector<BestFoundEntry>;

// The file's bytes for a table.
std::string BestFoundBytes(const BestFoundTable& table);
// The table a file's bytes hold, or nothing (a damaged file, one of a later version, or not of
// this kind) with the words of why in `why`.
std::optional<BestFoundTable> ParseBestFound(std::string_view bytes, std::string* why = nullptr);

// The table with board's figure raised to `score` (when larger; a new board is added), the
// board moved to the end; the oldest boards go past kBestFoundBoards.
BestFoundTable RaiseBestFound(BestFoundTable table, std::uint32_t board, int score);

// The figure the file holds for the board; nothing when it holds none (or cannot be read). A
// damaged file is moved aside.
std::optional<int> StoredBestFound(std::uint32_t board);

// Merges a score into the board's figure, under the file's lock: the larger of the file's and
// `score` is saved. Returns the board's figure afterwards (the file's when it was larger; the
// score itself when the file could not be written, which is said once on standard error).
int KeepBestFound(std::uint32_t board, int score);
