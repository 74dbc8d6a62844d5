#include "board/Board.h"

#include <cstdlib>
#include <cstring>

#include "board/Scoring.h"
#include "state/GameState.h"

namespace {

constexpr int kCellPixels = 34;
constexpr int kCellOffset = 32;

bool IsPiece(int value) {
    return value >= 1 && value <= 4;
}

// The index of the cell under a client coordinate, border included (0..11), or -1 outside.
int GridIndexAt(int v) {
    const int index = (v + kCellOffset) / kCellPixels;
    return (index < 0 || index > 11) ? -1 : index;
}

}  // namespace

void DealRandomBoard() {
    auto& board = gameState.board;
    for (int column = 0; column <= 11; ++column) {
        for (int row = 0; row <= 11; ++row) {
            const bool border = column == 0 || column == 11 || row == 0 || row == 11;
            board[column][row] = border ? 0 : std::rand() % 4 + 1;
        }
    }
}

void ClearUpperRows() {
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= 7; ++row) {
            gameState.board[column][row] = 0;
        }
    }
}

void SaveEmailStartBoard() {
    std::memcpy(gameState.emailStartBoard, gameState.board, sizeof gameState.board);
}

void RestoreEmailStartBoard() {
    std::memcpy(gameState.board, gameState.emailStartBoard, sizeof gameState.board);
}

int CellAtPoint(int x, int y) {
    const int column = GridIndexAt(x);
    const int row = GridIndexAt(y);
    if (column < 0 || row < 0) {
        return 0;
    }
    return gameState.board[column][row];
}

int ColumnAtX(int x) {
    const int column = GridIndexAt(x);
    return column > kBoardSize ? 0 : (column < 0 ? 0 : column);
}

int RowAtY(int y) {
    return ColumnAtX(y);
}

int FloodMark(int markValue, int column, int row) {
    // Only a selection mark may spread; the border never matches a colour, so the search
    // stops at the edges by itself. Depth is bounded by the 100 field cells.
    if (markValue < 5 || markValue > 8) {
        return 0;
    }
    auto& board = gameState.board;
    const int colour = markValue - 4;
    const int neighbours[4][2] = {
        {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
    int count = 0;
    for (const auto& cell : neighbours) {
        int& value = board[cell[0]][cell[1]];
        if (value != 0 && value == colour) {
            value = markValue;
            count += FloodMark(markValue, cell[0], cell[1]) + 1;
        }
    }
    return count;
}

int MarkGroup(int column, int row) {
    if (column < 1 || column > kBoardSize || row < 1 || row > kBoardSize) {
        return 0;
    }
    int& cell = gameState.board[column][row];
    if (!IsPiece(cell)) {
        return 0;
    }
    cell += 4;
    return FloodMark(cell, column, row) + 1;
}

int SelectedValue() {
    int selected = 0;
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            if (gameState.board[column][row] > 4) {
                selected = gameState.board[column][row];
            }
        }
    }
    return selected;
}

void ClearSelection() {
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            if (gameState.board[column][row] > 4) {
                gameState.board[column][row] -= 4;
            }
        }
    }
}

int ColumnsEmptiedBySelection() {
    int columns = 0;
    for (int column = 1; column <= kBoardSize; ++column) {
        bool unselected = false;
        bool occupied = false;
        for (int row = 1; row <= kBoardSize; ++row) {
            const int value = gameState.board[column][row];
            unselected = unselected || IsPiece(value);
            occupied = occupied || value != 0;
        }
        if (occupied && !unselected) {
            ++columns;
        }
    }
    return columns;
}

void CountColours() {
    auto& count = gameState.colourCount;
    for (int& c : count) {
        c = 0;
    }
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            const int value = gameState.board[column][row];
            if (value >= 0 && value <= 4) {
                ++count[value];
            } else if (value >= 5 && value <= 8) {
                ++count[value - 4];
            }
        }
    }
}

void RemoveAndSettle(int selectedValue) {
    for (int column = 1; column <= kBoardSize; ++column) {
        int* cells = gameState.board[column];
        // Walk up from the bottom, dropping every remaining piece onto the pile below it.
        // The pieces keep their order, which is what repeated one-row falls produce.
        int target = kBoardSize;
        for (int row = kBoardSize; row >= 1; --row) {
            const int value = cells[row];
            if (value != 0 && value != selectedValue) {
                cells[target--] = value;
            }
        }
        for (int row = target; row >= 1; --row) {
            cells[row] = 0;
        }
    }
}

int CloseEmptyColumns(int end) {
    auto& board = gameState.board;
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
    gameState.displayScore += ColumnBonus(passes);
    return end;
}

void ResetMoveCounters() {
    gameState.lastColumn = kBoardSize;
    gameState.displayScore = 0;
    gameState.selectionSize = 0;
    gameState.selectionColumns = 0;
    gameState.displaySingles = 0;
}

bool PiecesLeft() {
    return gameState.board[1][kBoardSize] != 0;
}
