#pragma once

#include "board/Scoring.h"
#include "play/Move.h"

// Where the field lies in the window: cell (c, r) covers the 34 x 34 pixels from
// (34c - 32, 34r - 32), so the field spans (2, 2) to (341, 341) of the client area.

// What the live board holds under client point (x, y) (a value, not a Cell); 0 on the border
// or outside the field.
CellValue CellAtPoint(int x, int y);
// The field column or row (1..10) under a client coordinate, or 0.
int ColumnAtX(int x);
int RowAtY(int y);

// A click at client point (x, y) on the live board: the click on the cell under it (see
// CellClick).
ClickResult BoardClick(int x, int y, ScoreMode mode);
