/*
 * Checks the fixed boards: the level layouts and the demo boards. ExpectSettled walks the live
 * board after a placement and reports holes, gaps between columns, odd values and touched border
 * cells. Several tests deal a board first, so that a placement that kept old pieces would show.
 */
#include <cstdlib>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Presets.h"
#include "board/Random.h"
#include "state/ScreenState.h"

namespace {

using PresetsTest = BoardTest;

// No column has a hole, no empty column stands left of a non-empty one, only colours 1..4.
void ExpectSettled(const char* what) {
    // The board is indexed column first and row 10 is the bottom, so an empty cell met after a
    // piece on the way down is a hole.
    bool emptyColumnSeen = false;
    for (int c = 1; c <= 10; ++c) {
        bool pieceSeen = false;
        for (int r = 1; r <= 10; ++r) {
            const int v = LiveBoard().board[c][r];
            EXPECT_GE(v, 0) << what;
            EXPECT_LE(v, 4) << what;
            if (v != 0) {
                pieceSeen = true;
            } else {
                EXPECT_FALSE(pieceSeen) << what << ": hole in column " << c << " row " << r;
            }
        }
        // With holes ruled out above, the bottom cell alone tells whether the column is empty.
        if (LiveBoard().board[c][10] == 0) {
            emptyColumnSeen = true;
        } else {
            EXPECT_FALSE(emptyColumnSeen) << what << ": empty column left of column " << c;
        }
    }
    EXPECT_TRUE(BorderIsEmpty()) << what;
}

TEST_F(PresetsTest, EveryLevelLayoutIsFullAndSettled) {
    for (int level : {1, 3, 6, 10}) {
        SetBoard({});
        PlaceLevelLayout(LiveBoard(), level, true);
        ExpectSettled("level layout");
        // The tally has to be refreshed before it is read; entry 0 stands for the empty cells.
        CountColours(LiveBoard());
        EXPECT_EQ(LiveBoard().colourCount[0], 0) << level;
    }
}

TEST_F(PresetsTest, LevelLayoutCorners) {
    struct Case {
        int level, topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {{1, 4, 2, 1, 1}, {3, 4, 4, 4, 1}, {6, 2, 2, 1, 1}, {10, 1, 4, 1, 1}};
    // The board is not cleared between cases, so a layout has to overwrite the corners of the one
    // before.
    for (const auto& c : cases) {
        PlaceLevelLayout(LiveBoard(), c.level, true);
        EXPECT_EQ(LiveBoard().board[1][1], c.topLeft) << c.level;
        EXPECT_EQ(LiveBoard().board[10][1], c.topRight) << c.level;
        EXPECT_EQ(LiveBoard().board[1][10], c.bottomLeft) << c.level;
        EXPECT_EQ(LiveBoard().board[10][10], c.bottomRight) << c.level;
    }
    PlaceLevelLayout(LiveBoard(), 1, true);
    EXPECT_EQ(BoardRows()[4], "1442122243");  // row 5 of level 1
}

TEST_F(PresetsTest, OtherLevelsAndStatesChangeNothing) {
    SetBoard({"1234"});
    const auto before = BoardRows();
    for (int level : {0, 2, 4, 5, 7, 9, 11, -1}) {
        PlaceLevelLayout(LiveBoard(), level, true);
        EXPECT_EQ(BoardRows(), before) << level;
    }
    // None of these states is LevelGame, so the last argument is false and even level 1, which has
    // a layout, is not placed.
    for (ScreenState state : {ScreenState::MainMenu, ScreenState::PracticeGame, ScreenState::Demo,
                              ScreenState::LevelSummary}) {
        PlaceLevelLayout(LiveBoard(), 1, state == ScreenState::LevelGame);
        EXPECT_EQ(BoardRows(), before) << state;
    }
}

TEST_F(PresetsTest, LevelOneIsTheSameEveryTime) {
    DealBoard(LiveBoard(), 5);
    PlaceLevelLayout(LiveBoard(), 1, true);
    const auto first = BoardRows();
    // A different deal lies underneath this time, so equal rows show that nothing of it comes
    // through.
    DealBoard(LiveBoard(), 6);
    PlaceLevelLayout(LiveBoard(), 1, true);
    EXPECT_EQ(BoardRows(), first);
}

TEST_F(PresetsTest, EveryDemoBoardIsSettledWithRowsOneToFiveEmpty) {
    for (int n = 1; n <= 3; ++n) {
        // Dealt first, so that the empty upper rows must come from PlaceDemoBoard.
        DealBoard(LiveBoard(), n);
        PlaceDemoBoard(LiveBoard(), n);
        ExpectSettled("demo board");
        for (int c = 1; c <= 10; ++c) {
            for (int r = 1; r <= 5; ++r) {
                EXPECT_EQ(LiveBoard().board[c][r], 0) << n << ": " << c << "," << r;
            }
            for (int r = 6; r <= 10; ++r) {
                EXPECT_NE(LiveBoard().board[c][r], 0) << n << ": " << c << "," << r;
            }
        }
    }
}

TEST_F(PresetsTest, DemoBoardTwo) {
    DealBoard(LiveBoard(), 2);
    LiveBoard().lastColumn = 10;
    PlaceDemoBoard(LiveBoard(), 2);
    EXPECT_EQ(LiveBoard().board[1][10], 1);
    EXPECT_EQ(LiveBoard().lastColumn, 10);
    EXPECT_EQ(BoardRows(),
              Rows({"1111243332", "1442243223", "1111423332", "2241243223", "1111243332"}));
}

// An unknown number still clears the dealt pieces, whereas PlaceLevelLayout leaves the board as it
// was for an unknown level.
TEST_F(PresetsTest, UnknownDemoBoardLeavesTheFieldEmpty) {
    for (int n : {0, 4, -2}) {
        DealBoard(LiveBoard(), 40 + n);
        PlaceDemoBoard(LiveBoard(), n);
        EXPECT_EQ(BoardRows(), Rows({})) << n;
    }
}

}  // namespace
