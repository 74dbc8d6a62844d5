/*
 * Checks the scoring rules at two levels: the tables for points, bonuses, sounds and frame waits,
 * and ScoreRemoval with its effect on the live counters. No move is played for the latter;
 * SelectGroup sets up a selection by hand, SelectedMove turns it into a MoveResult, and
 * ScoreRemoval books it for the mode and mover. Practice and level tests pass mover 0, while the
 * seat modes run from one parameter table. The last test covers who moves next.
 */
#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Scoring.h"
#include "play/LiveGame.h"
#include "play/Move.h"

namespace {

using ScoringTest = BoardTest;

// The rows fit 4n(n - 1) - 4: ten pieces give 4 * 90 - 4 = 356. A single is not in the table, as
// it costs points instead.
TEST(ScoreTables, GroupScore) {
    const int table[][2] = {{2, 4},     {3, 20},    {4, 44},    {5, 76},     {6, 116},  {7, 164},
                            {8, 220},   {9, 284},   {10, 356},  {12, 524},   {15, 836}, {20, 1516},
                            {25, 2396}, {30, 3476}, {50, 9796}, {100, 39596}};
    for (const auto& row : table) {
        EXPECT_EQ(GroupScore(row[0]), row[1]) << row[0];
    }
}

// The k-th column adds 25k, so three columns pay 25 + 50 + 75 = 150.
TEST(ScoreTables, ColumnBonus) {
    const int table[] = {0, 25, 75, 150, 250, 375, 525, 700, 900, 1125, 1375};
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(ColumnBonus(k), table[k]) << k;
    }
}

TEST(ScoreTables, ComboSound) {
    struct Case {
        ScoreMode mode;
        int size;
        // Whether the mover took its own colour. It matters in versus and email, where false turns
        // the a sound into the b sound; practice rows pass false and still get a.
        bool own;
        // The combo goal, which counts in level mode alone: a group that reaches it plays combo7a
        // whatever its size.
        int goal;
        const char* sound;
    };
    // The practice sizes sit on both sides of the steps: 1, 2, 4, 7, 10, 14 and 20 each start the
    // next sound.
    const Case cases[] = {
        {ScoreMode::Practice, 1, false, 0, "combo1a.wav"},
        {ScoreMode::Practice, 2, false, 0, "combo2a.wav"},
        {ScoreMode::Practice, 3, false, 0, "combo2a.wav"},
        {ScoreMode::Practice, 4, false, 0, "combo3a.wav"},
        {ScoreMode::Practice, 6, false, 0, "combo3a.wav"},
        {ScoreMode::Practice, 7, false, 0, "combo4a.wav"},
        {ScoreMode::Practice, 9, false, 0, "combo4a.wav"},
        {ScoreMode::Practice, 10, false, 0, "combo5a.wav"},
        {ScoreMode::Practice, 13, false, 0, "combo5a.wav"},
        {ScoreMode::Practice, 14, false, 0, "combo6a.wav"},
        {ScoreMode::Practice, 19, false, 0, "combo6a.wav"},
        {ScoreMode::Practice, 20, false, 0, "combo7a.wav"},
        {ScoreMode::Practice, 100, false, 0, "combo7a.wav"},
        {ScoreMode::Level, 10, false, 10, "combo7a.wav"},  // reaches the combo goal
        {ScoreMode::Level, 9, false, 10, "combo4a.wav"},
        {ScoreMode::Level, 1, false, 10, "combo1a.wav"},
        {ScoreMode::Level, 30, false, 25, "combo7a.wav"},
        {ScoreMode::Level, 2, false, 2, "combo7a.wav"},
        {ScoreMode::Versus, 1, true, 0, "combo1a.wav"},
        {ScoreMode::Versus, 1, false, 0, "combo1b.wav"},
        {ScoreMode::Versus, 5, false, 0, "combo3b.wav"},
        {ScoreMode::Versus, 25, true, 0, "combo7a.wav"},
        {ScoreMode::Versus, 15, false, 10, "combo6b.wav"},  // the combo goal is Level Mode's
        {ScoreMode::Email, 8, true, 0, "combo4a.wav"},
        {ScoreMode::Email, 12, false, 0, "combo5b.wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComboSound(c.mode, c.size, c.own, c.goal), c.sound)
            << static_cast<int>(c.mode) << " size " << c.size;
    }
}

TEST(ScoreTables, RemovalFrameWait) {
    // Normal speed waits 5 ms less 1 for each full ten pieces, down to 0: size 19 gives 4 and size
    // 49 gives 1. Fast animation waits 1 ms below 50 pieces and 0 from there.
    const int table[][3] = {
        // size, fastAnimation, wait
        {1, 0, 5},  {9, 0, 5},  {10, 0, 4},  {19, 0, 4}, {20, 0, 3}, {40, 0, 1},
        {49, 0, 1}, {50, 0, 0}, {100, 0, 0}, {1, 1, 1},  {49, 1, 1}, {50, 1, 0},
    };
    for (const auto& row : table) {
        EXPECT_EQ(RemovalFrameWait(row[0], row[1]), row[2]) << row[0] << " fast " << row[1];
    }
}

// A selected group of `size` pieces of `colour`, emptying `columns` columns, on the board.
void SelectGroup(int colour, int size, int columns) {
    // Marked pieces hold their colour plus 4, so colour 2 is written as "6". One such piece is
    // enough, since the size and the columns are set by hand and needn't match the board.
    SetBoard({std::string(1, static_cast<char>('0' + colour + 4))});
    LiveBoard().selectionSize = size;
    LiveBoard().selectionColumns = columns;
}

// The removal of the selected group as the move reports it; the columns close with a bonus of
// their own, which these tests leave at 0.
MoveResult SelectedMove() {
    MoveResult move;
    move.removed = LiveBoard().selectionSize;
    // Undoes the + 4. SelectGroup must have run first, or there is no marked piece and the colour
    // comes out as -4.
    move.colour = SelectedValue(LiveBoard()) - 4;
    move.columns = LiveBoard().selectionColumns;
    return move;
}

TEST_F(ScoringTest, PracticeSingleAndGroup) {
    LiveBoard().displayScore = 500;
    SelectGroup(2, 1, 1);
    ScoreRemoval(LiveCounts(), ScoreMode::Practice, 0, SelectedMove());
    EXPECT_EQ(LiveBoard().displayScore, 400);  // the bonus comes with the column closing
    EXPECT_EQ(LiveBoard().displaySingles, 1);

    SelectGroup(2, 10, 3);
    ScoreRemoval(LiveCounts(), ScoreMode::Practice, 0, SelectedMove());
    EXPECT_EQ(LiveBoard().displayScore, 756);
    EXPECT_EQ(LiveBoard().displaySingles, 1);
}

TEST_F(ScoringTest, LevelSingleIsAMoveButNeverACombo) {
    // Level mode keeps three totals. They start equal, so the checks below show each of them
    // losing 100.
    LiveBoard().displayScore = LiveLevel().levelScore = LiveLevel().runScore = 1000;
    SelectGroup(1, 1, 0);
    ScoreRemoval(LiveCounts(), ScoreMode::Level, 0, SelectedMove());
    EXPECT_EQ(LiveBoard().displayScore, 900);
    EXPECT_EQ(LiveLevel().levelScore, 900);
    EXPECT_EQ(LiveLevel().runScore, 900);
    EXPECT_EQ(LiveBoard().displaySingles, 1);
    EXPECT_EQ(LiveLevel().levelSingles, 1);
    EXPECT_EQ(LiveLevel().runSingles, 1);
    EXPECT_EQ(LiveLevel().levelMoves, 1);
    EXPECT_EQ(LiveLevel().runMoves, 1);
    EXPECT_EQ(LiveLevel().levelBestCombo, 0);
    EXPECT_EQ(LiveLevel().runBestCombo, 0);
}

TEST_F(ScoringTest, LevelSingleThatEmptiesAColumnEarnsTheBonus) {
    SelectGroup(1, 1, 1);
    ScoreRemoval(LiveCounts(), ScoreMode::Level, 0, SelectedMove());
    // This is -100 + 25, because the level and run scores take the bonus at once.
    EXPECT_EQ(LiveLevel().levelScore, -75);
    EXPECT_EQ(LiveLevel().runScore, -75);
    EXPECT_EQ(LiveBoard().displayScore, -100);  // its bonus comes from CloseEmptyColumns
    EXPECT_EQ(LiveLevel().levelBestColumns, 1);
    EXPECT_EQ(LiveLevel().levelBestCombo, 0);
}

TEST_F(ScoringTest, LevelRecordsFollowTheLevelBest) {
    LiveLevel().runBestCombo = 20;  // from an earlier level
    LiveLevel().runBestColumns = 4;

    SelectGroup(3, 5, 2);
    ScoreRemoval(LiveCounts(), ScoreMode::Level, 0, SelectedMove());
    EXPECT_EQ(LiveLevel().levelBestCombo, 5);
    EXPECT_EQ(LiveLevel().runBestCombo, 20);
    EXPECT_EQ(LiveLevel().levelBestColumns, 2);
    EXPECT_EQ(LiveLevel().runBestColumns, 4);
    EXPECT_EQ(LiveBoard().displayScore, 76);
    // Five pieces give 76 and two columns 75, so the level and run scores reach 151 against 76 on
    // display.
    EXPECT_EQ(LiveLevel().levelScore, 76 + 75);
    EXPECT_EQ(LiveLevel().runScore, 76 + 75);

    SelectGroup(3, 25, 6);
    ScoreRemoval(LiveCounts(), ScoreMode::Level, 0, SelectedMove());
    EXPECT_EQ(LiveLevel().levelBestCombo, 25);
    EXPECT_EQ(LiveLevel().runBestCombo, 25);
    EXPECT_EQ(LiveLevel().levelBestColumns, 6);
    EXPECT_EQ(LiveLevel().runBestColumns, 6);

    SelectGroup(3, 2, 0);  // smaller records change nothing
    ScoreRemoval(LiveCounts(), ScoreMode::Level, 0, SelectedMove());
    EXPECT_EQ(LiveLevel().levelBestCombo, 25);
    EXPECT_EQ(LiveLevel().levelBestColumns, 6);
    EXPECT_EQ(LiveLevel().levelMoves, 3);
    EXPECT_EQ(LiveLevel().runMoves, 3);
    EXPECT_EQ(LiveLevel().levelSingles, 0);
}

struct SeatCase {
    const char* name;
    ScoreMode mode;
    // Seat from 1 to 4; the colour is the mover's own when the two numbers are equal.
    int mover;
    int colour;
    int size;
    int columns;
    int score;    // playerScore[mover] after the move, from 1000
    int singles;  // playerSingles[mover] after the move, from 3
};

class SeatScoringTest : public BoardTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatScoringTest, ScoresTheMover) {
    const SeatCase& c = GetParam();
    for (int seat = 1; seat <= 4; ++seat) {
        LiveSeats().playerScore[seat] = 1000;
        LiveSeats().playerSingles[seat] = 3;
        LiveSeats().playerColumns[seat] = 1;
    }
    // Marker values: the score must be overwritten in every case, the singles only by a single.
    LiveBoard().displayScore = -5;
    LiveBoard().displaySingles = -5;
    SelectGroup(c.colour, c.size, c.columns);
    ScoreRemoval(LiveCounts(), c.mode, c.mover, SelectedMove());
    EXPECT_EQ(LiveSeats().playerScore[c.mover], c.score);
    // Unlike in practice and level mode, the display score takes the column bonus here as well.
    EXPECT_EQ(LiveBoard().displayScore, c.score);
    EXPECT_EQ(LiveSeats().playerSingles[c.mover], c.singles);
    // A group leaves the singles on show as they were.
    EXPECT_EQ(LiveBoard().displaySingles, c.size == 1 ? c.singles : -5);
    EXPECT_EQ(LiveSeats().playerColumns[c.mover], 1 + c.columns);
    for (int seat = 1; seat <= 4; ++seat) {
        if (seat != c.mover) {
            EXPECT_EQ(LiveSeats().playerScore[seat], 1000);
            EXPECT_EQ(LiveSeats().playerSingles[seat], 3);
            EXPECT_EQ(LiveSeats().playerColumns[seat], 1);
        }
    }
}

// Own colour doubles the points, good or bad, but not the bonus: VersusBonusNeverDoubled is 1000 +
// 2 * 4 + 75 = 1083, and VersusOwnSingle is 1000 - 200 = 800. Email adds no single to
// playerSingles.
const SeatCase kSeatCases[] = {
    {"VersusOwnSingle", ScoreMode::Versus, 2, 2, 1, 0, 800, 4},
    {"VersusOtherSingle", ScoreMode::Versus, 2, 3, 1, 0, 900, 4},
    {"VersusSingleEmptyingColumn", ScoreMode::Versus, 1, 4, 1, 1, 925, 4},
    {"VersusOwnGroup", ScoreMode::Versus, 3, 3, 10, 0, 1712, 3},
    {"VersusOtherGroup", ScoreMode::Versus, 3, 1, 10, 0, 1356, 3},
    {"VersusBonusNeverDoubled", ScoreMode::Versus, 4, 4, 2, 2, 1083, 3},
    {"EmailOwnSingleNotCounted", ScoreMode::Email, 1, 1, 1, 0, 800, 3},
    {"EmailOtherSingle", ScoreMode::Email, 1, 2, 1, 0, 900, 3},
    {"EmailOwnGroup", ScoreMode::Email, 2, 2, 3, 1, 1065, 3},
    {"EmailOtherGroup", ScoreMode::Email, 2, 4, 3, 1, 1045, 3},
};

INSTANTIATE_TEST_SUITE_P(Modes, SeatScoringTest, ::testing::ValuesIn(kSeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The search starts after the given seat, wraps round at playerCount and may come back to the seat
// itself. A seat is in play while a piece of its colour is on the board; with "13" and three
// players, seat 2 is skipped.
TEST_F(ScoringTest, NextPlayerInPlay) {
    struct Case {
        int playerCount;
        const char* colours;  // bottom row of the board
        int from;
        int next;
    };
    const Case cases[] = {
        {2, "12", 1, 2},  {2, "12", 2, 1},   {3, "13", 1, 3},
        {3, "13", 3, 1},  {3, "2", 2, 2},  // the last player left moves again
        {3, "2", 3, 2},   {4, "1234", 4, 1}, {4, "4", 1, 4},
        {2, "34", 1, -1},                  // only neutral colours left
        {2, "", 1, -1},   {3, "7", 1, 3},  // a selected piece counts under its colour
    };
    for (const auto& c : cases) {
        MutableSeats().playerCount = c.playerCount;
        SetBoard({c.colours});
        EXPECT_EQ(NextSeatInPlay(c.from), c.next)
            << c.playerCount << " players, " << c.colours << ", from " << c.from;
    }
}

}  // namespace
