#include "play/LiveGame.h"

#include <cstring>

#include "state/GameState.h"
#include "strategy/Strategy.h"

namespace {

bool ValidSeat(int seat) {
    return seat >= 1 && seat <= 4;
}

void ScorePractice(int n) {
    Board& game = gameState.game;
    if (n == 1) {
        game.displayScore -= 100;
        ++game.displaySingles;
    } else {
        game.displayScore += GroupScore(n);
    }
}

void ScoreLevel(int n, int k) {
    auto& s = gameState;
    if (n == 1) {
        s.game.displayScore -= 100;
        s.levelScore -= 100;
        s.runScore -= 100;
        ++s.game.displaySingles;
        ++s.runSingles;
        ++s.levelSingles;
    } else {
        if (n > s.levelBestCombo) {
            s.levelBestCombo = n;
            if (s.levelBestCombo > s.runBestCombo) {
                s.runBestCombo = s.levelBestCombo;
            }
        }
        s.game.displayScore += GroupScore(n);
        s.levelScore += GroupScore(n);
        s.runScore += GroupScore(n);
    }
    ++s.levelMoves;
    ++s.runMoves;
    if (k > 0) {
        s.runScore += ColumnBonus(k);
        s.levelScore += ColumnBonus(k);
        if (k > s.levelBestColumns) {
            s.levelBestColumns = k;
            if (s.levelBestColumns > s.runBestColumns) {
                s.runBestColumns = s.levelBestColumns;
            }
        }
    }
}

void ScoreSeat(int n, int k, int p, bool own, bool countSingles) {
    auto& s = gameState;
    if (n == 1) {
        s.game.displayScore = s.playerScore[p];
        s.game.displaySingles = s.playerSingles[p];
        const int cost = own ? 200 : 100;
        s.playerScore[p] -= cost;
        s.game.displayScore -= cost;
        if (countSingles) {
            ++s.playerSingles[p];
            ++s.game.displaySingles;
        }
    } else {
        s.game.displayScore = s.playerScore[p] + GroupScore(n) * (own ? 2 : 1);
    }
    s.game.displayScore += ColumnBonus(k);
    s.playerScore[p] = s.game.displayScore;
    s.playerColumns[p] += k;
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
    return NextPlayerInPlay(gameState.game, seat, gameState.playerCount);
}

void SaveEmailStartBoard() {
    std::memcpy(gameState.emailStartBoard, gameState.game.board, sizeof gameState.game.board);
}

void RestoreEmailStartBoard() {
    std::memcpy(gameState.game.board, gameState.emailStartBoard, sizeof gameState.game.board);
}

void ReplayMoves() {
    auto& s = gameState;
    Board& game = s.game;
    for (int seat = 1; seat <= 4; ++seat) {
        s.playerScore[seat] = 0;
    }
    int seat = 1;
    game.lastColumn = 10;

    int stop = s.emailMovesMade - 1;
    if (ValidSeat(s.emailSeatToMove)) {
        stop = s.lastMoveIndex[s.emailSeatToMove];
    }
    if (stop > 99) {
        stop = 99;
    }

    int next = 0;
    while (next <= stop && seat != -1) {
        const int column = s.moveColumn[next];
        const int row = s.moveRow[next];
        ClearSelection(game);
        if (column < 1 || column > 10 || row < 1 || row > 10) {
            break;
        }
        const int value = game.board[column][row];
        if (value < 1 || value > 4) {
            break;
        }
        const MoveResult move = ApplyMove(game, {column, row});
        s.playerScore[seat] += ReplayedMovePoints(move.removed, move.columns, value == seat);
        game.displayScore += move.bonus;
        seat = NextSeatInPlay(seat);
        ++next;
    }
    s.replaySeat = seat;
    s.replayPosition = next;
}

void ChooseComputerMove(int seat, int strategy) {
    const Cell cell = ChooseMove(gameState.game, seat, strategy, gameState.playerCount);
    gameState.bestColumn = cell.column;
    gameState.bestRow = cell.row;
}

int StrategyForTurn(int seat, int type) {
    return TurnStrategy(gameState.game, seat, type, gameState.playerCount, gameState.playerType);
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
    if (colour >= 1 && colour <= 4) {
        s.game.displayScore = s.playerScore[seat];

        // Every move takes at least one of the 100 pieces, so a game never fills the list;
        // a move count read from a damaged file must not write past it either.
        const int index = s.emailMovesMade;
        if (index >= 0 && index < 100) {
            s.moveColumn[index] = column;
            s.moveRow[index] = row;
            s.moveSeat[index] = seat;
            s.lastMoveIndex[seat] = index;
            s.emailMovesMade = index + 1;
            s.savedMovesMade = s.emailMovesMade;
        }

        ScoreRemoval(ScoreMode::Email, seat, ApplyMove(game, {column, row}));
    }
    s.savedSeatToMove = NextSeatInPlay(seat);
}
