/*
 * Draws the panel beside the board and compares rectangles of the screen with the text, font and
 * colour expected there. A table of cases drives three tests: each calls Start, lets the case's
 * setUp write straight into the shared game state, draws, then checks either pixels or that the
 * session is unchanged. The panel reads that state when it is drawn, so setUp has to run before
 * the drawing call. Two tests outside the table cover a panel mode that has no form and the level
 * heading.
 */
#include <functional>
#include <ostream>

#include "BoardFixture.h"
#include "ExpectedColours.h"
#include "ModesFixture.h"
#include "presentation/BoardPainting.h"
#include "presentation/GameButtons.h"
#include "presentation/Layout.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScoreSideList.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace {

using plat::Colour;
using plat::Rect;
using plat::Rgb;

// Seat 2's combo and score lines use this lighter blue, while its row in the list of players uses
// Rgb(50, 50, 255). Grey is for a player whose colour has left the board.
constexpr Colour kLightBlue = Rgb(128, 128, 255);
constexpr Colour kGrey = Rgb(128, 128, 128);

// The text is compared as written, so the leading space belongs to it; the e-mail turn's lines
// have none.
struct Line {
    std::string text;
    Rect rect;
    Colour colour;
};

// A case need not list the whole panel: a line it leaves out is not checked (GroupOfTen says
// nothing of the score). Rectangles in blank must be black after the drawing.
struct PanelCase {
    const char* name;
    PanelMode mode;
    std::function<void()> setUp;
    std::vector<Line> lines;
    std::vector<Rect> blank;
};

// Seats 1 and 2 play and -1 leaves seats 3 and 4 empty. The player to move and the selection's
// size are left to the caller. A case that wants another board must set it after this call, which
// lays its own.
void TwoPlayerVersus() {
    MutableScreenState() = ScreenState::VersusGame;
    MutableSeats().playerCount = 2;
    MutableSeats().playerType[1] = MutableSeats().playerType[2] = 0;
    MutableSeats().playerType[3] = MutableSeats().playerType[4] = -1;
    MutableSeats().playerLabel[1] = " Player 1: ";
    MutableSeats().playerLabel[2] = " Player 2: ";
    LiveSeats().playerScore[1] = 120;
    LiveSeats().playerScore[2] = 300;
    // Player 2's blue group of five is selected; orange is left.
    SetBoard({"11666", "66111"});
}

// GoogleTest finds this by argument type and names the case in a failure instead of dumping the
// struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

// The three TEST_P bodies share one table, so a new case is also run over a dirty background and
// through the check that drawing changes nothing.
class ScorePanelTest : public ModeTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ScorePanelTest, ShowsItsLines) {
    const PanelCase& c = GetParam();
    Start();
    ClearScreen();
    c.setUp();
    DrawScorePanel(c.mode);
    for (const Line& line : c.lines) {
        EXPECT_TRUE(ShowsText(line.text, line.rect, panelFont, line.colour));
    }
    for (const Rect& rect : c.blank) {
        EXPECT_TRUE(IsBlack(rect)) << rect.top;
    }
}

// Whatever lay under the panel, a panel drawn over it shows just the same:
// every line's rectangle is erased before the line is drawn, so that drawing
// the panel again (a repaint) blends no line over its earlier self.
TEST_P(ScorePanelTest, ErasesAllUnderItsLines) {
    const PanelCase& c = GetParam();
    Start();
    ClearScreen();
    c.setUp();
    // The fill must come after ClearScreen and before the panel. It is not black and starts at
    // 376, two pixels left of the rows at 378, so text blended over it or a rectangle left
    // unerased shows up.
    Screen().FillRect({376, 0, Screen().Width(), Screen().Height()}, Rgb(0, 40, 20));
    DrawScorePanel(c.mode);
    for (const Line& line : c.lines) {
        EXPECT_TRUE(ShowsText(line.text, line.rect, panelFont, line.colour)) << line.text;
    }
    // With the fill underneath, a blank line passes here only if the panel itself blackened it.
    for (const Rect& rect : c.blank) {
        EXPECT_TRUE(IsBlack(rect)) << rect.top;
    }
}

// The expected combos for two or more pieces fit 4n² - 4n - 4: 2 gives 4, 4 gives 44, 5 gives 76,
// 10 gives 356. A single piece costs 100 instead. The column bonus, 25 for one column and 75 for
// two, has its own line and is not added to the combo.
INSTANTIATE_TEST_SUITE_P(
    Panels, ScorePanelTest,
    ::testing::Values(PanelCase{"NothingSelected",
                                PanelLevel,
                                [] { LiveBoard().displayScore = 1234; },
                                {{" Current Combo: 0: 0", kComboLine, kOrange},
                                 {" Your Score: 1234", kScoreLine, kOrange}},
                                {kBonusLine}},
                      PanelCase{"SingleEmptyingAColumn",
                                PanelPractice,
                                [] {
                                    LiveBoard().selectionSize = 1;
                                    LiveBoard().selectionColumns = 1;
                                    // The two -100s expected below have separate sources: the
                                    // combo line shows the cost of a single piece, the score line
                                    // this total.
                                    LiveBoard().displayScore = -100;
                                },
                                {{" Column Bonus: 1: 25", kBonusLine, kOrange},
                                 {" Current Combo: 1: -100", kComboLine, kOrange},
                                 {" Your Score: -100", kScoreLine, kOrange}},
                                {}},
                      PanelCase{"GroupOfTen",
                                PanelLevel,
                                [] {
                                    LiveBoard().selectionSize = 10;
                                    LiveBoard().selectionColumns = 2;
                                },
                                {{" Column Bonus: 2: 75", kBonusLine, kOrange},
                                 {" Current Combo: 10: 356", kComboLine, kOrange}},
                                {}},
                      PanelCase{"VersusOwnGroup",
                                PanelVersus,
                                [] {
                                    TwoPlayerVersus();
                                    // Player 2 has selected their own colour, so 76 doubles to 152
                                    // and the line gains (2X).
                                    MutableSeats().currentPlayer = 2;
                                    LiveBoard().selectionSize = 5;
                                },
                                {{" Current Combo: 5: 152 (2X)", kComboLine, kLightBlue},
                                 {" Current Player Score: 300", kScoreLine, kLightBlue},
                                 {" Player 1: 120", {378, 70, 610, 90}, Rgb(255, 128, 0)},
                                 {" Player 2: 300", {378, 100, 610, 120}, Rgb(50, 50, 255)}},
                                // Only two players: rows 3 and 4 stay black.
                                {{378, 130, 610, 150}, {378, 160, 610, 180}, kBonusLine}},
                      PanelCase{"VersusOtherColour",
                                PanelVersus,
                                [] {
                                    TwoPlayerVersus();
                                    // Same board and selection as the case before, but the group
                                    // is not player 1's colour: 76 stays undoubled. The lines turn
                                    // orange, following the player to move and not the group.
                                    MutableSeats().currentPlayer = 1;
                                    LiveBoard().selectionSize = 5;
                                },
                                {{" Current Combo: 5: 76", kComboLine, kOrange},
                                 {" Current Player Score: 120", kScoreLine, kOrange}},
                                {}},
                      PanelCase{"VersusOwnSingle",
                                PanelVersus,
                                [] {
                                    TwoPlayerVersus();
                                    SetBoard({"12222", "22222"});
                                    // Turns the lone orange piece into its selected value, 5, as 6
                                    // is for blue. Doubling works on a loss too: -100 becomes
                                    // -200.
                                    LiveBoard().board[1][9] = 5;
                                    MutableSeats().currentPlayer = 1;
                                    LiveBoard().selectionSize = 1;
                                },
                                {{" Current Combo: 1: -200 (2X)", kComboLine, kOrange}},
                                {}},
                      PanelCase{"VersusComputerAndAPlayerOut",
                                PanelVersus,
                                [] {
                                    TwoPlayerVersus();
                                    SetBoard({"222", "222"});  // orange has left the board
                                    // This seat type changes the wording from Current to Last. No
                                    // piece on the board is marked as selected, so the doubling
                                    // comes from lastMoveColour: 44 becomes 88, while the column
                                    // bonus stays 25.
                                    MutableSeats().playerType[2] = 3;
                                    MutableSeats().currentPlayer = 2;
                                    LiveBoard().lastMoveColour = 2;
                                    LiveBoard().selectionSize = 4;
                                    LiveBoard().selectionColumns = 1;
                                },
                                {{" Column Bonus: 1: 25", kBonusLine, kLightBlue},
                                 {" Last Combo: 4: 88 (2X)", kComboLine, kLightBlue},
                                 {" Last Player Score: 300", kScoreLine, kLightBlue},
                                 {" Player 1: 120", {378, 70, 610, 90}, kGrey}},
                                {}},
                      PanelCase{"EmailTurn",
                                PanelEmailTurn,
                                [] {
                                    MutableScreenState() = ScreenState::EmailTurn;
                                    MutableSeats().playerCount = 3;
                                    MutableSeats().playerType[1] = MutableSeats().playerType[2] = 0;
                                    MutableSeats().playerType[3] = 0;
                                    MutableSeats().playerType[4] = -1;
                                    MutableEmail().seatName[1] = "Ann";
                                    MutableEmail().seatName[2] = "Bob";
                                    MutableEmail().seatName[3] = "Cy";
                                    LiveSeats().playerScore[2] = 44;
                                    // The e-mail panel takes its mover from here and its names
                                    // from seatName. Colour 1 was moved by seat 2, so the 4 for
                                    // two pieces is not doubled.
                                    MutableEmail().emailSeatToMove = 2;
                                    LiveBoard().lastMoveColour = 1;
                                    SetBoard({"123", "123"});
                                    LiveBoard().selectionSize = 2;
                                },
                                {{"Current Combo: 2: 4", {378, 299, 610, 319}, kLightBlue},
                                 {"Current Player Score: 44", {378, 320, 610, 340}, kLightBlue},
                                 {"Ann: 0", {378, 170, 610, 190}, Rgb(255, 128, 0)},
                                 {"Bob: 44", {378, 195, 610, 215}, Rgb(50, 50, 255)},
                                 {"Cy: 0", {378, 220, 610, 240}, Rgb(255, 0, 255)}},
                                {{378, 245, 610, 265}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing only reads the game: the board, every panel, the standings, the side lists and the
// goals picture leave the session as they found it, even colour counts that no longer match
// the field (a panel that counted for itself would put them right).
TEST_P(ScorePanelTest, DrawingLeavesTheSessionAsItWas) {
    const PanelCase& c = GetParam();
    Start();
    c.setUp();
    // The two counts add up to 176, more than a ten by ten field holds, so they cannot match it.
    // They are set before the copy is taken, so a recount during drawing would make the sessions
    // differ.
    LiveBoard().colourCount[0] = 77;
    LiveBoard().colourCount[2] = 99;
    const GameSession before = gameState.session;
    MutableView().boardNeedsFullDraw = true;
    DrawBoard();
    // The modes are all drawn over each case's state, including those the case was not set up for.
    for (PanelMode mode : {PanelLevel, PanelVersus, PanelPractice, PanelEmailTurn,
                           PanelEmailMoveSent, PanelEmailReplay}) {
        DrawScorePanel(mode);
    }
    DrawStandings();
    DrawScoreSideList(kPracticeScores);
    DrawScoreSideList(kLevelScores);
    DrawGoalsButton();
    DrawBoardOrPlayAgain(true);
    EXPECT_TRUE(gameState.session == before);
}

TEST_F(ModeTest, PanelModeWithoutAFormDrawsNothing) {
    Start();
    // A score other than zero, so that a score line drawn by mistake would change the pixels.
    LiveBoard().displayScore = 77;
    const auto before = Pixels();
    DrawScorePanel(static_cast<PanelMode>(3));
    EXPECT_TRUE(Pixels() == before);
}

TEST_F(ModeTest, LevelHeadingShowsTheNumberBesideTheTiles) {
    Start();
    ClearScreen();
    DrawLevelHeading(12);
    // Three icons, 32 pixels apart from 400, fill the rectangle up to 496; their numbers run
    // downwards from left to right. The level number follows at 505 and is checked separately.
    EXPECT_TRUE(Shows({400, 10, 496, 42}, [this] {
        Screen().DrawIcon(400, 10, 195);
        Screen().DrawIcon(432, 10, 194);
        Screen().DrawIcon(464, 10, 193);
    }));
    EXPECT_TRUE(ShowsText("12", {505, 10, 535, 42}, mediumFont, Rgb(255, 255, 255)));
}

}  // namespace
