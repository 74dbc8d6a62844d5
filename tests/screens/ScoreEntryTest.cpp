// The name entry after a game that earned a top-ten place: the screen, the
// typed name, Enter and Escape.

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "SessionAccess.h"
#include "presentation/Layout.h"
#include "screens/ScoreEntry.h"
#include "screens/TopScores.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace {

// The area for the typed name starts at x = 250, where the rectangle of the "Enter your name: "
// prompt {20, 280, 250, 325} ends, so a check here does not take in the prompt.
constexpr plat::Rect kEntryRect{250, 281, 550, 330};
constexpr plat::Colour kEntryBlue = plat::Rgb(50, 50, 255);
constexpr unsigned kBackspace = 8;

// The tests reach the prompt in two ways: FinishPracticeGame plays a game to its end, while
// OpenLevelEntry writes the run's results into the state and opens the screen itself. From there
// Type and Key send the input, and the results are read back from gameState, the score lists and
// the canvas.
class ScoreEntryTest : public ScreensTest {
  protected:
    // A Practice game played to its end with one move that takes the whole
    // board, which earns a place in the empty list.
    void FinishPracticeGame() {
        OpenFromMenu(kMenuPractice);
        ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
        UseGroupOf(100);
        ClickCell(1, 10);
        ClickCell(1, 10);
        ASSERT_EQ(gameState.screenState, ScreenState::ScoreNameEntry);
        ASSERT_EQ(gameState.entry.textEntryPurpose, PracticeScoreName);
    }
    // The name prompt of the Level list, as the end of a Level run opens it.
    void OpenLevelEntry(int score) {
        // The run's figures go in before ShowScoreEntry, because the screen prints them as it
        // opens: levelNumber 3, runBestCombo 45 and runSingles 2 are the numbers the Level screen
        // test looks for.
        LiveBoard().displayScore = score;
        LiveLevel().runScore = score;
        LiveLevel().levelNumber = 3;
        LiveLevel().runBestCombo = 45;
        LiveLevel().runSingles = 2;
        MutableEntry().textEntryActive = true;
        MutableScreenState() = ScreenState::ScoreNameEntry;
        ShowScoreEntry(kLevelScores);
        MutableEntry().lastName.clear();
    }
    void Type(const std::string& text) {
        // Sends one OnChar per byte. The unsigned char keeps a byte above 127 from turning
        // negative where plain char is signed, but a two-byte UTF-8 character would arrive as two
        // calls, so the test with an accented letter calls OnChar with its code directly.
        for (unsigned char c : text) {
            Window().OnChar(c);
        }
    }
    ::testing::AssertionResult EntryShows(const std::string& text) {
        // Empty text has no glyphs to compare, so the whole rectangle has to be black.
        if (text.empty()) {
            return IsBlack(kEntryRect);
        }
        return Shows(kEntryRect, [&] {
            Screen().DrawText(text, kEntryRect, plat::kTextLeft,
                              {mediumFont, kEntryBlue, plat::BkMode::Opaque, plat::kBlack});
        });
    }
};

TEST_F(ScoreEntryTest, PracticeScreenShowsScoreBonusAndRating) {
    FinishPracticeGame();
    const int score = LiveBoard().displayScore;
    EXPECT_EQ(LiveBoard().displaySingles, 0);
    EXPECT_TRUE(ShowsTextAs("Your Score: " + std::to_string(score), {60, 145, 560, 180},
                            plat::kTextCenter, mediumFont, plat::Rgb(0, 255, 255)));
    EXPECT_TRUE(ShowsTextAs("No Singles - Double Score Bonus!", {30, 185, 560, 220},
                            plat::kTextCenter, mediumFont, plat::Rgb(0, 255, 255)));
    EXPECT_TRUE(ShowsTextAs("Enter your name: ", {20, 280, 250, 325}, plat::kTextLeft, mediumFont,
                            plat::Rgb(255, 255, 255)));
    EXPECT_EQ(platform->sounds.back().name, "cheers.wav");
    SaveScreen("score-entry-practice");
}

// A score of 0 still gets a rating, and the last sound of the Level prompt is cheers2.wav where
// the Practice prompt has cheers.wav.
TEST_F(ScoreEntryTest, LevelScreenShowsTheRunAndRatesZeroAsPuzzled) {
    OpenLevelEntry(0);
    EXPECT_TRUE(ShowsTextAs("Level Mode Top Scores", {60, 5, 560, 55}, plat::kTextCenter, largeFont,
                            plat::Rgb(255, 0, 0)));
    EXPECT_TRUE(ShowsTextAs("Your Score: 0   Highest Level: 3", {60, 145, 560, 180},
                            plat::kTextCenter, smallFont, plat::Rgb(0, 255, 255)));
    EXPECT_TRUE(ShowsTextAs("Biggest Combo: 45   Number of Singles: 2", {60, 185, 560, 215},
                            plat::kTextCenter, smallFont, plat::Rgb(0, 255, 255)));
    EXPECT_TRUE(ShowsTextAs("Overall Rating:  Puzzled", {60, 225, 560, 275}, plat::kTextCenter,
                            mediumFont, plat::Rgb(255, 128, 0)));
    EXPECT_EQ(platform->sounds.back().name, "cheers2.wav");
    SaveScreen("score-entry-level");
}

TEST_F(ScoreEntryTest, TypedNameGoesIntoTheListOnEnter) {
    FinishPracticeGame();
    const int score = LiveBoard().displayScore;
    Type("Robin");
    EXPECT_EQ(gameState.entry.entryText, "Robin");
    EXPECT_TRUE(EntryShows("Robin"));
    Key(plat::kCmdEnter);

    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_EQ(gameState.entry.textEntryPurpose, 0);
    EXPECT_EQ(gameState.entry.entryText, "");
    EXPECT_EQ(gameState.entry.lastName, "Robin");
    EXPECT_EQ(gameState.entry.defaultName, "Robin");
    EXPECT_EQ(practiceList[1].name, "Robin");
    EXPECT_EQ(practiceList[1].score, score);
    // The list was saved.
    practiceList[1] = {};
    // With the entry blanked in memory first, "Robin" can come back from the file alone.
    ReadTopScoresFile();
    EXPECT_EQ(practiceList[1].name, "Robin");
    // The game screen with its prompt and the list beside it.
    EXPECT_TRUE(ShowsTextAs(" Practice Mode High Scores  :)", {378, 5, 610, 35}, plat::kTextLeft,
                            panelFont, plat::Rgb(255, 128, 0)));
    EXPECT_GT(Screen().PixelAt(120, 120).r, 0);  // the red Yes
    SaveScreen("score-entry-done");

    // Further typing goes nowhere.
    const std::vector<uint32_t> shown = Pixels();
    Type("x");
    EXPECT_EQ(Pixels(), shown);
}

TEST_F(ScoreEntryTest, EnterWithNothingTypedUsesTheDefaultName) {
    // The default is set before the game starts, so it must also last through the play and the
    // opening of the prompt.
    MutableEntry().defaultName = "Snibby";
    FinishPracticeGame();
    Key(plat::kCmdEnter);
    EXPECT_EQ(practiceList[1].name, "Snibby");
    EXPECT_EQ(gameState.entry.defaultName, "Snibby");
}

TEST_F(ScoreEntryTest, LevelEntryReturnsToTheLevelGame) {
    OpenLevelEntry(1234);
    Type("Lev");
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
    EXPECT_EQ(levelList[1].name, "Lev");
    EXPECT_EQ(levelList[1].score, 1234);
    EXPECT_EQ(levelList[1].level, 3);
    EXPECT_TRUE(ShowsTextAs(" Level Mode High Scores:  :)", {378, 5, 610, 35}, plat::kTextLeft,
                            panelFont, plat::Rgb(255, 128, 0)));
}

// Twelve characters are typed and the first ten stay; the surplus is dropped and does not replace
// the tenth.
TEST_F(ScoreEntryTest, TheEleventhCharacterIsIgnored) {
    FinishPracticeGame();
    Type("ABCDEFGHIJKL");
    EXPECT_EQ(gameState.entry.entryText, "ABCDEFGHIJ");
    EXPECT_TRUE(EntryShows("ABCDEFGHIJ"));
    Key(plat::kCmdEnter);
    EXPECT_EQ(practiceList[1].name, "ABCDEFGHIJ");
}

// The limit is ten bytes of UTF-8. Nine letters plus the two bytes of U+00E9 would make 11, so the
// whole character is refused; after a Backspace 8 + 2 = 10 fits exactly.
TEST_F(ScoreEntryTest, NamesAreLimitedByTheirBytesNotCutInsideACharacter) {
    FinishPracticeGame();
    Type("ABCDEFGHI");
    Window().OnChar(0xE9);  // two bytes: there is room for one only
    EXPECT_EQ(gameState.entry.entryText, "ABCDEFGHI");
    Window().OnChar(kBackspace);
    Window().OnChar(0xE9);
    EXPECT_EQ(gameState.entry.entryText, "ABCDEFGH\xC3\xA9");
    // One Backspace has to take both bytes, as removing just 0xA9 would leave half a character
    // behind.
    Window().OnChar(kBackspace);
    EXPECT_EQ(gameState.entry.entryText, "ABCDEFGH");
}

TEST_F(ScoreEntryTest, BackspaceRemovesTheLastCharacterAndRedraws) {
    FinishPracticeGame();
    Type("Bob");
    Window().OnChar(kBackspace);
    EXPECT_EQ(gameState.entry.entryText, "Bo");
    EXPECT_TRUE(EntryShows("Bo"));
    Window().OnChar(kBackspace);
    Window().OnChar(kBackspace);
    EXPECT_EQ(gameState.entry.entryText, "");
    EXPECT_TRUE(EntryShows(""));
    // The name is already empty here, so one more Backspace must change neither the text nor a
    // single pixel.
    const std::vector<uint32_t> shown = Pixels();
    Window().OnChar(kBackspace);  // nothing left to remove
    EXPECT_EQ(Pixels(), shown);
    EXPECT_EQ(gameState.entry.entryText, "");
}

TEST_F(ScoreEntryTest, EscapeAddsNothingAndALaterEnterDoesNothing) {
    FinishPracticeGame();
    Type("Quitter");
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_EQ(practiceList[1].name, "NONE");
    // This Enter comes after the prompt is closed; it must not store the abandoned name or change
    // the screen.
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_EQ(practiceList[1].name, "NONE");
}

TEST_F(ScoreEntryTest, RepaintShowsThePromptWithWhatWasTyped) {
    FinishPracticeGame();
    Type("Kim");
    const std::vector<uint32_t> before = Pixels();
    // The canvas is painted over in a near-black that differs from the real black ground, so a
    // part the repaint misses shows up in the comparison even where it should be black.
    Screen().FillRect({0, 0, 600, 350}, plat::Rgb(9, 9, 9));
    Window().OnEraseBkgnd();
    EXPECT_EQ(gameState.screenState, ScreenState::ScoreNameEntry);
    EXPECT_TRUE(gameState.entry.textEntryActive);
    EXPECT_EQ(Pixels(), before);
    // Enter still stores the name, which shows that the repaint kept the typed text and did not
    // start the entry afresh.
    Key(plat::kCmdEnter);
    EXPECT_EQ(practiceList[1].name, "Kim");
}

}  // namespace
