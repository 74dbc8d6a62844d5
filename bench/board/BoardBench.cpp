// Rule work of the board without any drawing: one removal on a full random board, a whole
// random game played to the empty board through a session, and what a search pays to copy a
// session and take a move back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "board/Board.h"
#include "board/Random.h"
#include "board/Scoring.h"
#include "session/GameSession.h"

namespace {

// MarkGroup + RemoveAndSettle + CloseEmptyColumns on a full random board. Boards are dealt
// beforehand; the timed loop copies one in (576 bytes) and plays one click on it.
void BM_OneMoveOnFullBoard(benchmark::State& state) {
    constexpr int kBoards = 256;
    static int boards[kBoards][12][12];
    static int clicks[kBoards][2];
    Board game;
    std::mt19937 pick(7);
    for (int i = 0; i < kBoards; ++i) {
        DealBoard(game, 42 + i);
        std::memcpy(boards[i], game.board, sizeof game.board);
        clicks[i][0] = 1 + static_cast<int>(pick() % 10);
        clicks[i][1] = 1 + static_cast<int>(pick() % 10);
    }
    int i = 0;
    for (auto _ : state) {
        std::memcpy(game.board, boards[i], sizeof game.board);
        game.lastColumn = 10;
        const int column = clicks[i][0];
        const int row = clicks[i][1];
        const int size = MarkGroup(game, column, row);
        RemoveAndSettle(game, game.board[column][row]);
        int closed = 0;
        game.lastColumn = CloseEmptyColumns(game, game.lastColumn, closed);
        game.displayScore += ColumnBonus(closed);
        benchmark::DoNotOptimize(size);
        benchmark::ClobberMemory();
        i = (i + 1) % kBoards;
    }
}
BENCHMARK(BM_OneMoveOnFullBoard);

// A random click on a piece of the session's board.
Cell RandomPiece(const GameSession& session, std::mt19937& pick) {
    Cell cell;
    do {
        cell.column = 1 + static_cast<int>(pick() % session.Position().lastColumn);
        cell.row = 1 + static_cast<int>(pick() % 10);
    } while (session.At(cell.column, cell.row) == 0);
    return cell;
}

// A whole Practice game on one random board, random clicks until the board is empty, each
// move as every mode makes it (the session's Take: the move, its score, the log); the deal
// and the choice of clicks are included (they are a small part of it).
void BM_WholeRandomGame(benchmark::State& state) {
    std::mt19937 pick(7);
    long moves = 0;
    std::uint32_t number = 42;
    GameSession session;
    for (auto _ : state) {
        session.Begin(ScoreMode::Practice, NumberedBoard(number++));
        while (session.PiecesLeft()) {
            session.Take(RandomPiece(session, pick), 0);
            ++moves;
        }
        benchmark::DoNotOptimize(session.Position().displayScore);
    }
    state.counters["moves/game"] =
        benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeRandomGame);

// Sessions half played (about 15 moves), as a search would copy them.
std::vector<GameSession> HalfPlayedSessions() {
    std::mt19937 pick(11);
    std::vector<GameSession> sessions(64);
    std::uint32_t number = 4242;
    for (GameSession& session : sessions) {
        session.Begin(ScoreMode::Practice, NumberedBoard(number++));
        for (int move = 0; move < 15 && session.PiecesLeft(); ++move) {
            session.Take(RandomPiece(session, pick), 0);
        }
    }
    return sessions;
}

// One copy of a session: what a search on another thread pays for its own.
void BM_CopySession(benchmark::State& state) {
    const std::vector<GameSession> sessions = HalfPlayedSessions();
    std::size_t i = 0;
    for (auto _ : state) {
        GameSession copy = sessions[i];
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
        i = (i + 1) % sessions.size();
    }
}
BENCHMARK(BM_CopySession);

// Undo of the last of about 15 moves: the session rebuilt from its start and its log.
void BM_UndoHalfPlayed(benchmark::State& state) {
    const std::vector<GameSession> sessions = HalfPlayedSessions();
    std::size_t i = 0;
    GameSession session;
    for (auto _ : state) {
        state.PauseTiming();
        session = sessions[i];
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.Undo());
        i = (i + 1) % sessions.size();
    }
}
BENCHMARK(BM_UndoHalfPlayed);

}  // namespace

BENCHMARK_MAIN();
