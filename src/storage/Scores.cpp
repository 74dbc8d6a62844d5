#include "storage/Scores.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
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

void SaveTopScores() {
    if (keepScoresFile)
        return;
    const std::string payload = TopScoresPayload();
    std::string file = WithCrLf(EncodeArmour(payload.data(), payload.size()));
    file += '\0';
    SaveFileAtomically(TopScoresPath(), file);
}

void ClearTopScores() {
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        levelList[r] = TopScoreEntry{};
        practiceList[r] = TopScoreEntry{};
    }
    SaveTopScores();
}

void ReadTopScoresFile() {
    const SmallFile file = ReadSmallFile(TopScoresPath());
    if (file.status == FileStatus::Unreadable) {
        for (int r = 1; r <= kTopScoreRanks; ++r)
            levelList[r] = practiceList[r] = TopScoreEntry{};
        if (!keepScoresFile)
            ReportKeptFile(TopScoresPath(), file.error);
        keepScoresFile = true;
        return;
    }
    const auto payload = file.status == FileStatus::Read ? DecodeArmour(file.bytes) : std::nullopt;
    if (!payload) {
        // The player's scores may still be read from the damaged file by
        // hand: it is kept beside the new one.
        if (file.status == FileStatus::Read)
            KeepDamagedFile(TopScoresPath(),
                            file.bytes.empty() ? "it is empty" : "it fails its checksum");
        ClearTopScores();
        return;
    }
    ParseTopScoresPayload(std::string(payload->begin(), payload->end()));
}

void LoadTopScores(int kind) {
    if (kind != kLevelScores && kind != kPracticeScores)
        return;
    keepScoresFile = false;
    RemoveStaleTemporaries(TopScoresPath());
    if (ReadSmallFile(TopScoresPath()).status == FileStatus::Missing) {
        ClearTopScores();
        return;
    }
    ReadTopScoresFile();
}

void AddTopScore(int kind) {
    if (kind == kPracticeScores) {
        if (practiceList[kTopScoreRanks].score >= gameState.game.displayScore)
            return;
        PlaceEntry(practiceList, {gameState.entry.lastName.substr(0, kNameLength), 0,
                                  gameState.game.displayScore});
    } else if (kind == kLevelScores) {
        if (levelList[kTopScoreRanks].score >= gameState.level.runScore)
            return;
        PlaceEntry(levelList, {gameState.entry.lastName.substr(0, kNameLength),
                               gameState.level.levelNumber, gameState.level.runScore});
    } else {
        return;
    }
    SaveTopScores();
}

std::string PracticeLeaderName() {
    return practiceList[1].score > 0 ? practiceList[1].name : std::string();
}
