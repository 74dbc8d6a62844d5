#include "strategy/Strategy.h"

#include "board/Scoring.h"

namespace {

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
Cell GreedyChoice(Board& b, int seat) {
    Cell choice;
    int best = -202;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            const int colour = b.board[column][row];
            int value = -1230;
            if (colour != 0) {
                value = GreedyValue(MarkGroup(b, column, row));
                if (colour == seat) {
                    value *= 2;
                }
                ClearSelection(b);
            }
            if (value > best) {
                best = value;
                choice = {column, row};
            }
        }
    }
    return choice;
}

// The colour strategy 2 (most pieces) or 3 (fewest, but at least one) aims at; ties go to the
// lower colour. 0 when strategy 3 finds no piece at all.
int TargetColour(Board& b, int strategy) {
    CountColours(b);
    const int* count = b.colourCount;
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
Cell ColourChoice(Board& b, int strategy) {
    Cell choice;
    const int target = TargetColour(b, strategy);
    if (target == 0) {
        return choice;
    }
    int best = 0;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            if (b.board[column][row] != target) {
                continue;
            }
            const int size = MarkGroup(b, column, row);
            ClearSelection(b);
            if (size > best) {
                best = size;
                choice = {column, row};
            }
        }
    }
    return choice;
}

}  // namespace

Cell LookaheadChoice(const Board& board, int seat, int playerCount) {
    Cell choice{1, 10};
    Board start = board;
    ClearSelection(start);

    int bestSize = 1;  // the largest group left behind by the current choice
    int bestOwn = 1;   // the size of the group the current choice takes
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            if (start.board[column][row] == 0) {
                continue;
            }
            // The candidate move, carried out silently on a copy as a real move does.
            Board b = start;
            const int ownSize = MarkGroup(b, column, row);
            RemoveAndSettle(b, b.board[column][row]);
            int closed = 0;
            CloseEmptyColumns(b, start.lastColumn, closed);
            ClearSelection(b);
            const int next = NextPlayerInPlay(b, seat, playerCount);

            // Every group left, measured once from its first cell in scan order: measured
            // groups stay marked, so their other cells are passed over.
            int largest = 0;
            bool forNext = false;
            for (int r = 1; r <= 10; ++r) {
                for (int c = 1; c <= 10; ++c) {
                    const int colour = b.board[c][r];
                    if (!IsPiece(colour)) {
                        continue;
                    }
                    const int size = MarkGroup(b, c, r);
                    if (size > largest) {
                        largest = size;
                        forNext = colour == next;
                    } else if (size == largest && colour == next && ownSize >= 2) {
                        forNext = true;
                    }
                }
            }

            if (largest > bestSize || (largest == bestSize && forNext && ownSize >= bestOwn)) {
                bestSize = largest;
                bestOwn = ownSize;
                choice = {column, row};
            }
        }
    }
    return choice;
}

Cell ChooseMove(const Board& board, int seat, int strategy, int playerCount) {
    // Every strategy looks at the board without a selection.
    Board b = board;
    ClearSelection(b);
    Cell choice;
    switch (strategy) {
        case StrategyGreedy:
            choice = GreedyChoice(b, seat);
            break;
        case StrategyCommonColour:
        case StrategyRareColour:
            choice = ColourChoice(b, strategy);
            break;
        case StrategyLookahead:
            choice = LookaheadChoice(b, seat, playerCount);
            break;
        default:
            break;
    }
    if (choice.column == 0 && choice.row == 0) {
        choice = {1, 10};
    }
    return choice;
}

int TurnStrategy(const Board& board, int seat, int type, int playerCount, const int playerType[5]) {
    if (type != StrategyLookahead) {
        return type;
    }
    Board b = board;
    const int next = NextPlayerInPlay(b, seat, playerCount);
    if (!IsSeat(next)) {
        return StrategyGreedy;  // nobody's colour is left: there is no next seat to serve
    }
    const int nextType = playerType[next];
    return (nextType == StrategyGreedy || nextType == StrategyLookahead) ? StrategyLookahead
                                                                         : StrategyGreedy;
}
