/*
 * Keeps a position as four bit masks, one a colour, and works out moves on them with shifts
 * instead of cell loops. A board becomes a Field through FromBoard, Remove plays a group on it,
 * and Pack and Unpack convert it to and from the form in which positions wait. Moves::Reset lists
 * the groups of one position and tabulates their points by column; GroupPointsCeiling and Play
 * read those tables, so Reset must have run on the same field first. GrowGroup and the
 * kGroupPoints table serve both the full summary and the partial one in Play.
 */
#include "solver/Field.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "board/Scoring.h"

namespace solver {

namespace {

// The cells next to `cells`; shifted-out bits fall off the ends or onto a column's spare bit,
// which no piece mask holds, so callers mask the result with pieces of their own.
inline CellSet Spread(CellSet cells) {
    // A shift by one reaches the cells above and below, a shift by the stride the same height in
    // the columns beside.
    return (cells << 1) | (cells >> 1) | (cells << kColumnStride) | (cells >> kColumnStride);
}

constexpr std::uint32_t kColumnBits = (1u << kBoardSize) - 1;

// The column's bits with the bits of `removed` taken out and the ones above moved down.
std::uint32_t Squeeze(std::uint32_t bits, std::uint32_t removed) {
    // Works from the highest removed bit down, so that the positions of those still to go stay
    // right. With bits 11010 and removed 00101, taking out bit 2 gives 1110, then bit 0 gives 111.
    while (removed != 0) {
        const int top = 31 - std::countl_zero(removed);
        bits = (bits & ((1u << top) - 1)) | ((bits >> (top + 1)) << top);
        removed &= ~(1u << top);
    }
    return bits;
}

// Each step can be undone, so two different inputs never give the same output; zero stays zero.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 31;
    h *= 0x7FB5D329728EA185ULL;
    h ^= h >> 27;
    h *= 0x81DADEF4BC2DD44DULL;
    return h ^ (h >> 33);
}

}  // namespace

int LowestCell(CellSet cells) {
    const auto low = static_cast<std::uint64_t>(cells);
    // An empty set gives 64 + 64 = 128.
    return low != 0 ? std::countr_zero(low)
                    : 64 + std::countr_zero(static_cast<std::uint64_t>(cells >> 64));
}

// An empty set gives -1. With the 128 of LowestCell, this makes the column loop in Remove run zero
// times for an empty group.
int HighestCell(CellSet cells) {
    const auto high = static_cast<std::uint64_t>(cells >> 64);
    return high != 0 ? 127 - std::countl_zero(high)
                     : 63 - std::countl_zero(static_cast<std::uint64_t>(cells));
}

// Heights count from the bottom but rows from the top: bit 25 is column index 2 at height 3, so
// column 3, row 7.
Cell BoardCellOf(int bit) {
    return Cell{bit / kColumnStride + 1, kBoardSize - bit % kColumnStride};
}

CellSet GrowGroup(CellSet seed, CellSet pieces) {
    CellSet group = seed;
    CellSet edge = seed;
    while (edge != 0) {
        // Keeps just the cells reached for the first time, so the loop ends once a round adds
        // none. The seed itself is not masked, so it must already lie within `pieces`.
        edge = Spread(edge) & pieces & ~group;
        group |= edge;
    }
    return group;
}

// The points of a group of each size, from the rules.
struct GroupPoints {
    int points[kBoardSize * kBoardSize + 1] = {};
    GroupPoints() {
        // Sizes 0 and 1 stay at zero points, which lets callers look up a colour with no pieces or
        // one without a test.
        for (int n = 2; n <= kBoardSize * kBoardSize; ++n) {
            points[n] = GroupScore(n);
        }
    }
};
const GroupPoints kGroupPoints;

Field Field::FromBoard(const Board& board) {
    Field field;
    for (int column = 0; column < kBoardSize; ++column) {
        int height = 0;
        // Goes from the bottom row up and raises the height at a piece alone, so gaps within a
        // column close; an empty column keeps its place.
        for (int row = kBoardSize; row >= 1; --row) {
            int value = board.board[column + 1][row];
            // Values 5 to 8 are read as colours 1 to 4, so 7 counts as 3.
            value = value > 4 ? value - 4 : value;
            if (value >= 1 && value <= 4) {
                field.colour[value - 1] |= CellSet{1} << (kColumnStride * column + height++);
            }
        }
    }
    return field;
}

int Field::Remove(CellSet group) {
    // Taken once, before anything moves: closing a column shifts just those to its right, so this
    // stays true for the columns still to be visited.
    const CellSet pieces = Pieces();
    int emptied = 0;
    // From the right, so that closing a column moves only columns already settled.
    for (int column = HighestCell(group) / kColumnStride, last = LowestCell(group) / kColumnStride;
         column >= last; --column) {
        const int shift = kColumnStride * column;
        const auto removed = static_cast<std::uint32_t>(group >> shift) & kColumnBits;
        if (removed == 0) {
            continue;
        }
        const auto occupied = static_cast<std::uint32_t>(pieces >> shift) & kColumnBits;
        if ((occupied & ~removed) == 0) {
            ++emptied;
            // Columns left of this one stay put; those to the right move one place left, over the
            // emptied one. The removed pieces land below the boundary and are masked away.
            const CellSet below = (CellSet{1} << shift) - 1;
            for (CellSet& cells : colour) {
                cells = (cells & below) | ((cells >> kColumnStride) & ~below);
            }
            continue;
        }
        const CellSet place = ColumnCells(column);
        const int low = std::countr_zero(removed);
        // Moved down to bit 0, an unbroken run shares no bit with itself plus one: 0110 gives 11 &
        // 100 = 0, while 1010 gives 101 & 110 = 100.
        const bool block = ((removed >> low) & ((removed >> low) + 1)) == 0;
        for (CellSet& cells : colour) {
            const auto bits = static_cast<std::uint32_t>(cells >> shift) & kColumnBits;
            if (bits == 0) {
                continue;
            }
            std::uint32_t kept;
            if (block) {
                // One run of cells goes: the ones above it move down by its length.
                const int above = low + std::popcount(removed);
                kept = (bits & ((1u << low) - 1)) | ((bits >> above) << low);
            } else {
                kept = Squeeze(bits & ~removed, removed);
            }
            cells = (cells & ~place) | (static_cast<CellSet>(kept) << shift);
        }
    }
    return emptied;
}

namespace {

// A cell set in 14 bytes (110 bits), low bits first: the first 14 bytes of its memory on the
// little-endian processors the game runs on.
static_assert(std::endian::native == std::endian::little);
constexpr std::size_t kPackedCells = 14;
static_assert(kPackedCells * 8 >= kColumnStride * kBoardSize);

void PutCells(CellSet cells, std::uint8_t* out) {
    std::memcpy(out, &cells, kPackedCells);
}

CellSet GetCells(const std::uint8_t* in) {
    // Starts at zero because the copy leaves the top two bytes untouched.
    CellSet cells = 0;
    std::memcpy(&cells, in, kPackedCells);
    return cells;
}

}  // namespace

PackedField Pack(const Field& field) {
    // The colour index is split over two masks: index 2 sets the third part and not the second.
    // Index 0 sets neither, so the first part is what tells it from an empty cell. This needs each
    // cell to hold one colour at most.
    PackedField packed;
    PutCells(field.Pieces(), packed.bytes);
    PutCells(field.colour[1] | field.colour[3], packed.bytes + 14);
    PutCells(field.colour[2] | field.colour[3], packed.bytes + 28);
    return packed;
}

Field Unpack(const PackedField& packed) {
    const CellSet pieces = GetCells(packed.bytes);
    const CellSet low = GetCells(packed.bytes + 14);
    const CellSet high = GetCells(packed.bytes + 28);
    Field field;
    field.colour[0] = pieces & ~low & ~high;
    field.colour[1] = low & ~high;
    field.colour[2] = high & ~low;
    field.colour[3] = low & high;
    return field;
}

FieldSummary Summarize(const Field& field) {
    FieldSummary summary;
    for (int i = 0; i < 4; ++i) {
        const CellSet pieces = field.colour[i];
        summary.count[i] = CellCount(pieces);
        const CellSet lone = pieces & ~Spread(pieces);
        summary.lonePieces += CellCount(lone);
        CellSet left = pieces & ~lone;
        while (left != 0) {
            // `left & (~left + 1)` picks the lowest bit still set, as 0110 & 1010 = 0010, and the
            // group grown from it is then struck off.
            const CellSet group = GrowGroup(left & (~left + 1), left);
            left &= ~group;
            summary.groupPoints += kGroupPoints.points[CellCount(group)];
        }
    }

    return summary;
}

void Moves::Reset(const Field& field) {
    count_ = 0;
    summary_ = FieldSummary{};
    lone_ = 0;
    // Points are first gathered at the column where a group ends or starts, then summed up below.
    // Singles are worth nothing and are left out.
    int endsAt[kBoardSize + 1] = {};
    int startsAt[kBoardSize + 1] = {};
    for (int column = 0; column < kBoardSize; ++column) {
        nearPoints_[column] = 0;
        for (int& pieces : nearPieces_[column]) {
            pieces = 0;
        }
    }
    ForEachGroup(field, [&](const Group& group) {
        const int i = count_++;
        groups_[i] = group;
        first_[i] = static_cast<std::uint8_t>(LowestCell(group.cells) / kColumnStride);
        last_[i] = static_cast<std::uint8_t>(HighestCell(group.cells) / kColumnStride);
        summary_.count[group.colour - 1] += group.size;
        const int points = kGroupPoints.points[group.size];
        // A group is entered under its own columns and one more on each side, so the entry for a
        // column covers what a move within that column can disturb.
        for (int column = std::max(first_[i] - 1, 0);
             column <= std::min(last_[i] + 1, kBoardSize - 1); ++column) {
            nearPieces_[column][group.colour - 1] += group.size;
            nearPoints_[column] += points;
        }
        if (group.size == 1) {
            ++summary_.lonePieces;
            lone_ |= group.cells;
        } else {
            summary_.groupPoints += points;
            endsAt[last_[i]] += points;
            startsAt[first_[i]] += points;
        }
    });
    int sum = 0;
    for (int column = 0; column <= kBoardSize; ++column) {
        // Stored before this column's points are added, so groups ending in the column itself
        // don't count. Groups worth 4 ending at column 0 and 6 at column 2 give 0, 4, 4, 10.
        pointsLeftOf_[column] = sum;
        sum += endsAt[column];
    }
    sum = 0;
    for (int column = kBoardSize; column >= 0; --column) {
        pointsRightOf_[column] = sum;
        sum += startsAt[column];
    }
}

int Moves::GroupPointsCeiling(int i) const {
    const Group& move = groups_[i];
    int pieces[4] = {};
    int points = 0;
    // A move within one column finds its totals ready. For a wider one, adding up several columns'
    // entries would count a group spanning them more than once, so the groups are scanned instead.
    if (first_[i] == last_[i]) {
        for (int c = 0; c < 4; ++c) {
            pieces[c] = nearPieces_[first_[i]][c];
        }
        points = nearPoints_[first_[i]];
    } else {
        const int left = first_[i] - 1;
        const int right = last_[i] + 1;
        for (int j = 0; j < count_; ++j) {
            if (first_[j] <= right && last_[j] >= left) {
                pieces[groups_[j].colour - 1] += groups_[j].size;
                points += kGroupPoints.points[groups_[j].size];
            }
        }
    }
    // The move's pieces are gone afterwards; its points are already in `points`, since it lies
    // near itself. The ceiling relies on a joined group being worth at least as much as its parts.
    pieces[move.colour - 1] -= move.size;
    int ceiling = summary_.groupPoints - points;
    for (const int n : pieces) {
        ceiling += kGroupPoints.points[n];
    }
    return ceiling;
}

int Moves::Play(int i, Field& after, FieldSummary& summary) const {
    const Group& move = groups_[i];
    const int emptied = after.Remove(move.cells);
    // The columns the move changes, and the one on each side: before the move, and after it,
    // when the columns it emptied have closed.
    const int left = first_[i] > 0 ? first_[i] - 1 : 0;
    const int right = last_[i] + 1 < kBoardSize ? last_[i] + 1 : kBoardSize - 1;
    const CellSet before = ColumnRange(left, right);
    // A move over columns 3 and 4 that empties one looks at 2 to 5 before and 2 to 4 after. If the
    // whole field is emptied the range runs from 0 to -1, which is the empty set.
    const CellSet now = ColumnRange(left, right - emptied);
    summary.groupPoints =
        pointsLeftOf_[left] + pointsRightOf_[right];  // the groups away from the move
    // Singles in the old range are taken off here and those in the new range added below, as a
    // fall can make or end them.
    summary.lonePieces = summary_.lonePieces - CellCount(lone_ & before);
    for (int c = 0; c < 4; ++c) {
        const CellSet pieces = after.colour[c];
        summary.count[c] = summary_.count[c] - (c == move.colour - 1 ? move.size : 0);
        const CellSet lone = pieces & ~Spread(pieces) & now;
        summary.lonePieces += CellCount(lone);
        CellSet seeds = pieces & now & ~lone;
        while (seeds != 0) {
            // Seeds come from the changed range but grow through all pieces of the colour: a group
            // reaching beyond the range was left out of the sums above and must be counted whole.
            const CellSet group = GrowGroup(seeds & (~seeds + 1), pieces);
            seeds &= ~group;
            summary.groupPoints += kGroupPoints.points[CellCount(group)];
        }
    }
    return emptied;
}

std::uint64_t Field::Hash() const {
    std::uint64_t h = 0x243F6A8885A308D3ULL;
    for (const CellSet& pieces : colour) {
        // Each half is folded into the result of the ones before, so the order of the colours
        // matters as well as their masks.
        h = Mix(h ^ static_cast<std::uint64_t>(pieces));
        h = Mix(h ^ static_cast<std::uint64_t>(pieces >> 64));
    }
    return h;
}

}  // namespace solver
