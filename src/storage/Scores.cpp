#include "storage/Scores.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "armour/Armour.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/FileStore.h"

TopScoreEntry levelList[kTopScoreRanks + 1];
TopScoreEntry practiceList[kTopScoreRanks + 1];

namespace {

constexpr std::size_t kPayloadBytes = 1024;
constexpr std::size_t kNameLength = 10;
// Items (lines) of the text: 0 and 1 head it, then the Level list, an unused
// list, and from item 64 the Practice list.
constexpr int kItemsRead = 94;
constexpr int kPracticeFirstItem = 64;

// Set while the file is there but could not be read (permissions, for one):
// it is never written over, so that a passing glitch loses no scores.
bool keepScoresFile = false;

// A number read the way atol reads it: leading blanks, a sign, digits;
// anything else ends it, and a line without digits gives 0.
int ParseNumber(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    std::int64_t value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = std::min<std::int64_t>(value * 10 + (line[i] - '0'), std::int64_t{INT_MAX} + 1);
        ++i;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

void AppendEntry(std::string& text, const std::string& name, int level, int score) {
    text += name.substr(0, kNameLength);
    text += '\n';
    text += std::to_string(level);
    text += '\n';
    text += std::to_string(score);
    text += '\n';
}

void AppendEmptyList(std::string& text) {
    for (int r = 1; r <= kTopScoreRanks; ++r)
        AppendEntry(text, "NONE", 0, 0);
}

// Rank 10 takes the entry; one upward pass then moves it above every lower
// score. Equal scores never swap, so a tie stays below the older entry.
void PlaceEntry(TopScoreEntry (&list)[kTopScoreRanks + 1], TopScoreEntry entry) {
    list[kTopScoreRanks] = std::move(entry);
    for (int k = kTopScoreRanks - 1; k >= 1; --k) {
        if (list[k].score < list[k + 1].score)
            std::swap(list[k], list[k + 1]);
    }
}

}  // namespace

std::filesystem::path TopScoresPath() {
    return plat::Paths::DataFile("qv_ts.vsc");
}

std::string TopScoresPayload() {
    std::string text = "1\n\n";
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        AppendEntry(text, levelList[r].name, levelList[r].level, levelList[r].score);
    }
    text += '\n';
    AppendEmptyList(text);
    text += '\n';
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        AppendEntry(text, practiceList[r].name, 0, practiceList[r].score);
    }
    text += '\n';
    AppendEmptyList(text);
    // The text, its NUL, and zero bytes up to the full size.
    text.resize(kPayloadBytes, '\0');
    return text;
}

void ParseTopScoresPayload(const std::string& payload) {
    const std::string text = payload.substr(0, payload.find('\0'));
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (static_cast<int>(items.size()) < kItemsRead) {
        const std::size_t end = text.find('\n', pos);
        items.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos)
            break;
        pos = end + 1;
        if (pos >= text.size() || static_cast<unsigned char>(text[pos]) == 0xFF)
            break;
    }
    const int taken = static_cast<int>(items.size());
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        if (3 * r - 1 < taken)
            levelList[r].name = items[3 * r - 1].substr(0, kNameLength);
        if (3 * r < taken)
            levelList[r].level = ParseNumber(items[3 * r]);
        if (3 * r + 1 < taken)
            levelList[r].score = ParseNumber(items[3 * r + 1]);
        const int first = kPracticeFirstItem + 3 * (r - 1);
        if (first < taken)
            practiceList[r].name = items[first].substr(0, kNameLength);
        if (first + 2 < taken)
            practiceList[r].score = ParseNumber(items[first + 2]);
    }
}

namespace {

// The file as the game writes it: the armoured payload, CR LF, the NUL.
std::string TopScoresFileBytes() {
    const std::string payload = TopScoresPayload();
    std::string file = WithCrLf(EncodeArmour(payload.data(), payload.size()));
    file += '\0';
    return file;
}

void ClearLists() {
    for (int r = 1; r <= kTopScoreRanks; ++r)
        levelList[r] = practiceList[r] = TopScoreEntry{};
}

// How the file that is there now stands to the lists in memory.
enum class FileState {
    Good,     // it was read: its lists are now the ones in memory
    Replace,  // missing or damaged (a damaged one kept aside): written from memory
    Keep,     // it may not be written over (unreadable, a folder in its place)
};

// With take, a good file's lists are read into memory.
FileState TakeLists(const SmallFile& now, bool take) {
    const std::filesystem::path path = TopScoresPath();
    switch (now.status) {
        case FileStatus::Read:
            if (const auto payload = DecodeArmour(now.bytes)) {
                if (take)
                    ParseTopScoresPayload(std::string(payload->begin(), payload->end()));
                return FileState::Good;
            }
            // The player's scores may still be read from the damaged file by
            // hand: it is kept beside the new one.
            KeepDamagedFile(path, now.bytes.empty() ? "it is empty" : "it fails its checksum");
            return FileState::Replace;
        case FileStatus::Missing:
            return FileState::Replace;
        case FileStatus::Damaged:
        case FileStatus::Unreadable:
            return SetAsideUnusableFile(path, now, keepScoresFile) ? FileState::Replace
                                                                   : FileState::Keep;
    }
    return FileState::Keep;
}

// Under the file's lock: with take, the lists as the file holds them now
// come into memory; then the change is applied and the lists are saved.
// Applied to what another game in the same home saved meanwhile, a change
// keeps that game's entries, and a clear stays a clear. A file that may not
// be written gets the change in memory only.
void UpdateTopScores(bool take, const std::function<void()>& change) {
    bool changed = false;
    const bool saved = UpdateFileAtomically(
        TopScoresPath(),
        [take, &change, &changed](const SmallFile& now) -> std::optional<std::string> {
            const FileState state = keepScoresFile ? FileState::Keep : TakeLists(now, take);
            change();
            changed = true;
            if (state == FileState::Keep)
                return std::nullopt;
            return TopScoresFileBytes();
        });
    if (!saved)
        ReportUnsavedFile(TopScoresPath(), std::strerror(errno));
    if (!changed)
        change();
}

}  // namespace

void SaveTopScores() {
    UpdateTopScores(false, [] {});
}

void ClearTopScores() {
    UpdateTopScores(false, ClearLists);
}

void ReadTopScoresFile() {
    const bool read = UpdateFileAtomically(TopScoresPath(),
                                           [](const SmallFile& now) -> std::optional<std::string> {
                                               const FileState state = TakeLists(now, true);
                                               if (state == FileState::Good)
                                                   return std::nullopt;
                                               ClearLists();
                                               if (state == FileState::Keep)
                                                   return std::nullopt;
                                               return TopScoresFileBytes();
                                           });
    if (!read) {
        // No lock (a data folder that cannot be written): read without it.
        const int error = errno;
        if (TakeLists(ReadSmallFile(TopScoresPath()), true) != FileState::Good)
            ClearLists();
        ReportUnsavedFile(TopScoresPath(), std::strerror(error));
    }
}

void LoadTopScores(ScoreList kind) {
    if (kind != kLevelScores && kind != kPracticeScores)
        return;
    keepScoresFile = false;
    RemoveStaleTemporaries(TopScoresPath());
    ReadTopScoresFile();
}

void AddTopScore(ScoreList kind) {
    TopScoreEntry(*list)[kTopScoreRanks + 1] = nullptr;
    TopScoreEntry entry;
    if (kind == kPracticeScores) {
        list = &practiceList;
        entry = {gameState.entry.lastName.substr(0, kNameLength), 0,
                 gameState.session.Position().displayScore};
    } else if (kind == kLevelScores) {
        list = &levelList;
        entry = {gameState.entry.lastName.substr(0, kNameLength),
                 gameState.session.Level().levelNumber, gameState.session.Level().runScore};
    } else {
        return;
    }
    if ((*list)[kTopScoreRanks].score >= entry.score)
        return;
    // The entry goes into the list as it is on the disk now, if it still
    // beats rank 10 there.
    UpdateTopScores(true, [list, &entry] {
        if ((*list)[kTopScoreRanks].score < entry.score)
            PlaceEntry(*list, entry);
    });
}

std::string PracticeLeaderName() {
    return practiceList[1].score > 0 ? practiceList[1].name : std::string();
}
