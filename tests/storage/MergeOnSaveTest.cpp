// Two games in one home: each loads the top scores and the settings at its
// start and saves later; a save brings its own change to the file as it is
// at that moment, so that nothing the other game saved meanwhile is lost.
// The other game is a real second process (OtherGame), which runs the other
// game's part of a case of the tables below.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SessionAccess.h"
#include "StorageFixture.h"
#include "armour/Armour.h"
#include "state/GameState.h"
#include "storage/FileStore.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

namespace {

using MergeOnSaveTest = StorageTest;

// A game's end with a top score: the name entry's name, then the entry.
void EnterPractice(const char* name, int score) {
    MutableEntry().lastName = name;
    LiveBoard().displayScore = score;
    AddTopScore(kPracticeScores);
}

void EnterLevel(const char* name, int level, int score) {
    MutableEntry().lastName = name;
    LiveLevel().levelNumber = level;
    LiveLevel().runScore = score;
    AddTopScore(kLevelScores);
}

struct Lists {
    std::vector<std::string> practice;  // "name score" of the ranks in use
    std::vector<std::string> level;     // "name level score"
};

Lists InMemory() {
    Lists lists;
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        if (practiceList[r].score != 0)
            lists.practice.push_back(practiceList[r].name + " " +
                                     std::to_string(practiceList[r].score));
        if (levelList[r].score != 0)
            lists.level.push_back(levelList[r].name + " " + std::to_string(levelList[r].level) +
                                  " " + std::to_string(levelList[r].score));
    }
    return lists;
}

// The lists a file holds (the ones in memory are put back afterwards).
Lists InFile(const std::string& bytes) {
    TopScoreEntry level[kTopScoreRanks + 1];
    TopScoreEntry practice[kTopScoreRanks + 1];
    std::copy(std::begin(levelList), std::end(levelList), level);
    std::copy(std::begin(practiceList), std::end(practiceList), practice);
    for (int r = 1; r <= kTopScoreRanks; ++r)
        levelList[r] = practiceList[r] = TopScoreEntry{};
    const auto payload = DecodeArmour(bytes);
    if (payload)
        ParseTopScoresPayload(std::string(payload->begin(), payload->end()));
    const Lists lists = InMemory();
    std::copy(std::begin(level), std::end(level), levelList);
    std::copy(std::begin(practice), std::end(practice), practiceList);
    return lists;
}

struct MergedScoresCase {
    const char* name;
    std::function<void()> before;  // what the file held when both games started
    std::function<void()> other;   // the other game's save, after both loaded
    std::function<void()> here;    // this game's save, after that
    Lists expected;                // on the disk and in memory
};

// The two games of a new player: 540 saved first, 659 fifteen seconds later.
const MergedScoresCase kScoresCases[] = {
    {"two practice scores",
     [] {},
     [] { EnterPractice("Ann", 540); },
     [] { EnterPractice("Bob", 659); },
     {{"Bob 659", "Ann 540"}, {}}},
    {"one list each",
     [] {},
     [] { EnterLevel("Ann", 3, 900); },
     [] { EnterPractice("Bob", 659); },
     {{"Bob 659"}, {"Ann 3 900"}}},
    {"a clear stays a clear",
     [] {
         EnterPractice("Old", 800);
         EnterLevel("Old", 2, 700);
     },
     [] { ClearTopScores(); },
     [] { EnterPractice("Bob", 100); },
     {{"Bob 100"}, {}}},
    {"a score the other game pushed out of the list",
     [] {
         for (int r = 1; r <= kTopScoreRanks; ++r)
             EnterPractice("Old", 100 * r);
     },
     [] {
         for (int r = 1; r <= kTopScoreRanks; ++r)
             EnterPractice("Top", 5000);
     },
     [] { EnterPractice("Bob", 150); },
     {std::vector<std::string>(kTopScoreRanks, "Top 5000"), {}}},
};

// The other game: loads the lists, then saves its change of the case.
int OtherScoresGame(child::ParentLink& parent, const std::vector<std::string>& words) {
    const MergedScoresCase& c = kScoresCases[std::stoi(words.at(0))];
    return child::RunSteps(parent, {[] { LoadTopScores(kLevelScores); }, c.other});
}
const child::RoleName kOtherScoresGame("other-scores-game", OtherScoresGame);

TEST_F(MergeOnSaveTest, TopScoresOfTheOtherGameSurviveThisGamesSave) {
    for (std::size_t i = 0; i < std::size(kScoresCases); ++i) {
        const MergedScoresCase& c = kScoresCases[i];
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(DataDir());
        for (int r = 1; r <= kTopScoreRanks; ++r)
            levelList[r] = practiceList[r] = TopScoreEntry{};
        LoadTopScores(kLevelScores);
        c.before();
        OtherGame other("other-scores-game", {std::to_string(i)});
        ASSERT_TRUE(other.Step());
        LoadTopScores(kLevelScores);
        ASSERT_TRUE(other.Step());
        ASSERT_TRUE(other.Finish());
        c.here();
        const Lists disk = InFile(ReadFile(TopScoresPath()));
        EXPECT_EQ(disk.practice, c.expected.practice);
        EXPECT_EQ(disk.level, c.expected.level);
        // The lists on the screen are the merged ones.
        const Lists memory = InMemory();
        EXPECT_EQ(memory.practice, c.expected.practice);
        EXPECT_EQ(memory.level, c.expected.level);
    }
}

std::array<int, 9> SettingsValues() {
    const auto& o = gameState.options;
    const auto& s = gameState.seats;
    return {o.soundOn,       o.creditsAnimated, o.demoEnabled,   o.fastAnimation, s.playerCount,
            s.playerType[1], s.playerType[2],   s.playerType[3], s.playerType[4]};
}

struct MergedSettingsCase {
    const char* name;
    std::function<void()> other;  // the other game's change and save
    std::function<void()> here;   // this game's, after that
    std::array<int, 9> expected;  // on the disk and in memory
};

const MergedSettingsCase kSettingsCases[] = {
    {"two options",
     [] {
         MutableOptions().soundOn = 0;
         SaveSettings();
     },
     [] {
         MutableOptions().demoEnabled = 0;
         SaveSettings();
     },
     {0, 2, 0, 0, 4, 0, 1, 2, 3}},
    {"one value changed by both, the later save wins",
     [] {
         MutableOptions().fastAnimation = 1;
         MutableSeats().playerCount = 2;
         SaveSettingsWithLineUp();
     },
     [] {
         MutableSeats().playerCount = 3;
         SaveSettingsWithLineUp();
     },
     {1, 2, 1, 1, 3, 0, 1, 2, 3}},
    {"a line-up and an option",
     [] {
         MutableSeats().playerCount = 2;
         MutableSeats().playerType[2] = 4;
         SaveSettingsWithLineUp();
     },
     [] {
         MutableOptions().soundOn = 0;
         SaveSettings();
     },
     {0, 2, 1, 0, 2, 0, 4, 2, 3}},
    // The line-up on the screen when a versus game starts is the one
    // saved, even where it is what this game loaded.
    {"the line-up a versus game starts with",
     [] {
         MutableSeats().playerType[4] = 1;
         MutableOptions().soundOn = 0;
         SaveSettingsWithLineUp();
     },
     [] { SaveSettingsWithLineUp(); },
     {0, 2, 1, 0, 4, 0, 1, 2, 3}},
};

// The other game: loads the settings, then saves its change of the case.
int OtherSettingsGame(child::ParentLink& parent, const std::vector<std::string>& words) {
    const MergedSettingsCase& c = kSettingsCases[std::stoi(words.at(0))];
    return child::RunSteps(parent, {[] { LoadSettings(); }, c.other});
}
const child::RoleName kOtherSettingsGame("other-settings-game", OtherSettingsGame);

TEST_F(MergeOnSaveTest, SettingsChangedByTheOtherGameSurviveThisGamesSave) {
    for (std::size_t i = 0; i < std::size(kSettingsCases); ++i) {
        const MergedSettingsCase& c = kSettingsCases[i];
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(DataDir());
        ResetGameState();
        LoadSettings();
        OtherGame other("other-settings-game", {std::to_string(i)});
        ASSERT_TRUE(other.Step());
        LoadSettings();
        ASSERT_TRUE(other.Step());
        ASSERT_TRUE(other.Finish());
        c.here();
        const std::array<int, 9> memory = SettingsValues();
        EXPECT_EQ(memory, c.expected);
        ResetGameState();
        LoadSettings();
        EXPECT_EQ(SettingsValues(), c.expected);
    }
}

}  // namespace
