#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"
#include "play/LiveGame.h"
#include "state/GameState.h"
#include "strategy/Strategy.h"

namespace {

class StrategyTest : public BoardTest {
  protected:
    // A game of `count` seats with the given player types (seats beyond count get -1).
    static void Seats(int count, std::vector<int> types) {
        MutableSeats().playerCount = count;
        for (int seat = 1; seat <= 4; ++seat) {
            MutableSeats().playerType[seat] =
                seat <= static_cast<int>(types.size()) ? types[seat - 1] : -1;
        }
    }
};

struct Cell {
    int column;
    int row;
};

::testing::AssertionResult Chose(Cell expected) {
    if (gameState.bestColumn == expected.column && gameState.bestRow == expected.row) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "chose (" << gameState.bestColumn << "," << gameState.bestRow << "), expected ("
           << expected.column << "," << expected.row << ")";
}

// One board, one mover, one strategy, the cell it must take.
struct Case {
    const char* what;
    std::vector<std::string> board;  // bottom rows, top first (see SetBoard)
    int seat;
    int strategy;
    Cell expected;
};

// Two seats, both computers that profit from the lookahead, so seat 2 moves after seat 1.
void RunTable(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        ResetGameState();
        MutableSeats().playerCount = 2;
        MutableSeats().playerType[1] = StrategyLookahead;
        MutableSeats().playerType[2] = StrategyLookahead;
        SetBoard(c.board);
        ChooseComputerMove(c.seat, c.strategy);
        EXPECT_TRUE(Chose(c.expected)) << c.what;
    }
}

TEST_F(StrategyTest, Greedy) {
    RunTable({
        // Blue 5 (2 x GroupScore(4) = 88) against Orange 6 (GroupScore(5) = 76).
        {"own five beats a foreign six", {"11132", "1112222"}, 2, StrategyGreedy, {5, 9}},
        {"the same board for Orange", {"11132", "1112222"}, 1, StrategyGreedy, {1, 9}},
        {"a neutral mover takes the bigger group", {"11132", "1112222"}, 3, StrategyGreedy, {1, 9}},
        // Blue 4 (2 x 20 = 40) against Orange 5 (44).
        {"own four loses to a foreign five", {"113", "1112222"}, 2, StrategyGreedy, {1, 9}},
        // Only singles: an own single (-200) loses to any other (-100); the first -100 in
        // scan order (row by row from the top) stays.
        {"singles, row before column", {"12", "34"}, 1, StrategyGreedy, {2, 9}},
        {"singles, own one last", {"12", "34"}, 2, StrategyGreedy, {1, 9}},
        {"a lone own single is still taken", {"1"}, 1, StrategyGreedy, {1, 10}},
        // A pair is worth 4, an own pair 8: the own pair wins even though it comes later.
        {"own pair beats a foreign pair", {"22113"}, 1, StrategyGreedy, {3, 10}},
        {"foreign pair first on equal value", {"22113"}, 3, StrategyGreedy, {1, 10}},
        // The column bonus plays no part: the purple triple (4) and the blue pair (4, and 75
        // for the two columns it would empty) are equal, and the first stays.
        {"no column bonus", {"333", "41422"}, 1, StrategyGreedy, {1, 9}},
        {"empty board falls back to the bottom-left cell", {}, 1, StrategyGreedy, {1, 10}},
    });
}

TEST_F(StrategyTest, ColourStrategies) {
    RunTable({
        // Orange 4 pieces (a pair and two singles), Blue 4 (a triple and a single), Purple 2:
        // the tie for most goes to Orange, whose largest group is the pair.
        {"most pieces, tie to the lower colour",
         {"2...1", "12221313"},
         1,
         StrategyCommonColour,
         {5, 9}},
        {"most pieces, own colour plays no part",
         {"2...1", "12221313"},
         2,
         StrategyCommonColour,
         {5, 9}},
        // Purple 6, Blue 2, Green 2, no Orange: the tie for fewest goes to Blue, and the absent
        // Orange is never the target.
        {"fewest pieces, tie to the lower colour", {"3443322333"}, 1, StrategyRareColour, {6, 10}},
        // Purple has most: its triple, not the earlier single.
        {"largest group of the target colour", {"3122333"}, 1, StrategyCommonColour, {5, 10}},
        // Orange has fewest: its pair, not the earlier single.
        {"largest group of the rare colour", {"1211222"}, 2, StrategyRareColour, {3, 10}},
        // Three orange singles: the first in scan order is in the upper row.
        {"first of equal groups, row before column",
         {"..1", "12321"},
         2,
         StrategyCommonColour,
         {3, 9}},
        {"most pieces on an empty board", {}, 1, StrategyCommonColour, {1, 10}},
        {"fewest pieces on an empty board", {}, 1, StrategyRareColour, {1, 10}},
    });
}

TEST_F(StrategyTest, Lookahead) {
    RunTable({
        // Taking the orange piece joins the two blue ones.
        {"the move that leaves the biggest group", {"212"}, 1, StrategyLookahead, {2, 10}},
        // Taking the green single leaves a blue pair for seat 2, as big as the purple pair the
        // orange single leaves: the later candidate wins the tie.
        {"a tie goes to the next seat's colour", {"313242"}, 1, StrategyLookahead, {5, 10}},
        // The orange single at (7,10) leaves a blue pair tied with the green pair before it; a
        // tie sets the flag only when the candidate takes at least two pieces.
        {"a tie behind the first largest needs a group taken",
         {"44313212"},
         1,
         StrategyLookahead,
         {3, 10}},
        {"the same rule on two rows", {"2112", "3323"}, 1, StrategyLookahead, {1, 9}},
        // Taking the blue pair leaves Orange as the only colour, so Orange moves next and its
        // pair sets the flag; the last orange single leaves a flagged blue pair too, but it
        // takes fewer pieces than the recorded choice.
        {"the next seat on the board after the move", {"1221"}, 1, StrategyLookahead, {3, 10}},
        // Candidates go row by row from the top: the orange piece in row 9 is the first to
        // leave a pair; the blue single below, tried later, only ties it without the flag.
        {"candidates row before column", {"..1", "233"}, 1, StrategyLookahead, {3, 9}},
        // Groups left are met row by row too: the flag depends on whether the blue single in
        // row 9 or a single in row 10 comes first.
        {"groups left, row before column", {".2.", "313"}, 1, StrategyLookahead, {3, 10}},
        // Every candidate leaves singles only: chosen only through a flagged tie.
        {"singles, flagged", {"12"}, 1, StrategyLookahead, {2, 10}},
        {"singles, nothing qualifies", {"312"}, 1, StrategyLookahead, {1, 10}},
        // The only move clears the board, which is never chosen: the bottom-left cell stands.
        {"the only move clears the board", {".2", "22"}, 1, StrategyLookahead, {1, 10}},
        {"empty board", {}, 1, StrategyLookahead, {1, 10}},
    });
}

TEST_F(StrategyTest, UnknownStrategyTakesTheBottomLeftCell) {
    SetBoard({"12", "34"});
    SetBestCell(7, 7);
    ChooseComputerMove(1, 0);
    EXPECT_TRUE(Chose({1, 10}));
}

// With a group selected the search sees the board without it and leaves it selected.
TEST_F(StrategyTest, ASelectionPlaysNoPart) {
    for (int strategy = StrategyGreedy; strategy <= StrategyLookahead; ++strategy) {
        ResetGameState();
        Seats(2, {4, 4});
        SetBoard({"11132", "1112222"});
        ChooseComputerMove(2, strategy);
        const Cell plain{gameState.bestColumn, gameState.bestRow};
        SetBoard({"55532", "5552222"});
        const auto before = BoardRows();
        ChooseComputerMove(2, strategy);
        EXPECT_TRUE(Chose(plain)) << "strategy " << strategy;
        EXPECT_EQ(BoardRows(), before) << "strategy " << strategy;
    }
}

TEST_F(StrategyTest, LookaheadPaysOnlyWhenTheNextSeatTakesTheBiggestGroup) {
    SetBoard({"212"});
    // Type of seat 2 -> the strategy seat 1 of type 4 plays.
    const int table[][2] = {{0, StrategyGreedy},
                            {StrategyGreedy, StrategyLookahead},
                            {StrategyCommonColour, StrategyGreedy},
                            {StrategyRareColour, StrategyGreedy},
                            {StrategyLookahead, StrategyLookahead}};
    for (const auto& row : table) {
        Seats(2, {StrategyLookahead, row[0]});
        EXPECT_EQ(StrategyForTurn(1, StrategyLookahead), row[1]) << "next seat type " << row[0];
    }
    // The other types play as they are, whoever comes next.
    Seats(2, {StrategyLookahead, 0});
    for (int type = StrategyGreedy; type <= StrategyRareColour; ++type) {
        EXPECT_EQ(StrategyForTurn(1, type), type);
    }
}

// The seat that comes next is found on the current board: with Blue gone seat 3 follows seat 1.
TEST_F(StrategyTest, NextSeatSkipsAPlayerWithoutPieces) {
    Seats(3, {StrategyLookahead, 0, StrategyGreedy});
    SetBoard({"313"});
    EXPECT_EQ(StrategyForTurn(1, StrategyLookahead), StrategyLookahead);
    SetBoard({"323"});
    EXPECT_EQ(StrategyForTurn(1, StrategyLookahead), StrategyGreedy);
}

// No seat's colour left (only neutral pieces): there is no next seat, and the lookahead has
// nobody to serve.
TEST_F(StrategyTest, NoNextSeatPlaysGreedy) {
    Seats(2, {StrategyLookahead, StrategyLookahead});
    SetBoard({"3344"});
    EXPECT_EQ(StrategyForTurn(1, StrategyLookahead), StrategyGreedy);
}

// ---- The silent move of e-mail games ----

TEST_F(StrategyTest, SilentMoveFallsBackToGreedyBeforeAHuman) {
    // Seat 1 of type 4: greedy takes the first blue single, the lookahead the orange piece.
    const struct {
        int nextType;
        Cell taken;
    } cases[] = {{0, {1, 10}},
                 {StrategyCommonColour, {1, 10}},
                 {StrategyRareColour, {1, 10}},
                 {StrategyGreedy, {2, 10}},
                 {StrategyLookahead, {2, 10}}};
    for (const auto& c : cases) {
        ResetGameState();
        Seats(2, {StrategyLookahead, c.nextType});
        SetBoard({"212"});
        PlayLiveAs(ScoreMode::Email);
        PlayComputerMoveSilently(1, StrategyLookahead);
        EXPECT_EQ(LoggedMoveAt(0).cell.column, c.taken.column) << "next type " << c.nextType;
        EXPECT_EQ(LoggedMoveAt(0).cell.row, c.taken.row) << "next type " << c.nextType;
    }
}

TEST_F(StrategyTest, SilentMoveRecordsScoresAndRemoves) {
    Seats(2, {StrategyGreedy, 0});
    SetBoard({"1122"});
    PlayLiveAs(ScoreMode::Email);
    LiveBoard().lastColumn = 4;
    LogMovesMade(3);
    LiveSeats().playerScore[1] = 10;
    PlayComputerMoveSilently(1, StrategyGreedy);

    // The own pair: 2 x GroupScore(2) + ColumnBonus(2).
    EXPECT_EQ(LiveSeats().playerScore[1], 10 + 8 + 75);
    EXPECT_EQ(LiveSeats().playerColumns[1], 2);
    EXPECT_EQ(LoggedMoveAt(3).cell.column, 1);
    EXPECT_EQ(LoggedMoveAt(3).cell.row, 10);
    EXPECT_EQ(LoggedMoveAt(3).seat, 1);
    EXPECT_EQ(gameState.email.lastMoveIndex[1], 3);
    EXPECT_EQ(LoggedMoves(), 4);
    EXPECT_EQ(LoggedMoves(), 4);
    EXPECT_EQ(gameState.email.savedSeatToMove, 2);
    EXPECT_EQ(LiveBoard().lastMoveColour, 1);
    EXPECT_EQ(LiveBoard().selectionSize, 2);
    EXPECT_EQ(LiveBoard().lastColumn, 2);
    EXPECT_EQ(BoardRows(), Rows({"22"}));
}

TEST_F(StrategyTest, SilentSingleCostsButIsNotCounted) {
    Seats(2, {0, StrategyGreedy});
    SetBoard({"2"});
    PlayLiveAs(ScoreMode::Email);
    LiveBoard().lastColumn = 1;
    LiveSeats().playerSingles[2] = 3;
    PlayComputerMoveSilently(2, StrategyGreedy);
    EXPECT_EQ(LiveSeats().playerScore[2], -200 + 25);  // own single, one column emptied
    EXPECT_EQ(LiveSeats().playerSingles[2], 3);
    EXPECT_FALSE(PiecesLeft(LiveBoard()));
    EXPECT_EQ(gameState.email.savedSeatToMove, -1);  // the board is empty
}

TEST_F(StrategyTest, SilentMoveOnAnEmptyBoardOnlyStoresTheNextSeat) {
    Seats(2, {StrategyGreedy, 0});
    SetBoard({});
    PlayLiveAs(ScoreMode::Email);
    MutableEmail().savedSeatToMove = 2;
    PlayComputerMoveSilently(1, StrategyGreedy);
    EXPECT_EQ(gameState.email.savedSeatToMove, -1);
    EXPECT_EQ(LoggedMoves(), 0);
    EXPECT_EQ(gameState.email.lastMoveIndex[1], -1);
    EXPECT_EQ(LiveSeats().playerScore[1], 0);
}

// A move count from a damaged file must not carry the move list past its 100 entries.
TEST_F(StrategyTest, SilentMoveNeverWritesPastTheMoveList) {
    Seats(2, {StrategyGreedy, 0});
    SetBoard({"12"});
    PlayLiveAs(ScoreMode::Email);
    LogMovesMade(100);
    PlayComputerMoveSilently(1, StrategyGreedy);
    EXPECT_EQ(LoggedMoves(), 100);
    EXPECT_EQ(gameState.email.lastMoveIndex[1], -1);
}

// Whole e-mail games of computers played silently: replaying the recorded move list from the
// start board gives the same final board and the same scores.
TEST_F(StrategyTest, SilentGamesReplayFromTheirMoveList) {
    const std::vector<std::vector<int>> lineUps = {
        {1, 2, 3, 4}, {4, 4, 4, 4}, {4, 1}, {2, 3, 4}, {3, 4, 1, 2}};
    for (int game = 0; game < 20; ++game) {
        const auto& types = lineUps[game % lineUps.size()];
        ResetGameState();
        Seats(static_cast<int>(types.size()), types);
        MutableSession().Begin(ScoreMode::Email, NumberedBoard(2024 + game));
        int seat = 1;
        int moves = 0;
        while (seat != -1 && PiecesLeft(LiveBoard())) {
            PlayComputerMoveSilently(seat, types[seat - 1]);
            seat = gameState.email.savedSeatToMove;
            ++moves;
        }
        ASSERT_EQ(LoggedMoves(), moves);
        const auto finalBoard = BoardRows();
        int scores[5];
        std::copy(std::begin(LiveSeats().playerScore), std::end(LiveSeats().playerScore), scores);

        MutableEmail().emailSeatToMove = -1;  // game over: replay every move
        ReplayMoves();
        EXPECT_EQ(ReplayedMoves(), moves) << "game " << game;
        EXPECT_EQ(BoardRows(), finalBoard) << "game " << game;
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(LiveSeats().playerScore[s], scores[s]) << "game " << game << " seat " << s;
        }
    }
}

// ---- Searches leave everything as they found it ----

// Every int field the rules read or write.
std::vector<int> Pixels() {
    const auto& s = gameState;
    std::vector<int> v;
    auto add = [&v](const auto& array) {
        for (const auto& x : array) {
            v.push_back(x);
        }
    };
    for (const auto& column : LiveBoard().board) {
        add(column);
    }
    for (const auto& column : s.session.StartPosition().board) {
        add(column);
    }
    add(LiveBoard().colourCount);
    add(s.seats.playerType);
    add(LiveSeats().playerScore);
    add(LiveSeats().playerSingles);
    add(LiveSeats().playerColumns);
    for (const LoggedMove& move : s.session.Log()) {
        v.insert(v.end(), {move.cell.column, move.cell.row, move.seat});
    }
    add(s.email.lastMoveIndex);
    v.insert(v.end(),
             {LiveBoard().lastColumn, LiveBoard().clickColumn, LiveBoard().clickRow,
              LiveBoard().selectionSize, LiveBoard().selectionColumns, LiveBoard().lastMoveColour,
              LiveBoard().displayScore, LiveBoard().displaySingles, s.seats.playerCount,
              s.seats.currentPlayer, s.seats.versusOver, LoggedMoves(), ReplayedMoves(),
              s.email.emailSeatToMove, s.email.savedSeatToMove});
    return v;
}

TEST_F(StrategyTest, TheTableBoardsAreLeftAsFound) {
    const std::vector<std::vector<std::string>> boards = {
        {"11132", "1112222"}, {"1221"}, {"44313212"}, {".2", "22"}, {"55532", "5552222"}, {}};
    for (const auto& board : boards) {
        for (int strategy = 0; strategy <= StrategyLookahead; ++strategy) {
            ResetGameState();
            Seats(2, {StrategyLookahead, StrategyLookahead});
            SetBoard(board);
            CountColours(LiveBoard());
            const auto before = Pixels();
            ChooseComputerMove(1, strategy);
            SetBestCell(0, 0);
            EXPECT_EQ(Pixels(), before) << "strategy " << strategy;
        }
    }
}

// Random boards at every stage of a game, some with a group selected, every seat, strategy and
// seat count: the search changes nothing but its choice, and the choice is a piece.
TEST_F(StrategyTest, RandomBoardsAreLeftAsFound) {
    std::mt19937 pick(11);
    for (int game = 0; game < 30; ++game) {
        ResetGameState();
        const int players = 2 + game % 3;
        Seats(players, {4, 1 + game % 4, static_cast<int>(game % 5) - 1, 4});
        DealBoard(LiveBoard(), 7000 + game);
        LiveBoard().displayScore = 1234;
        while (PiecesLeft(LiveBoard())) {
            int column, row;
            do {
                column = 1 + static_cast<int>(pick() % LiveBoard().lastColumn);
                row = 1 + static_cast<int>(pick() % 10);
            } while (LiveBoard().board[column][row] == 0);
            const bool selected = pick() % 3 == 0;
            if (selected) {
                LiveBoard().selectionSize = MarkGroup(LiveBoard(), column, row);
                LiveBoard().selectionColumns = ColumnsEmptiedBySelection(LiveBoard());
            }
            // A stale count, so that a search that recounts and keeps its count shows.
            std::fill(std::begin(LiveBoard().colourCount), std::end(LiveBoard().colourCount), 99);
            const auto before = Pixels();
            for (int seat = 1; seat <= 4; ++seat) {
                for (int strategy = StrategyGreedy; strategy <= StrategyLookahead; ++strategy) {
                    ChooseComputerMove(seat, strategy);
                    ASSERT_EQ(Pixels(), before) << "seat " << seat << " strategy " << strategy;
                    const int chosen = LiveBoard().board[gameState.bestColumn][gameState.bestRow];
                    ASSERT_TRUE(chosen >= 1 && chosen <= 8);
                }
                StrategyForTurn(seat, StrategyLookahead);
                ASSERT_EQ(Pixels(), before);
            }
            // On to the next position.
            if (!selected) {
                MarkGroup(LiveBoard(), column, row);
            }
            RemoveAndSettle(LiveBoard(), LiveBoard().board[column][row]);
            int closed = 0;
            LiveBoard().lastColumn = CloseEmptyColumns(LiveBoard(), LiveBoard().lastColumn, closed);
            LiveBoard().displayScore += ColumnBonus(closed);
        }
    }
}

}  // namespace
