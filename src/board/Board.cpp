/*
 * Plays moves on a board whose bottom row is kBoardSize, where 0 is an empty cell, 1 to 4 are
 * colours and 5 to 8 the same colours selected. A move marks the clicked group, removes it, drops
 * the pieces above and closes emptied columns to the left. The order matters: column closing and
 * the test for remaining pieces look only at the bottom row, so they need a settled board.
 */
#include "board/Board.h"

#include <cstdlib>
#include <cstring>

#include "board/Scoring.h"

namespace {

bool OnField(Cell cell) {
    return cell.column >= 1 && cell.column <= kBoardSize && cell.row >= 1 && cell.row <= kBoardSize;
}

}  // namespace

void ClearUpperRows(Board& b) {
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= 7; ++row) {
            b.board[column][row] = 0;
        }
    }
}

// The count leaves out the starting cell, which MarkGroup marks beforehand and adds itself.
int FloodMark(Board& b, int markValue, int column, int row) {
    // Only a selection mark may spread; the border never matches a colour, so the search
    // stops at the edges by itself. Depth is bounded by the 100 field cells.
    if (markValue < 5 || markValue > 8) {
        return 0;
    }
    const int colour = markValue - 4;
    const int neighbours[4][2] = {
        {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
    int count = 0;
    for (const auto& cell : neighbours) {
        int& value = b.board[cell[0]][cell[1]];
        if (value != 0 && value == colour) {
            // Marking before the recursion stops the cell from matching again, so it is counted
            // once and the search ends.
            value = markValue;
            count += FloodMark(b, markValue, cell[0], cell[1]) + 1;
        }
    }
    return count;
}

int MarkGroup(Board& b, int column, int row) {
    if (!OnField({column, row})) {
        return 0;
    }
    int& cell = b.board[column][row];
    if (!IsPiece(cell)) {
        return 0;
    }
    cell += 4;
    return FloodMark(b, cell, column, row) + 1;
}

// If several colours are marked, the last mark in column order wins; 0 means no selection.
int SelectedValue(const Board& b) {
    int selected = 0;
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            if (b.board[column][row] > 4) {
                selected = b.board[column][row];
            }
        }
    }
    return selected;
}

void ClearSelection(Board& b) {
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            if (b.board[column][row] > 4) {
                b.board[column][row] -= 4;
            }
        }
    }
}

int ColumnsEmptiedBySelection(const Board& b) {
    int columns = 0;
    for (int column = 1; column <= kBoardSize; ++column) {
        bool unselected = false;
        bool occupied = false;
        for (int row = 1; row <= kBoardSize; ++row) {
            const int value = b.board[column][row];
            unselected = unselected || IsPiece(value);
            occupied = occupied || value != 0;
        }
        if (occupied && !unselected) {
            ++columns;
        }
    }
    return columns;
}

void CountColours(Board& b) {
    auto& count = b.colourCount;
    for (int& c : count) {
        c = 0;
    }
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            const int value = b.board[column][row];
            if (value >= 0 && value <= 4) {
                ++count[value];
            } else if (value >= 5 && value <= 8) {
                // A selected piece counts towards its colour: 7 goes to count[3].
                ++count[value - 4];
            }
        }
    }
}

void RemoveAndSettle(Board& b, int selectedValue) {
    for (int column = 1; column <= kBoardSize; ++column) {
        int* cells = b.board[column];
        // Walk up from the bottom, dropping every remaining piece onto the pile below it.
        // The pieces keep their order, which is what repeated one-row falls produce.
        int target = kBoardSize;
        for (int row = kBoardSize; row >= 1; --row) {
            const int value = cells[row];
            if (value != 0 && value != selectedValue) {
                // target is never less than row here, so no unread cell is overwritten. With 6
                // selected, a column reading 2, 6, 3 from the bottom becomes 2, 3, 0.
                cells[target--] = value;
            }
        }
        for (int row = target; row >= 1; --row) {
            cells[row] = 0;
        }
    }
}

// Each sweep that shifts adds one to closed and shortens the range by one. With end 8 and columns
// 3, 6 and 9 empty, the first sweep packs the other six into 1 to 6, the second still finds column
// 7 empty and the third shifts nothing: closed is 2 and 6 is returned.
int CloseEmptyColumns(Board& b, int end, int& closed) {
    auto& board = b.board;
    // The memmove reads column end + 1, so end must not exceed kBoardSize.
    end = end < 0 ? 0 : (end > kBoardSize ? kBoardSize : end);
    int passes = 0;
    bool anyShift = false;
    bool shifted = true;
    for (bool first = true; shifted; first = false) {
        if (!first) {
            --end;
            ++passes;
        }
        shifted = false;
        for (int i = 1; i <= end; ++i) {
            if (board[i][kBoardSize] == 0) {
                // Columns i+1..end+1 move one to the left; the column that lands on i is
                // looked at by the next sweep.
                std::memmove(board[i], board[i + 1], sizeof board[0] * (end - i + 1));
                shifted = true;
            }
        }
        anyShift = anyShift || shifted;
    }
    if (anyShift) {
        end = 0;
        for (int i = 1; i <= 9; ++i) {
            if (board[i][kBoardSize] != 0) {
                end = i;
            }
        }
    }
    closed = passes;
    return end;
}

// A click on an unselected piece selects and removes its group in one call; a click on a selected
// piece relies on the selection size and column count already stored in the board.
MoveResult ApplyMove(Board& b, Cell cell) {
    MoveResult result;
    if (!OnField(cell)) {
        return result;
    }
    int value = b.board[cell.column][cell.row];
    if (IsPiece(value)) {
        ClearSelection(b);
        b.selectionSize = MarkGroup(b, cell.column, cell.row);
        b.selectionColumns = ColumnsEmptiedBySelection(b);
        value = b.board[cell.column][cell.row];
    }
    if (value < 5 || value > 8) {
        return result;
    }
    result.colour = value - 4;
    result.removed = b.selectionSize;
    result.columns = b.selectionColumns;
    result.groupPoints = result.removed == 1 ? -100 : GroupScore(result.removed);
    b.lastMoveColour = result.colour;
    // value is the mark, not the colour, so unselected pieces of the same colour stay.
    RemoveAndSettle(b, value);
    int closed = 0;
    b.lastColumn = CloseEmptyColumns(b, b.lastColumn, closed);
    result.bonus = ColumnBonus(closed);
    return result;
}

void ResetMoveCounters(Board& b) {
    // CloseEmptyColumns looks no further than lastColumn, so a new board must start at full width.
    b.lastColumn = kBoardSize;
    b.displayScore = 0;
    b.selectionSize = 0;
    b.selectionColumns = 0;
    b.displaySingles = 0;
}

bool PiecesLeft(const Board& b) {
    // Settled pieces are packed down and to the left, so this one cell answers for the whole
    // board.
    return b.board[1][kBoardSize] != 0;
}
