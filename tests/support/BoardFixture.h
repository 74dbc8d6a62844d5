#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionAccess.h"
#include "board/Board.h"
#include "platform/Geometry.h"
#include "play/BoardView.h"
#include "state/GameState.h"

// The client pixel at the middle of field cell (column, row): cells are 34
// pixels square, cell (1, 1) with its top-left pixel at (2, 2).
inline plat::Point CellCentre(int column, int row) {
    return {34 * column - 15, 34 * row - 15};
}

// Boards in tests are written as text, top row first: one character per column, '.' or '0'
// for an empty cell, '1' to '8' for a cell value. Given rows fill the bottom of the field
// (rows shorter than 10 are padded with empty cells on the right). The live session starts
// again from that board.
inline void SetBoard(const std::vector<std::string>& rows) {
    for (auto& column : LiveBoard().board) {
        for (int& cell : column) {
            cell = 0;
        }
    }
    const int firstRow = 11 - static_cast<int>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t c = 0; c < rows[i].size() && c < 10; ++c) {
            const char ch = rows[i][c];
            LiveBoard().board[c + 1][firstRow + static_cast<int>(i)] =
                (ch == '.' || ch == '0') ? 0 : ch - '0';
        }
    }
    BeginLiveHere();
}

// The field as ten rows of text, top row first, '.' for empty cells.
inline std::vector<std::string> BoardRows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 10; ++row) {
        std::string line;
        for (int column = 1; column <= 10; ++column) {
            const int v = LiveBoard().board[column][row];
            line += v == 0 ? '.' : static_cast<char>('0' + v);
        }
        rows.push_back(line);
    }
    return rows;
}

// The expected field in the same short form as SetBoard.
inline std::vector<std::string> Rows(const std::vector<std::string>& bottom) {
    std::vector<std::string> rows(10 - bottom.size(), std::string(10, '.'));
    for (const auto& line : bottom) {
        std::string padded = line;
        for (char& ch : padded) {
            if (ch == '0') {
                ch = '.';
            }
        }
        padded.resize(10, '.');
        rows.push_back(padded);
    }
    return rows;
}

inline bool BorderIsEmpty() {
    for (int i = 0; i <= 11; ++i) {
        if (LiveBoard().board[0][i] || LiveBoard().board[11][i] || LiveBoard().board[i][0] ||
            LiveBoard().board[i][11]) {
            return false;
        }
    }
    return true;
}

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        SetBoardView(nullptr);
    }
    void TearDown() override { SetBoardView(nullptr); }
};
