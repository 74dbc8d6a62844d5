/*
 * Plays Practice Mode through clicks and key commands, from the deal to the play-again prompt or
 * the name entry, and checks board, score, screen and animation waits. Most tests enter the mode,
 * fill the top-score list to decide how the game will end, replace the random deal by a known
 * board and then click groups away. Game rules and cosmetic effects draw from separate random
 * generators, which are seeded just before the action that uses them. The platform records waits
 * and sounds, so records are cleared right before the step being measured.
 */
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "BoardFixture.h"
#include "ExpectedColours.h"
#include "ModesFixture.h"
#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"
#include "presentation/BoardPainting.h"
#include "presentation/Layout.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace {

// Click targets in window pixels. The first is on the main menu; the other two lie inside the Yes
// and No words of the prompt, and over board cells while a game is running.
constexpr plat::Point kPracticeRegion{370, 220};
constexpr plat::Point kYes{120, 120};
constexpr plat::Point kNo{230, 120};

// Orange on the left half, blue on the right.
const std::vector<std::string> kTwoHalves(10, "1111122222");
// The same with a purple single in the bottom-right corner.
const std::vector<std::string> kTwoHalvesAndSingle = [] {
    std::vector<std::string> rows(10, "1111122222");
    rows.back() = "1111122223";
    return rows;
}();

// Fills the Practice list so that a score above `tenth` is a top score.
void FillPracticeList(int tenth) {
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        // Entries fall by 1000 per rank, which keeps the list in order: with a tenth entry of
        // 1000000, the first is 1009000.
        practiceList[r] = TopScoreEntry{"Ann", 0, tenth + 1000 * (kTopScoreRanks - r)};
    }
}

class PracticeTest : public ModeTest {
  protected:
    // The game is up with a Practice board dealt.
    void EnterPractice() {
        Start();
        Click(kPracticeRegion.x, kPracticeRegion.y);
        ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
        // Starting and dealing may leave records of their own, so tests count waits and sounds
        // from this point.
        platform->ClearRecords();
    }
    // Two clicks on a piece: select its group, remove it.
    void Take(int column, int row) {
        // The first click leaves the group selected, and a click on a selected piece removes it.
        // The cell must hold a piece, and its group must not be selected beforehand, or the first
        // click would already remove it.
        ClickCell(column, row);
        ClickCell(column, row);
    }
    void PlayTwoHalvesToTheEnd() {
        UseBoard(kTwoHalves);
        // Removing the orange half empties five columns and the blue half slides left into them,
        // so the same cell serves for both moves.
        Take(1, 10);
        Take(1, 10);
    }
    bool BoardEmpty() const { return !PiecesLeft(LiveBoard()); }
    // The play-again prompt in its first form: the title and the red Yes and No.
    ::testing::AssertionResult PromptShows() {
        // A word is made of four 32-pixel icons in two rows, listed left to right and top to
        // bottom.
        auto word = [this](const int(&tiles)[4], int x, int y) {
            Screen().DrawIcon(x, y, tiles[0]);
            Screen().DrawIcon(x + 32, y, tiles[1]);
            Screen().DrawIcon(x, y + 32, tiles[2]);
            Screen().DrawIcon(x + 32, y + 32, tiles[3]);
        };
        // The parts are checked one after another and the first mismatch is returned with its
        // name, so a failure tells which piece of the prompt is wrong.
        auto yes = Shows({105, 100, 169, 164}, [&] { word(kYesRedTiles, 105, 100); });
        if (!yes)
            return yes << " (Yes)";
        auto no = Shows({213, 103, 277, 167}, [&] { word(kNoRedTiles, 213, 103); });
        if (!no)
            return no << " (No)";
        return Shows({30, 20, 382, 84},
                     [this] {
                         // The title has two rows of eleven icons. Icon 13 is the third of the
                         // second row, at x 30 + 32 * 2 = 94 and y 52.
                         for (int i = 0; i < 22; ++i) {
                             Screen().DrawIcon(30 + 32 * (i % 11), i < 11 ? 20 : 52,
                                               kPlayAnotherGameTiles[i]);
                         }
                     })
               << " (title)";
    }
    plat::Canvas& Screen() { return ModeTest::Screen(); }
};

TEST_F(PracticeTest, EnteringDealsAFreshBoardWithTheListBeside) {
    Start();
    // The counters are given leftover values first; otherwise the zeros expected below could
    // simply be those of a game that was never played.
    LiveBoard().displayScore = 999;
    LiveBoard().displaySingles = 3;
    LiveBoard().selectionSize = 4;
    LiveBoard().lastColumn = 2;
    practiceList[1] = TopScoreEntry{"Zed", 0, 4321};
    // The click deals the board, so the seed has to be set before it.
    SeedRandom(7);
    Click(kPracticeRegion.x, kPracticeRegion.y);

    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_EQ(LiveBoard().displayScore, 0);
    EXPECT_EQ(LiveBoard().displaySingles, 0);
    EXPECT_EQ(LiveBoard().selectionSize, 0);
    EXPECT_EQ(LiveBoard().lastColumn, 10);
    EXPECT_FALSE(gameState.view.boardNeedsFullDraw);
    // The deal is the one a seeded generator gives.
    Random draws(7);
    int expected[12][12] = {};
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row)
            expected[column][row] = draws.Below(4) + 1;
    }
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            ASSERT_EQ(LiveBoard().board[column][row], expected[column][row])
                << column << "," << row;
        }
    }
    // The deal animation never waits.
    EXPECT_TRUE(platform->waits.empty());
    EXPECT_TRUE(ShowsText(" Practice Mode High Scores  :)", {378, 5, 610, 35}, panelFont, kOrange));
    EXPECT_TRUE(ShowsText("  #1: 4321 - Zed", {378, 38, 610, 58}, panelFont, kOrange));
    // A rank without a score is listed with 0 and no name.
    EXPECT_TRUE(ShowsText(" #10: 0 ", {378, 245, 610, 265}, panelFont, kOrange));
    EXPECT_TRUE(ShowsText(" Current Combo: 0: 0", kComboLine, panelFont, kOrange));
    EXPECT_TRUE(ShowsText(" Your Score: 0", kScoreLine, panelFont, kOrange));
    EXPECT_TRUE(IsBlack(kBonusLine));
}

// One complete game: a starting board, the cells that clear it, and the singles and score it has
// to end with. Cells are given as they lie at the time of each move, after earlier removals have
// shifted the board.
struct GameCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<plat::Point> cells;  // clicked in order, each twice
    int singles;
    int finalScore;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.name;
}

class WholeGameTest : public PracticeTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(WholeGameTest, PlayedToAnEmptyBoard) {
    const GameCase& c = GetParam();
    EnterPractice();
    // The list is filled before the last move, because the comparison with the tenth entry happens
    // as the board empties.
    FillPracticeList(100000);
    UseBoard(c.board);
    for (const plat::Point& cell : c.cells) {
        // Fails when the board is cleared before the script is used up, so a surplus cell cannot
        // go unnoticed.
        ASSERT_FALSE(BoardEmpty());
        Take(cell.x, cell.y);
    }
    EXPECT_TRUE(BoardEmpty());
    EXPECT_EQ(LiveBoard().displaySingles, c.singles);
    EXPECT_EQ(LiveBoard().displayScore, c.finalScore);
    // No top score: the play-again prompt with the list and the final score.
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_TRUE(PromptShows());
    EXPECT_TRUE(
        ShowsText(" Your Score: " + std::to_string(c.finalScore), kScoreLine, panelFont, kOrange));
    EXPECT_TRUE(ShowsText(" Practice Mode High Scores  :)", {378, 5, 610, 35}, panelFont, kOrange));
    // The list was offered the score and did not take it.
    EXPECT_EQ(practiceList[kTopScoreRanks].score, 100000);
}

// In the second game the purple single starts in column 10. Once the orange half is gone it lies
// in column 5, which is why the second move is (5, 10). It leaves 49 blue pieces still spread over
// five columns, so the column bonus is the same as for 50.
INSTANTIATE_TEST_SUITE_P(Games, WholeGameTest,
                         ::testing::Values(
                             // 50 + 5 columns, twice; no single doubles the sum.
                             GameCase{"NoSinglesDoubles",
                                      kTwoHalves,
                                      {{1, 10}, {1, 10}},
                                      0,
                                      2 * 2 * (GroupScore(50) + ColumnBonus(5))},
                             // The single costs 100 and keeps the score as it is.
                             GameCase{"OneSingleKeepsTheScore",
                                      kTwoHalvesAndSingle,
                                      {{1, 10}, {5, 10}, {1, 10}},
                                      1,
                                      GroupScore(50) + ColumnBonus(5) - 100 + GroupScore(49) +
                                          ColumnBonus(5)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tenth entry decides: only a greater score opens the name entry.
struct TopScoreCase {
    const char* name;
    int tenthBelowFinal;  // the tenth entry's score minus the final score
    bool entry;
};

void PrintTo(const TopScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class TopScoreTest : public PracticeTest, public ::testing::WithParamInterface<TopScoreCase> {};

TEST_P(TopScoreTest, TenthEntryDecides) {
    const TopScoreCase& c = GetParam();
    EnterPractice();
    // Each half scores a group of 50 and a bonus for five columns. The first factor 2 is for the
    // two halves, the second for finishing without a single.
    const int finalScore = 2 * 2 * (GroupScore(50) + ColumnBonus(5));
    FillPracticeList(finalScore + c.tenthBelowFinal);
    // A name is planted to tell the two endings apart: opening the name entry clears it, and the
    // prompt leaves it alone.
    MutableEntry().lastName = "Old";
    PlayTwoHalvesToTheEnd();
    EXPECT_EQ(LiveBoard().displayScore, finalScore);
    if (c.entry) {
        EXPECT_EQ(gameState.screenState, ScreenState::ScoreNameEntry);
        EXPECT_TRUE(gameState.entry.textEntryActive);
        EXPECT_EQ(gameState.entry.lastName, "");
    } else {
        EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
        EXPECT_FALSE(gameState.entry.textEntryActive);
        EXPECT_EQ(gameState.entry.lastName, "Old");
        EXPECT_TRUE(PromptShows());
    }
}

// The tenth entry is placed one below the final score, equal to it and one above, so a comparison
// that accepts ties would fail the middle case.
INSTANTIATE_TEST_SUITE_P(Scores, TopScoreTest,
                         ::testing::Values(TopScoreCase{"Above", -1, true},
                                           TopScoreCase{"Equal", 0, false},
                                           TopScoreCase{"Below", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PracticeTest, YesAfterTheEndDealsANewGame) {
    EnterPractice();
    // A tenth entry far above the final score of this board makes the game end at the prompt,
    // where Yes can be clicked.
    FillPracticeList(1000000);
    PlayTwoHalvesToTheEnd();
    ASSERT_TRUE(BoardEmpty());
    Click(kYes.x, kYes.y);
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_FALSE(BoardEmpty());
    EXPECT_EQ(LiveBoard().displayScore, 0);
    EXPECT_EQ(LiveBoard().displaySingles, 0);
    EXPECT_EQ(LiveBoard().lastColumn, 10);
    EXPECT_FALSE(gameState.view.boardNeedsFullDraw);
    EXPECT_TRUE(ShowsText(" Your Score: 0", kScoreLine, panelFont, kOrange));
    // The new board is drawn where the prompt was (a cell off both diagonals,
    // so drawn at once with its resting picture).
    EXPECT_TRUE(Shows({104, 138, 136, 170}, [this] {
        Screen().DrawIcon(104, 138, PieceIconId(LiveBoard().board[4][5]));
    }));
}

TEST_F(PracticeTest, NoAfterTheEndReturnsToTheMenu) {
    EnterPractice();
    FillPracticeList(1000000);
    PlayTwoHalvesToTheEnd();
    Click(kNo.x, kNo.y);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_TRUE(platform->TimerRunning(IdleTimer));
    // Source and target are both 97 by 63 pixels, so the bitmap is compared unscaled.
    EXPECT_TRUE(Shows({321, 186, 418, 249}, [this] {
        Screen().StretchBitmap(160, {0, 0, 97, 63}, {321, 186, 418, 249});
    }));
}

TEST_F(PracticeTest, OtherClicksAfterTheEndDoNothing) {
    EnterPractice();
    FillPracticeList(1000000);
    PlayTwoHalvesToTheEnd();
    const auto before = Pixels();
    const int score = LiveBoard().displayScore;
    // Most of these points lie right at the edges of the two words. 169 and 277 are the right
    // edges, which no longer count, and 104 is one pixel left of Yes. The point at y 109 is inside
    // the icon area but above the part that reacts.
    for (plat::Point p : {plat::Point{104, 120},
                          {169, 120},
                          {200, 120},
                          {277, 120},
                          {120, 109},
                          {300, 300},
                          {500, 100}}) {
        Click(p.x, p.y);
        EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame) << p.x << "," << p.y;
        EXPECT_TRUE(BoardEmpty()) << p.x << "," << p.y;
    }
    EXPECT_EQ(LiveBoard().displayScore, score);
    EXPECT_TRUE(Pixels() == before);
}

// Yes and No lie over cells (4, 4) and (7, 4): during play they are cells.
TEST_F(PracticeTest, YesAndNoDuringPlayActOnTheBoard) {
    EnterPractice();
    UseBoard(kTwoHalves);
    Click(kYes.x, kYes.y);
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    // The click hits cell (4, 4), which belongs to the orange half. All 50 pieces become selected
    // and the cell goes from 1 to 5.
    EXPECT_EQ(LiveBoard().selectionSize, 50);
    EXPECT_EQ(LiveBoard().board[4][4], 5);
    Click(kNo.x, kNo.y);
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    // Clicking another group moves the selection: orange drops back from 5 to 1 and blue rises
    // from 2 to 6. Nothing is removed yet.
    EXPECT_EQ(LiveBoard().board[4][4], 1);
    EXPECT_EQ(LiveBoard().board[7][4], 6);
    Click(kNo.x, kNo.y);  // the second click takes the blue half
    // Orange pieces are still left, so this is the plain score of one group; doubling comes at the
    // end of a game.
    EXPECT_EQ(LiveBoard().displayScore, GroupScore(50) + ColumnBonus(5));
    EXPECT_EQ(LiveBoard().board[6][10], 0);
}

TEST_F(PracticeTest, RedealDuringPlayStartsAgain) {
    EnterPractice();
    UseBoard(kTwoHalves);
    // One half is taken and the other selected, so that score, selection and column count all have
    // something to lose in the redeal.
    Take(1, 10);
    ClickCell(1, 10);
    ASSERT_GT(LiveBoard().displayScore, 0);
    ASSERT_EQ(LiveBoard().selectionSize, 50);
    // The generator has already supplied the first deal, so it is seeded again to make the second
    // one predictable.
    SeedRandom(11);
    Key(plat::kCmdRedeal);
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_EQ(LiveBoard().displayScore, 0);
    EXPECT_EQ(LiveBoard().selectionSize, 0);
    EXPECT_EQ(LiveBoard().selectionColumns, 0);
    EXPECT_EQ(LiveBoard().lastColumn, 10);
    Random draws(11);
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            ASSERT_EQ(LiveBoard().board[column][row], draws.Below(4) + 1);
        }
    }
    EXPECT_TRUE(ShowsText(" Your Score: 0", kScoreLine, panelFont, kOrange));
    EXPECT_TRUE(ShowsText(" Current Combo: 0: 0", kComboLine, panelFont, kOrange));
}

TEST_F(PracticeTest, RedealAfterTheEndDoesNothing) {
    EnterPractice();
    FillPracticeList(1000000);
    PlayTwoHalvesToTheEnd();
    // The prompt is captured first; a redeal that merely painted over it would be caught even if
    // the board stayed empty.
    const auto before = Pixels();
    const int score = LiveBoard().displayScore;
    Key(plat::kCmdRedeal);
    EXPECT_TRUE(BoardEmpty());
    EXPECT_EQ(LiveBoard().displayScore, score);
    EXPECT_TRUE(Pixels() == before);
}

TEST_F(PracticeTest, RedealElsewhereDoesNothing) {
    Start();
    UseBoard(kTwoHalves);
    Key(plat::kCmdRedeal);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_EQ(LiveBoard().board[6][1], 2);
}

// The situations in which Escape is pressed. PhaseName uses the value as an index into its names,
// so both lists have to keep the same order.
enum class Phase { Playing, Selected, Over, NameEntry };

class EscapeTest : public PracticeTest, public ::testing::WithParamInterface<Phase> {};

std::string PhaseName(const ::testing::TestParamInfo<Phase>& info) {
    static const char* const kNames[] = {"Playing", "Selected", "Over", "NameEntry"};
    return kNames[static_cast<int>(info.param)];
}

TEST_P(EscapeTest, LeavesForTheMenu) {
    EnterPractice();
    // The list alone separates the last two phases: against zeros the final score opens the name
    // entry, against a million it leads to the prompt. The moves are the same for both.
    FillPracticeList(GetParam() == Phase::NameEntry ? 0 : 1000000);
    UseBoard(kTwoHalves);
    switch (GetParam()) {
        case Phase::Playing:
            break;
        case Phase::Selected:
            ClickCell(1, 1);
            break;
        case Phase::Over:
        case Phase::NameEntry:
            Take(1, 10);
            Take(1, 10);
            break;
    }
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    // Leaving from the name entry also has to end text input, or keys typed in the menu would
    // still count as part of the name.
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_TRUE(platform->TimerRunning(IdleTimer));
    // The menu shows; a click on the Practice region deals a new game.
    Click(kPracticeRegion.x, kPracticeRegion.y);
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_FALSE(BoardEmpty());
    EXPECT_EQ(LiveBoard().displayScore, 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, EscapeTest,
                         ::testing::Values(Phase::Playing, Phase::Selected, Phase::Over,
                                           Phase::NameEntry),
                         PhaseName);

// Waits after each animation step, for a group of each size at both speeds.
struct PacingCase {
    int size;
    int fast;
    int selectionWait;
    int removalWait;  // 0: no waits at all
};

void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.size << (c.fast ? " fast" : " normal");
}

class PacingTest : public PracticeTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, WaitsFollowTheGroupSize) {
    const PacingCase& c = GetParam();
    EnterPractice();
    // The speed is set before the first click, since selecting is already animated.
    MutableOptions().fastAnimation = c.fast;
    UseGroupOf(c.size);
    platform->ClearRecords();
    ClickCell(1, 10);
    ASSERT_EQ(LiveBoard().selectionSize, c.size);
    // The entire list is compared, so both the number of steps and the length of each matter. A
    // group of 9 at normal speed takes 43 * 5 = 215 ms to select.
    EXPECT_EQ(platform->waits, std::vector<int>(43, c.selectionWait));

    // Cleared again so that the removal is measured without the waits of the selection, and so
    // that a single sound is left to count.
    platform->ClearRecords();
    ClickCell(1, 10);
    // A removal wait of 0 stands for an empty list and not for 44 waits of zero length.
    const std::vector<int> removal =
        c.removalWait == 0 ? std::vector<int>{} : std::vector<int>(44, c.removalWait);
    EXPECT_EQ(platform->waits, removal);
    ASSERT_EQ(platform->sounds.size(), 1u);
}

// Larger groups wait less per step. At normal speed 35 pieces are selected with 1 ms steps but
// removed with 2 ms ones, 44 * 2 = 88 ms in all; 50 pieces are removed without waiting at either
// speed.
INSTANTIATE_TEST_SUITE_P(Sizes, PacingTest,
                         ::testing::Values(PacingCase{9, 0, 5, 5}, PacingCase{9, 1, 1, 1},
                                           PacingCase{35, 0, 1, 2}, PacingCase{35, 1, 1, 1},
                                           PacingCase{50, 0, 1, 0}, PacingCase{50, 1, 1, 0}),
                         [](const auto& info) {
                             return std::to_string(info.param.size) +
                                    (info.param.fast ? "Fast" : "Normal");
                         });

TEST_F(PracticeTest, DroppingASelectionAnimatesAtTheSpeedOfNothingSelected) {
    EnterPractice();
    MutableOptions().fastAnimation = 0;
    UseGroupOf(35);
    ClickCell(1, 10);
    platform->ClearRecords();
    // The board ends at x 340, so this click hits no piece and drops the selection. The steps then
    // take 5 ms, as for a small group, and not the 1 ms that 35 selected pieces would give.
    Click(500, 300);  // off the board
    EXPECT_EQ(LiveBoard().selectionSize, 0);
    EXPECT_EQ(platform->waits, std::vector<int>(43, 5));
}

TEST_F(PracticeTest, RemovalShrinksThePiecesFrameByFrame) {
    EnterPractice();
    UseGroupOf(9);
    ClickCell(1, 10);
    // What the player sees at step 20 of the removal: cell (1, 10) shows
    // frame 20 of the orange family on black.
    int steps = 0;
    bool checked = false;
    // The hook runs inside the second click, at each wait of the animation, which is the one
    // moment when a half-finished frame can be seen.
    platform->onSleep = [&](int) {
        // Steps count from 0 and the counter is raised before the test, so the 21st wait belongs
        // to step 20.
        if (++steps == 21) {
            checked = true;
            EXPECT_TRUE(Shows({2, 308, 34, 340},
                              [this] { Screen().DrawIcon(2, 308, FrameIconId(1, 20)); }));
        }
    };
    ClickCell(1, 10);
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    platform->onSleep = nullptr;
    // Without this check the test would pass if the animation never reached step 20.
    EXPECT_TRUE(checked);
}

}  // namespace

namespace {

// The biggest group on the board, by one of its cells.
plat::Point BiggestGroup() {
    // The result stays (0, 0), which is no playable cell, when no group is found. Callers
    // therefore make sure that pieces are left.
    plat::Point best{0, 0};
    int bestSize = 0;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            // Measuring marks the pieces on the live board, so the marks are cleared before the
            // next cell is tried and the board ends as it was. A selection made before the call
            // would be lost.
            const int size = MarkGroup(LiveBoard(), column, row);
            ClearSelection(LiveBoard());
            // Of equally large groups the first one found stays, searching column by column from
            // the left. That keeps a seeded game the same from run to run.
            if (size > bestSize) {
                bestSize = size;
                best = {column, row};
            }
        }
    }
    return best;
}

class PracticeScreenTest : public PracticeTest {
  protected:
    // A dealt game after a few moves, each taking the biggest group.
    void PlayAFewMoves(unsigned seed, int moves) {
        // Seeding comes before entering, because entering deals the board.
        SeedRandom(seed);
        EnterPractice();
        for (int i = 0; i < moves; ++i) {
            // The search is repeated for each move, since pieces shift after a removal and earlier
            // cells no longer name the same group.
            const plat::Point cell = BiggestGroup();
            Take(cell.x, cell.y);
        }
    }
    // The screen drawn again as after the window was covered.
    void Repaint() {
        platform->RedrawWindow(plat::kRedrawErase);
        ASSERT_TRUE(platform->DispatchPendingErase());
    }
};

TEST_F(PracticeScreenTest, RepaintDuringPlayGivesTheSamePixels) {
    PlayAFewMoves(5, 3);
    ASSERT_FALSE(BoardEmpty());
    // Makes sure the last move has left figures behind, so the repaint is tested with more on the
    // panel than its zeros after a deal.
    ASSERT_GT(LiveBoard().selectionColumns + LiveBoard().selectionSize, 0);
    const auto drawn = Pixels();
    Repaint();
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_TRUE(Pixels() == drawn);
}

TEST_F(PracticeScreenTest, RepaintAfterTheEndGivesTheSamePixels) {
    EnterPractice();
    FillPracticeList(1000000);
    PlayTwoHalvesToTheEnd();
    const auto drawn = Pixels();
    Repaint();
    EXPECT_TRUE(Pixels() == drawn);
    EXPECT_TRUE(PromptShows());
}

// A picture of a game in progress, for the manual: written when
// VORTLE_SCREENSHOT_DIR names a folder.
TEST_F(PracticeScreenTest, Screenshot) {
    PlayAFewMoves(2024, 4);
    const plat::Point cell = BiggestGroup();
    ClickCell(cell.x, cell.y);
    ASSERT_GT(LiveBoard().selectionSize, 1);
    const char* dir = std::getenv("VORTLE_SCREENSHOT_DIR");
    if (dir) {
        EXPECT_TRUE(Screen().SavePng(std::filesystem::path(dir) / "practice.png"));
    }
    // Played on to the end, biggest group first.
    FillPracticeList(1000000);
    // A board holds 100 pieces at most and a move takes at least one, so 100 moves are enough. The
    // limit also ends the loop if a move should remove nothing.
    for (int moves = 0; !BoardEmpty() && moves < 100; ++moves) {
        const plat::Point next = BiggestGroup();
        Take(next.x, next.y);
    }
    EXPECT_TRUE(BoardEmpty());
    EXPECT_TRUE(PromptShows());
    if (dir) {
        EXPECT_TRUE(Screen().SavePng(std::filesystem::path(dir) / "practice-over.png"));
    }
}

}  // namespace

namespace {

// The seed whose first cosmetic draw picks the given diagonal.
unsigned SeedForDiagonal(int diagonal) {
    // The search has no upper limit, so the argument has to be 1 or 2, the values that Below(2) +
    // 1 can give; with any other the loop would not end.
    for (unsigned seed = 1;; ++seed) {
        if (Random(seed).Below(2) + 1 == diagonal)
            return seed;
    }
}

TEST_F(PracticeTest, EveryBoardDrawingDrawsOneRandomNumber) {
    EnterPractice();
    for (bool fullDraw : {false, true}) {
        // Both kinds of drawing start from the same seed. If DrawBoard takes exactly one number,
        // the next one is the second of that sequence, which the separate generator reaches by
        // skipping its first.
        CosmeticRandom().Seed(3);
        MutableView().boardNeedsFullDraw = fullDraw;
        DrawBoard();
        const std::uint64_t next = CosmeticRandom().Next();
        Random expected(3);
        expected.Next();
        EXPECT_EQ(next, expected.Next()) << fullDraw;
    }
}

// The deal grows the pieces of the chosen diagonal from a speck, so they end
// as a stack of frames; every other piece shows its resting picture.
TEST_F(PracticeTest, DealGrowsOneDiagonal) {
    EnterPractice();
    for (int diagonal : {1, 2}) {
        // The screen is wiped between the passes, since the frames grown on the first diagonal
        // would otherwise still lie under the second drawing.
        ClearScreen();
        const unsigned seed = SeedForDiagonal(diagonal);
        // Seeded directly before DrawBoard, because the first number drawn after it picks the
        // diagonal.
        CosmeticRandom().Seed(seed);
        // This flag asks for the growing deal; the drawing resets it, as checked below, so each
        // pass has to set it again.
        MutableView().boardNeedsFullDraw = true;
        DrawBoard();
        EXPECT_FALSE(gameState.view.boardNeedsFullDraw);
        auto resting = [this](int column, int row) {
            const int x = 34 * column - 32, y = 34 * row - 32;
            return Shows({x, y, x + 32, y + 32}, [&] {
                Screen().DrawIcon(x, y, PieceIconId(LiveBoard().board[column][row]));
            });
        };
        // In row 3 the first diagonal, where column equals row, crosses column 3, and the second,
        // where column is 11 minus row, crosses column 8. Column 5 is on neither and has to be at
        // rest in both passes.
        const int grownColumn = diagonal == 1 ? 3 : 8;
        const int restingColumn = diagonal == 1 ? 8 : 3;
        EXPECT_FALSE(resting(grownColumn, 3)) << diagonal;
        EXPECT_TRUE(resting(restingColumn, 3)) << diagonal;
        EXPECT_TRUE(resting(5, 3)) << diagonal;
    }
}

}  // namespace
