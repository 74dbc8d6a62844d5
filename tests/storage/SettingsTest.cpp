#include <array>
#include <string>

#include "StorageFixture.h"
#include "state/GameState.h"
#include "storage/Settings.h"

namespace {

using SettingsTest = StorageTest;

std::array<int, 9> Values() {
    return {gameState.options.soundOn,     gameState.options.creditsAnimated,
            gameState.options.demoEnabled, gameState.options.fastAnimation,
            gameState.seats.playerCount,   gameState.seats.playerType[1],
            gameState.seats.playerType[2], gameState.seats.playerType[3],
            gameState.seats.playerType[4]};
}

struct SettingsCase {
    const char* what;
    const char* file;
    std::array<int, 9> expected;
};

// Before loading, the values are the start values: sound on, credits
// animated, demo on, fast animation, no players, every seat 0. A number the
// file lacks takes its default, never the start value (a player count of 0
// would be written back at the next save and called damaged at the next
// start).
TEST_F(SettingsTest, ReadsWhatTheFileHolds) {
    const SettingsCase cases[] = {
        {"all nine",
         "0\r\n1\r\n0\r\n1\r\n3\r\n-1\r\n0\r\n4\r\n2\r\n",
         {0, 1, 0, 1, 3, -1, 0, 4, 2}},
        {"on one line with tabs", "0 1\t0 1 2 0 0 -1 -1", {0, 1, 0, 1, 2, 0, 0, -1, -1}},
        {"too few numbers", "0\r\n1\r\n", {0, 1, 1, 0, 4, 0, 1, 2, 3}},
        {"a word ends the reading", "0\r\n1\r\nx\r\n0\r\n", {0, 1, 1, 0, 4, 0, 1, 2, 3}},
        {"empty", "", {1, 2, 1, 0, 4, 0, 1, 2, 3}},
        {"player count out of range", "1 2 1 0 7 0 1 2 3", {1, 2, 1, 0, 4, 0, 1, 2, 3}},
        {"player count too small", "1 2 1 0 1 0 1 2 3", {1, 2, 1, 0, 4, 0, 1, 2, 3}},
        {"seat types out of range", "1 2 1 0 2 5 -2 99999999999 -7", {1, 2, 1, 0, 2, 0, 1, 2, 3}},
        {"other values stay as read", "5 -3 9 7 2 4 -1 0 1", {5, -3, 9, 7, 2, 4, -1, 0, 1}},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameState();
        WriteFile(SettingsPath(), c.file);
        // A file that was there counts as read and is not rewritten.
        EXPECT_TRUE(LoadSettings());
        EXPECT_EQ(Values(), c.expected);
        EXPECT_EQ(ReadFile(SettingsPath()), c.file);
    }
}

TEST_F(SettingsTest, MissingFileGivesDefaultsWritesThemAndSaysSo) {
    EXPECT_FALSE(LoadSettings());
    // These are not the start values: fast animation goes from 1 to 0 and the player count from 0
    // to 4.
    EXPECT_EQ(Values(), (std::array<int, 9>{1, 2, 1, 0, 4, 0, 1, 2, 3}));
    EXPECT_EQ(ReadFile(SettingsPath()), "1\r\n2\r\n1\r\n0\r\n4\r\n0\r\n1\r\n2\r\n3\r\n");
}

TEST_F(SettingsTest, SavedValuesLoadBack) {
    MutableOptions().soundOn = 0;
    MutableOptions().creditsAnimated = 1;
    MutableOptions().demoEnabled = 0;
    MutableOptions().fastAnimation = 1;
    MutableSeats().playerCount = 3;
    MutableSeats().playerType[1] = 4;
    MutableSeats().playerType[2] = 0;
    MutableSeats().playerType[3] = 2;
    MutableSeats().playerType[4] = -1;
    SaveSettings();
    EXPECT_EQ(ReadFile(SettingsPath()), "0\r\n1\r\n0\r\n1\r\n3\r\n4\r\n0\r\n2\r\n-1\r\n");
    ResetGameState();
    LoadSettings();
    EXPECT_EQ(Values(), (std::array<int, 9>{0, 1, 0, 1, 3, 4, 0, 2, -1}));
}

}  // namespace
