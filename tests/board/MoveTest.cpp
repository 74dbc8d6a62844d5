/*
 * Drives board clicks in the play modes and checks the result code, the board, the counters and
 * the view calls that follow. A first click on a group marks its pieces by adding 4 to their
 * values, and a second click on a marked piece removes, scores and settles, except in email mode.
 * ClickCell turns a cell into a pixel click, and a RecordingView keeps the view calls as text,
 * which tests clear to look at one click alone.
 */
#include "BoardFixture.h"
#include "RecordingView.h"
#include "board/Board.h"
#include "play/Move.h"
#include "presentation/BoardGeometry.h"

namespace {

// A click at the middle of a field cell, in a game of the mode (the live session scores for it).
ClickResult ClickCell(int column, int row, ScoreMode mode) {
    PlayLiveAs(mode);
    const plat::Point p = CellCentre(column, row);
    return BoardClick(p.x, p.y, mode);
}

using Strings = std::vector<std::string>;

class MoveTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        SetBoardView(&view);
        // Kept in step with the layout below, whose rightmost piece stands in column 3; emptying
        // that column later brings it to 2.
        LiveBoard().lastColumn = 3;
        MutableOptions().fastAnimation = 0;
        // Four 1s joined across columns 1 and 2, a 2 at the top of column 1 and at the
        // bottom of column 2, a lone 3 in column 3.
        SetBoard({"21.", "11.", "123"});
    }
    RecordingView view;
};

// The strings fill the field from the bottom, so they are rows 8 to 10 and a click at (1, 10) hits
// the lower left 1. The four 1s become 5, while selectionColumns stays 0 because a 2 is left in
// both columns.
TEST_F(MoveTest, FirstClickSelectsTheGroup) {
    EXPECT_EQ(ClickCell(1, 10, ScoreMode::Practice), ClickResult::Selected);
    EXPECT_EQ(LiveBoard().selectionSize, 4);
    EXPECT_EQ(LiveBoard().selectionColumns, 0);
    EXPECT_EQ(LiveBoard().clickColumn, 1);
    EXPECT_EQ(LiveBoard().clickRow, 10);
    EXPECT_EQ(BoardRows(), Rows({"25.", "55.", "523"}));
    EXPECT_EQ(view.calls, (Strings{"AnimateSelection 5 1", "DrawScorePanel 1"}));
}

// The old group goes back from 5 to 1, animated with direction -1, before the new one lights up as
// 7. The lone 3 is all of column 3, so one column would empty.
TEST_F(MoveTest, ClickOnAnotherPieceMovesTheSelection) {
    ClickCell(1, 10, ScoreMode::Practice);
    view.calls.clear();
    EXPECT_EQ(ClickCell(3, 10, ScoreMode::Practice), ClickResult::Selected);
    EXPECT_EQ(LiveBoard().selectionSize, 1);
    EXPECT_EQ(LiveBoard().selectionColumns, 1);
    EXPECT_EQ(BoardRows(), Rows({"21.", "11.", "127"}));
    EXPECT_EQ(view.calls,
              (Strings{"AnimateSelection 5 -1", "AnimateSelection 7 1", "DrawScorePanel 1"}));
}

TEST_F(MoveTest, ClickOffTheBoardDropsTheSelection) {
    ClickCell(1, 10, ScoreMode::Level);
    view.calls.clear();
    // Zeroed so that the check below can tell whether the second click wrote the column.
    LiveBoard().clickColumn = LiveBoard().clickRow = 0;
    EXPECT_EQ(ClickCell(5, 5, ScoreMode::Level), ClickResult::Deselected);
    EXPECT_EQ(LiveBoard().selectionSize, 0);
    EXPECT_EQ(LiveBoard().selectionColumns, 0);
    EXPECT_EQ(SelectedValue(LiveBoard()), 0);
    EXPECT_EQ(LiveBoard().clickColumn, 0);  // one-player modes keep it for selecting clicks
    EXPECT_EQ(view.calls, (Strings{"RestoreCursor", "AnimateSelection 5 -1", "DrawScorePanel 1",
                                   "DrawGoalsButton"}));
}

TEST_F(MoveTest, ClickOnEmptyCellWithNothingSelectedAnimatesNothing) {
    EXPECT_EQ(ClickCell(4, 10, ScoreMode::Versus), ClickResult::Deselected);
    EXPECT_EQ(LiveBoard().clickColumn, 4);  // versus stores every board click
    EXPECT_EQ(LiveBoard().clickRow, 10);
    EXPECT_EQ(view.calls, (Strings{"RestoreCursor", "DrawScorePanel 2"}));
}

TEST_F(MoveTest, SecondClickRemovesScoresAndSettles) {
    LiveBoard().displayScore = 10;
    ClickCell(1, 9, ScoreMode::Practice);
    view.calls.clear();
    EXPECT_EQ(ClickCell(2, 9, ScoreMode::Practice), ClickResult::Removed);
    EXPECT_EQ(BoardRows(), Rows({"223"}));
    EXPECT_EQ(LiveBoard().lastColumn, 3);
    // Columns 1 and 2 each keep their 2, so the gain is GroupScore(4) = 44 with no column bonus.
    EXPECT_EQ(LiveBoard().displayScore, 10 + GroupScore(4));
    EXPECT_EQ(LiveBoard().lastMoveColour, 1);
    EXPECT_EQ(LiveBoard().selectionSize, 4);  // kept until the next click
    EXPECT_EQ(view.Steps(), (Strings{"PlaySound combo3a.wav", "DrawBoard", "DrawScorePanel 1"}));
    EXPECT_EQ(view.calls.front(), "PlaySound combo3a.wav");  // before the first frame

    // 44 frames over the four pieces, row by row, each followed by a 5 ms wait.
    const auto frames = view.Matching("DrawCellFrame");
    // One frame visits the four pieces before the next frame starts, so entry 4 is the first piece
    // again at frame 1 and the total is 176.
    ASSERT_EQ(frames.size(), 44u * 4);
    EXPECT_EQ(frames[0], "DrawCellFrame 2 8 1 0 -1");
    EXPECT_EQ(frames[1], "DrawCellFrame 1 9 1 0 -1");
    EXPECT_EQ(frames[2], "DrawCellFrame 2 9 1 0 -1");
    EXPECT_EQ(frames[3], "DrawCellFrame 1 10 1 0 -1");
    EXPECT_EQ(frames[4], "DrawCellFrame 2 8 1 1 -1");
    EXPECT_EQ(frames.back(), "DrawCellFrame 1 10 1 43 -1");
    EXPECT_EQ(view.Matching("Sleep"), Strings(44, "Sleep 5"));
}

TEST_F(MoveTest, RemovingTheLastPieceOfTheRightmostColumn) {
    LiveBoard().displayScore = 0;
    MutableOptions().soundOn = 0;
    ClickCell(3, 10, ScoreMode::Practice);
    EXPECT_EQ(ClickCell(3, 10, ScoreMode::Practice), ClickResult::Removed);
    EXPECT_EQ(LiveBoard().lastColumn, 2);
    // A single costs 100 and the one emptied column pays 25, giving -75.
    EXPECT_EQ(LiveBoard().displayScore, -100 + 25);
    EXPECT_EQ(LiveBoard().displaySingles, 1);
    EXPECT_TRUE(view.Matching("PlaySound").empty());
}

TEST_F(MoveTest, FastAnimationWaitsOneMillisecond) {
    MutableOptions().fastAnimation = 1;
    ClickCell(3, 10, ScoreMode::Practice);
    ClickCell(3, 10, ScoreMode::Practice);
    EXPECT_EQ(view.Matching("Sleep"), Strings(44, "Sleep 1"));
}

TEST_F(MoveTest, LevelModePlaysTheTopSoundAtTheComboGoal) {
    LiveLevel().goalBiggestCombo = 4;
    ClickCell(1, 10, ScoreMode::Level);
    ClickCell(1, 10, ScoreMode::Level);
    EXPECT_EQ(view.Matching("PlaySound"), Strings{"PlaySound combo7a.wav"});
    EXPECT_EQ(LiveLevel().levelBestCombo, 4);
    EXPECT_EQ(LiveLevel().levelMoves, 1);
}

TEST_F(MoveTest, VersusMoverGetsOwnColourDoubled) {
    MutableSeats().playerCount = 2;
    MutableSeats().currentPlayer = 1;
    LiveSeats().playerScore[1] = 100;
    ClickCell(1, 10, ScoreMode::Versus);
    ClickCell(1, 10, ScoreMode::Versus);
    // Seat 1 takes colour 1, its own, so the 44 points count twice: 100 + 88 = 188.
    EXPECT_EQ(LiveSeats().playerScore[1], 100 + 2 * GroupScore(4));
    EXPECT_EQ(view.Matching("PlaySound"), Strings{"PlaySound combo3a.wav"});
    EXPECT_EQ(view.Matching("DrawScorePanel").back(), "DrawScorePanel 2");

    MutableSeats().currentPlayer = 2;
    view.calls.clear();
    ClickCell(3, 10, ScoreMode::Versus);  // the lone 3 empties its column
    ClickCell(3, 10, ScoreMode::Versus);
    // Colour 3 is not seat 2's own, so the single costs the plain 100 and the sound is the b
    // variant.
    EXPECT_EQ(LiveSeats().playerScore[2], -100 + 25);
    EXPECT_EQ(LiveSeats().playerSingles[2], 1);
    EXPECT_EQ(view.Matching("PlaySound"), Strings{"PlaySound combo1b.wav"});
}

TEST_F(MoveTest, EmailClickOnSelectedGroupDoesNothing) {
    ClickCell(1, 10, ScoreMode::Email);
    view.calls.clear();
    const auto before = BoardRows();
    // Email mode stores the clicked cell but leaves the group standing, so neither the board nor
    // the view changes.
    EXPECT_EQ(ClickCell(2, 9, ScoreMode::Email), ClickResult::Nothing);
    EXPECT_EQ(BoardRows(), before);
    EXPECT_EQ(LiveBoard().clickColumn, 2);
    EXPECT_EQ(LiveBoard().clickRow, 9);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(MoveTest, DeselectClearsCountsEvenWithNothingSelected) {
    LiveBoard().selectionSize = 4;
    LiveBoard().selectionColumns = 2;
    // The counts were set with no marked piece on the board, so they must be cleared without an
    // animation.
    Deselect();
    EXPECT_EQ(LiveBoard().selectionSize, 0);
    EXPECT_EQ(LiveBoard().selectionColumns, 0);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(MoveTest, GroupOfFiftyRemovesWithoutWaiting) {
    SetBoard({"1111111111", "1111111111", "1111111111", "1111111111", "1111111111"});
    LiveBoard().lastColumn = 10;
    ClickCell(1, 10, ScoreMode::Practice);
    EXPECT_EQ(LiveBoard().selectionSize, 50);
    EXPECT_EQ(LiveBoard().selectionColumns, 10);
    ClickCell(1, 10, ScoreMode::Practice);
    // From 50 pieces on the frame wait is 0, and the view then gets no Sleep call at all.
    EXPECT_TRUE(view.Matching("Sleep").empty());
    EXPECT_FALSE(PiecesLeft(LiveBoard()));
    EXPECT_EQ(LiveBoard().lastColumn, 0);
    EXPECT_EQ(LiveBoard().displayScore, GroupScore(50) + ColumnBonus(10));
}

}  // namespace
