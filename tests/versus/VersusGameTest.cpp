#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "VersusFixture.h"
#include "board/Scoring.h"
#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "versus/ComputerMove.h"
#include "versus/Versus.h"

namespace {

constexpr plat::Rect kResultRect{2, 175, 385, 225};

// Orange, blue, green and purple groups of four in column pairs (seat 1 owns orange and, in a
// two-seat game, purple and green are neutral), and four singles on the right.
const std::vector<std::string> kFourGroups = {
    "3344112213",
    "3344112231",
};

// The result line as it stands after its three blinks (drawn in colour, black, colour, ...).
void BlinkedLine(const std::string& text, plat::Colour colour) {
    for (int draw = 0; draw < 7; ++draw) {
        plat::ThePlatform().GetCanvas().DrawText(
            text, kResultRect, plat::kTextCenter | plat::kTextWordBreak,
            {mediumFont, draw % 2 ? plat::kBlack : colour, plat::BkMode::Opaque, plat::kBlack});
    }
}

struct MoveCase {
    const char* what;
    int column;
    int row;
    int expectedScore;
    int expectedSingles;
    int next;  // the seat to move afterwards
};

class VersusScoringTest : public VersusTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(VersusScoringTest, OnlyTheMoversOwnColourCountsDouble) {
    const MoveCase& c = GetParam();
    Start();
    Seats({0, 0});
    BeginOn(kFourGroups);
    Take(c.column, c.row);
    EXPECT_EQ(LiveSeats().playerScore[1], c.expectedScore) << c.what;
    EXPECT_EQ(LiveSeats().playerSingles[1], c.expectedSingles) << c.what;
    EXPECT_EQ(LiveSeats().playerScore[2], 0);
    EXPECT_EQ(gameState.seats.currentPlayer, c.next);
    EXPECT_EQ(CurrentCursor(), c.next == 1 ? 143 : 144);
}

// Groups of four in two columns each: GroupScore(4) = 44, two columns emptied = 75.
INSTANTIATE_TEST_SUITE_P(Moves, VersusScoringTest,
                         ::testing::Values(MoveCase{"neutral purple group", 1, 10, 44 + 75, 0, 2},
                                           MoveCase{"neutral green group", 3, 10, 44 + 75, 0, 2},
                                           MoveCase{"own orange group", 5, 10, 2 * 44 + 75, 0, 2},
                                           // The last blue: seat 2 is out and seat 1 moves again.
                                           MoveCase{"the other seat's blue group", 7, 10, 44 + 75,
                                                    0, 1},
                                           MoveCase{"own orange single", 9, 9, -200, 1, 2},
                                           MoveCase{"neutral purple single", 9, 10, -100, 1, 2}),
                         [](const auto& info) {
                             // "own orange group" becomes "OwnOrangeGroup".
                             std::string name;
                             bool upper = true;
                             for (const char* p = info.param.what; *p; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p)) == 0) {
                                     upper = *p == ' ';
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(*p)) : *p;
                                 upper = false;
                             }
                             return name;
                         });

TEST_F(VersusTest, SelectingThenClickingAnEmptyCellScoresNothing) {
    Start();
    Seats({0, 0});
    BeginOn(kFourGroups);
    ClickCell(5, 10);
    EXPECT_EQ(LiveBoard().selectionSize, 4);
    ClickCell(5, 1);
    EXPECT_EQ(LiveBoard().selectionSize, 0);
    EXPECT_EQ(LiveBoard().board[5][10], 1);
    EXPECT_EQ(LiveSeats().playerScore[1], 0);
    EXPECT_EQ(gameState.seats.currentPlayer, 1);
}

// The whole field in neutral purple and green, with one orange piece at the top left.
std::vector<std::string> NeutralFieldWithOneOrange() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 10; ++row) {
        std::string line;
        for (int column = 1; column <= 10; ++column) {
            line += (row + column) % 2 ? '3' : '4';
        }
        rows.push_back(line);
    }
    rows[0][0] = '1';
    return rows;
}

TEST_F(VersusTest, TwoSeatsEndWhenOrangeAndBlueAreGoneAndTheUpperRowsAreCleared) {
    Start();
    Seats({0, 0});
    BeginOn(NeutralFieldWithOneOrange());
    Take(1, 1);

    EXPECT_TRUE(gameState.seats.versusOver);
    EXPECT_EQ(CurrentCursor(), plat::kArrowCursor);
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 7; ++row) {
            EXPECT_EQ(LiveBoard().board[column][row], 0) << column << "," << row;
        }
        for (int row = 8; row <= 10; ++row) {
            EXPECT_NE(LiveBoard().board[column][row], 0) << column << "," << row;
        }
    }
    // Seat 1 paid 200 for its own single: seat 2 wins, a human, to cheers.
    EXPECT_EQ(LiveSeats().playerScore[1], -200);
    EXPECT_TRUE(Shows(kResultRect,
                      [&] { BlinkedLine(" Player 2 is the winner!!", plat::Rgb(0, 0, 255)); }));
    ASSERT_FALSE(platform->sounds.empty());
    EXPECT_EQ(platform->sounds.back().name, "cheers.wav");

    // Clicks on the board do nothing now; Yes deals a new game.
    const int bottomLeft = LiveBoard().board[1][10];
    Take(1, 10);
    EXPECT_EQ(LiveBoard().board[1][10], bottomLeft);
    Click(130, 125);
    EXPECT_FALSE(gameState.seats.versusOver);
    EXPECT_EQ(gameState.screenState, ScreenState::VersusGame);
    EXPECT_EQ(PiecesOnBoard(), 100);
    EXPECT_EQ(LiveSeats().playerScore[1], 0);
}

TEST_F(VersusTest, NoAfterTheGameReturnsToTheMainMenu) {
    Start();
    Seats({0, 0});
    BeginOn(NeutralFieldWithOneOrange());
    Take(1, 1);
    Click(240, 125);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(gameState.seats.versusOver);
}

TEST_F(VersusTest, ASeatWithoutItsColourIsSkippedAndTheLastOneMovesAlone) {
    Start();
    Seats({0, 0, 0});
    // No blue at all; orange keeps a single at the right after its pair goes.
    BeginOn({
        "1444444441",
        "1334444444",
    });
    Take(1, 10);  // seat 1 takes its orange pair
    EXPECT_EQ(gameState.seats.currentPlayer, 3) << "seat 2 has no blue left";
    EXPECT_EQ(CurrentCursor(), 146);
    Take(1, 10);  // seat 3 takes its purple pair, the last purple
    EXPECT_EQ(gameState.seats.currentPlayer, 1);

    // Only orange is left among the seats' colours: seat 1 moves again and again.
    BeginOn({"1414141"});
    for (int move = 0; move < 5; ++move) {
        Take(1, 10);
        EXPECT_EQ(gameState.seats.currentPlayer, 1) << "move " << move;
        EXPECT_FALSE(gameState.seats.versusOver);
    }
    EXPECT_EQ(PiecesOnBoard(), 2);
}

TEST_F(VersusTest, AComputerInSeatOneMovesBeforeAnyClick) {
    Start();
    SeedRandom(7);
    Seats({1, 0});
    MutableScreenState() = ScreenState::VersusGame;
    platform->cursorPos = {100, 100};
    StartVersusGame();

    EXPECT_LT(PiecesOnBoard(), 100);
    EXPECT_EQ(gameState.seats.currentPlayer, 2);
    EXPECT_EQ(CurrentCursor(), 144);
    // The pointer glided onto the chosen cell, and the group vanished over 53 frames.
    ASSERT_FALSE(platform->cursorMoves.empty());
    EXPECT_EQ(platform->cursorMoves.back(), CellTarget(gameState.bestColumn, gameState.bestRow));
    const int frameWait =
        LiveBoard().selectionSize < 50
            ? (gameState.options.fastAnimation ? 1 : 5 - LiveBoard().selectionSize / 10)
            : 0;
    ASSERT_GT(frameWait, 0);
    int glideWaits = 0;
    int frameWaits = 0;
    for (int wait : platform->waits) {
        glideWaits += wait == 20;
        frameWaits += wait == frameWait;
    }
    EXPECT_EQ(glideWaits, static_cast<int>(platform->cursorMoves.size()));
    EXPECT_EQ(frameWaits, 53);
    ASSERT_FALSE(platform->sounds.empty());
    EXPECT_EQ(platform->sounds.back().name.rfind("combo", 0), 0u);
}

TEST_F(VersusTest, FourComputersPlayAWholeGameInsideTheStart) {
    Start();
    SeedRandom(11);
    Seats({1, 2, 3, 4});
    MutableScreenState() = ScreenState::VersusGame;
    StartVersusGame();

    EXPECT_TRUE(gameState.seats.versusOver);
    EXPECT_EQ(CurrentCursor(), plat::kArrowCursor);
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 7; ++row) {
            EXPECT_EQ(LiveBoard().board[column][row], 0);
        }
    }
    int winner = -1;
    const std::string line = VersusResultText(&winner);
    const plat::Colour colours[5] = {plat::Rgb(255, 255, 255), plat::Rgb(255, 128, 0),
                                     plat::Rgb(0, 0, 255), plat::Rgb(255, 0, 255),
                                     plat::Rgb(0, 255, 0)};
    EXPECT_TRUE(Shows(kResultRect, [&] { BlinkedLine(line, colours[winner]); })) << line;
    // Every step of every glide moved the pointer at most 5 pixels per axis.
    plat::Point at{0, 0};
    for (const plat::Point& next : platform->cursorMoves) {
        ASSERT_LE(std::abs(next.x - at.x), 5);
        ASSERT_LE(std::abs(next.y - at.y), 5);
        at = next;
    }
    SaveScreen("versus-four-computers");
}

// "_300_300_100" for a test name: one number a seat, "None" for an empty seat.
std::string SeatList(const std::vector<int>& values) {
    std::string list;
    for (int v : values)
        list += "_" + (v < 0 ? std::string("None") : std::to_string(v));
    return list;
}

struct ResultCase {
    std::vector<int> types;
    std::vector<int> scores;
    const char* line;
    const char* sound;  // nullptr: none
    int winner;
};

class ResultLineTest : public VersusTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultLineTest, TiesAndWinners) {
    const ResultCase& c = GetParam();
    Start();
    MutableSeats().playerCount = static_cast<int>(c.types.size());
    for (size_t i = 0; i < c.types.size(); ++i) {
        MutableSeats().playerType[i + 1] = c.types[i];
        LiveSeats().playerScore[i + 1] = c.scores[i];
    }
    BuildPlayerLabels();
    MutableOptions().soundOn = 1;
    platform->ClearRecords();
    ShowVersusResult();

    int winner = -1;
    EXPECT_EQ(VersusResultText(&winner), c.line);
    EXPECT_EQ(winner, c.winner);
    if (c.sound) {
        ASSERT_EQ(platform->sounds.size(), 1u);
        EXPECT_EQ(platform->sounds[0].name, c.sound);
    } else {
        EXPECT_TRUE(platform->sounds.empty());
    }
    // Three blinks, and the line stays.
    EXPECT_EQ(platform->waits, std::vector<int>(6, 150));
    EXPECT_FALSE(IsBlack(kResultRect));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResultLineTest,
    ::testing::Values(
        ResultCase{{0, 1, 0}, {300, 300, 100}, "The game ended in a tie!!", nullptr, 0},
        ResultCase{{0, 1, 0}, {100, 300, 300}, "The game ended in a tie!!", nullptr, 0},
        ResultCase{{0, 1, 0}, {300, 300, 400}, " Player 2 is the winner!!", "cheers.wav", 3},
        ResultCase{{0, 1, 0}, {100, 400, 300}, " Computer 1 is the winner!!", "boos.wav", 2},
        // The odd label row: three humans and a computer in seat 4.
        ResultCase{{0, 0, 0, 2}, {0, 0, 0, 5}, "Computer 1 is the winner!!", "boos.wav", 4}),
    [](const auto& info) { return "Scores" + SeatList(info.param.scores); });

struct LabelCase {
    std::vector<int> types;
    std::vector<std::string> labels;
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, NumberedByKindInSeatOrder) {
    const LabelCase& c = GetParam();
    for (int seat = 1; seat <= 4; ++seat) {
        MutableSeats().playerType[seat] = c.types[seat - 1];
    }
    BuildPlayerLabels();
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(gameState.seats.playerLabel[seat], c.labels[seat - 1]) << "seat " << seat;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelTest,
    ::testing::Values(
        LabelCase{{0, 1, 0, 2}, {" Player 1: ", " Computer 1: ", " Player 2: ", " Computer 2: "}},
        LabelCase{{3, 4, -1, -1},
                  {" Computer 1: ", " Computer 2: ", " Computer 3: ", " Computer 4: "}},
        LabelCase{{0, 1, 0, -1}, {" Player 1: ", " Computer 1: ", " Player 2: ", " Computer 2: "}},
        LabelCase{{0, 0, 0, 3}, {" Player 1: ", " Player 2: ", " Player 3: ", "Computer 1: "}},
        LabelCase{{0, 0, 0, -1}, {" Player 1: ", " Player 2: ", " Player 3: ", "Computer 1: "}},
        LabelCase{{0, 0, 0, 0}, {" Player 1: ", " Player 2: ", " Player 3: ", " Player 4: "}}),
    [](const auto& info) { return "Types" + SeatList(info.param.types); });

TEST_F(VersusTest, TheGlideFromTwelvePixelsLeftStepsFiveFiveTwoThenRests) {
    Start();
    const plat::Point target = CellTarget(3, 4);
    platform->cursorPos = {target.x - 12, target.y};
    GlidePointer(platform->cursorPos, 3, 4, 2);
    const std::vector<plat::Point> expected = {
        {target.x - 7, target.y}, {target.x - 2, target.y}, target, target};
    EXPECT_EQ(platform->cursorMoves, expected);
    EXPECT_EQ(platform->waits, std::vector<int>(4, 20));
    EXPECT_EQ(platform->cursor, 144);
}

TEST_F(VersusTest, TheHintPointsAtSeatOnesDoubledGroupAndSelectsNothing) {
    Start();
    Seats({0, 0});
    // A blue three comes first in scan order, an orange three counts double for seat 1.
    BeginOn({
        "2223",
        "1114",
    });
    ClickCell(1, 9);  // a blue selection, which the hint drops
    platform->ClearRecords();
    Key(plat::kCmdHint);
    EXPECT_EQ(gameState.bestColumn, 1);
    EXPECT_EQ(gameState.bestRow, 10);
    ASSERT_FALSE(platform->cursorMoves.empty());
    EXPECT_EQ(platform->cursorMoves.back(), CellTarget(1, 10));
    EXPECT_EQ(platform->cursor, 148);
    EXPECT_EQ(LiveBoard().board[1][9], 2);
    EXPECT_EQ(LiveBoard().board[1][10], 1);
}

TEST_F(VersusTest, CountHumansInPlayCountsHumansWhoseColourIsLeft) {
    Start();
    Seats({0, 1, 0, 0});
    BeginOn({"1124"});
    // Seats 1 and 4 are humans with their colour on the board; seat 3 has no purple left.
    EXPECT_EQ(CountHumansInPlay(), 2);
}

}  // namespace
