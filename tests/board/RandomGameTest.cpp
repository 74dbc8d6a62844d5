/*
 * Plays seeded random practice games through BoardClick and checks after every move that the
 * board, the piece count, lastColumn and the score agree. Each move is two clicks: one selects a
 * group, and the next, on a random marked piece, removes it. The helpers recount the live board
 * from scratch, so they don't rest on the counters under test.
 */
#include <cstdlib>
#include <random>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Random.h"
#include "play/Move.h"
#include "presentation/BoardGeometry.h"

namespace {

using RandomGameTest = BoardTest;

int PieceCount() {
    int pieces = 0;
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            pieces += LiveBoard().board[c][r] != 0;
        }
    }
    return pieces;
}

// Reads just the bottom cell of each column, so the count is right only on a board without holes;
// the game loop calls it after Settled has passed.
int NonEmptyColumns() {
    int columns = 0;
    for (int c = 1; c <= 10; ++c) {
        columns += LiveBoard().board[c][10] != 0;
    }
    return columns;
}

// No holes, no empty column left of a non-empty one, no selection left, border empty.
::testing::AssertionResult Settled() {
    bool emptyColumnSeen = false;
    for (int c = 1; c <= 10; ++c) {
        bool pieceSeen = false;
        for (int r = 1; r <= 10; ++r) {
            const int v = LiveBoard().board[c][r];
            // A value above 4 is a piece still marked as selected.
            if (v < 0 || v > 4) {
                return ::testing::AssertionFailure() << "value " << v << " at " << c << "," << r;
            }
            if (v != 0) {
                pieceSeen = true;
            } else if (pieceSeen) {
                return ::testing::AssertionFailure() << "hole at " << c << "," << r;
            }
        }
        if (LiveBoard().board[c][10] == 0) {
            emptyColumnSeen = true;
        } else if (emptyColumnSeen) {
            return ::testing::AssertionFailure() << "empty column left of column " << c;
        }
    }
    if (!BorderIsEmpty()) {
        return ::testing::AssertionFailure() << "border touched";
    }
    return ::testing::AssertionSuccess();
}

// Plays many random games to the end with random clicks on pieces (a selecting click, then a
// removing click on a random piece of the group), checking the board after every move.
TEST_F(RandomGameTest, EveryMoveKeepsTheBoardSettledAndEveryGameEndsEmpty) {
    // A fixed seed gives the same games on each run, and taking remainders keeps the picks
    // independent of the library's distribution code.
    std::mt19937 pick(20240601);
    constexpr int kGames = 2000;
    long totalMoves = 0;
    for (int game = 0; game < kGames; ++game) {
        ResetGameState();
        DealBoard(LiveBoard(), game);
        LiveBoard().lastColumn = 10;
        MutableOptions().soundOn = game % 2;
        ASSERT_TRUE(Settled());

        int moves = 0;
        while (PieceCount()) {
            // Each move takes at least one of at most 100 pieces, so a proper game stays under the
            // limit and one that makes no progress is stopped.
            ASSERT_LT(moves, 100) << "game " << game;
            const int before = PieceCount();
            int column, row;
            do {
                column = 1 + static_cast<int>(pick() % 10);
                row = 1 + static_cast<int>(pick() % 10);
            } while (LiveBoard().board[column][row] == 0);
            // The click falls on a random pixel of the cell: column 1 spans 2 to 35 and column 2
            // starts at 36.
            ASSERT_EQ(
                BoardClick(34 * column - 32 + static_cast<int>(pick() % 34),
                           34 * row - 32 + static_cast<int>(pick() % 34), ScoreMode::Practice),
                ClickResult::Selected);
            const int n = LiveBoard().selectionSize;
            const int k = LiveBoard().selectionColumns;
            ASSERT_GE(n, 1);

            // The second click may land on any piece of the group.
            int c2, r2;
            // Marked pieces hold 5 to 8 and the group has at least one, so the search ends.
            do {
                c2 = 1 + static_cast<int>(pick() % 10);
                r2 = 1 + static_cast<int>(pick() % 10);
            } while (LiveBoard().board[c2][r2] <= 4);
            const int score = LiveBoard().displayScore;
            const plat::Point centre = CellCentre(c2, r2);
            ASSERT_EQ(BoardClick(centre.x, centre.y, ScoreMode::Practice), ClickResult::Removed);
            ++moves;

            ASSERT_TRUE(Settled()) << "game " << game << " move " << moves;
            EXPECT_EQ(PieceCount(), before - n);
            EXPECT_EQ(LiveBoard().lastColumn, NonEmptyColumns()) << "game " << game;
            // A single costs 100 instead of earning points. With n = 4 and k = 1 the score should
            // rise by 44 + 25 = 69.
            const int groupPoints = n == 1 ? -100 : GroupScore(n);
            // The closing bonus equals the bonus the selection predicted.
            ASSERT_EQ(LiveBoard().displayScore - score - groupPoints, ColumnBonus(k))
                << "game " << game << " move " << moves;
        }
        EXPECT_EQ(PieceCount(), 0);
        EXPECT_EQ(LiveBoard().lastColumn, 0);
        totalMoves += moves;
    }
    EXPECT_GT(totalMoves, kGames);  // the games really were played
}

}  // namespace
