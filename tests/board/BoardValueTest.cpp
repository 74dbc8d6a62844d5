#include <cstdlib>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"

namespace {

using BoardValueTest = BoardTest;

// The rules run on any board value: a whole game played on a copy, always taking the
// bottom-left group, leaves the live game exactly as it was.
TEST_F(BoardValueTest, AWholeGamePlaysOnACopyWhileTheLiveBoardStaysUntouched) {
    for (unsigned seed : {1u, 17u, 4242u}) {
        ResetGameState();
        DealBoard(LiveBoard(), seed);
        ResetMoveCounters(LiveBoard());
        LiveBoard().displayScore = 345;
        MarkGroup(LiveBoard(), 3, 4);  // a selection on the live board stays too
        const Board live = LiveBoard();

        Board copy = LiveBoard();
        int moves = 0;
        int pieces = 0;
        int score = 0;
        while (PiecesLeft(copy)) {
            ASSERT_LT(moves, 100);
            const MoveResult move = ApplyMove(copy, {1, kBoardSize});
            ASSERT_GE(move.removed, 1);
            EXPECT_EQ(copy.lastMoveColour, move.colour);
            EXPECT_EQ(SelectedValue(copy), 0);
            EXPECT_EQ(move.bonus, ColumnBonus(move.columns)) << "move " << moves;
            pieces += move.removed;
            score += move.groupPoints + move.bonus;
            ++moves;
        }
        EXPECT_EQ(pieces, 100) << seed;
        EXPECT_EQ(copy.lastColumn, 0);
        EXPECT_EQ(copy.displayScore, 345) << "the caller scores a move, not the rules";
        EXPECT_NE(score, 0);
        EXPECT_TRUE(LiveBoard() == live) << seed;
        EXPECT_TRUE(PiecesLeft(LiveBoard()));
    }
}

// A move on an empty cell, the border or off the field changes nothing.
TEST_F(BoardValueTest, AMoveOnNoPieceChangesNothing) {
    SetBoard({"12", "34"});
    LiveBoard().lastColumn = 2;
    const Board before = LiveBoard();
    for (Cell cell :
         {Cell{1, 1}, Cell{3, 10}, Cell{0, 10}, Cell{11, 5}, Cell{1, 0}, Cell{-4, 99}}) {
        EXPECT_EQ(ApplyMove(LiveBoard(), cell).removed, 0);
        EXPECT_TRUE(LiveBoard() == before);
    }
}

// A move on the selected group takes it whole; on another piece it takes that piece's group.
TEST_F(BoardValueTest, AMoveTakesTheGroupOfItsCell) {
    SetBoard({"21.", "11.", "123"});
    LiveBoard().lastColumn = 3;
    Board b = LiveBoard();
    const MoveResult single = ApplyMove(b, {3, 10});
    EXPECT_EQ(single.removed, 1);
    EXPECT_EQ(single.colour, 3);
    EXPECT_EQ(single.columns, 1);
    EXPECT_EQ(single.groupPoints, -100);
    EXPECT_EQ(single.bonus, 25);
    EXPECT_EQ(b.lastColumn, 2);

    b = LiveBoard();
    b.selectionSize = MarkGroup(b, 1, 10);
    b.selectionColumns = ColumnsEmptiedBySelection(b);
    const MoveResult group = ApplyMove(b, {2, 9});
    EXPECT_EQ(group.removed, 4);
    EXPECT_EQ(group.colour, 1);
    EXPECT_EQ(group.groupPoints, GroupScore(4));
    EXPECT_EQ(group.bonus, 0);
}

}  // namespace
