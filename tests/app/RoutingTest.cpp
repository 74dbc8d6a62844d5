/*
 * Sends simulated clicks, pointer moves, accelerator keys and elapsed time to the main window,
 * then checks which screen the game is on and which timers still run. Tests built on AppTest call
 * Start first, put the state they need in place through the Mutable and Live accessors, and read
 * the result from gameState and the platform object. Much of it turns on the idle timer: it counts
 * on the main menu, mouse input can restart it, and when it runs out with the demo on a lesson
 * begins. The region edge test needs no window and asks MenuItemAt directly.
 */
#include "AppFixture.h"
#include "SessionAccess.h"
#include "board/Board.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

// One click on the main menu and the screen it should lead to. The name becomes the suffix of the
// generated test, so it has to be unique and hold only letters, digits or underscores.
struct MenuCase {
    const char* name;
    plat::Point point;
    ScreenState expectedState;
};

class MenuClickTest : public AppTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuClickTest, RegionLeadsToItsScreen) {
    const MenuCase& c = GetParam();
    Start();
    // Without this check the last timer expectation could pass simply because the idle count had
    // not been running.
    ASSERT_TRUE(platform->TimerRunning(IdleTimer));
    // A lit item is planted so that the reset to 0 after the click can be seen.
    MutableView().hotItem = 3;
    Click(c.point.x, c.point.y);
    EXPECT_EQ(gameState.screenState, c.expectedState) << c.name;
    EXPECT_EQ(gameState.view.hotItem, 0) << c.name;
    // Leaving the main menu stops the idle count.
    EXPECT_FALSE(platform->TimerRunning(IdleTimer)) << c.name;
    EXPECT_TRUE(platform->WindowExists());
}

// VersusSlantedEdge clicks close to the region's left side: x 106 is inside at y 145, while
// further down, at y 194, even x 110 is outside. The other points lie further in.
INSTANTIATE_TEST_SUITE_P(
    Regions, MenuClickTest,
    ::testing::Values(MenuCase{"Level", {50, 120}, ScreenState::LevelGame},
                      MenuCase{"Versus", {150, 170}, ScreenState::VersusSetup},
                      MenuCase{"VersusSlantedEdge", {106, 145}, ScreenState::VersusSetup},
                      MenuCase{"SplitScreen", {240, 220}, ScreenState::SplitScreenNotice},
                      MenuCase{"Practice", {370, 220}, ScreenState::PracticeGame},
                      MenuCase{"Options", {470, 150}, ScreenState::Options},
                      MenuCase{"Email", {70, 260}, ScreenState::EmailSetup},
                      // The credits run to their end inside the
                      // click; the screens tests follow them.
                      MenuCase{"TopScores", {520, 260}, ScreenState::TopScores}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, LevelModeRegionStartsTheFirstLevel) {
    Start();
    // Starting from 7 shows that the click begins a new game at level 1 instead of carrying on
    // from the level already stored.
    LiveLevel().levelNumber = 7;
    MutableView().gameButtonHot = 1;
    Click(50, 120);
    EXPECT_EQ(LiveLevel().levelNumber, 1);
    EXPECT_EQ(gameState.view.gameButtonHot, 0);
}

// Pins the borders of the click regions, with item 0 meaning that no region was hit. Left and top
// edges belong to a region while right and bottom edges do not: for the credits, (349, 42) is a
// hit and (350, 42) is a miss. Slanted sides are sampled at two places, so the left edge of Versus
// runs from x 104 at y 140 to somewhere between 110 and 113 at y 194.
TEST(MenuRegions, EdgesFollowTheirCorners) {
    // The regions have to exist before the lookups below, and no Start call runs here.
    CreateMenuRegions();
    struct {
        plat::Point p;
        int item;
    } cases[] = {
        {{106, 145}, kMenuVersus},  // inside the slanted left edge
        {{110, 194}, 0},            // left of it near the bottom
        {{113, 194}, kMenuVersus},  //
        {{104, 140}, kMenuVersus},  // top-left corner
        {{188, 170}, 0},            // right edge is outside
        {{13, 90}, kMenuLevel},     // top-left corner is inside
        {{85, 120}, 0},             // right edge is outside
        {{13, 150}, 0},             // bottom edge is outside
        {{101, 230}, kMenuEmail},   // the e-mail region rises to 229 on its right
        {{40, 230}, 0},             // but not on its left
        {{559, 230}, kMenuTopScores},
        {{490, 231}, 0},
        {{329, 22}, kMenuCredits},
        {{349, 42}, kMenuCredits},
        {{350, 42}, 0},
        {{586, 116}, kMenuQuit},
        {{300, 100}, 0},
    };
    // The point is printed on a mismatch because the rows have no names, and the loop goes on so
    // that one run reports all the wrong edges.
    for (const auto& c : cases) {
        EXPECT_EQ(MenuItemAt(c.p), c.item) << c.p.x << "," << c.p.y;
    }
}

TEST_F(AppTest, QuitRegionClosesTheGameAndStopsTheDemoTimers) {
    Start();
    MutableOptions().demoEnabled = 1;
    MutableOptions().soundOn = 0;
    // No lesson is running, so the step timer is set by hand to give the quit click something to
    // stop.
    platform->SetTimer(DemoStepTimer, 250);
    Click(560, 100);
    EXPECT_FALSE(platform->WindowExists());
    EXPECT_FALSE(platform->TimerRunning(IdleTimer));
    EXPECT_FALSE(platform->TimerRunning(DemoStepTimer));
}

TEST_F(AppTest, MenuClickOutsideTheItemsRestartsTheIdleCountOnlyWithTheDemoOn) {
    Start();
    MutableOptions().demoEnabled = 1;
    platform->AdvanceTime(10000);
    // The point (300, 100) belongs to no menu item, so the screen stays the same and only the idle
    // count is affected.
    Click(300, 100);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    ASSERT_TRUE(platform->TimerRunning(IdleTimer));
    // Ten seconds have already passed, so a due time a full 30000 ms from now means that the wait
    // began afresh at the click.
    EXPECT_EQ(platform->Timers().at(IdleTimer).dueMs, platform->NowMs() + 30000);

    // With the demo off the same click stops the running count and does not set it again.
    MutableOptions().demoEnabled = 0;
    Click(300, 100);
    EXPECT_FALSE(platform->TimerRunning(IdleTimer));
}

TEST_F(AppTest, MouseActivityKeepsTheDemoFromStarting) {
    Start();
    MutableOptions().demoEnabled = 1;
    // Ten rounds of 20 s add up to 200 s, far beyond the 30 s wait, yet no single gap between
    // moves reaches 30 s. A lesson would start here if a move failed to restart the count.
    for (int i = 0; i < 10; ++i) {
        platform->AdvanceTime(20000);
        Move(300, 300);
    }
    EXPECT_EQ(gameState.demo.demoLesson, 5);  // no lesson has started
    // No move follows the last one, so the wait runs out after exactly 30 s and demoLesson goes
    // from 5 to 1.
    platform->AdvanceTime(30000);
    EXPECT_EQ(gameState.demo.demoLesson, 1);
}

TEST_F(AppTest, EveryButtonRestartsTheIdleCountOnTheMenu) {
    Start();
    MutableOptions().demoEnabled = 1;
    using Handler = void (CMainWindow::*)(plat::Point);
    // The handlers are called through member pointers, so one body covers the four of them without
    // going through the Click helper.
    for (Handler h : {&CMainWindow::OnLButtonDown, &CMainWindow::OnRButtonDown,
                      &CMainWindow::OnRButtonUp, &CMainWindow::OnRButtonDblClk}) {
        // Stays below the 30 s wait; otherwise the timer would fire between two presses, start a
        // lesson and take the window off the menu.
        platform->AdvanceTime(25000);
        (Window().*h)({300, 300});
        EXPECT_EQ(platform->Timers().at(IdleTimer).dueMs, platform->NowMs() + 30000);
    }
    // A double click only shows the cursor again.
    platform->AdvanceTime(25000);
    // The last restart was 25 s ago, so 30000 - 25000 = 5000 ms must still be left. A restart
    // would show 30000 here.
    Window().OnLButtonDblClk({300, 300});
    EXPECT_EQ(platform->Timers().at(IdleTimer).dueMs, platform->NowMs() + 5000);
}

TEST_F(AppTest, IdleTicksStartALessonOnlyWithTheDemoOn) {
    Start();
    MutableOptions().demoEnabled = 0;
    // Three full waits pass without a lesson. The timer repeats, so the next tick comes 30 s
    // later, which is what the second half of the test relies on.
    platform->AdvanceTime(90000);
    EXPECT_EQ(gameState.demo.demoLesson, 5);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_TRUE(platform->TimerRunning(IdleTimer));  // still ticking, doing nothing

    MutableOptions().demoEnabled = 1;
    // A leftover score shows that starting the lesson clears it.
    LiveBoard().displayScore = 77;
    platform->AdvanceTime(30000);
    EXPECT_EQ(gameState.demo.demoLesson, 1);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    EXPECT_EQ(LiveBoard().displayScore, 0);
    EXPECT_FALSE(platform->TimerRunning(IdleTimer));  // the lesson stopped the idle count
}

TEST_F(AppTest, MouseMovesWithTheDemoOffDoNotRestartTheIdleCount) {
    Start();
    MutableOptions().demoEnabled = 0;
    // The due time is an absolute clock value, so letting time pass does not change it but a
    // restart would. Unlike a click with the demo off, which stops the count, a move leaves it as
    // it was.
    const int64_t due = platform->Timers().at(IdleTimer).dueMs;
    platform->AdvanceTime(1000);
    Move(10, 10);
    EXPECT_EQ(platform->Timers().at(IdleTimer).dueMs, due);
}

// Follows hotItem as the pointer goes from one item to another and then to (300, 100), where no
// region lies and the value has to fall back to 0.
TEST_F(AppTest, HoverRedrawsTheMenuOnlyWhenTheItemChanges) {
    Start();
    Move(150, 170);
    EXPECT_EQ(gameState.view.hotItem, kMenuVersus);
    Move(240, 220);
    EXPECT_EQ(gameState.view.hotItem, kMenuSplitScreen);
    Move(300, 100);
    EXPECT_EQ(gameState.view.hotItem, 0);
}

// A screen and the one that Escape should lead to; the two are equal where Escape is ignored.
struct EscapeCase {
    const char* name;
    ScreenState state;
    ScreenState expected;
};

class EscapeTest : public AppTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, LeavesTheScreen) {
    const EscapeCase& c = GetParam();
    Start();
    // The state is written directly, without the steps that normally open the screen, so Escape
    // has only the stored state to work from.
    MutableScreenState() = c.state;
    // Marks a prompt as open for these two states, so that the check below can see Escape close
    // it.
    MutableEntry().textEntryActive =
        c.state == ScreenState::ScoreNameEntry || c.state == ScreenState::EmailSetup;
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, c.expected) << c.name;
    // Screens that return to LevelGame, Options or EmailTurn skip these checks, because they do
    // not end on the menu, where the idle count belongs.
    if (c.expected == ScreenState::MainMenu && c.state != ScreenState::MainMenu &&
        c.state != ScreenState::Credits) {
        EXPECT_TRUE(platform->TimerRunning(IdleTimer)) << c.name;  // the menu was drawn
        EXPECT_FALSE(gameState.entry.textEntryActive) << c.name;
    }
}

// Escape usually goes to the main menu. The exceptions are MainMenu and Credits, which stay put,
// and three screens that step back to the one they belong to: LevelSummary to LevelGame,
// ShortcutKeys to Options and EmailNameEntry to EmailTurn.
INSTANTIATE_TEST_SUITE_P(
    States, EscapeTest,
    ::testing::Values(
        EscapeCase{"MainMenu", ScreenState::MainMenu, ScreenState::MainMenu},
        EscapeCase{"Credits", ScreenState::Credits, ScreenState::Credits},
        EscapeCase{"SplitScreenNotice", ScreenState::SplitScreenNotice, ScreenState::MainMenu},
        EscapeCase{"Options", ScreenState::Options, ScreenState::MainMenu},
        EscapeCase{"TopScores", ScreenState::TopScores, ScreenState::MainMenu},
        EscapeCase{"LevelGame", ScreenState::LevelGame, ScreenState::MainMenu},
        EscapeCase{"VersusGame", ScreenState::VersusGame, ScreenState::MainMenu},
        EscapeCase{"PracticeGame", ScreenState::PracticeGame, ScreenState::MainMenu},
        EscapeCase{"EmailSetup", ScreenState::EmailSetup, ScreenState::MainMenu},
        EscapeCase{"VersusSetup", ScreenState::VersusSetup, ScreenState::MainMenu},
        EscapeCase{"LevelSummary", ScreenState::LevelSummary, ScreenState::LevelGame},
        EscapeCase{"ShortcutKeys", ScreenState::ShortcutKeys, ScreenState::Options},
        EscapeCase{"Demo", ScreenState::Demo, ScreenState::MainMenu},
        EscapeCase{"EmailOpened", ScreenState::EmailOpened, ScreenState::MainMenu},
        EscapeCase{"EmailTurn", ScreenState::EmailTurn, ScreenState::MainMenu},
        EscapeCase{"EmailMoveSent", ScreenState::EmailMoveSent, ScreenState::MainMenu},
        EscapeCase{"EmailNameEntry", ScreenState::EmailNameEntry, ScreenState::EmailTurn},
        EscapeCase{"ScoreNameEntry", ScreenState::ScoreNameEntry, ScreenState::MainMenu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, EscapeFromADemoLessonStopsItsTimers) {
    Start();
    MutableScreenState() = ScreenState::Demo;
    // The tick and the three timers are set by hand because writing the state does not start a
    // lesson.
    MutableDemo().demoTick = 9;
    platform->SetTimer(DemoStepTimer, 250);
    platform->SetTimer(DemoEndTimer, 30000);
    platform->SetTimer(BannerTimer, 1000);
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.demo.demoTick, 0);
    EXPECT_FALSE(platform->TimerRunning(DemoStepTimer));
    EXPECT_FALSE(platform->TimerRunning(DemoEndTimer));
    EXPECT_FALSE(platform->TimerRunning(BannerTimer));
    EXPECT_EQ(platform->cursor, plat::kArrowCursor);
}

TEST_F(AppTest, EscapeAtTheNamePromptDropsTheEntry) {
    Start();
    MutableScreenState() = ScreenState::ScoreNameEntry;
    MutableEntry().textEntryActive = true;
    MutableEntry().textEntryPurpose = PracticeScoreName;
    MutableEntry().entryText = "Ann";
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    const std::string before = gameState.entry.lastName;
    // Escape has closed the prompt, so this Enter must not store the name that was being typed.
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.entry.lastName, before);
    // The text itself stays behind after Escape. An accepted Enter empties it, so finding "Ann"
    // here also shows that Enter was ignored.
    EXPECT_EQ(gameState.entry.entryText, "Ann");
}

TEST_F(AppTest, EnterWithoutAPromptDoesNothingInAnyState) {
    Start();
    for (ScreenState state :
         {ScreenState::MainMenu, ScreenState::LevelGame, ScreenState::VersusGame,
          ScreenState::SplitScreenNotice, ScreenState::PracticeGame, ScreenState::Options,
          ScreenState::EmailSetup, ScreenState::TopScores, ScreenState::Credits,
          ScreenState::VersusSetup, ScreenState::LevelSummary, ScreenState::ShortcutKeys,
          ScreenState::Demo, ScreenState::EmailOpened, ScreenState::EmailTurn,
          ScreenState::EmailMoveSent, ScreenState::EmailNameEntry, ScreenState::ScoreNameEntry}) {
        MutableScreenState() = state;
        // Only this flag holds Enter back: the purpose and the text below are filled in as they
        // would be for a real name. The fields are written again on each pass so that one state
        // cannot affect the next.
        MutableEntry().textEntryActive = false;
        MutableEntry().textEntryPurpose = PracticeScoreName;
        MutableEntry().entryText = "Bob";
        MutableEntry().lastName = "Snibby";
        Key(plat::kCmdEnter);
        EXPECT_EQ(gameState.screenState, state);
        EXPECT_EQ(gameState.entry.entryText, "Bob");
        EXPECT_EQ(gameState.entry.lastName, "Snibby");
    }
}

// What was typed at the name prompt, and the last name and default name expected after Enter.
struct EnterCase {
    const char* name;
    std::string typed;
    std::string expectedName;
    std::string expectedDefault;
};

class EnterNameTest : public AppTest, public ::testing::WithParamInterface<EnterCase> {};

// A typed name is stored and also becomes the new default: "Ann" replaces "Snibby" in both fields.
// Empty text stores the default and leaves it unchanged. Either way the entry text is emptied.
TEST_P(EnterNameTest, StoresTheNameOrTheDefault) {
    const EnterCase& c = GetParam();
    Start();
    MutableEntry().defaultName = "Snibby";
    MutableEntry().textEntryActive = true;
    MutableEntry().textEntryPurpose = LevelScoreName;
    MutableEntry().entryText = c.typed;
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.entry.lastName, c.expectedName);
    EXPECT_EQ(gameState.entry.defaultName, c.expectedDefault);
    EXPECT_TRUE(gameState.entry.entryText.empty());
}

// In the LineFeed case the text starts with a line feed, so it counts as no name even though an x
// follows, and "Snibby" is used.
INSTANTIATE_TEST_SUITE_P(Names, EnterNameTest,
                         ::testing::Values(EnterCase{"Typed", "Ann", "Ann", "Ann"},
                                           EnterCase{"Empty", "", "Snibby", "Snibby"},
                                           EnterCase{"LineFeed", "\nx", "Snibby", "Snibby"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, EnterStoresAnAddressOnlyForAnAddressField) {
    Start();
    MutableEntry().textEntryActive = true;
    MutableEntry().textEntryPurpose = EmailAddressText;
    // Field 0 means that no address is being edited, so the first Enter leaves the prompt open and
    // keeps the text. The second Enter, with field 2, stores that same text at index 2 and resets
    // the prompt.
    MutableEmail().addressField = 0;
    MutableEntry().entryText = "a@example.org";
    Key(plat::kCmdEnter);
    EXPECT_TRUE(gameState.entry.textEntryActive);
    MutableEmail().addressField = 2;
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.email.emailAddress[2], "a@example.org");
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_EQ(gameState.email.addressField, 0);
    EXPECT_EQ(gameState.entry.textEntryPurpose, 0);
    EXPECT_TRUE(gameState.entry.entryText.empty());
}

TEST_F(AppTest, AcceleratorsThatActEverywhere) {
    Start();
    MutableOptions().soundOn = 0;
    Key(plat::kCmdMinimize);
    Key(plat::kCmdMinimizeKeypad);
    EXPECT_EQ(platform->minimizeCount, 2);
    Key(plat::kCmdF1);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    MutableScreenState() = ScreenState::Options;
    // Quit comes last because it closes the window that the earlier keys need.
    Key(plat::kCmdQuit);
    EXPECT_FALSE(platform->WindowExists());
}

// Ctrl+H glides the pointer to a piece only where the board is shown: not on the menu and
// information screens, nor on the play-again prompt of a finished game.
TEST_F(AppTest, TheHintGlidesOnlyWhereABoardIsShown) {
    Start();
    const struct {
        const char* where;
        plat::Point menuItem;  // a main-menu click that leads there, or {0, 0}
        bool emptyBoard;
        bool glides;
    } cases[] = {
        {"main menu", {0, 0}, false, false},        {"options", {470, 150}, false, false},
        {"top scores", {520, 260}, false, false},   {"Practice", {370, 220}, false, true},
        {"Practice over", {370, 220}, true, false}, {"Level Mode", {50, 120}, false, true},
    };
    for (const auto& c : cases) {
        // Brings the game back from the previous case's screen, so the menu click below lands on
        // the menu. On the first pass the menu is already showing and Escape changes nothing.
        Key(plat::kCmdEscape);
        ASSERT_EQ(gameState.screenState, ScreenState::MainMenu) << c.where;
        if (c.menuItem.x != 0) {
            Click(c.menuItem.x, c.menuItem.y);
        }
        // Swapping in an empty board turns the Practice game just started into a finished one, so
        // it has to happen after the click that starts it.
        if (c.emptyBoard) {
            LiveBoard() = Board{};
        }
        // Cleared only now, so that pointer moves recorded on the way to the screen are not taken
        // for the hint's glide.
        platform->ClearRecords();
        Key(plat::kCmdHint);
        EXPECT_EQ(!platform->cursorMoves.empty(), c.glides) << c.where;
    }
}

TEST_F(AppTest, RightButtonAndClicksDuringCreditsChangeNothing) {
    Start();
    MutableScreenState() = ScreenState::Credits;
    // On the main menu this point would start Level Mode, so an unchanged state shows that the
    // click was not treated as a menu choice.
    Click(50, 120);
    Window().OnRButtonUp({50, 120});
    EXPECT_EQ(gameState.screenState, ScreenState::Credits);
    MutableScreenState() = ScreenState::Demo;
    Click(50, 120);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
}

TEST_F(AppTest, RepaintDuringADemoLessonShowsTheMenu) {
    Start();
    MutableScreenState() = ScreenState::Demo;
    platform->SetTimer(DemoStepTimer, 250);
    // Erasing the background ends the lesson: the step timer set above has to stop and the menu's
    // idle count has to be running afterwards.
    Window().OnEraseBkgnd();
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(platform->TimerRunning(DemoStepTimer));
    EXPECT_TRUE(platform->TimerRunning(IdleTimer));
}

}  // namespace
