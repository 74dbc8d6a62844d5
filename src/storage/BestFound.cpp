#include "storage/BestFound.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "armour/Armour.h"
#include "platform/Paths.h"
#include "storage/FileStore.h"

namespace {

constexpr std::string_view kBestFoundHeading = "vortle best found";
// The version of the format this game writes; a file of a later one is not read.
constexpr int kBestFoundVersion = 1;
// Far beyond any Practice score either way (a board of singles, a board of one group doubled).
constexpr int kLowestFigure = -1000000;
constexpr int kHighestFigure = 1000000;

constexpr char kNoBestFound[] = "it holds no best scores this version of the game reads";

// Set while the file is there but could not be read: it is not written over during this run.
bool keepBestFoundFile = false;

template <typename Number>
bool ReadBestFoundNumber(std::string_view word, Number& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && error == std::errc() && end == word.data() + word.size();
}

// The next line of the text from `pos` on (without its line feed); pos moves past it.
std::string_view NextBestFoundLine(std::string_view text, std::size_t& pos) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

// The table of what is on the disk now, or nothing when the file must be left as it is (a
// folder in its place, a file that cannot be read). A damaged file is moved aside and counts as
// none.
std::optional<BestFoundTable> BestFoundOnDisk(const std::filesystem::path& path,
                                              const SmallFile& now) {
    switch (now.status) {
        case FileStatus::Missing:
            return BestFoundTable{};
        case FileStatus::Read: {
            std::string why;
            if (std::optional<BestFoundTable> table = ParseBestFound(now.bytes, &why))
                return table;
            KeepDamagedFile(path, why);
            return BestFoundTable{};
        }
        case FileStatus::Damaged:
        case FileStatus::Unreadable:
            if (SetAsideUnusableFile(path, now, keepBestFoundFile))
                return BestFoundTable{};
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> FigureOfBoard(const BestFoundTable& table, std::uint32_t board) {
    for (const BestFoundEntry& entry : table) {
        if (entry.board == board)
            return entry.score;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path BestFoundPath() {
    return plat::Paths::DataFile("best_found.dat");
}

std::string BestFoundBytes(const BestFoundTable& table) {
    std::string text(kBestFoundHeading);
    text += "\nversion " + std::to_string(kBestFoundVersion) + "\n";
    for (const BestFoundEntry& entry : table)
        text += std::to_string(entry.board) + ' ' + std::to_string(entry.score) + '\n';
    std::string file = EncodeArmour(text.data(), text.size());
    file += '\n';
    return file;
}

std::optional<BestFoundTable> ParseBestFound(std::string_view bytes, std::string* why) {
    const auto refuse = [why](std::string_view words) -> std::optional<BestFoundTable> {
        if (why)
            *why = words;
        return std::nullopt;
    };
    if (bytes.empty())
        return refuse("it is empty");
    const std::optional<std::vector<std::uint8_t>> payload = DecodeArmour(bytes);
    if (!payload)
        return refuse("it fails its checksum");
    const std::string text(payload->begin(), payload->end());
    std::size_t pos = 0;
    if (NextBestFoundLine(text, pos) != kBestFoundHeading)
        return refuse(kNoBestFound);
    const std::string_view version = NextBestFoundLine(text, pos);
    int number = 0;
    if (!version.starts_with("version ") || !ReadBestFoundNumber(version.substr(8), number) ||
        number < 1)
        return refuse(kNoBestFound);
    if (number > kBestFoundVersion)
        return refuse("it was kept by a newer version of the game");
    BestFoundTable table;
    while (pos < text.size()) {
        const std::string_view line = NextBestFoundLine(text, pos);
        const std::size_t blank = line.find(' ');
        BestFoundEntry entry;
        if (blank == std::string_view::npos ||
            !ReadBestFoundNumber(line.substr(0, blank), entry.board) ||
            !ReadBestFoundNumber(line.substr(blank + 1), entry.score) ||
            entry.score < kLowestFigure || entry.score > kHighestFigure ||
            FigureOfBoard(table, entry.board) || table.size() == kBestFoundBoards) {
            return refuse(kNoBestFound);
        }
        table.push_back(entry);
    }
    return table;
}

BestFoundTable RaiseBestFound(BestFoundTable table, std::uint32_t board, int score) {
    const auto at = std::find_if(table.begin(), table.end(),
                                 [board](const BestFoundEntry& e) { return e.board == board; });
    BestFoundEntry entry{board, score};
    if (at != table.end()) {
        if (at->score >= score)
            return table;
        table.erase(at);
    }
    table.push_back(entry);
    if (table.size() > kBestFoundBoards)
        table.erase(table.begin(), table.end() - kBestFoundBoards);
    return table;
}

std::optional<int> StoredBestFound(std::uint32_t board) {
    const std::filesystem::path path = BestFoundPath();
    if (path.empty())
        return std::nullopt;
    // Read as it stands (another game replaces it in one step); a merge takes the lock.
    const std::optional<BestFoundTable> table = BestFoundOnDisk(path, ReadSmallFile(path));
    return table ? FigureOfBoard(*table, board) : std::nullopt;
}

int KeepBestFound(std::uint32_t board, int score) {
    const std::filesystem::path path = BestFoundPath();
    if (path.empty())
        return score;
    int figure = score;
    const bool saved =
        UpdateFileAtomically(path, [&](const SmallFile& now) -> std::optional<std::string> {
            const std::optional<BestFoundTable> table = BestFoundOnDisk(path, now);
            if (!table)
                return std::nullopt;
            const std::optional<int> stored = FigureOfBoard(*table, board);
            if (stored && *stored >= score) {
                figure = *stored;  // nothing to raise
                return std::nullopt;
            }
            return BestFoundBytes(RaiseBestFound(*table, board, score));
        });
    if (!saved)
        ReportUnsavedFile(path, std::strerror(errno));
    return figure;
}
