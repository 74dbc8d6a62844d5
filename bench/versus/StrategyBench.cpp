// The computer opponent's choice of move, one call at a time, on full random boards and on
// boards from which about half the pieces have been played away. Every call is timed on its
// own with the thread's CPU clock (a busy machine then does not count its other work against
// us), and next to Google Benchmark's mean the counters give the median call (median_us), the
// slowest call (worst_us) and the slowest board, taking the fastest of its repeats so that a
// stray cache miss or interrupt does not pass for a hard board (worst_board_us). The lookahead
// on a full board must stay well under 500 microseconds: a chain of computer moves runs it
// between two animations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <vector>

#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"
#include "play/LiveGame.h"
#include "session/GameSession.h"
#include "state/GameState.h"
#include "strategy/Strategy.h"

namespace {

constexpr int kBoards = 512;

struct Position {
    int board[12][12];
    int lastColumn;
};

int PieceCount(const Board& b) {
    int pieces = 0;
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            pieces += b.board[c][r] != 0;
        }
    }
    return pieces;
}

// Dealt boards; with `halfCleared`, random moves are played on each until at most 50 pieces
// are left.
const std::vector<Position>& Positions(bool halfCleared) {
    static std::vector<Position> sets[2];
    auto& set = sets[halfCleared ? 1 : 0];
    if (!set.empty()) {
        return set;
    }
    std::mt19937 pick(7);
    GameSession session;
    for (int i = 0; i < kBoards; ++i) {
        session.Begin(ScoreMode::Versus, NumberedBoard((halfCleared ? 4242 : 42) + i));
        while (halfCleared && PieceCount(session.Position()) > 50) {
            int column, row;
            do {
                column = 1 + static_cast<int>(pick() % session.Position().lastColumn);
                row = 1 + static_cast<int>(pick() % 10);
            } while (session.At(column, row) == 0);
            session.Take({column, row}, 0);
        }
        Position p;
        std::memcpy(p.board, session.Position().board, sizeof p.board);
        p.lastColumn = session.Position().lastColumn;
        set.push_back(p);
    }
    return set;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// range(0): the strategy; range(1): 0 full boards, 1 half-cleared boards.
void BM_ChooseComputerMove(benchmark::State& state) {
    const int strategy = static_cast<int>(state.range(0));
    const auto& positions = Positions(state.range(1) != 0);
    ResetGameState();
    MutableSeats().playerCount = 4;
    for (int seat = 1; seat <= 4; ++seat) {
        MutableSeats().playerType[seat] = StrategyLookahead;
    }
    std::vector<double> micros;
    std::vector<double> fastestPerBoard(positions.size(), std::numeric_limits<double>::max());
    size_t i = 0;
    for (auto _ : state) {
        const Position& p = positions[i];
        Board board;
        std::memcpy(board.board, p.board, sizeof p.board);
        board.lastColumn = p.lastColumn;
        MutableSession().Begin(ScoreMode::Versus, GivenBoard(board));
        const double start = ThreadSeconds();
        ChooseComputerMove(1, strategy);
        const double seconds = ThreadSeconds() - start;
        benchmark::DoNotOptimize(gameState.bestColumn);
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        fastestPerBoard[i] = std::min(fastestPerBoard[i], seconds * 1e6);
        i = (i + 1) % positions.size();
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["worst_us"] = micros.back();
        double worstBoard = 0;
        for (const double t : fastestPerBoard) {
            if (t != std::numeric_limits<double>::max()) {
                worstBoard = std::max(worstBoard, t);
            }
        }
        state.counters["worst_board_us"] = worstBoard;
    }
}
BENCHMARK(BM_ChooseComputerMove)
    ->ArgNames({"strategy", "half"})
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
