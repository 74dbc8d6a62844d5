#include <gtest/gtest.h>

#include <cstdint>

#include "board/Board.h"
#include "board/Random.h"
#include "solver/Field.h"

// The search's own copy of the field against the rules: played side by side, move for move,
// they hold the same pieces, take the same groups and empty the same columns; and the summary
// of each position one move away, found from the columns the move changes, is the summary of
// the whole field.

namespace {

using solver::Field;
using solver::FieldSummary;
using solver::Moves;

bool SameSummary(const FieldSummary& a, const FieldSummary& b) {
    return a.groupPoints == b.groupPoints && a.lonePieces == b.lonePieces &&
           a.count[0] == b.count[0] && a.count[1] == b.count[1] && a.count[2] == b.count[2] &&
           a.count[3] == b.count[3];
}

TEST(FieldTest, PlaysAsTheRulesDo) {
    Random pick(5);
    for (std::uint32_t number = 0; number < 150; ++number) {
        Board board;
        DealBoard(board, number);
        ResetMoveCounters(board);
        Field field = Field::FromBoard(board);
        Moves moves;
        while (PiecesLeft(board)) {
            moves.Reset(field);
            ASSERT_GT(moves.Count(), 0);
            for (int i = 0; i < moves.Count(); ++i) {
                Field after = field;
                FieldSummary summary;
                moves.Play(i, after, summary);
                ASSERT_TRUE(SameSummary(summary, solver::Summarize(after)))
                    << "board " << number << ", move " << i;
            }
            const int i = pick.Below(moves.Count());
            const solver::Group& group = moves[i];
            const MoveResult move =
                ApplyMove(board, solver::BoardCellOf(solver::LowestCell(group.cells)));
            FieldSummary summary;
            const int emptied = moves.Play(i, field, summary);
            ASSERT_EQ(move.removed, group.size) << "board " << number;
            ASSERT_EQ(move.colour, group.colour) << "board " << number;
            ASSERT_EQ(move.columns, emptied) << "board " << number;
            ASSERT_EQ(Field::FromBoard(board), field) << "board " << number;
        }
        EXPECT_TRUE(field.Empty());
    }
}

TEST(FieldTest, PackingKeepsEveryPiece) {
    for (std::uint32_t number = 0; number < 20; ++number) {
        Board board;
        DealBoard(board, number);
        ResetMoveCounters(board);
        ApplyMove(board, {1 + static_cast<int>(number % 10), 10});
        const Field field = Field::FromBoard(board);
        EXPECT_EQ(solver::Unpack(solver::Pack(field)), field) << number;
    }
}

}  // namespace
