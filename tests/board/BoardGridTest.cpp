#include <cstdlib>
#include <set>
#include <utility>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Random.h"
#include "play/LiveGame.h"
#include "presentation/BoardGeometry.h"

namespace {

using GridTest = BoardTest;

// Every field cell holds a distinct-looking value so that a lookup shows which cell it hit.
void FillDistinct() {
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            LiveBoard().board[c][r] = c * 100 + r;
        }
    }
}

TEST_F(GridTest, CellAtPointMapsPixelsToCells) {
    FillDistinct();
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {1, 100, 0},        // column 0 is border
        {2, 2, 101},        // top-left pixel of the field
        {36, 36, 202},      // first pixel of cell (2, 2)
        {35, 35, 101},      // last pixel of cell (1, 1)
        {341, 341, 1010},   // bottom-right pixel of the field
        {342, 100, 0},      // column 11 is border
        {100, 342, 0},      // row 11 is border
        {-40, 100, 0},      // left of the window
        {100, -100, 0},     // above the window
        {400, 100, 0},      // the score panel
        {10000, 10000, 0},  // far outside
        {-31, 100, 0},      // (x + 32) / 34 truncates to column 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellAtPoint(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(GridTest, ColumnAndRowAtCoordinate) {
    struct Case {
        int v, expected;
    };
    const Case cases[] = {{-100, 0}, {-33, 0},  {0, 0},   {1, 0},   {2, 1},   {35, 1}, {36, 2},
                          {340, 10}, {341, 10}, {342, 0}, {375, 0}, {376, 0}, {600, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnAtX(c.v), c.expected) << c.v;
        EXPECT_EQ(RowAtY(c.v), c.expected) << c.v;
    }
}

TEST_F(GridTest, DealDrawsColumnByColumnFromItsOwnEngine) {
    Random draws(1234);
    int expected[11][11] = {};
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            expected[c][r] = draws.Below(4) + 1;
        }
    }
    const std::uint64_t following = Random(77).Next();

    for (auto& column : LiveBoard().board) {
        for (int& cell : column) {
            cell = 7;  // junk everywhere, border included
        }
    }
    GameRandom().Seed(77);
    CosmeticRandom().Seed(77);
    DealBoard(LiveBoard(), 1234);
    // The run's engines are not drawn from.
    EXPECT_EQ(GameRandom().Next(), following);
    EXPECT_EQ(CosmeticRandom().Next(), following);
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            EXPECT_EQ(LiveBoard().board[c][r], expected[c][r]) << c << "," << r;
        }
    }
    EXPECT_TRUE(BorderIsEmpty());
}

TEST_F(GridTest, ClearUpperRowsKeepsBottomThreeRows) {
    SetBoard({"1234123412", "2341234123", "3412341234", "4123412341", "1234123412", "2341234123",
              "3412341234", "4123412341", "1234123412", "2341234123"});
    const auto before = BoardRows();
    ClearUpperRows(LiveBoard());
    const auto after = BoardRows();
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(after[row], "..........");
    }
    for (int row = 7; row < 10; ++row) {
        EXPECT_EQ(after[row], before[row]);
    }
}

// The session keeps the board it began on: an e-mail game starts again from it.
TEST_F(GridTest, EmailStartBoardRoundTrip) {
    SetBoard({"12", "34"});
    MutableSession().Take({1, 10}, 1);
    MutableSession().Begin(ScoreMode::Email, MutableSession().Origin());
    EXPECT_EQ(BoardRows(), Rows({"12", "34"}));
}

// An independent search over the text form: the cells 4-connected to (c, r) with its colour.
std::set<std::pair<int, int>> ReferenceGroup(int c, int r) {
    std::set<std::pair<int, int>> seen;
    const int colour = LiveBoard().board[c][r];
    std::vector<std::pair<int, int>> todo = {{c, r}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 1 || x > 10 || y < 1 || y > 10 || LiveBoard().board[x][y] != colour ||
            !seen.insert({x, y}).second) {
            continue;
        }
        todo.push_back({x - 1, y});
        todo.push_back({x + 1, y});
        todo.push_back({x, y - 1});
        todo.push_back({x, y + 1});
    }
    return seen;
}

std::set<std::pair<int, int>> MarkedCells() {
    std::set<std::pair<int, int>> marked;
    for (int c = 0; c <= 11; ++c) {
        for (int r = 0; r <= 11; ++r) {
            if (LiveBoard().board[c][r] > 4) {
                marked.insert({c, r});
            }
        }
    }
    return marked;
}

TEST_F(GridTest, MarkGroupSizes) {
    struct Case {
        std::vector<std::string> board;
        int column, row, size;
    };
    const Case cases[] = {
        {{"1"}, 1, 10, 1},             // lone piece in the corner
        {{"12", "21"}, 1, 10, 1},      // same colour only diagonal
        {{"11", "21"}, 2, 10, 3},      // an L
        {{"1111111111"}, 10, 10, 10},  // a whole row from its right end
        {{"121", "111"}, 2, 10, 5},    // around a different piece
        {{"2", "1", "2"}, 1, 9, 1},    // sandwiched in a column
        {{"1111111111", "1111111111", "1111111111", "1111111111", "1111111111", "1111111111",
          "1111111111", "1111111111", "1111111111", "1111111111"},
         5,
         5,
         100},  // the whole field: the deepest search there is
    };
    for (const auto& c : cases) {
        SetBoard(c.board);
        const int colour = LiveBoard().board[c.column][c.row];
        EXPECT_EQ(MarkGroup(LiveBoard(), c.column, c.row), c.size);
        EXPECT_EQ(static_cast<int>(MarkedCells().size()), c.size);
        EXPECT_EQ(SelectedValue(LiveBoard()), colour + 4);
        EXPECT_TRUE(BorderIsEmpty());
    }
}

TEST_F(GridTest, MarkingFromAnyPieceGivesTheSameGroup) {
    SetBoard({"1122334411", "1212121212", "1111222233", "4141414141", "1133113311"});
    for (int c = 1; c <= 10; ++c) {
        for (int r = 6; r <= 10; ++r) {
            const auto group = ReferenceGroup(c, r);
            const int size = MarkGroup(LiveBoard(), c, r);
            EXPECT_EQ(size, static_cast<int>(group.size())) << c << "," << r;
            EXPECT_EQ(MarkedCells(), group) << c << "," << r;
            ClearSelection(LiveBoard());
        }
    }
}

TEST_F(GridTest, MarkGroupIgnoresCellsWithoutAnUnselectedPiece) {
    SetBoard({"15"});
    const auto before = BoardRows();
    EXPECT_EQ(MarkGroup(LiveBoard(), 1, 9), 0);   // empty cell
    EXPECT_EQ(MarkGroup(LiveBoard(), 2, 10), 0);  // already selected
    EXPECT_EQ(MarkGroup(LiveBoard(), 0, 10), 0);  // border
    EXPECT_EQ(BoardRows(), before);
    EXPECT_TRUE(BorderIsEmpty());
}

TEST_F(GridTest, SelectedValueAndClearSelection) {
    SetBoard({"1234", "5512"});
    EXPECT_EQ(SelectedValue(LiveBoard()), 5);
    ClearSelection(LiveBoard());
    EXPECT_EQ(SelectedValue(LiveBoard()), 0);
    EXPECT_EQ(BoardRows(), Rows({"1234", "1112"}));
}

TEST_F(GridTest, ColumnsEmptiedBySelection) {
    struct Case {
        std::vector<std::string> board;
        int expected;
    };
    const Case cases[] = {
        {{"1", "5"}, 0},       // a piece stays above the group
        {{"5", "5"}, 1},       // the whole column
        {{"5.5", "515"}, 2},   // two columns apart
        {{"55", "15"}, 1},     // one of two touched columns keeps a piece
        {{"5555555555"}, 10},  // the whole field
        {{"1"}, 0},            // nothing selected, empty columns never count
        {{"6", "6", "2"}, 0},
    };
    for (const auto& c : cases) {
        SetBoard(c.board);
        EXPECT_EQ(ColumnsEmptiedBySelection(LiveBoard()), c.expected);
    }
}

TEST_F(GridTest, CountColoursCountsSelectedPiecesUnderTheirColour) {
    SetBoard({"1234", "5678", "1111"});
    LiveBoard().colourCount[2] = 99;
    CountColours(LiveBoard());
    EXPECT_EQ(LiveBoard().colourCount[0], 88);
    EXPECT_EQ(LiveBoard().colourCount[1], 6);
    EXPECT_EQ(LiveBoard().colourCount[2], 2);
    EXPECT_EQ(LiveBoard().colourCount[3], 2);
    EXPECT_EQ(LiveBoard().colourCount[4], 2);
}

}  // namespace
