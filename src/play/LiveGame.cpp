/*
 * Applies moves to the board in gameState and turns their results into points. ScoreRemoval picks
 * the bookkeeping by mode and works from a MoveResult, so the board has already changed when it
 * runs. The e-mail side shares that state: ReplayMoves rebuilds the seat scores from the stored
 * move list, while PlayComputerMoveSilently chooses a cell, appends it to the list, applies and
 * scores it, then works out whose turn follows.
 */
#include "play/LiveGame.h"

#include <cstring>

#include "state/GameState.h"
#include "strategy/Strategy.h"

namespace {

bool ValidSeat(int seat) {
    return seat >= 1 && seat <= 4;
}

// A lone piece costs 100, a larger group earns GroupScore. Closed columns are left out because
// ScoreRemoval adds move.bonus afterwards.
void ScorePractice(int n) {
    Board& game = gameState.game;
    if (n == 1) {
        game.displayScore -= 100;
        ++game.displaySingles;
    } else {
        game.displayScore += GroupScore(n);
    }
}

// Keeps the displayed, level and run scores in step. Only the last two get ColumnBonus here; the
// displayed score receives its bonus in ScoreRemoval.
void ScoreLevel(int n, int k) {
    auto& s = gameState;
    if (n == 1) {
        s.game.displayScore -= 100;
        s.level.levelScore -= 100;
        s.level.runScore -= 100;
        ++s.game.displaySingles;
        ++s.level.runSingles;
        ++s.level.levelSingles;
    } else {
        if (n > s.level.levelBestCombo) {
            s.level.levelBestCombo = n;
            // The nested test is enough while the run's best is at least the level's best. The
            // same holds for the columns below.
            if (s.level.levelBestCombo > s.level.runBestCombo) {
                s.level.runBestCombo = s.level.levelBestCombo;
            }
        }
        s.game.displayScore += GroupScore(n);
        s.level.levelScore += GroupScore(n);
        s.level.runScore += GroupScore(n);
    }
    ++s.level.levelMoves;
    ++s.level.runMoves;
    if (k > 0) {
        s.level.runScore += ColumnBonus(k);
        s.level.levelScore += ColumnBonus(k);
        if (k > s.level.levelBestColumns) {
            s.level.levelBestColumns = k;
            if (s.level.levelBestColumns > s.level.runBestColumns) {
                s.level.runBestColumns = s.level.levelBestColumns;
            }
        }
    }
}

// Starts from the seat's stored score, which drops whatever another seat or a late bonus left on
// the panel. Own colour doubles gains and losses: from 500, an own single leaves 300, another
// colour's single 400, before any column bonus.
void ScoreSeat(int n, int k, int p, bool own, bool countSingles) {
    auto& s = gameState;
    if (n == 1) {
        s.game.displayScore = s.seats.playerScore[p];
        s.game.displaySingles = s.seats.playerSingles[p];
        const int cost = own ? 200 : 100;
        s.seats.playerScore[p] -= cost;
        s.game.displayScore -= cost;
        if (countSingles) {
            ++s.seats.playerSingles[p];
            ++s.game.displaySingles;
        }
    } else {
        s.game.displayScore = s.seats.playerScore[p] + GroupScore(n) * (own ? 2 : 1);
    }
    s.game.displayScore += ColumnBonus(k);
    s.seats.playerScore[p] = s.game.displayScore;
    s.seats.playerColumns[p] += k;
}

}  // namespace

void ScoreRemoval(ScoreMode mode, int mover, const MoveResult& move) {
    if (move.removed == 0) {
        return;
    }
    const int n = move.removed;
    const int k = move.columns;
    switch (mode) {
        case ScoreMode::Practice:
            ScorePractice(n);
            break;
        case ScoreMode::Level:
            ScoreLevel(n, k);
            break;
        case ScoreMode::Versus:
        case ScoreMode::Email:
            // A mover outside 1 to 4 would index past the seats, so no seat is scored; the bonus
            // below still reaches the displayed score.
            if (ValidSeat(mover)) {
                ScoreSeat(n, k, mover, move.colour == mover, mode == ScoreMode::Versus);
            }
            break;
    }
    // The columns the move closed are shown on the panel's score in every mode; the seat
    // modes have already counted them into the seat's own score above.
    gameState.game.displayScore += move.bonus;
}

int NextSeatInPlay(int seat) {
    return NextPlayerInPlay(gameState.game, seat, gameState.seats.playerCount);
}

void SaveEmailStartBoard() {
    std::memcpy(gameState.emailStartBoard, gameState.game.board, sizeof gameState.game.board);
}

void RestoreEmailStartBoard() {
    std::memcpy(gameState.game.board, gameState.emailStartBoard, sizeof gameState.game.board);
}

// Plays onto whatever board gameState.game holds, so the start board must be in place first.
void ReplayMoves() {
    auto& s = gameState;
    Board& game = s.game;
    for (int seat = 1; seat <= 4; ++seat) {
        s.seats.playerScore[seat] = 0;
    }
    int seat = 1;
    game.lastColumn = 10;

    // stop is inclusive: 12 moves made and no valid seat to move give 11, and no moves give -1,
    // which skips the loop. If seat 2 is to move and its latest move has index 7, moves 0 to 7 run
    // and replayPosition becomes 8.
    int stop = s.email.emailMovesMade - 1;
    if (ValidSeat(s.email.emailSeatToMove)) {
        stop = s.email.lastMoveIndex[s.email.emailSeatToMove];
    }
    if (stop > 99) {
        stop = 99;
    }

    int next = 0;
    while (next <= stop && seat != -1) {
        const int column = s.email.moveColumn[next];
        const int row = s.email.moveRow[next];
        // Marks must go before the value is read: a selected cell holds its colour plus 4 and
        // could fail the test for 1 to 4, ending the replay.
        ClearSelection(game);
        if (column < 1 || column > 10 || row < 1 || row > 10) {
            break;
        }
        const int value = game.board[column][row];
        if (value < 1 || value > 4) {
            break;
        }
        const MoveResult move = ApplyMove(game, {column, row});
        s.seats.playerScore[seat] += ReplayedMovePoints(move.removed, move.columns, value == seat);
        game.displayScore += move.bonus;
        seat = NextSeatInPlay(seat);
        ++next;
    }
    s.email.replaySeat = seat;
    s.email.replayPosition = next;
}

void ChooseComputerMove(int seat, int strategy) {
    const Cell cell = ChooseMove(gameState.game, seat, strategy, gameState.seats.playerCount);
    gameState.bestColumn = cell.column;
    gameState.bestRow = cell.row;
}

int StrategyForTurn(int seat, int type) {
    return TurnStrategy(gameState.game, seat, type, gameState.seats.playerCount,
                        gameState.seats.playerType);
}

void PlayComputerMoveSilently(int seat, int type) {
    if (!ValidSeat(seat)) {
        return;
    }
    auto& s = gameState;
    Board& game = s.game;
    ClearSelection(game);
    ChooseComputerMove(seat, StrategyForTurn(seat, type));
    const int column = s.bestColumn;
    const int row = s.bestRow;
    const int colour = game.board[column][row];
    // Without a piece in the chosen cell nothing is recorded or scored, yet the turn still passes
    // on below.
    if (colour >= 1 && colour <= 4) {
        s.game.displayScore = s.seats.playerScore[seat];

        // Every move takes at least one of the 100 pieces, so a game never fills the list;
        // a move count read from a damaged file must not write past it either.
        const int index = s.email.emailMovesMade;
        if (index >= 0 && index < 100) {
            s.email.moveColumn[index] = column;
            s.email.moveRow[index] = row;
            s.email.moveSeat[index] = seat;
            s.email.lastMoveIndex[seat] = index;
            s.email.emailMovesMade = index + 1;
            s.email.savedMovesMade = s.email.emailMovesMade;
        }

        ScoreRemoval(ScoreMode::Email, seat, ApplyMove(game, {column, row}));
    }
    // Must follow the move, since the recount of colours has to see the board it left.
    s.email.savedSeatToMove = NextSeatInPlay(seat);
}
