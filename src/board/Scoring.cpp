#include "board/Scoring.h"

#include "board/Board.h"
#include "state/GameState.h"

int GroupScore(int n) {
    return 4 * (n * n - n - 1);
}

int ColumnBonus(int k) {
    return 25 * k * (k + 1) / 2;
}

namespace {

void ScorePractice(int n) {
    auto& s = gameState;
    if (n == 1) {
        s.displayScore -= 100;
        ++s.displaySingles;
    } else {
        s.displayScore += GroupScore(n);
    }
    // The column bonus reaches displayScore through CloseEmptyColumns.
}

void ScoreLevel(int n, int k) {
    auto& s = gameState;
    if (n == 1) {
        s.displayScore -= 100;
        s.level.levelScore -= 100;
        s.level.runScore -= 100;
        ++s.displaySingles;
        ++s.level.runSingles;
        ++s.level.levelSingles;
    } else {
        if (n > s.level.levelBestCombo) {
            s.level.levelBestCombo = n;
            if (s.level.levelBestCombo > s.level.runBestCombo) {
                s.level.runBestCombo = s.level.levelBestCombo;
            }
        }
        s.displayScore += GroupScore(n);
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

void ScoreSeat(int n, int k, int p, bool own, bool countSingles) {
    auto& s = gameState;
    if (n == 1) {
        s.displayScore = s.seats.playerScore[p];
        s.displaySingles = s.seats.playerSingles[p];
        const int cost = own ? 200 : 100;
        s.seats.playerScore[p] -= cost;
        s.displayScore -= cost;
        if (countSingles) {
            ++s.seats.playerSingles[p];
            ++s.displaySingles;
        }
    } else {
        s.displayScore = s.seats.playerScore[p] + GroupScore(n) * (own ? 2 : 1);
    }
    s.displayScore += ColumnBonus(k);
    s.seats.playerScore[p] = s.displayScore;
    s.seats.playerColumns[p] += k;
}

bool ValidSeat(int seat) {
    return seat >= 1 && seat <= 4;
}

}  // namespace

void ScoreRemoval(ScoreMode mode, int mover) {
    const int n = gameState.selectionSize;
    const int k = gameState.selectionColumns;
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
                const bool own = SelectedValue() == mover + 4;
                ScoreSeat(n, k, mover, own, mode == ScoreMode::Versus);
            }
            break;
    }
}

std::string ComboSound(ScoreMode mode, int size, bool own, int goalBiggestCombo) {
    const bool oneMover = mode == ScoreMode::Practice || mode == ScoreMode::Level;
    if (mode == ScoreMode::Level && size >= goalBiggestCombo) {
        return "combo7a.wav";
    }
    int step;
    if (size <= 1) {
        step = 1;
    } else if (size <= 3) {
        step = 2;
    } else if (size <= 6) {
        step = 3;
    } else if (size <= 9) {
        step = 4;
    } else if (size <= 13) {
        step = 5;
    } else if (size <= 19) {
        step = 6;
    } else {
        step = 7;
    }
    const char variant = (oneMover || own) ? 'a' : 'b';
    return std::string("combo") + static_cast<char>('0' + step) + variant + ".wav";
}

int NextPlayerInPlay(int seat) {
    CountColours();
    const int count = gameState.seats.playerCount < 4 ? gameState.seats.playerCount : 4;
    bool anyLeft = false;
    for (int i = 1; i <= count; ++i) {
        anyLeft = anyLeft || gameState.colourCount[i] > 0;
    }
    if (!anyLeft) {
        return -1;
    }
    int i = seat;
    do {
        i = ((i % count) + count) % count + 1;
    } while (gameState.colourCount[i] == 0);
    return i;
}

int ReplayedMovePoints(int size, int columns, bool own) {
    const int taken = size == 1 ? -(own ? 200 : 100) : GroupScore(size) * (own ? 2 : 1);
    return taken + ColumnBonus(columns);
}

void ReplayMoves() {
    auto& s = gameState;
    for (int seat = 1; seat <= 4; ++seat) {
        s.seats.playerScore[seat] = 0;
    }
    int seat = 1;
    s.lastColumn = 10;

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
        ClearSelection();
        if (column < 1 || column > 10 || row < 1 || row > 10) {
            break;
        }
        const int value = s.board[column][row];
        if (value < 1 || value > 4) {
            break;
        }
        s.selectionSize = MarkGroup(column, row);
        s.selectionColumns = ColumnsEmptiedBySelection();
        const bool own = s.board[column][row] == seat + 4;
        s.seats.playerScore[seat] += ReplayedMovePoints(s.selectionSize, s.selectionColumns, own);
        s.lastMoveColour = value;
        RemoveAndSettle(value + 4);
        s.lastColumn = CloseEmptyColumns(s.lastColumn);
        seat = NextPlayerInPlay(seat);
        ++next;
    }
    s.email.replaySeat = seat;
    s.email.replayPosition = next;
}
