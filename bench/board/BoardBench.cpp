// Rule work of the board without any drawing: one removal on a full random board, and a
// whole random game played to the empty board.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"
#include "play/LiveGame.h"
#include "state/GameState.h"

namespace {

// One move as every mode resolves it: select, score, remove, settle, close columns.
void PlayMove(int column, int row) {
    ScoreRemoval(ScoreMode::Practice, 0, ApplyMove(gameState.game, {column, row}));
}

// MarkGroup + RemoveAndSettle + CloseEmptyColumns on a full random board. Boards are dealt
// beforehand; the timed loop copies one in (576 bytes) and plays one click on it.
void BM_OneMoveOnFullBoard(benchmark::State& state) {
    constexpr int kBoards = 256;
    static int boards[kBoards][12][12];
    static int clicks[kBoards][2];
    std::mt19937 pick(7);
    for (int i = 0; i < kBoards; ++i) {
        DealBoard(gameState.game, 42 + i);
        std::memcpy(boards[i], gameState.game.board, sizeof gameState.game.board);
        clicks[i][0] = 1 + static_cast<int>(pick() % 10);
        clicks[i][1] = 1 + static_cast<int>(pick() % 10);
    }
    int i = 0;
    for (auto _ : state) {
        std::memcpy(gameState.game.board, boards[i], sizeof gameState.game.board);
        gameState.game.lastColumn = 10;
        const int column = clicks[i][0];
        const int row = clicks[i][1];
        const int size = MarkGroup(gameState.game, column, row);
        RemoveAndSettle(gameState.game, gameState.game.board[column][row]);
        int closed = 0;
        gameState.game.lastColumn =
            CloseEmptyColumns(gameState.game, gameState.game.lastColumn, closed);
        gameState.game.displayScore += ColumnBonus(closed);
        benchmark::DoNotOptimize(size);
        benchmark::ClobberMemory();
        i = (i + 1) % kBoards;
    }
}
BENCHMARK(BM_OneMoveOnFullBoard);

// A whole game on one random board, random clicks until the board is empty; the deal and the
// choice of clicks are included (they are a small part of it).
void BM_WholeRandomGame(benchmark::State& state) {
    std::mt19937 pick(7);
    long moves = 0;
    std::uint32_t number = 42;
    for (auto _ : state) {
        DealBoard(gameState.game, number++);
        gameState.game.lastColumn = 10;
        gameState.game.displayScore = 0;
        gameState.game.displaySingles = 0;
        while (PiecesLeft(gameState.game)) {
            int column, row;
            do {
                column = 1 + static_cast<int>(pick() % gameState.game.lastColumn);
                row = 1 + static_cast<int>(pick() % 10);
            } while (gameState.game.board[column][row] == 0);
            PlayMove(column, row);
            ++moves;
        }
        benchmark::DoNotOptimize(gameState.game.displayScore);
    }
    state.counters["moves/game"] =
        benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeRandomGame);

}  // namespace

BENCHMARK_MAIN();
