/*
 * Checks ReplayMoves, which plays the logged email moves again from the opening board and rebuilds
 * the scores, lastColumn and the seat due next. It stops after the last move of the seat to move,
 * at the end of the log when that seat is -1, or at a move it can't play. The fixture sets up a
 * two-seat game with a two-move log, and the last test compares the replay with whole games scored
 * move by move.
 */
#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"
#include "play/LiveGame.h"

namespace {

class ReplayTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Orange: (1,9), (1,10), (2,10) joined; blue: (2,9) alone, (3,10)-(4,10) a pair.
        SetBoard({"12..", "1122"});
        MutableSeats().playerCount = 2;
        MutableSeats().playerType[1] = MutableSeats().playerType[2] = 0;
        MutableSeats().playerType[3] = MutableSeats().playerType[4] = -1;
        AddMove(0, 1, 1, 10);  // seat 1 takes its own three: 2 * 20 + column bonus 25
        AddMove(1, 2, 1, 10);  // seat 2 takes the three blues left: 2 * 20 + 150
        MutableEmail().lastMoveIndex[1] = 0;
        MutableEmail().lastMoveIndex[2] = 1;
        // Stale values, which the replay has to replace: the scores restart from 0 and lastColumn
        // is worked out anew.
        LiveSeats().playerScore[1] = LiveSeats().playerScore[2] = 12345;
        LiveBoard().lastColumn = 7;
    }
    // The move list is the live session's log, none of it played yet.
    static void AddMove(int index, int seat, int column, int row) {
        // A copy is edited and put back whole. The list grows to hold the index but never shrinks,
        // so writing move 0 again leaves move 1 in place.
        std::vector<LoggedMove> log = gameState.session.Log();
        log.resize(std::max(log.size(), static_cast<std::size_t>(index) + 1));
        log[static_cast<std::size_t>(index)] = {{column, row}, seat};
        SessionTestAccess::SetLog(MutableSession(), log, 0);
    }
};

TEST_F(ReplayTest, StopsAfterTheLatestMoveOfTheSeatToMove) {
    MutableEmail().emailSeatToMove = 1;
    ReplayMoves();
    EXPECT_EQ(LiveSeats().playerScore[1], 65);
    EXPECT_EQ(LiveSeats().playerScore[2], 0);
    // With column 1 gone, the three blues close up into columns 1 to 3.
    EXPECT_EQ(BoardRows(), Rows({"222"}));
    EXPECT_EQ(LiveBoard().lastColumn, 3);
    EXPECT_EQ(LiveBoard().lastMoveColour, 1);
    EXPECT_EQ(gameState.email.replaySeat, 2);
    EXPECT_EQ(static_cast<int>(gameState.session.MovesPlayed()), 1);
}

TEST_F(ReplayTest, ReplaysToTheEndOfTheGame) {
    // The first pass leaves the board empty, so equal scores on the second show that the replay
    // starts again from the opening board.
    for (int seatToMove : {2, -1}) {  // -1: the game is over, every move is replayed
        MutableEmail().emailSeatToMove = seatToMove;
        ReplayMoves();
        EXPECT_EQ(LiveSeats().playerScore[1], 65);
        EXPECT_EQ(LiveSeats().playerScore[2], 190);
        EXPECT_FALSE(PiecesLeft(LiveBoard()));
        EXPECT_EQ(LiveBoard().lastColumn, 0);
        EXPECT_EQ(gameState.email.replaySeat, -1);
        EXPECT_EQ(static_cast<int>(gameState.session.MovesPlayed()), 2);
    }
}

TEST_F(ReplayTest, OwnSingleCostsDoubleAndOwnGroupCountsDouble) {
    // Orange singles at (1,9) and (2,10); blue at (1,10) and the pair (3,9)-(3,10).
    SetBoard({"1.2", "212"});
    AddMove(0, 1, 1, 9);   // seat 1, own single, column 1 keeps its blue: -200
    AddMove(1, 2, 3, 10);  // seat 2, own pair emptying column 3: 2 * 4 + 25
    MutableEmail().emailSeatToMove = -1;
    ReplayMoves();
    EXPECT_EQ(LiveSeats().playerScore[1], -200);
    EXPECT_EQ(LiveSeats().playerScore[2], 33);
    EXPECT_EQ(BoardRows(), Rows({"21"}));
    EXPECT_EQ(LiveBoard().lastColumn, 2);
    // Seat 2 moved last and seat 1 still has its piece in column 2, so seat 1 is due.
    EXPECT_EQ(gameState.email.replaySeat, 1);
}

TEST_F(ReplayTest, AMoveOnAnEmptyCellEndsTheReplay) {
    AddMove(1, 2, 9, 1);  // the top-right corner holds nothing
    MutableEmail().emailSeatToMove = 2;
    ReplayMoves();
    EXPECT_EQ(LiveSeats().playerScore[1], 65);
    EXPECT_EQ(LiveSeats().playerScore[2], 0);
    EXPECT_EQ(static_cast<int>(gameState.session.MovesPlayed()), 1);
    EXPECT_EQ(gameState.email.replaySeat, 2);
    EXPECT_TRUE(BorderIsEmpty());
}

TEST_F(ReplayTest, MoveOutsideTheFieldEndsTheReplay) {
    // The second logged move could be played on this board, so a count of 0 shows that the replay
    // stops at the bad move and doesn't skip it.
    AddMove(0, 1, 20, -3);
    MutableEmail().emailSeatToMove = 2;
    ReplayMoves();
    EXPECT_EQ(static_cast<int>(gameState.session.MovesPlayed()), 0);
    EXPECT_EQ(BoardRows(), Rows({"12..", "1122"}));
}

// Cross-check against the versus scoring run move by move on a random four-player game.
TEST_F(ReplayTest, AgreesWithVersusScoringOverAWholeGame) {
    std::mt19937 pick(77);
    for (int game = 0; game < 50; ++game) {
        ResetGameState();
        // Games run with two, three and four players in turn.
        MutableSeats().playerCount = 2 + game % 3;
        DealBoard(LiveBoard(), 1000 + game);
        LiveBoard().lastColumn = 10;
        BeginLiveHere();
        PlayLiveAs(ScoreMode::Email);
        int seat = 1;
        int moves = 0;
        int expected[5] = {};
        while (PiecesLeft(LiveBoard()) && seat != -1) {
            int column, row;
            do {
                column = 1 + static_cast<int>(pick() % 10);
                row = 1 + static_cast<int>(pick() % 10);
            } while (LiveBoard().board[column][row] == 0);
            // Stored before the count goes up, because move indexes start at 0.
            MutableEmail().lastMoveIndex[seat] = moves;
            ++moves;

            // The seat's running total goes in before the move and is read back after it.
            LiveSeats().playerScore[seat] = expected[seat];
            MutableSession().Take({column, row}, seat);
            expected[seat] = LiveSeats().playerScore[seat];
            seat = NextSeatInPlay(seat);
        }
        // The loop ends only when no player's colour is left, and seat is then -1, so the whole
        // log is replayed.
        MutableEmail().emailSeatToMove = seat;
        const auto finalBoard = BoardRows();

        ReplayMoves();
        EXPECT_EQ(BoardRows(), finalBoard) << "game " << game;
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(LiveSeats().playerScore[s], expected[s]) << "game " << game << " seat " << s;
        }
        EXPECT_EQ(gameState.email.replaySeat, seat);
        EXPECT_EQ(static_cast<int>(gameState.session.MovesPlayed()), moves);
    }
}

}  // namespace
