/*
 * Pins down the chain from a number to a board: the raw output of Random, the bounded draws of
 * Below, the boards that DealBoard makes, and the way BoardNumberFrom turns 64 random bits into a
 * board number. The expected values are exact, so a change in the order or count of draws fails
 * here even if the boards still look random. The tests use local objects and share no state.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "board/Board.h"
#include "board/Random.h"

namespace {

// The engine is splitmix64: its published outputs for two seeds.
TEST(RandomTest, TheEngineGivesSplitmix64sNumbers) {
    struct Case {
        std::uint64_t seed;
        std::array<std::uint64_t, 3> first;
    };
    const Case cases[] = {
        {0, {0xE220A8397B1DCDAFULL, 0x6E789E6AA1B965F4ULL, 0x06C45D188009454FULL}},
        {1234567, {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL}},
    };
    for (const Case& c : cases) {
        // One engine supplies three numbers in a row, so the test covers how its state advances as
        // well as the first output.
        Random random(c.seed);
        for (std::uint64_t expected : c.first) {
            EXPECT_EQ(random.Next(), expected) << c.seed;
        }
    }
}

TEST(RandomTest, BelowStaysInRangeAndReachesEveryValue) {
    Random random(99);
    for (int n : {1, 2, 4, 5, 7, 20}) {
        // The array has 20 slots to match the largest n in the list; a larger n would need a
        // larger array.
        std::array<int, 20> seen{};
        // With n = 20 a value is expected about 100 times in 2000 draws, so a zero count points to
        // a value that cannot be reached. The fixed seed keeps the outcome the same on each run.
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Below(n);
            ASSERT_GE(v, 0) << n;
            ASSERT_LT(v, n) << n;
            ++seen[static_cast<std::size_t>(v)];
        }
        for (int v = 0; v < n; ++v) {
            EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << n << ": " << v;
        }
    }
    // A bound of zero or less has no valid range, and the answer is then 0.
    EXPECT_EQ(random.Below(0), 0);
    EXPECT_EQ(random.Below(-3), 0);
}

// The boards these numbers deal, row 1 (top) to row 10, column 1 to 10 left to right. A
// player who writes a number down gets this board in every later version and on every
// machine: a change here is a change to every numbered board.
struct PinnedBoard {
    std::uint32_t number;
    std::array<const char*, kBoardSize> rows;
};

const PinnedBoard kPinned[] = {
    {0,
     {"4244344431", "2431142424", "1341111213", "4321114422", "1344441421", "2332432421",
      "1222112142", "4421243434", "1132241414", "4442133231"}},
    {1,
     {"3213423134", "3313311412", "4222124421", "2312343344", "2222423333", "4113412241",
      "4333231344", "3433111414", "2314443411", "4443441132"}},
    {2,
     {"3214424142", "3233142124", "3322124312", "4222332411", "2444431322", "2132213122",
      "3132433243", "3231421244", "2214123341", "3121314443"}},
    {42,
     {"3144322414", "1214114332", "2333213111", "2334421423", "1313312433", "4122243411",
      "1131134143", "4242132431", "2144344243", "3331414231"}},
    {123456789,
     {"1444233411", "2334313312", "1333331232", "3131241211", "1124123442", "3111314234",
      "4123342444", "4141124131", "3323223424", "3313244431"}},
    {999999999,
     {"2133231111", "2443422442", "4334423342", "3331133331", "2433334322", "3432421222",
      "1433323431", "4441424313", "2311424333", "1431343231"}},
};

TEST(RandomTest, EachNumberDealsItsPinnedBoard) {
    for (const PinnedBoard& pinned : kPinned) {
        Board b;
        for (auto& column : b.board) {
            for (int& cell : column) {
                cell = 7;  // junk everywhere, border included
            }
        }
        // DealBoard must write the cells and leave this field alone.
        b.displayScore = 55;
        DealBoard(b, pinned.number);
        for (int row = 1; row <= kBoardSize; ++row) {
            for (int column = 1; column <= kBoardSize; ++column) {
                // The strings count from 0 and the board from 1. On board 0, column 3 of row 2 is
                // the third digit of "2431142424", so the cell must hold 3.
                EXPECT_EQ(b.board[column][row], pinned.rows[row - 1][column - 1] - '0')
                    << "board " << pinned.number << " at " << column << "," << row;
            }
        }
        // Letting i run from 0 to kBoardSize + 1 takes in the four corners along with the edges,
        // and the junk 7s there must have become 0.
        for (int i = 0; i <= kBoardSize + 1; ++i) {
            for (int edge : {0, kBoardSize + 1}) {
                EXPECT_EQ(b.board[i][edge], 0) << pinned.number;
                EXPECT_EQ(b.board[edge][i], 0) << pinned.number;
            }
        }
        EXPECT_EQ(b.displayScore, 55) << "the counters are the caller's";
    }
}

// The cases fit a remainder after division by kLastBoardNumber + 1: the last number maps to itself
// and the next one wraps to 0. The largest 64-bit value, 18446744073709551615, leaves its last
// nine digits, 709551615.
TEST(RandomTest, FreshBitsNameANumberInRange) {
    struct Case {
        std::uint64_t bits;
        std::uint32_t number;
    };
    const Case cases[] = {{0, 0},
                          {7, 7},
                          {kLastBoardNumber, kLastBoardNumber},
                          {std::uint64_t{kLastBoardNumber} + 1, 0},
                          {~std::uint64_t{0}, 709551615}};
    for (const Case& c : cases) {
        EXPECT_EQ(BoardNumberFrom(c.bits), c.number) << c.bits;
    }
}

}  // namespace
