/*
 * Writes fixed boards, kept as strings of digits, into the field of a Board. Both public functions
 * choose a table and leave the copying to WriteRows. They touch only field cells: the border,
 * lastColumn, the colour counts and the selection counters stay as they were.
 */
#include "board/Presets.h"

#include "board/Board.h"

namespace {

// Each board is written row by row, top row first, columns 1 to 10 left to right.
using Rows = const char* const[10];

Rows kLevel1 = {
    "4214431412", "1343321313", "1221242224", "2131144244", "1442122243",
    "2234423233", "3232332122", "1213324332", "1323234311", "1112111421",
};
Rows kLevel3 = {
    "4114142414", "3142242324", "2432211224", "1121344134", "4342214333",
    "4212313233", "1132232443", "2433221142", "3323221142", "4124132141",
};
Rows kLevel6 = {
    "2212212232", "1212424141", "2322124232", "1342121341", "2143221332",
    "1333222441", "2234412132", "1243343241", "2114432232", "1411431411",
};
Rows kLevel10 = {
    "1334231444", "4143313324", "3211242133", "1422444214", "1311123113",
    "4124424434", "2412112243", "3213432224", "2143333322", "1241223311",
};

// Rows 6 to 10 of the demo boards; rows 1 to 5 are empty.
const char* const kDemo[3][5] = {
    {"1223144322", "3341112244", "4332113234", "2213422123", "1113442133"},
    {"1111243332", "1442243223", "1111423332", "2241243223", "1111243332"},
    {"3441122334", "2211223344", "3344112233", "1122334443", "1223344332"},
};

// The text is stored by row but the grid by column, so the indices swap. The first string of
// kLevel1, "4214431412", puts 4 in board[1][1] and 2 in board[2][1]. Each string needs at least 10
// digits, and firstRow + rowCount - 1 must not pass row 10.
void WriteRows(Board& b, const char* const* rows, int firstRow, int rowCount) {
    for (int i = 0; i < rowCount; ++i) {
        for (int column = 1; column <= 10; ++column) {
            b.board[column][firstRow + i] = rows[i][column - 1] - '0';
        }
    }
}

}  // namespace

void PlaceLevelLayout(Board& b, int level, bool inLevelGame) {
    if (!inLevelGame) {
        return;
    }
    const char* const* rows = nullptr;
    switch (level) {
        case 1:
            rows = kLevel1;
            break;
        case 3:
            rows = kLevel3;
            break;
        case 6:
            rows = kLevel6;
            break;
        case 10:
            rows = kLevel10;
            break;
        // Returning here keeps the null rows pointer from reaching WriteRows.
        default:
            return;
    }
    WriteRows(b, rows, 1, 10);
}

void PlaceDemoBoard(Board& b, int boardNumber) {
    // WriteRows fills only rows 6 to 10, so without this pieces of an earlier board would stay in
    // rows 1 to 5.
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            b.board[column][row] = 0;
        }
    }
    if (boardNumber >= 1 && boardNumber <= 3) {
        WriteRows(b, kDemo[boardNumber - 1], 6, 5);
    }
}
