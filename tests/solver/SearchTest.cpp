#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "SolverTestBoards.h"
#include "board/Board.h"
#include "session/GameSession.h"
#include "solver/Search.h"

namespace {

using solver::Search;
using solver_test::Exhaustive;
using solver_test::PracticeOn;
using solver_test::ReplayedScore;
using solver_test::RunToTheEnd;

struct SmallBoard {
    std::vector<std::string> rows;
    int optimum;
    int score = 0;  // the Practice score before the search starts
    int singles = 0;
    Cell selected = {};  // a group selected on the board, if any
};

// Small boards whose every game the exhaustive search tries; some can be cleared without a
// single (and the best game doubles), some cannot.
const SmallBoard kSmallBoards[] = {
    {{"1"}, -100 + 25},                       // one single, which empties its column
    {{"1", "1", "1"}, 2 * (20 + 25)},         // a group of three that empties its column
    {{"12", "21"}, -100 - 100 + 4 + 75},      // two singles, then a pair empties both columns
    {{"231", "112", "322"}, -72},             // no clean clear
    {{"2323", "1233", "1322", "2231"}, 282},  // no clean clear
    {{"33422", "44324", "23232"}, 197},       // no clean clear
    {{"13211", "21323", "33223", "31112"}, 998},
    {{"3334", "2233", "2322", "3241", "1221"}, 366},
    {{"233222", "321233", "233321"}, 738},
    {{"233223", "321322", "222123", "331121"}, 756},
    {{"2411", "1243", "2321", "4244"}, 122},
    {{"32113", "41114", "12142", "13341"}, 990},
    {{"232312", "331322", "223112", "211221"}, 1658},
    // A selected group counts as its pieces.
    {{"13211", "21323", "33223", "31112"}, 998, 0, 0, {1, 9}},
    // Searched in the middle of a game: the points so far count, doubled only when no single
    // has been taken yet.
    {{"13211", "21323", "33223", "31112"}, 2 * (300 + 499), 300, 0},
    {{"13211", "21323", "33223", "31112"}, 500 + 499, 500, 1},
};

TEST(SearchTest, FindsTheOptimumOfSmallBoards) {
    for (const SmallBoard& small : kSmallBoards) {
        SCOPED_TRACE(::testing::PrintToString(small.rows));
        GameSession game = PracticeOn(small.rows, small.score, small.singles);
        if (small.selected.column != 0) {
            ASSERT_GT(game.MarkGroupAt(small.selected), 1);
        }
        ASSERT_EQ(Exhaustive().Optimum(game), small.optimum);
        Search search(game);
        RunToTheEnd(search);
        EXPECT_TRUE(search.Proved());
        EXPECT_EQ(search.Best().score, small.optimum);
        EXPECT_EQ(ReplayedScore(game, search.Best().moves), small.optimum);
    }
}

// Whatever the search reports, at any moment, is a real game: its moves replay through the
// rules to exactly its score, and the score never falls.
TEST(SearchTest, ItsGamesReplayToTheirScores) {
    GameSession midGame = PracticeOn(77);
    for (const Cell cell : {Cell{3, 10}, Cell{1, 10}, Cell{5, 9}}) {
        ASSERT_GT(midGame.Take(cell, 0).removed, 0);
    }
    midGame.MarkGroupAt({2, 10});  // a group selected in the live game
    for (const GameSession& game : {PracticeOn(123456), midGame}) {
        Search search(game);
        int before = INT_MIN;
        for (int slice = 0; slice < 40; ++slice) {
            search.Step(5000);
            const auto& best = search.Best();
            ASSERT_FALSE(best.moves.empty());
            ASSERT_GE(best.score, before);
            ASSERT_EQ(ReplayedScore(game, best.moves), best.score);
            before = best.score;
        }
    }
}

// A step does the work it is given and no more than one piece of work beyond it, so that the
// thread that runs it can look at its stop request often enough.
TEST(SearchTest, StepsDoTheWorkAskedOfThem) {
    Search search(PracticeOn(42));
    for (const std::uint64_t work : {1ull, 7ull, 100ull, 4096ull, 50000ull}) {
        for (int i = 0; i < 5; ++i) {
            const std::uint64_t before = search.WorkDone();
            ASSERT_TRUE(search.Step(work));
            const std::uint64_t done = search.WorkDone() - before;
            EXPECT_GE(done, work);
            EXPECT_LE(done, work + Search::kLargestUnitOfWork);
        }
    }
}

TEST(SearchTest, AnEmptyBoardIsAGameAlreadyOver) {
    Search search(PracticeOn({}, 1234, 0));
    EXPECT_TRUE(search.Done());
    EXPECT_FALSE(search.Step(100));
    EXPECT_TRUE(search.Best().moves.empty());
    EXPECT_EQ(search.Best().score, 1234);
}

TEST(SearchTest, NeverTouchesTheGameItWasGiven) {
    GameSession game = PracticeOn(9);
    game.Take({4, 10}, 0);
    game.MarkGroupAt({1, 10});
    const GameSession copy = game;
    Search search(game);
    search.Step(200000);
    EXPECT_EQ(game, copy);
}

}  // namespace
