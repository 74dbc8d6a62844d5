#pragma once

// The rules of one board, as a value and functions on it. Nothing here draws, plays a sound,
// waits or touches anything but the Board it is given, so a board can be copied, searched,
// played out and thrown away without the live game noticing.

// Columns and rows of the field; the grid adds an empty border around it.
inline constexpr int kBoardSize = 10;

// What a grid cell holds: 0 empty, 1..4 a colour, 5..8 that colour in the selected group
// (colour + 4).
using CellValue = int;

// Whether a cell holds a piece that is not selected: a colour 1..4.
constexpr bool IsPiece(CellValue value) {
    return value >= 1 && value <= 4;
}

// Whether a number is one of the seats 1..4 of a versus or e-mail game (seat c owns colour c).
constexpr bool IsSeat(int seat) {
    return seat >= 1 && seat <= 4;
}

// A field cell: column 1..10 from the left, row 1..10 from the top.
struct Cell {
    int column = 0;
    int row = 0;

    bool operator==(const Cell&) const = default;
};

// One game's board: the grid, what is selected on it and the counters a move changes.
struct Board {
    // [column][row], 0..11, with an always-empty border at 0 and 11.
    // 0 empty, 1..4 colours, 5..8 selected (colour + 4).
    int board[kBoardSize + 2][kBoardSize + 2] = {};
    int lastColumn = kBoardSize;  // rightmost non-empty column
    int colourCount[5] = {};      // [1..4] pieces per colour, [0] empty field cells
    int clickColumn = 0;          // the cell of the last selecting click
    int clickRow = 0;
    int selectionSize = 0;     // pieces in the selected group; 0 = nothing selected
    int selectionColumns = 0;  // columns that removing the selected group would empty
    int lastMoveColour = 0;    // colour (1..4) of the group last removed
    int displayScore = 0;      // the score the panel shows
    int displaySingles = 0;    // the singles the panel counts

    bool operator==(const Board&) const = default;
};

// What one removal did.
struct MoveResult {
    int removed = 0;      // pieces taken; 0 when the cell held no piece and nothing changed
    int colour = 0;       // their colour, 1..4
    int columns = 0;      // columns the group emptied
    int groupPoints = 0;  // GroupScore(removed), or -100 for a single
    int bonus = 0;        // ColumnBonus of the columns closed afterwards
};

// Whether any piece is left: pieces settle to the bottom and columns close to
// the left, so the bottom-left cell is the last one to empty.
bool PiecesLeft(const Board& b);

// Empties rows 1 to 7 of every column; the bottom three rows stay.
void ClearUpperRows(Board& b);

// Selects the group of the piece at (column, row): every cell of it gets its colour + 4.
// Returns the group size (1 for a lone piece); 0, changing nothing, when the cell holds no
// unselected piece.
int MarkGroup(Board& b, int column, int row);

// Marks the unselected neighbours of (column, row) whose colour is markValue - 4 with
// markValue, and theirs, and so on. Returns how many cells it marked.
int FloodMark(Board& b, int markValue, int column, int row);

// The value (5..8) of the selected group, or 0 when nothing is selected.
int SelectedValue(const Board& b);

// Every selected cell returns to its colour.
void ClearSelection(Board& b);

// Columns that hold selected pieces and nothing else (0..10).
int ColumnsEmptiedBySelection(const Board& b);

// The counters of a fresh board: every column full, nothing selected, no
// score and no singles shown.
void ResetMoveCounters(Board& b);

// Recomputes colourCount: [1..4] pieces per colour, selected or not; [0] empty cells.
void CountColours(Board& b);

// Empties every cell holding `selectedValue`, then lets the pieces above fall so that every
// column sits on the bottom without holes.
void RemoveAndSettle(Board& b, int selectedValue);

// Closes emptied columns toward the left. `end` is the rightmost column that held pieces
// before the move. Returns the new rightmost non-empty column and stores in `closed` how many
// columns were closed (the column bonus is ColumnBonus(closed)).
int CloseEmptyColumns(Board& b, int end, int& closed);

// Takes the group at `cell`: selects it first when it is not the selected group, removes it,
// settles the board and closes the emptied columns. Sets selectionSize, selectionColumns,
// lastMoveColour and lastColumn; leaves the scores alone: the caller scores what it returns.
// An empty cell or a cell off the field changes nothing and returns removed = 0.
MoveResult ApplyMove(Board& b, Cell cell);
