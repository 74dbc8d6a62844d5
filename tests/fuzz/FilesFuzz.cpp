// libFuzzer target for the readers of the settings file and the top-scores
// file. The first input byte gives the length n of the settings file, the
// next n bytes are that file and the rest is the top-scores file. Both go
// through the real loaders; afterwards the seat values must be in range,
// the top-scores file on disk must decode, and what is saved must load back
// the same.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "armour/Armour.h"
#include "state/GameState.h"
#include "storage/FileStore.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

// The versus set-up owns the real one: the fuzzer needs no random seats.
void ReshuffleStrategies() {}

namespace {

struct Snapshot {
    int values[9];
    TopScoreEntry level[kTopScoreRanks + 1];
    TopScoreEntry practice[kTopScoreRanks + 1];

    static Snapshot Take() {
        Snapshot s{};
        const GameState& g = gameState;
        const int values[9] = {
            g.options.soundOn,       g.options.creditsAnimated, g.options.demoEnabled,
            g.options.fastAnimation, g.seats.playerCount,       g.seats.playerType[1],
            g.seats.playerType[2],   g.seats.playerType[3],     g.seats.playerType[4]};
        std::copy(std::begin(values), std::end(values), s.values);
        std::copy(std::begin(levelList), std::end(levelList), s.level);
        std::copy(std::begin(practiceList), std::end(practiceList), s.practice);
        return s;
    }
    bool operator==(const Snapshot& o) const {
        auto same = [](const TopScoreEntry& a, const TopScoreEntry& b) {
            return a.name == b.name && a.level == b.level && a.score == b.score;
        };
        return std::equal(std::begin(values), std::end(values), o.values) &&
               std::equal(level + 1, level + kTopScoreRanks + 1, o.level + 1, same) &&
               std::equal(practice + 1, practice + kTopScoreRanks + 1, o.practice + 1, same);
    }
};

void WriteRaw(const std::filesystem::path& path, std::string_view bytes) {
    if (!SaveFileAtomically(path, bytes))
        std::abort();
}

void Forget() {
    ResetGameState();
    for (int r = 0; r <= kTopScoreRanks; ++r)
        levelList[r] = practiceList[r] = TopScoreEntry{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A private data folder, in memory where the system has one: every
    // save is flushed to its disk.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string dir = std::string(base) + "/vortle-fuzz-XXXXXX";
    if (!::mkdtemp(dir.data()))
        std::abort();
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t settingsLength = std::min<std::size_t>(data[0], size - 1);
    WriteRaw(SettingsPath(), all.substr(1, settingsLength));
    WriteRaw(TopScoresPath(), all.substr(1 + settingsLength));

    Forget();
    LoadSettings();
    LoadTopScores(kLevelScores);
    // A file with fewer than five numbers leaves the count at its start
    // value 0, which the player-type screen replaces.
    if (gameState.seats.playerCount != 0 &&
        (gameState.seats.playerCount < 2 || gameState.seats.playerCount > 4))
        std::abort();
    for (int seat = 1; seat <= 4; ++seat) {
        if (gameState.seats.playerType[seat] < -1 || gameState.seats.playerType[seat] > 4)
            std::abort();
    }
    const auto stored = ReadWholeFile(TopScoresPath());
    if (!stored || !DecodeArmour(*stored))
        std::abort();

    Snapshot loaded = Snapshot::Take();
    // That start value 0 is saved as 0, which the loader, like any count
    // out of range, reads as the default 4.
    if (loaded.values[4] == 0)
        loaded.values[4] = 4;
    SaveSettings();
    SaveTopScores();
    Forget();
    LoadSettings();
    LoadTopScores(kLevelScores);
    if (!(Snapshot::Take() == loaded))
        std::abort();
    return 0;
}
