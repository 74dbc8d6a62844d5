#include "presentation/BoardGeometry.h"

#include "state/GameState.h"

namespace {

constexpr int kCellPixels = 34;
constexpr int kCellOffset = 32;

// The index of the cell under a client coordinate, border included (0..11), or -1 outside.
int GridIndexAt(int v) {
    // Pixel 341 gives 373 / 34 = 10, the last field cell, and 342 gives 11, the border.
    const int index = (v + kCellOffset) / kCellPixels;
    return (index < 0 || index > 11) ? -1 : index;
}

// The field column or row (1..10) under a client coordinate, or 0.
int FieldIndexAt(int v) {
    const int index = GridIndexAt(v);
    return index >= 1 && index <= kBoardSize ? index : 0;
}

}  // namespace

CellValue CellAtPoint(int x, int y) {
    const int column = GridIndexAt(x);
    const int row = GridIndexAt(y);
    if (column < 0 || row < 0) {
        return 0;
    }
    return gameState.session.At(column, row);
}

int ColumnAtX(int x) {
    return FieldIndexAt(x);
}

int RowAtY(int y) {
    return FieldIndexAt(y);
}

ClickResult BoardClick(int x, int y, ScoreMode mode) {
    return CellClick(ColumnAtX(x), RowAtY(y), mode);
}
