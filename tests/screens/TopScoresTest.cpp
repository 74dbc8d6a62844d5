// The top-scores page: both lists with their ratings, the banner, the
// buttons and their hover.

#include <string>
#include <vector>

#include "ExpectedColours.h"
#include "ScreensFixture.h"
#include "presentation/Layout.h"
#include "screens/ScoreEntry.h"
#include "screens/TopScores.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Publisher.h"
#include "storage/Scores.h"

namespace {

// The "#1" lines of the two lists. The rows below them are 24 high from y = 115, so rank r starts
// at 115 + 24 * (r - 2): #4 at 163 and #10 at 307.
constexpr plat::Rect kLevelTop{3, 80, 245, 115};
constexpr plat::Rect kPracticeTop{250, 80, 485, 115};

// The tests set the lists first and then open the page, since the scores present at that moment
// decide its sound and whether the banner timer runs.
class TopScoresTest : public ScreensTest {
  protected:
    void FillLists() {
        // Ranks start at 1, so the name at index 0 is a filler. The scores fall with the rank,
        // from 8300 to 2000 in the Level list and from 3700 to 1000 in the Practice list.
        const char* names[] = {"", "Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo"};
        for (int rank = 1; rank <= 10; ++rank) {
            PutEntry(kLevelScores, rank, names[rank], 9000 - 700 * rank, rank);
            PutEntry(kPracticeScores, rank, names[rank], 4000 - 300 * rank);
        }
        // PutEntry changes memory alone; saving gives the file the same lists, so the reset test
        // starts from a file with scores in it.
        SaveTopScores();
    }
    void OpenTopScores() {
        OpenFromMenu(kMenuTopScores);
        ASSERT_EQ(gameState.screenState, ScreenState::TopScores);
    }
    plat::FontHandle ListFont() {
        return Screen().CreateFont({24, 8, 550, plat::FontFace::Vortle});
    }
    ::testing::AssertionResult ShowsOnBlack(std::string_view text, plat::Rect rect, unsigned format,
                                            plat::Colour colour) {
        return Shows(rect, [&] {
            Screen().DrawText(text, rect, format,
                              {smallFont, colour, plat::BkMode::Opaque, plat::kBlack});
        });
    }
};

struct RatingCase {
    ScoreList list;
    int score;
    const char* title;
};

// The ratings are looked up from the list and the score alone, so no game or screen is started
// here.
class RatingTest : public ::testing::TestWithParam<RatingCase> {};

TEST_P(RatingTest, BoundsAreInclusive) {
    EXPECT_EQ(RatingTitle(GetParam().list, GetParam().score), GetParam().title);
}

// Many cases sit in pairs around a bound: in the Level list 500 is still "Puzzled" and 501 is
// "Beginner". The lists have bounds of their own, so the same 500 is already "Beginner" in
// Practice, where "Puzzled" ends at 450.
INSTANTIATE_TEST_SUITE_P(
    Table, RatingTest,
    ::testing::Values(
        RatingCase{kLevelScores, -50, "Puzzled"}, RatingCase{kLevelScores, 0, "Puzzled"},
        RatingCase{kLevelScores, 1, "Puzzled"}, RatingCase{kLevelScores, 500, "Puzzled"},
        RatingCase{kLevelScores, 501, "Beginner"}, RatingCase{kLevelScores, 6789, "Rookie"},
        RatingCase{kLevelScores, 6790, "Sophomore"},
        RatingCase{kLevelScores, 82384, "Vortle Master"}, RatingCase{kLevelScores, 82385, "Zandeo"},
        RatingCase{kLevelScores, 91397, "Zandeo"}, RatingCase{kLevelScores, 91398, "Cheater"},
        RatingCase{kPracticeScores, 450, "Puzzled"}, RatingCase{kPracticeScores, 451, "Beginner"},
        RatingCase{kPracticeScores, 1776, "Novice"}, RatingCase{kPracticeScores, 1777, "Amateur"},
        RatingCase{kPracticeScores, 13500, "Vortle Master"},
        RatingCase{kPracticeScores, 13501, "Zandeo"}, RatingCase{kPracticeScores, 15000, "Zandeo"},
        RatingCase{kPracticeScores, 15001, "Cheater"},
        RatingCase{kPracticeScores, 500, "Beginner"}),
    [](const auto& info) {
        // GoogleTest wants these names unique and made of letters, digits and underscores, so the
        // minus sign is spelled out: -50 becomes LevelMinus50, and the list's name keeps Level500
        // apart from Practice500.
        const int score = info.param.score;
        return std::string(info.param.list == kLevelScores ? "Level" : "Practice") +
               (score < 0 ? "Minus" + std::to_string(-score) : std::to_string(score));
    });

// With no score in either list there is nothing for the banner to alternate, so the timer stays
// off and the page is met with boos.
TEST_F(TopScoresTest, EmptyListsShowZerosBoosAndNoBanner) {
    OpenTopScores();
    EXPECT_FALSE(platform->TimerRunning(BannerTimer));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"boos.wav"});
    EXPECT_EQ(gameState.topScores.levelTopTitle, " ");
    EXPECT_EQ(gameState.topScores.practiceTopTitle, " ");
    // The title's two pieces: 20 steps of 10 ms.
    EXPECT_EQ(Waits(), std::vector<int>(20, 10));
    EXPECT_TRUE(ShowsTextAs("#1: 0 ", kLevelTop, plat::kTextLeft, smallFont, kWhite));
    EXPECT_TRUE(ShowsTextAs("#2: 0 ", {7, 115, 245, 139}, plat::kTextLeft, ListFont(),
                            plat::Rgb(255, 128, 0)));
    EXPECT_TRUE(ShowsTextAs("#10: 0 ", {255, 307, 485, 331}, plat::kTextLeft, ListFont(),
                            plat::Rgb(255, 255, 0)));
    SaveScreen("top-scores-empty");
}

TEST_F(TopScoresTest, FullListsShowNamesRatingsAndColoursByRank) {
    FillLists();
    // These replace the rank 1 entries without saving, so the page has to show the lists as they
    // stand in memory. 82384 is the last "Vortle Master" score in the Level list, 13501 the first
    // "Zandeo" in Practice.
    PutEntry(kLevelScores, 1, "Max", 82384);
    PutEntry(kPracticeScores, 1, "Pia", 13501);
    OpenTopScores();
    EXPECT_TRUE(platform->TimerRunning(BannerTimer));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"cheers.wav"});
    EXPECT_EQ(gameState.topScores.levelTopTitle, " Vortle Master");
    EXPECT_EQ(gameState.topScores.practiceTopTitle, " Zandeo");
    EXPECT_EQ(gameState.topScores.bannerPhase, 2);
    EXPECT_TRUE(
        ShowsTextAs("#1: 82384 Vortle Master", kLevelTop, plat::kTextLeft, smallFont, kWhite));
    // 9000 - 700 * 2 = 7600: Sophomore; 4000 - 300 * 6 = 2200: Apprentice.
    EXPECT_TRUE(ShowsTextAs("#2: 7600 Bo (Sophomore)", {7, 115, 245, 139}, plat::kTextLeft,
                            ListFont(), plat::Rgb(255, 128, 0)));
    EXPECT_TRUE(ShowsTextAs("#6: 2200 Flo (Apprentice)", {255, 211, 485, 235}, plat::kTextLeft,
                            ListFont(), plat::Rgb(255, 0, 255)));
    EXPECT_TRUE(ShowsTextAs("#4: 6200 Di (Rookie)", {7, 163, 245, 187}, plat::kTextLeft, ListFont(),
                            plat::Rgb(0, 255, 0)));
    // 4000 - 300 * 9 = 1300. Rank 9 has the same yellow that rank 10 has on the empty page.
    EXPECT_TRUE(ShowsTextAs("#9: 1300 Ivy (Freshman)", {255, 283, 485, 307}, plat::kTextLeft,
                            ListFont(), plat::Rgb(255, 255, 0)));
    SaveScreen("top-scores-full");
}

TEST_F(TopScoresTest, BannerAlternatesTitleAndNameEverySecond) {
    // 600 lies above the 500 that ends "Puzzled", hence "Beginner". The Practice list stays empty
    // to show that its line is not part of the alternation.
    PutEntry(kLevelScores, 1, "Max", 600);
    OpenTopScores();
    ASSERT_TRUE(platform->TimerRunning(BannerTimer));
    const std::string title = "#1: 600 Beginner";
    const std::string name = "#1: 600 Max";

    // The page opens with the title form and phase 2. A tick in phase 2 draws the title and goes
    // to 1, the next draws the name and goes to 2, so the name first shows after two seconds.
    platform->AdvanceTime(1000);  // the first tick shows the title form again
    EXPECT_EQ(gameState.topScores.bannerPhase, 1);
    EXPECT_TRUE(ShowsOnBlack(title, kLevelTop, plat::kTextLeft, kWhite));
    platform->AdvanceTime(1000);
    EXPECT_EQ(gameState.topScores.bannerPhase, 2);
    EXPECT_TRUE(ShowsOnBlack(name, kLevelTop, plat::kTextLeft, kWhite));
    platform->AdvanceTime(1000);
    EXPECT_TRUE(ShowsOnBlack(title, kLevelTop, plat::kTextLeft, kWhite));
    // The empty Practice list's line is left alone.
    EXPECT_TRUE(ShowsTextAs("#1: 0 ", kPracticeTop, plat::kTextLeft, smallFont, kWhite));

    // Leaving for the menu stops the banner.
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(platform->TimerRunning(BannerTimer));
}

TEST_F(TopScoresTest, HoverHighlightsOneButton) {
    OpenTopScores();
    Move(530, 150);
    EXPECT_EQ(gameState.view.topScoresHot, 2);
    EXPECT_TRUE(ShowsOnBlack("Online\nScores", {490, 120, 585, 180}, plat::kTextCenter, kWhite));
    EXPECT_TRUE(
        ShowsOnBlack("Main\nMenu", {490, 270, 585, 330}, plat::kTextCenter, plat::Rgb(0, 255, 0)));
    SaveScreen("top-scores-hover");
    Move(300, 150);
    EXPECT_EQ(gameState.view.topScoresHot, 0);
    EXPECT_TRUE(ShowsOnBlack("Online\nScores", {490, 120, 585, 180}, plat::kTextCenter,
                             plat::Rgb(128, 128, 255)));
}

TEST_F(TopScoresTest, SendInScoresWorksOnceUntilEnteredAgainFromTheMenu) {
    OpenTopScores();
    Click(530, 70);
    EXPECT_TRUE(gameState.topScores.scoresSent);
    ASSERT_EQ(mailSent->sent.size(), 1u);
    EXPECT_EQ(mailSent->sent[0].message.subject, "QIRO Vortle High Scores");
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "Your scores have been successfully submitted for posting online!");
    const std::vector<uint32_t> grey = Pixels();
    Click(530, 70);
    EXPECT_EQ(Pixels(), grey);
    EXPECT_EQ(mailSent->sent.size(), 1u);
    // Grey even while hovered.
    Move(530, 70);
    EXPECT_TRUE(ShowsOnBlack("Send in\nScores", {490, 45, 585, 105}, plat::kTextCenter,
                             plat::Rgb(128, 128, 128)));
    // Reset Scores redraws the page but keeps the button grey.
    Click(530, 220);
    EXPECT_TRUE(gameState.topScores.scoresSent);

    Move(300, 150);
    Click(530, 300);  // Main Menu
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    // Opening the page from the menu clears scoresSent, whereas the redraw after Reset Scores
    // above kept it.
    OpenTopScores();
    EXPECT_FALSE(gameState.topScores.scoresSent);
    EXPECT_TRUE(ShowsOnBlack("Send in\nScores", {490, 45, 585, 105}, plat::kTextCenter,
                             plat::Rgb(255, 0, 0)));
}

TEST_F(TopScoresTest, OnlineScoresMinimisesTheWindow) {
    OpenTopScores();
    Click(530, 150);
    EXPECT_EQ(platform->minimizeCount, 1);
    EXPECT_EQ(platform->restoreCount, 0);
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_EQ(gameState.screenState, ScreenState::TopScores);
    // The publisher's page, in the player's browser.
    EXPECT_EQ(system.Pages(), std::vector<std::string>{publisherSettings.topScoresPageUrl});
}

// With no browser to start, the window comes back and a box says so; the
// screen stays as it was.
TEST_F(TopScoresTest, OnlineScoresWithoutABrowserSaysSo) {
    OpenTopScores();
    platform->ClearRecords();
    // From here no browser can be started. The window is still expected to be minimised once, and
    // one restore must undo it.
    system.browserStarts = false;
    Click(530, 150);
    EXPECT_EQ(platform->minimizeCount, 1);
    EXPECT_EQ(platform->restoreCount, 1);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "No web browser could be started to show the top scores page:\n" +
                  publisherSettings.topScoresPageUrl +
                  "\n\nInstall a web browser, or open that page in yours.");
    EXPECT_EQ(platform->messages[0].caption, "QIRO Vortle High Scores");
    EXPECT_EQ(gameState.screenState, ScreenState::TopScores);
}

TEST_F(TopScoresTest, ResetScoresClearsAndSavesBothLists) {
    FillLists();
    OpenTopScores();
    // Drops the cheers of the opening, so the boos below belong to the reset.
    platform->ClearRecords();
    Click(530, 220);
    EXPECT_EQ(gameState.screenState, ScreenState::TopScores);
    EXPECT_EQ(levelList[1].score, 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"boos.wav"});
    EXPECT_FALSE(platform->TimerRunning(BannerTimer));
    // A made-up entry in memory makes sure the 0 below is read from the file and is not left over
    // from the reset.
    PutEntry(kLevelScores, 1, "Stale", 5);
    ReadTopScoresFile();
    EXPECT_EQ(levelList[1].score, 0);
    EXPECT_EQ(practiceList[10].name, "NONE");
}

TEST_F(TopScoresTest, MainMenuButtonStopsTheBanner) {
    // The lists need scores: with empty ones the timer would not start and the last check would
    // prove nothing.
    FillLists();
    OpenTopScores();
    Click(530, 300);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(platform->TimerRunning(BannerTimer));
}

TEST_F(TopScoresTest, TheDemoPageHasNoButtonsAndNoSound) {
    FillLists();
    // The state is put on Demo before the page is shown, because ShowTopScores is called directly
    // here and has to leave out the buttons and the sound in that state.
    MutableScreenState() = ScreenState::Demo;
    ShowTopScores();
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    EXPECT_TRUE(Sounds().empty());
    // This rectangle covers the button column, from the top of "Send in Scores" at 45 to the
    // bottom of "Main Menu" at 330.
    EXPECT_TRUE(IsBlack({490, 45, 585, 330}));
    EXPECT_TRUE(platform->TimerRunning(BannerTimer));
}

}  // namespace
