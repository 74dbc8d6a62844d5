#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SolverTestBoards.h"
#include "session/GameSession.h"
#include "solver/Search.h"
#include "solver/SearchRunner.h"

namespace {

using solver::Search;
using solver::SearchRunner;
using solver_test::PracticeOn;
using solver_test::ReplayedScore;

// The thread looks at its stop request after every slice: asked during slice n, it does no
// slice after n, and no slice does more than its share of work (about a millisecond).
TEST(SearchRunnerTest, ASliceIsTheMostWorkBetweenAStopAndTheEnd) {
    for (const int stopAfter : {1, 3, 10}) {
        Search search(PracticeOn(31));
        std::atomic<bool> stop{false};
        int slices = 0;
        const bool ended = solver::RunSlices(search, stop, [&] {
            if (++slices == stopAfter) {
                stop = true;
            }
        });
        EXPECT_FALSE(ended);
        EXPECT_EQ(slices, stopAfter);
        EXPECT_LE(search.WorkDone(), static_cast<std::uint64_t>(stopAfter) *
                                         (solver::kSliceWork + Search::kLargestUnitOfWork));
    }
}

TEST(SearchRunnerTest, ASearchThatEndsByItselfEndsItsSlices) {
    Search search(PracticeOn({"13211", "21323", "33223", "31112"}));
    std::atomic<bool> stop{false};
    int slices = 0;
    EXPECT_TRUE(solver::RunSlices(search, stop, [&] { ++slices; }));
    EXPECT_TRUE(search.Done());
    EXPECT_GE(slices, 1);
}

// The live game goes on while the search runs: the search plays on its own copy, made before
// Start returns, and leaves the game it was shown as it was.
TEST(SearchRunnerTest, SearchesACopyOfTheGame) {
    GameSession live = PracticeOn({"13211", "21323", "33223", "31112"});
    live.MarkGroupAt({1, 10});
    const GameSession shown = live;
    SearchRunner runner;
    runner.Start(live);
    EXPECT_EQ(live, shown);
    live.Take({2, 10}, 0);
    runner.Wait();
    EXPECT_TRUE(runner.Ended());
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(runner.Best().score, 998);
    EXPECT_EQ(ReplayedScore(shown, runner.Best().moves), 998);
}

TEST(SearchRunnerTest, StopsWhenAskedAndWhenANewBoardComes) {
    SearchRunner runner;
    runner.Start(PracticeOn(5));
    EXPECT_TRUE(runner.Running());
    runner.Stop();
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(runner.Ended());
    const solver::FoundGame sofar = runner.Best();
    if (!sofar.moves.empty()) {
        EXPECT_EQ(ReplayedScore(PracticeOn(5), sofar.moves), sofar.score);
    }
    // A new board replaces the search running, whose best is forgotten.
    runner.Start(PracticeOn(6));
    runner.Start(PracticeOn({"1", "1", "1"}));
    runner.Wait();
    EXPECT_EQ(runner.Best().score, 90);
    // Quitting the game with a search running ends its thread.
    runner.Start(PracticeOn(7));
}

// A stop asked for without waiting: the thread ends after its slice, and a full board's search,
// which would run for seconds, can be waited for.
TEST(SearchRunnerTest, AStopAskedForEndsTheThreadByItself) {
    SearchRunner runner;
    runner.Start(PracticeOn(5));
    runner.RequestStop();
    runner.Wait();
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(runner.Ended());
}

TEST(SearchRunnerTest, EachSearchThreadFirstLowersItsPriority) {
    std::atomic<int> calls{0};
    std::thread::id searchThread;
    SearchRunner runner([&] {
        searchThread = std::this_thread::get_id();
        ++calls;
    });
    runner.Start(PracticeOn({"12", "21"}));
    runner.Wait();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(searchThread, std::this_thread::get_id());
    runner.Start(PracticeOn({"1"}));
    runner.Wait();
    EXPECT_EQ(calls, 2);
}

}  // namespace
