// Ctrl+C clears both lists from anywhere and redraws what shows them.

#include <vector>

#include "ExpectedColours.h"
#include "ScreensFixture.h"
#include "SessionAccess.h"
#include "presentation/Layout.h"
#include "screens/ScoreEntry.h"
#include "screens/TopScores.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace {

// Sends the clear-scores command in different screen states and checks the score lists, the score
// file and the picture. SetUp puts an entry at the top of both lists and saves them, so a clear
// has something to remove in memory and on disk. A test then brings up its state, sends the key
// and compares what is drawn with the expected text or with pixels taken beforehand. The lists and
// the game state are shared globals, so the order of these steps matters.
class ClearScoresTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        PutEntry(kLevelScores, 1, "Lee", 4000, 2);
        PutEntry(kPracticeScores, 1, "Pat", 3000);
        SaveTopScores();
    }
    // Both lists are empty, in memory and in the file.
    void ExpectCleared() {
        EXPECT_EQ(levelList[1].score, 0);
        EXPECT_EQ(practiceList[1].score, 0);
        // Dirties the level list in memory, so that the "NONE" found after the read must come from
        // the file and not from the clear just checked.
        PutEntry(kLevelScores, 1, "Stale", 1);
        ReadTopScoresFile();
        EXPECT_EQ(levelList[1].name, "NONE");
        EXPECT_EQ(practiceList[1].name, "NONE");
    }
    ::testing::AssertionResult SideListTopIsEmpty() {
        return ShowsTextAs("  #1: 0 ", {378, 38, 610, 58}, plat::kTextLeft, panelFont, kOrange);
    }
    void EmptyTheBoard() {
        for (auto& column : LiveBoard().board) {
            for (int& cell : column) {
                cell = 0;
            }
        }
    }
};

TEST_F(ClearScoresTest, OnTheTopScoresPageRedrawsIt) {
    OpenFromMenu(kMenuTopScores);
    EXPECT_TRUE(platform->TimerRunning(BannerTimer));
    // Drops what opening the page recorded, as the sounds are compared below as an exact list.
    platform->ClearRecords();
    Key(plat::kCmdClearScores);
    ExpectCleared();
    EXPECT_EQ(gameState.screenState, ScreenState::TopScores);
    EXPECT_FALSE(platform->TimerRunning(BannerTimer));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"boos.wav"});
    EXPECT_TRUE(ShowsTextAs("#1: 0 ", {3, 80, 245, 115}, plat::kTextLeft, smallFont,
                            plat::Rgb(255, 255, 255)));
}

TEST_F(ClearScoresTest, DuringAPracticeGameRedrawsBoardAndList) {
    OpenFromMenu(kMenuPractice);
    UseGroupOf(30);
    const std::vector<uint32_t> before = Pixels();
    Key(plat::kCmdClearScores);
    ExpectCleared();
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_TRUE(SideListTopIsEmpty());
    // The board is drawn again as it was.
    const std::vector<uint32_t> after = Pixels();
    int differing = 0;
    // Only the board's side is compared: the score list, from x = 378 on, is meant to change.
    for (int y = 0; y < 343; ++y) {
        for (int x = 0; x < 343; ++x) {
            differing += after[y * Screen().Width() + x] != before[y * Screen().Width() + x];
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(ClearScoresTest, AfterAPracticeGameShowsThePromptAndTheList) {
    OpenFromMenu(kMenuPractice);
    // With no piece left the game counts as over, though the screen state stays that of the
    // running game.
    EmptyTheBoard();
    MutableEntry().textEntryActive = true;
    Key(plat::kCmdClearScores);
    ExpectCleared();
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_TRUE(SideListTopIsEmpty());
    // (120, 120) lies inside the Yes word, whose corner is at (105, 100); on plain black the red
    // channel would be 0.
    EXPECT_GT(Screen().PixelAt(120, 120).r, 0);  // the red Yes
}

TEST_F(ClearScoresTest, DuringALevelInProgressDrawsNothing) {
    OpenFromMenu(kMenuLevel);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
    // The case depends on this: with an empty board the same key draws the prompt and the list.
    ASSERT_TRUE(PiecesLeft(LiveBoard()));
    const std::vector<uint32_t> before = Pixels();
    Key(plat::kCmdClearScores);
    ExpectCleared();
    EXPECT_EQ(Pixels(), before);
}

TEST_F(ClearScoresTest, AfterALevelRunShowsThePromptAndTheList) {
    OpenFromMenu(kMenuLevel);
    EmptyTheBoard();
    MutableEntry().textEntryActive = true;
    Key(plat::kCmdClearScores);
    ExpectCleared();
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_TRUE(ShowsTextAs("  #1: 0 ", {378, 38, 610, 58}, plat::kTextLeft, panelFont, kOrange));
    EXPECT_TRUE(ShowsTextAs(" Level Mode High Scores:  :)", {378, 5, 610, 35}, plat::kTextLeft,
                            panelFont, kOrange));
}

TEST_F(ClearScoresTest, ElsewhereOnlyClears) {
    // The main menu, the options screen and the name prompt keep what they show.
    for (ScreenState state :
         {ScreenState::MainMenu, ScreenState::Options, ScreenState::ScoreNameEntry}) {
        SCOPED_TRACE(state);
        // Put back on each pass, since the pass before cleared it and the score check would then
        // prove nothing.
        PutEntry(kLevelScores, 1, "Lee", 4000, 2);
        MutableScreenState() = state;
        // True for the name prompt alone, so the last check catches an entry wrongly ended as well
        // as one wrongly started.
        MutableEntry().textEntryActive = state == ScreenState::ScoreNameEntry;
        const std::vector<uint32_t> before = Pixels();
        Key(plat::kCmdClearScores);
        EXPECT_EQ(levelList[1].score, 0);
        EXPECT_EQ(Pixels(), before);
        EXPECT_EQ(gameState.screenState, state);
        EXPECT_EQ(gameState.entry.textEntryActive, state == ScreenState::ScoreNameEntry);
    }
}

}  // namespace
