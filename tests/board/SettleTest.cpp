/*
 * Plays one move on a drawn board and checks how the board settles: cells above the removed group
 * fall and emptied columns close up to the left. One parameterised test predicts the emptied
 * columns, removes the group and closes the gaps on the live board. The rows, last column, score
 * and border left behind are then compared with the case.
 */
#include "BoardFixture.h"
#include "board/Board.h"
#include "board/Scoring.h"

namespace {

struct SettleCase {
    const char* name;
    std::vector<std::string> before;  // the selected group is written as colour + 4
    int lastColumn;                   // before the move
    std::vector<std::string> after;
    int newLastColumn;
    int columnsEmptied;
};

class SettleTest : public BoardTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTest, RemoveThenCloseColumns) {
    const SettleCase& c = GetParam();
    SetBoard(c.before);
    const int selected = SelectedValue(LiveBoard());
    ASSERT_NE(selected, 0);
    // Has to run before the removal, while the group is still marked on the board.
    const int predicted = ColumnsEmptiedBySelection(LiveBoard());
    EXPECT_EQ(predicted, c.columnsEmptied);

    LiveBoard().displayScore = 1000;
    RemoveAndSettle(LiveBoard(), selected);
    int closed = 0;
    const int end = CloseEmptyColumns(LiveBoard(), c.lastColumn, closed);

    EXPECT_EQ(BoardRows(), Rows(c.after));
    EXPECT_EQ(end, c.newLastColumn);
    EXPECT_EQ(LiveBoard().displayScore + ColumnBonus(closed), 1000 + ColumnBonus(c.columnsEmptied));
    EXPECT_EQ(LiveBoard().displayScore, 1000);  // the caller scores the bonus
    EXPECT_TRUE(BorderIsEmpty());
}

// In each case newLastColumn is lastColumn less columnsEmptied: ThreeApartOnFullWidth goes from 10
// to 7. In UnevenFalls column 1 reads 3, 5, 1 from the top, so the 3 drops one row; column 3 reads
// 5, 5, 4 and keeps its 4, so no column closes.
const SettleCase kCases[] = {
    {"FallWithinColumn", {"1", "5", "2"}, 1, {"1", "2"}, 1, 0},
    {"FallBelowSeveralHoles", {"1", "5", "2", "5", "5"}, 1, {"1", "2"}, 1, 0},
    {"FallInTwoColumns", {"12", "55", "34"}, 2, {"12", "34"}, 2, 0},
    {"NothingAboveTheGroup", {"55", "12"}, 2, {"12"}, 2, 0},
    {"RightmostColumnEmptied", {"1235"}, 4, {"123"}, 3, 1},
    {"RightmostOfFullBoardEmptied", {"1231231235"}, 10, {"123123123"}, 9, 1},
    {"FirstColumnEmptied", {"5..", "512"}, 3, {"12"}, 2, 1},
    {"TwoColumnsApart", {"1.2.", "1525"}, 4, {"12", "12"}, 2, 2},
    {"TwoAdjacentColumns", {"2..3", "1551"}, 4, {"23", "11"}, 2, 2},
    {"ThreeApartOnFullWidth", {"5123541235"}, 10, {"1234123"}, 7, 3},
    {"EveryOtherColumn", {"5151515151"}, 10, {"11111"}, 5, 5},
    {"EverythingCleared", {"55..", "5555"}, 4, {}, 0, 4},
    {"FullBoardCleared",
     {"5555555555", "5555555555", "5555555555", "5555555555", "5555555555", "5555555555",
      "5555555555", "5555555555", "5555555555", "5555555555"},
     10,
     {},
     0,
     10},
    {"FallThenClose", {"1.", "5.", "52", "55"}, 2, {"12"}, 2, 0},
    {"UnevenFalls", {"315", "555", "124"}, 3, {"31", "124"}, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(Boards, SettleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
