// Play without a mouse: the board's cell cursor, the menus and the set-up
// screens driven by keys through the main window on the headless platform.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ModesFixture.h"
#include "board/Board.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace {

constexpr uint32_t kFrameYellow = 0xffff00;

// Orange on the left half, blue on the right.
const std::vector<std::string> kTwoHalves(10, "1111122222");

class KeyboardTest : public ModeTest {
  protected:
    // From the main menu, by keys only, to the screen of a menu item.
    void OpenByKeys(int item) {
        ASSERT_EQ(gameState.screenState, ScreenState::MainMenu);
        for (int i = 0; i < kMenuItemCount && gameState.view.hotItem != item; ++i) {
            Press("Tab");
        }
        ASSERT_EQ(gameState.view.hotItem, item);
        Press("Enter");
    }
    void StartPractice() {
        Start();
        OpenByKeys(kMenuPractice);
        ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    }
    // Presses a key `times` times.
    void PressTimes(std::string_view key, int times) {
        for (int i = 0; i < times; ++i) {
            Press(key);
        }
    }
    // Moves the shown cursor to a cell with the arrows.
    void CursorTo(int column, int row) {
        if (!KeyFrameShown()) {
            Press("ArrowUp");  // shows it where it was
        }
        const plat::Point at = BoardCursorCell();
        PressTimes(column < at.x ? "ArrowLeft" : "ArrowRight", std::abs(column - at.x));
        PressTimes(row < at.y ? "ArrowUp" : "ArrowDown", std::abs(row - at.y));
        ASSERT_EQ(BoardCursorCell(), (plat::Point{column, row}));
    }
    // The frame's ring around a cell, as pixels.
    std::vector<uint32_t> Ring(const std::vector<uint32_t>& shot, int column, int row) const {
        const plat::Rect inner = CellSquare(column, row);
        std::vector<uint32_t> ring;
        for (int y = inner.top - kKeyFrameWidth; y < inner.bottom + kKeyFrameWidth; ++y) {
            for (int x = inner.left - kKeyFrameWidth; x < inner.right + kKeyFrameWidth; ++x) {
                if (!inner.Contains({x, y})) {
                    ring.push_back(shot[static_cast<size_t>(y) * plat::kWindowWidth + x] &
                                   0xffffff);
                }
            }
        }
        return ring;
    }
};

TEST_F(KeyboardTest, TheCursorStartsBottomLeftAndStopsAtTheEdges) {
    StartPractice();
    struct Step {
        std::string_view key;
        int times;
        plat::Point cell;
    };
    const Step steps[] = {
        {"ArrowRight", 1, {1, 10}},  // the first arrow only shows the cursor
        {"ArrowLeft", 3, {1, 10}},   {"ArrowDown", 2, {1, 10}}, {"ArrowUp", 4, {1, 6}},
        {"ArrowRight", 4, {5, 6}},   {"ArrowUp", 20, {5, 1}},   {"ArrowRight", 20, {10, 1}},
        {"ArrowDown", 20, {10, 10}}, {"ArrowLeft", 2, {8, 10}},
    };
    for (const Step& step : steps) {
        PressTimes(step.key, step.times);
        EXPECT_EQ(BoardCursorCell(), step.cell) << step.key << " x" << step.times;
        EXPECT_TRUE(KeyFrameShown());
    }
    // A pointer move hides the frame and takes its cell; the next arrow shows
    // the frame there without moving it.
    Move(CellCentre(3, 4).x, CellCentre(3, 4).y);
    EXPECT_FALSE(KeyFrameShown());
    Press("ArrowDown");
    EXPECT_EQ(BoardCursorCell(), (plat::Point{3, 4}));
    EXPECT_TRUE(KeyFrameShown());
    // Off the board the pointer leaves the last cell.
    Move(500, 300);
    Press("ArrowLeft");
    EXPECT_EQ(BoardCursorCell(), (plat::Point{3, 4}));
}

TEST_F(KeyboardTest, SpaceAndEnterScoreAsTwoClicks) {
    StartPractice();
    struct Case {
        std::string_view first;
        std::string_view second;
    };
    const Case cases[] = {{" ", " "}, {"Enter", "Enter"}, {" ", "Enter"}};
    // The two clicks first, for the figures to compare with.
    UseBoard(kTwoHalves);
    ResetMoveCounters(LiveBoard());
    ClickCell(7, 4);
    const int selected = LiveBoard().selectionSize;
    ClickCell(7, 4);
    const std::vector<std::string> clickedBoard = BoardRows();
    const int clickedScore = LiveBoard().displayScore;
    ASSERT_EQ(selected, 50);
    ASSERT_GT(clickedScore, 0);
    for (const Case& c : cases) {
        UseBoard(kTwoHalves);
        ResetMoveCounters(LiveBoard());
        CursorTo(7, 4);
        Press(c.first);
        EXPECT_EQ(LiveBoard().selectionSize, 50) << c.first;
        EXPECT_EQ(LiveBoard().board[7][4], 2 + 4) << c.first;
        Press(c.second);
        EXPECT_EQ(BoardRows(), clickedBoard) << c.first << c.second;
        EXPECT_EQ(LiveBoard().displayScore, clickedScore) << c.first << c.second;
        // The frame stays on the cell, now empty.
        EXPECT_TRUE(KeyFrameShown());
        EXPECT_EQ(BoardCursorCell(), (plat::Point{7, 4}));
    }
}

TEST_F(KeyboardTest, TheFrameShowsOnEveryColourAndLeavesNoTrace) {
    StartPractice();
    // Every piece colour, each also selected (white), and empty cells.
    UseBoard({"..........", "1234567812", "3412785634"});
    Move(500, 300);
    const std::vector<uint32_t> before = Pixels();
    for (int column = 1; column <= 8; ++column) {
        for (const int row : {8, 9, 10}) {
            CursorTo(column, row);
            const std::vector<uint32_t> shot = Pixels();
            const std::vector<uint32_t> ring = Ring(shot, column, row);
            EXPECT_EQ(ring, std::vector<uint32_t>(ring.size(), kFrameYellow))
                << "cell " << column << "," << row << " holding " << LiveBoard().board[column][row];
            EXPECT_NE(Ring(before, column, row), ring);
            // The piece itself is untouched.
            EXPECT_EQ(Area(shot, CellSquare(column, row)), Area(before, CellSquare(column, row)));
        }
    }
    // Gone with the next pointer move: the screen is as it was.
    Move(500, 300);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(KeyboardTest, AWholePracticeGameByKeysOnly) {
    // A top-ten list no Practice score can enter: the game ends at the prompt.
    Start();
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        practiceList[r] = TopScoreEntry{"Ann", 0, 1000000};
    }
    OpenByKeys(kMenuPractice);
    ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    // The bottom-left cell holds a piece while any is left.
    int moves = 0;
    while (PiecesLeft(LiveBoard()) && moves < 100) {
        Press({" ", " "});
        ++moves;
    }
    ASSERT_FALSE(PiecesLeft(LiveBoard())) << "after " << moves << " moves";
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_FALSE(KeyFrameShown()) << "the frame must not stay on the play-again prompt";
    // The prompt: the arrows light Yes and No, Enter takes the lit one.
    Press("ArrowRight");
    EXPECT_EQ(gameState.view.playAgainHot, 1);
    Press("ArrowRight");
    EXPECT_EQ(gameState.view.playAgainHot, 2);
    Press("ArrowLeft");
    EXPECT_EQ(gameState.view.playAgainHot, 1);
    Press("Enter");
    EXPECT_TRUE(PiecesLeft(LiveBoard())) << "Yes deals a new board";
    Press({" ", " "});
    while (PiecesLeft(LiveBoard())) {
        Press({" ", " "});
    }
    Press("n");
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(KeyboardTest, AGameThatEndsWithATopScoreTakesTheNameByKeys) {
    StartPractice();
    UseBoard(kTwoHalves);
    ResetMoveCounters(LiveBoard());
    Press({"ArrowUp", " ", " ", " ", " "});
    ASSERT_FALSE(PiecesLeft(LiveBoard()));
    ASSERT_EQ(gameState.screenState, ScreenState::ScoreNameEntry);
    // Typed text wins over Space and the letters of play.
    Press({"B", "o", " ", "y", "Enter"});
    EXPECT_EQ(gameState.entry.lastName, "Bo y");
    EXPECT_EQ(practiceList[1].name.substr(0, 4), "Bo y");
}

TEST_F(KeyboardTest, MenuKeysGoInReadingOrderAndEnterOpens) {
    Start();
    const int expected[] = {kMenuCredits,  kMenuLevel,   kMenuQuit,
                            kMenuVersus,   kMenuOptions, kMenuSplitScreen,
                            kMenuPractice, kMenuEmail,   kMenuTopScores};
    for (const int item : expected) {
        Press("ArrowDown");
        EXPECT_EQ(gameState.view.hotItem, item);
    }
    Press("Tab");
    EXPECT_EQ(gameState.view.hotItem, kMenuCredits) << "round to the first";
    Press("Shift+Tab");
    EXPECT_EQ(gameState.view.hotItem, kMenuTopScores);
    Press("ArrowLeft");
    EXPECT_EQ(gameState.view.hotItem, kMenuEmail);
    // A screen of text buttons: Options, then its shortcut keys and back.
    Press({"ArrowUp", "ArrowUp", "ArrowUp", "Enter"});
    ASSERT_EQ(gameState.screenState, ScreenState::Options);
    Press({"Shift+Tab", "Shift+Tab"});
    EXPECT_EQ(gameState.view.optionsHot, 2) << "View Shortcut Keys comes before the return";
    Press("Enter");
    ASSERT_EQ(gameState.screenState, ScreenState::ShortcutKeys);
    Press({"Tab", "Enter"});
    ASSERT_EQ(gameState.screenState, ScreenState::Options);
    EXPECT_EQ(gameState.view.optionsHot, 1) << "the return lit, where the key pressed it";
    Press("Enter");
    ASSERT_EQ(gameState.screenState, ScreenState::MainMenu);
    // The top scores' picture buttons, down to Main Menu.
    OpenByKeys(kMenuTopScores);
    ASSERT_EQ(gameState.screenState, ScreenState::TopScores);
    Press({"ArrowUp", "Enter"});
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    // Escape keeps its meaning.
    OpenByKeys(kMenuSplitScreen);
    ASSERT_EQ(gameState.screenState, ScreenState::SplitScreenNotice);
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(KeyboardTest, MenuKeysKeepTheDemoWaitingAndLeavingStopsIt) {
    Start();
    MutableOptions().demoEnabled = 1;
    platform->AdvanceTime(20000);
    Press("ArrowDown");
    platform->AdvanceTime(20000);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu) << "a key is activity on the menu";
    OpenByKeys(kMenuOptions);
    EXPECT_FALSE(platform->TimerRunning(IdleTimer));
}

TEST_F(KeyboardTest, ThePlayerTypesAreChosenByKeysAndTheGameStarts) {
    Start();
    OpenByKeys(kMenuVersus);
    ASSERT_EQ(gameState.screenState, ScreenState::VersusSetup);
    // Reading order: seat 1 human, computer, seat 3 human, computer, out,
    // then the same for seats 2 and 4, Start Game, Main Menu.
    Press("ArrowRight");  // seat 1 human
    ASSERT_TRUE(KeyFrameShown());
    EXPECT_EQ(KeyFrameInner(), (plat::Rect{20, 89, 116, 185}));
    Press("Enter");
    EXPECT_EQ(gameState.seats.playerType[1], 0);
    Press({"ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight"});  // seat 3 out
    EXPECT_EQ(KeyFrameInner(), (plat::Rect{475, 89, 571, 185}));
    Press("Enter");
    EXPECT_EQ(gameState.seats.playerCount, 2);
    Press({"ArrowRight", "ArrowRight", "Enter"});  // seat 2 computer
    EXPECT_GE(gameState.seats.playerType[2], 1);
    Press({"Tab", "Tab", "Tab", "Tab"});  // Start Game, lit as the pointer lights it
    EXPECT_FALSE(KeyFrameShown());
    EXPECT_EQ(gameState.view.playerSetupHot, 1);
    Press("Enter");
    EXPECT_EQ(gameState.screenState, ScreenState::VersusGame);
    EXPECT_EQ(gameState.seats.playerCount, 2);
    EXPECT_EQ(gameState.seats.playerType[1], 0);
}

TEST_F(KeyboardTest, AHumanSeatMovesByKeysAndTheComputerAnswers) {
    Start();
    OpenByKeys(kMenuVersus);
    MutableSeats().playerCount = 2;
    MutableSeats().playerType[1] = 0;
    MutableSeats().playerType[2] = 1;
    MutableSeats().playerType[3] = MutableSeats().playerType[4] = -1;
    Press({"Shift+Tab", "Shift+Tab", "Enter"});
    ASSERT_EQ(gameState.screenState, ScreenState::VersusGame);
    int moves = 0;
    while (!gameState.seats.versusOver && PiecesLeft(LiveBoard()) && moves < 100) {
        ASSERT_EQ(gameState.seats.currentPlayer, 1) << "the computer answers within the move";
        Press({" ", " "});
        ++moves;
    }
    EXPECT_TRUE(gameState.seats.versusOver || !PiecesLeft(LiveBoard()));
    Press("n");
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(KeyboardTest, ALevelIsPlayedByKeys) {
    Start();
    OpenByKeys(kMenuLevel);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
    const int pieces = [] {
        int n = 0;
        for (int c = 1; c <= 10; ++c)
            for (int r = 1; r <= 10; ++r)
                n += LiveBoard().board[c][r] != 0;
        return n;
    }();
    Press({"ArrowUp", "Enter", "Enter"});
    int after = 0;
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r)
            after += LiveBoard().board[c][r] != 0;
    EXPECT_LT(after, pieces);
}

// The prompt lights one word at a time, however the keys go between them, and
// Enter takes the lit one.
TEST_F(KeyboardTest, ThePlayAgainPromptLightsOneWordAtATime) {
    StartPractice();
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        practiceList[r] = TopScoreEntry{"Ann", 0, 1000000};
    }
    UseBoard(kTwoHalves);
    ResetMoveCounters(LiveBoard());
    Press({"ArrowUp", " ", " ", " ", " "});
    ASSERT_FALSE(PiecesLeft(LiveBoard()));
    ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    constexpr plat::Rect kYes{105, 100, 169, 164};
    constexpr plat::Rect kNo{213, 103, 277, 167};
    const std::vector<uint32_t> redYes = Area(kYes), redNo = Area(kNo);
    struct Step {
        std::string_view key;
        int lit;  // 1 Yes, 2 No
    };
    const Step steps[] = {{"ArrowRight", 1}, {"ArrowRight", 2}, {"ArrowRight", 1}, {"ArrowLeft", 2},
                          {"Tab", 1},        {"Shift+Tab", 2},  {"ArrowDown", 1},  {"ArrowUp", 2}};
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(gameState.view.playAgainHot, step.lit) << step.key;
        EXPECT_EQ(Area(kYes) != redYes, step.lit == 1) << step.key << ": Yes";
        EXPECT_EQ(Area(kNo) != redNo, step.lit == 2) << step.key << ": No";
    }
    Press("Enter");
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu) << "No was lit";
}

// The options screen's keys reach its eight values in reading order, then its
// two buttons; Enter chooses the framed value as a click does.
TEST_F(KeyboardTest, TheOptionsValuesAreReachedAndChosenByKeys) {
    Start();
    OpenByKeys(kMenuOptions);
    ASSERT_EQ(gameState.screenState, ScreenState::Options);
    struct Item {
        plat::Rect frame;  // {} for a text button
        int button;
        int GameOptions::*option;
        int chosen;  // the option's value after Enter
    };
    const Item items[] = {
        {{320, 66, 380, 103}, 0, &GameOptions::soundOn, 1},
        {{435, 66, 500, 103}, 0, &GameOptions::soundOn, 0},
        {{320, 112, 380, 149}, 0, &GameOptions::creditsAnimated, 2},
        {{435, 112, 500, 149}, 0, &GameOptions::creditsAnimated, 1},
        {{320, 158, 380, 195}, 0, &GameOptions::demoEnabled, 1},
        {{435, 158, 500, 195}, 0, &GameOptions::demoEnabled, 0},
        {{321, 207, 380, 248}, 0, &GameOptions::fastAnimation, 1},
        {{436, 207, 550, 248}, 0, &GameOptions::fastAnimation, 0},
        {{}, 2, nullptr, 0},  // View Shortcut Keys
        {{}, 1, nullptr, 0},  // Return to the Main Menu
    };
    for (const std::string_view forward : {"Tab", "ArrowRight"}) {
        for (const Item& item : items) {
            Press(forward);
            if (item.button != 0) {
                EXPECT_FALSE(KeyFrameShown());
                EXPECT_EQ(gameState.view.optionsHot, item.button);
                continue;
            }
            ASSERT_TRUE(KeyFrameShown()) << forward;
            EXPECT_EQ(KeyFrameInner(), item.frame) << forward;
            EXPECT_EQ(gameState.view.optionsHot, 0);
            Press("Enter");
            EXPECT_EQ(gameState.options.*item.option, item.chosen)
                << forward << " at " << item.frame.left << "," << item.frame.top;
            EXPECT_EQ(gameState.screenState, ScreenState::Options);
            EXPECT_EQ(KeyFrameInner(), item.frame) << "the frame stays on the value";
        }
    }
    // Round from the return button to the first value, and back.
    Press("Tab");
    EXPECT_EQ(KeyFrameInner(), items[0].frame);
    Press("Shift+Tab");
    EXPECT_EQ(gameState.view.optionsHot, 1);
    Press("ArrowUp");
    EXPECT_EQ(gameState.view.optionsHot, 2);
    Press({"ArrowDown", "Enter"});
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

// Level Mode's goals view by keys: C at once, or Tab to light the Check
// picture and Enter; Tab or an arrow go back to the board's cell.
TEST_F(KeyboardTest, TheLevelGoalsAreCheckedByKeys) {
    Start();
    OpenByKeys(kMenuLevel);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
    const std::vector<std::string> board = BoardRows();
    Press("c");
    EXPECT_EQ(gameState.screenState, ScreenState::LevelSummary);
    EXPECT_TRUE(gameState.view.summaryIsGoalsView);
    // Return to Game is a text button: the keys light and press it.
    Press({"Tab", "Enter"});
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);

    Press({"ArrowUp", "ArrowRight"});
    ASSERT_TRUE(KeyFrameShown());
    const plat::Point cell = BoardCursorCell();
    Press("Tab");
    EXPECT_EQ(gameState.view.gameButtonHot, 1) << "Check lit";
    EXPECT_FALSE(KeyFrameShown());
    Press("Tab");
    EXPECT_EQ(gameState.view.gameButtonHot, 0);
    EXPECT_TRUE(KeyFrameShown());
    EXPECT_EQ(BoardCursorCell(), cell) << "back on the cell it left";
    Press({"Tab", "ArrowLeft"});
    EXPECT_EQ(gameState.view.gameButtonHot, 0);
    EXPECT_EQ(BoardCursorCell(), cell) << "the arrow only brings the frame back";
    Press({"Tab", " "});
    EXPECT_EQ(gameState.screenState, ScreenState::LevelSummary);
    Key(plat::kCmdEscape);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
    Press({"Tab", "Enter"});
    EXPECT_EQ(gameState.screenState, ScreenState::LevelSummary);
    Key(plat::kCmdEscape);
    EXPECT_EQ(BoardRows(), board) << "looking at the goals moved nothing";
    EXPECT_EQ(gameState.session.Level().levelMoves, 0);
}

}  // namespace
