#pragma once

#include <bit>
#include <cstdint>

#include "board/Board.h"

// The field as the search keeps it: one bit a cell in each of four colour masks, so that a
// search can copy, compare and hash a position in a few words and find a group with a few
// shifts. It holds the pieces only (no selection, no score); the rules in board/ stay the
// reference: the tests play it move for move beside them.

namespace solver {

// A set of field cells. Column c (0 = the leftmost) holds bits 11c to 11c + 9, the piece at
// height h (0 = the bottom) at bit 11c + h; bit 11c + 10 stays clear, so that a shift by one
// never carries a cell into the next column.
using CellSet = unsigned __int128;

inline constexpr int kColumnStride = kBoardSize + 1;

// The cells of one column, at the column's place.
inline constexpr CellSet ColumnCells(int column) {
    return static_cast<CellSet>((1u << kBoardSize) - 1) << (kColumnStride * column);
}

// Every cell of the field.
inline constexpr CellSet FieldCells() {
    CellSet all = 0;
    for (int column = 0; column < kBoardSize; ++column) {
        all |= ColumnCells(column);
    }
    return all;
}

namespace detail {
inline int Count64(std::uint64_t x) {
#if defined(__POPCNT__) || defined(__wasm__)
    return std::popcount(x);
#else
    // Without the processor's instruction the compiler calls a library routine; this is faster.
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}
}  // namespace detail

inline int CellCount(CellSet cells) {
    return detail::Count64(static_cast<std::uint64_t>(cells)) +
           detail::Count64(static_cast<std::uint64_t>(cells >> 64));
}

// The cells next to any of `cells` (left, right, above, below), whether or not they hold pieces.
inline CellSet Neighbours(CellSet cells) {
    return ((cells << 1) | (cells >> 1) | (cells << kColumnStride) | (cells >> kColumnStride)) &
           FieldCells();
}

// The lowest and the highest cell of a non-empty set: their bit numbers.
int LowestCell(CellSet cells);
int HighestCell(CellSet cells);

// The cells of columns first to last.
inline CellSet ColumnRange(int first, int last) {
    return ((CellSet{1} << (kColumnStride * (last + 1))) - 1) &
           ~((CellSet{1} << (kColumnStride * first)) - 1);
}

// The board cell (column 1..10 from the left, row 1..10 from the top) of a bit number.
Cell BoardCellOf(int bit);

// One group of same-coloured neighbours.
struct Group {
    CellSet cells = 0;
    int colour = 0;  // 1..4
    int size = 0;
};

// A position: which cell holds which colour. Pieces sit on the bottom of their column and
// the non-empty columns are the leftmost ones, as the rules keep them between moves.
struct Field {
    CellSet colour[4] = {};  // colour[i]: the pieces of colour i + 1

    bool operator==(const Field&) const = default;

    // The pieces of a board between moves (a selected piece counts as its colour).
    static Field FromBoard(const Board& board);

    CellSet Pieces() const { return colour[0] | colour[1] | colour[2] | colour[3]; }
    bool Empty() const { return Pieces() == 0; }

    // Removes the group, lets the pieces above fall and closes the emptied columns to the left.
    // Returns how many columns it emptied.
    int Remove(CellSet group);

    // 64 well-mixed bits of the position, equal for equal positions.
    std::uint64_t Hash() const;
};

// A field in 42 bytes, as positions wait in the search: which cells hold pieces, and two bits of
// each piece's colour.
struct PackedField {
    std::uint8_t bytes[42] = {};

    bool operator==(const PackedField&) const = default;
};
PackedField Pack(const Field& field);
Field Unpack(const PackedField& packed);

// The whole of one colour's group containing `seed`, within `pieces` of that colour.
CellSet GrowGroup(CellSet seed, CellSet pieces);

// What the pieces of a field could still earn, as the search weighs a position.
struct FieldSummary {
    int groupPoints = 0;  // GroupScore of every group of two or more, taken as they are now
    int lonePieces = 0;   // pieces without a neighbour of their colour
    int count[4] = {};    // pieces of each colour
};
FieldSummary Summarize(const Field& field);

// The moves of one position and what each leaves. The summary of a position one move away is
// found by looking again only at the groups that touch the columns the move changes (its own
// and the two beside them): the others are the same groups as before, moved as a block.
class Moves {
  public:
    // Finds every group of `field`, the singles too.
    void Reset(const Field& field);

    int Count() const { return count_; }
    const Group& operator[](int i) const { return groups_[i]; }

    // The columns move i spans: the most it can empty.
    int Columns(int i) const { return last_[i] - first_[i] + 1; }

    // The most the groups of the position after move i can be worth (FieldSummary::groupPoints):
    // the groups near the columns it changes counted as if each colour's pieces among them
    // joined into one.
    int GroupPointsCeiling(int i) const;

    // What the field's own summary is.
    const FieldSummary& Summary() const { return summary_; }

    // Plays move i on `after` (a copy of the field) and returns how many columns it emptied;
    // `summary` receives the summary of the position it leaves.
    int Play(int i, Field& after, FieldSummary& summary) const;

  private:
    int count_ = 0;
    Group groups_[kBoardSize * kBoardSize];
    std::uint8_t first_[kBoardSize * kBoardSize];  // each group's leftmost and rightmost column
    std::uint8_t last_[kBoardSize * kBoardSize];
    FieldSummary summary_;
    CellSet lone_ = 0;
    int pointsLeftOf_[kBoardSize + 1] = {};   // of the groups that end left of a column
    int pointsRightOf_[kBoardSize + 1] = {};  // of the groups that start right of it
    // Of the groups that reach a column or one beside it: their pieces of each colour, their
    // points.
    int nearPieces_[kBoardSize][4] = {};
    int nearPoints_[kBoardSize] = {};
};

// Calls visit(const Group&) for every group of the field, the lone pieces too.
template <typename Visit>
void ForEachGroup(const Field& field, Visit&& visit) {
    for (int i = 0; i < 4; ++i) {
        const CellSet pieces = field.colour[i];
        CellSet lone = pieces & ~Neighbours(pieces);
        CellSet left = pieces & ~lone;
        while (left != 0) {
            const CellSet group = GrowGroup(left & (~left + 1), pieces);
            left &= ~group;
            visit(Group{group, i + 1, CellCount(group)});
        }
        while (lone != 0) {
            const CellSet cell = lone & (~lone + 1);
            lone &= ~cell;
            visit(Group{cell, i + 1, 1});
        }
    }
}

}  // namespace solver
