#include "strategy/Strategy.h"

#include <cstring>

#include "board/Board.h"
#include "board/Scoring.h"
#include "state/GameState.h"

namespace {

bool IsPiece(int value) {
    return value >= 1 && value <= 4;
}

bool ValidSeat(int seat) {
    return seat >= 1 && seat <= 4;
}

// Keeps what a search borrows: the board (marks and simulated moves), the colour counts
// (NextPlayerInPlay recounts them), displayScore (CloseEmptyColumns adds its bonus there) and
// lastColumn. Everything is put back when the scope ends.
class SearchScope {
  public:
    SearchScope() : displayScore_(gameState.displayScore), lastColumn_(gameState.lastColumn) {
        std::memcpy(board_, gameState.board, sizeof board_);
        std::memcpy(colourCount_, gameState.colourCount, sizeof colourCount_);
    }
    ~SearchScope() {
        std::memcpy(gameState.board, board_, sizeof board_);
        std::memcpy(gameState.colourCount, colourCount_, sizeof colourCount_);
        gameState.displayScore = displayScore_;
        gameState.lastColumn = lastColumn_;
    }
    SearchScope(const SearchScope&) = delete;
    SearchScope& operator=(const SearchScope&) = delete;

  private:
    int board_[12][12];
    int colourCount_[5];
    int displayScore_;
    int lastColumn_;
};

void Choose(int column, int row) {
    gameState.bestColumn = column;
    gameState.bestRow = row;
}

// What a group of `size` pieces is worth to the greedy choice: a single -100, a larger group
// the combo of a group one piece smaller, summed as 4 x (1 + 2x2 + ... + 2x(size - 2)); the
// sum of a pair has only its first term, so a pair is worth 4 (the closed form GroupScore(1)
// would make it -4 and rank an own pair below a foreign one).
int GreedyValue(int size) {
    if (size == 1) {
        return -100;
    }
    return size == 2 ? 4 : GroupScore(size - 1);
}

// Strategy 1: the cell whose group is worth most to the mover, the mover's own colour counted
// double. The column bonus plays no part. Empty cells can never win (-1230 against a start of
// -202).
void GreedyChoice(int seat) {
    auto& board = gameState.board;
    int best = -202;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            const int colour = board[column][row];
            int value = -1230;
            if (colour != 0) {
                value = GreedyValue(MarkGroup(column, row));
                if (colour == seat) {
                    value *= 2;
                }
                ClearSelection();
            }
            if (value > best) {
                best = value;
                Choose(column, row);
            }
        }
    }
}

// The colour strategy 2 (most pieces) or 3 (fewest, but at least one) aims at; ties go to the
// lower colour. 0 when strategy 3 finds no piece at all.
int TargetColour(int strategy) {
    CountColours();
    const int* count = gameState.colourCount;
    int target = strategy == StrategyCommonColour ? 1 : 0;
    for (int colour = 1; colour <= 4; ++colour) {
        if (strategy == StrategyCommonColour) {
            if (count[colour] > count[target]) {
                target = colour;
            }
        } else if (target == 0) {
            if (count[colour] > 0) {
                target = colour;
            }
        } else if (count[colour] < count[target] && count[colour] >= 1) {
            target = colour;
        }
    }
    return target;
}

// Strategies 2 and 3: the largest group of the target colour, the first in scan order on ties.
void ColourChoice(int strategy) {
    const int target = TargetColour(strategy);
    if (target == 0) {
        return;
    }
    auto& board = gameState.board;
    int best = 0;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            if (board[column][row] != target) {
                continue;
            }
            const int size = MarkGroup(column, row);
            ClearSelection();
            if (size > best) {
                best = size;
                Choose(column, row);
            }
        }
    }
}

}  // namespace

void LookaheadChoice(int seat) {
    SearchScope scope;
    auto& board = gameState.board;
    Choose(1, 10);
    ClearSelection();
    int saved[12][12];
    std::memcpy(saved, board, sizeof saved);

    int bestSize = 1;  // the largest group left behind by the current choice
    int bestOwn = 1;   // the size of the group the current choice takes
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            if (saved[column][row] == 0) {
                continue;
            }
            // The candidate move, carried out silently as a real move does.
            const int ownSize = MarkGroup(column, row);
            RemoveAndSettle(board[column][row]);
            CloseEmptyColumns(gameState.lastColumn);
            ClearSelection();
            const int next = NextPlayerInPlay(seat);

            // Every group left, measured once from its first cell in scan order: measured
            // groups stay marked, so their other cells are passed over.
            int largest = 0;
            bool forNext = false;
            for (int r = 1; r <= 10; ++r) {
                for (int c = 1; c <= 10; ++c) {
                    const int colour = board[c][r];
                    if (!IsPiece(colour)) {
                        continue;
                    }
                    const int size = MarkGroup(c, r);
                    if (size > largest) {
                        largest = size;
                        forNext = colour == next;
                    } else if (size == largest && colour == next && ownSize >= 2) {
                        forNext = true;
                    }
                }
            }
            std::memcpy(board, saved, sizeof saved);

            if (largest > bestSize || (largest == bestSize && forNext && ownSize >= bestOwn)) {
                bestSize = largest;
                bestOwn = ownSize;
                Choose(column, row);
            }
        }
    }
}

void ChooseComputerMove(int seat, int strategy) {
    Choose(0, 0);
    {
        // Every strategy looks at the board without a selection; the selection comes back.
        SearchScope scope;
        ClearSelection();
        switch (strategy) {
            case StrategyGreedy:
                GreedyChoice(seat);
                break;
            case StrategyCommonColour:
            case StrategyRareColour:
                ColourChoice(strategy);
                break;
            case StrategyLookahead:
                LookaheadChoice(seat);
                break;
            default:
                break;
        }
    }
    if (gameState.bestColumn == 0 && gameState.bestRow == 0) {
        Choose(1, 10);
    }
}

int StrategyForTurn(int seat, int type) {
    if (type != StrategyLookahead) {
        return type;
    }
    SearchScope scope;
    const int next = NextPlayerInPlay(seat);
    if (!ValidSeat(next)) {
        return StrategyGreedy;  // nobody's colour is left: there is no next seat to serve
    }
    const int nextType = gameState.seats.playerType[next];
    return (nextType == StrategyGreedy || nextType == StrategyLookahead) ? StrategyLookahead
                                                                         : StrategyGreedy;
}

void PlayComputerMoveSilently(int seat, int type) {
    if (!ValidSeat(seat)) {
        return;
    }
    auto& s = gameState;
    ClearSelection();
    ChooseComputerMove(seat, StrategyForTurn(seat, type));
    const int column = s.bestColumn;
    const int row = s.bestRow;
    const int colour = s.board[column][row];
    if (IsPiece(colour)) {
        s.lastMoveColour = colour;
        s.displayScore = s.seats.playerScore[seat];
        s.selectionSize = MarkGroup(column, row);
        s.selectionColumns = ColumnsEmptiedBySelection();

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

        ScoreRemoval(ScoreMode::Email, seat);
        RemoveAndSettle(colour + 4);
        s.lastColumn = CloseEmptyColumns(s.lastColumn);
    }
    s.email.savedSeatToMove = NextPlayerInPlay(seat);
}
