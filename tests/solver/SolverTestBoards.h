#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/Board.h"
#include "board/Random.h"
#include "session/GameSession.h"
#include "solver/Search.h"

// Games for the search's tests, and the two yardsticks the search is held to: the exhaustive
// optimum of a small board, worked out with the rules (ApplyMove) alone, and the replay of a
// found game through the game session.

namespace solver_test {

// A board written as rows of text, top row first, one character a column ('.' empty, '1' to '4'
// a colour), the given rows at the bottom of the field. Pieces must sit on the bottom of their
// columns and the columns must close to the left, as between moves.
inline Board BoardOf(const std::vector<std::string>& rows) {
    Board board;
    const int top = kBoardSize + 1 - static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t c = 0; c < rows[i].size(); ++c) {
            const char ch = rows[i][c];
            board.board[c + 1][top + static_cast<int>(i)] = ch == '.' ? 0 : ch - '0';
        }
    }
    return board;
}

// A Practice game on that board, with `score` and `singles` so far on show.
inline GameSession PracticeOn(const std::vector<std::string>& rows, int score = 0,
                              int singles = 0) {
    SessionRecord record;
    record.mode = ScoreMode::Practice;
    record.origin = GivenBoard(BoardOf(rows));
    record.startScore = score;
    record.startSingles = singles;
    return GameSession::FromRecord(record);
}

// A Practice game on board `number` as the game deals it.
inline GameSession PracticeOn(std::uint32_t number) {
    GameSession session;
    session.Begin(ScoreMode::Practice, NumberedBoard(number));
    return session;
}

// The Practice score the game ends with when `moves` are played on a copy of `session`, or
// nothing (INT_MIN) when a move takes no piece or pieces are left after the last.
inline int ReplayedScore(GameSession session, const std::vector<Cell>& moves) {
    for (const Cell& cell : moves) {
        if (session.Take(cell, 0).removed == 0) {
            return INT_MIN;
        }
    }
    if (session.PiecesLeft()) {
        return INT_MIN;
    }
    session.FinishPractice();
    return session.Position().displayScore;
}

// The highest Practice score the game allows, by trying every game (small boards only): the
// best of the games that take no single, whose score doubles, and of all the others. A move
// earns what the rules say it does (a single's cost or the group's points, and the bonus).
class Exhaustive {
  public:
    int Optimum(const GameSession& session) {
        const Board& now = session.Position();
        const Futures best = Solve(now);
        const int score = now.displayScore;
        if (now.displaySingles == 0 && best.clean != kNone) {
            return std::max(2 * (score + best.clean), score + best.any);
        }
        return score + best.any;
    }

  private:
    static constexpr int kNone = INT_MIN / 4;

    // The most points the moves to come can earn, with singles allowed, and without any.
    struct Futures {
        int any;
        int clean;
    };

    Futures Solve(const Board& now) {
        if (!PiecesLeft(now)) {
            return {0, 0};
        }
        std::string key;
        for (int column = 1; column <= kBoardSize; ++column) {
            for (int row = 1; row <= kBoardSize; ++row) {
                key += static_cast<char>('0' + now.board[column][row]);
            }
        }
        const auto known = memo_.find(key);
        if (known != memo_.end()) {
            return known->second;
        }
        Futures best{kNone, kNone};
        bool taken[kBoardSize + 2][kBoardSize + 2] = {};
        for (int column = 1; column <= kBoardSize; ++column) {
            for (int row = 1; row <= kBoardSize; ++row) {
                if (now.board[column][row] == 0 || taken[column][row]) {
                    continue;
                }
                // One move for each group, played from its first cell.
                Board next = now;
                ClearSelection(next);
                MarkGroup(next, column, row);
                for (int c = 1; c <= kBoardSize; ++c) {
                    for (int r = 1; r <= kBoardSize; ++r) {
                        taken[c][r] = taken[c][r] || next.board[c][r] > 4;
                    }
                }
                next = now;
                const MoveResult move = ApplyMove(next, {column, row});
                const int points = move.groupPoints + move.bonus;
                const Futures after = Solve(next);
                best.any = std::max(best.any, points + after.any);
                if (move.removed > 1 && after.clean != kNone) {
                    best.clean = std::max(best.clean, points + after.clean);
                }
            }
        }
        memo_[key] = best;
        return best;
    }

    std::unordered_map<std::string, Futures> memo_;
};

// Steps the search until it ends.
inline void RunToTheEnd(solver::Search& search) {
    while (search.Step(1 << 20)) {
    }
}

}  // namespace solver_test
