#pragma once

#include "state/GameState.h"

// The grid primitives. All of them work on gameState.board, indexed [column][row]; the field
// is columns and rows 1..10 (row 1 at the top), the border at 0 and 11 is always empty.
// None of them draws or plays anything.

// Whether any piece is left: pieces settle to the bottom and columns close to
// the left, so the bottom-left cell is the last one to empty.
bool PiecesLeft();

// Fills every field cell with rand() % 4 + 1, column by column, top row first: exactly 100
// calls of rand(). Border cells become 0.
void DealRandomBoard();

// Empties rows 1 to 7 of every column; the bottom three rows stay.
void ClearUpperRows();

void SaveEmailStartBoard();
void RestoreEmailStartBoard();

// The cell value under client point (x, y); 0 on the border or outside the field.
int CellAtPoint(int x, int y);
// The field column or row (1..10) under a client coordinate, or 0.
int ColumnAtX(int x);
int RowAtY(int y);

// Selects the group of the piece at (column, row): every cell of it gets its colour + 4.
// Returns the group size (1 for a lone piece); 0, changing nothing, when the cell holds no
// unselected piece.
int MarkGroup(int column, int row);

// Marks the unselected neighbours of (column, row) whose colour is markValue - 4 with
// markValue, and theirs, and so on. Returns how many cells it marked.
int FloodMark(int markValue, int column, int row);

// The value (5..8) of the selected group, or 0 when nothing is selected.
int SelectedValue();

// Every selected cell returns to its colour.
void ClearSelection();

// Columns that hold selected pieces and nothing else (0..10).
int ColumnsEmptiedBySelection();

// The counters of a fresh board: every column full, nothing selected, no
// score and no singles shown.
void ResetMoveCounters();

// Recomputes gameState.colourCount: [1..4] pieces per colour, selected or not; [0] empty cells.
void CountColours();

// Empties every cell holding `selectedValue`, then lets the pieces above fall so that every
// column sits on the bottom without holes.
void RemoveAndSettle(int selectedValue);

// Closes emptied columns toward the left. `end` is the rightmost column that held pieces
// before the move. Adds ColumnBonus(columns closed) to gameState.displayScore and returns the
// new rightmost non-empty column.
int CloseEmptyColumns(int end);
