#include "solver/Search.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "board/Scoring.h"
#include "solver/Field.h"

namespace solver {

// The pieces of the beam; named (not anonymous) because Search::State holds them.
namespace beam {

// The widest beam, and room for the positions waiting in all tiers together (bytes): past it
// the fullest tier below the one being expanded loses its weaker half. With the record of
// moves of the widest round (13 MB) and what the allocator keeps of the tiers it freed, a
// search's resident memory stays inside kMemoryLimit (bench/solver measures it).
constexpr int kWidestBeam = 1 << 15;
constexpr std::size_t kMostWaitingBytes = std::size_t{36} << 20;

// The record of moves: one entry a position expanded, its cell (a bit number of the field) in
// the low bits, the entry of the position it came from above them.
constexpr int kCellBits = 7;
constexpr std::uint32_t kNoMove = (1u << (32 - kCellBits)) - 1;

std::uint32_t TrailEntry(std::uint32_t previous, int cell) {
    return previous << kCellBits | static_cast<std::uint32_t>(cell);
}
std::uint32_t TrailPrevious(std::uint32_t entry) {
    return entry >> kCellBits;
}
int TrailCell(std::uint32_t entry) {
    return static_cast<int>(entry & ((1u << kCellBits) - 1));
}

// A position reached by a move, weighed, waiting in the tier of its number of pieces.
struct Candidate {
    PackedField field;
    std::uint8_t singles = 0;  // singles taken in the game so far (at most 255 counted)
    std::uint8_t cell = 0;     // the lowest cell of the group the move took
    float value = 0;
    std::int32_t score = 0;
    std::uint32_t trail = kNoMove;  // the entry of the position the move was played from
    std::uint32_t key = 0;          // a hash of the field and whether a single was taken

    bool Better(const Candidate& other) const { return value > other.value; }
    // The same position, with singles taken or not in both: the better way to it stays.
    bool Same(const Candidate& other) const {
        return key == other.key && (singles == 0) == (other.singles == 0) && field == other.field;
    }
};

// The positions with one number of pieces left: at most twice the width wait here; when full,
// the best width stay, and from then on what could not get in is refused.
struct Tier {
    std::vector<Candidate> entries;
    float floor = -std::numeric_limits<float>::infinity();
    bool cut = false;  // a position was left out (not merely a worse way to the same one)
};

int PointsIfOneGroup(int pieces) {
    return pieces >= 2 ? GroupScore(pieces) : 0;
}

// A round this wide plays the best position of every tenth tier to the end with a beam this
// narrow. Measured on boards 0 to 99: wider or more often brings nothing more.
constexpr int kCompletingFrom = 256;
constexpr int kCompletionWidth = 32;
constexpr int kCompletionEvery = 10;

// Tiers of more pieces than this keep half the width.
constexpr int kCrowdedTier = 80;

// The Practice rule as the game session scores it, in a table the search reads at every move:
// what a move that takes `size` pieces and empties `columns` columns adds to the score and
// whether it counts as a single, and what the end of a game makes of its score, with a single
// taken and without (the session multiplies it).
class PracticeRule {
  public:
    static const PracticeRule& Get() {
        static const PracticeRule rule;
        return rule;
    }

    int Points(int size, int columns) const { return points_[size][columns]; }
    bool Single(int size) const { return single_[size]; }
    int Final(int score, int singles) const { return score * (singles == 0 ? clean_ : spoilt_); }

  private:
    PracticeRule() {
        for (int size = 1; size <= kBoardSize * kBoardSize; ++size) {
            for (int columns = 0; columns <= kBoardSize; ++columns) {
                SessionCounts counts;
                MoveResult move;
                move.removed = size;
                move.colour = 1;
                move.columns = columns;
                move.bonus = ColumnBonus(columns);
                ScoreRemoval(counts, ScoreMode::Practice, 0, move);
                points_[size][columns] = counts.board.displayScore;
                single_[size] = counts.board.displaySingles != 0;
            }
        }
        clean_ = FinishedScore(0);
        spoilt_ = FinishedScore(1);
    }

    // What the end of a game makes of a score of 1.
    static int FinishedScore(int singles) {
        SessionRecord record;
        record.mode = ScoreMode::Practice;
        record.startScore = 1;
        record.startSingles = singles;
        GameSession ended = GameSession::FromRecord(record);
        ended.FinishPractice();
        return ended.Position().displayScore;
    }

    int points_[kBoardSize * kBoardSize + 1][kBoardSize + 1] = {};
    bool single_[kBoardSize * kBoardSize + 1] = {};
    int clean_ = 1;
    int spoilt_ = 1;
};

}  // namespace beam

using namespace beam;

// Keeping the best of a full tier, twice (the tier offered to and the fullest one).
const std::uint64_t Search::kLargestUnitOfWork = 2 * (6 * kWidestBeam / 8) + 1;
const std::size_t Search::kMemoryLimit = std::size_t{64} << 20;

struct Search::State {
    const PracticeRule& rule = PracticeRule::Get();
    SearchWeights weights;
    Candidate start;
    int startPieces = 0;
    FoundGame best;
    bool done = false;
    bool proved = false;
    std::uint64_t work = 0;
    int width = 1;
    // The round: a tier for each number of pieces left, and the moves of the positions expanded.
    std::vector<Tier> tiers;
    std::size_t reserved = 0;  // entries the tiers have room for
    std::vector<std::uint32_t> trail;
    std::vector<std::uint32_t> table;  // for finding a position twice in a tier
    bool roundCut = false;
    int tier = 0;                  // the tier being expanded
    bool tierReady = false;        // it has been cut down to the width
    std::size_t index = 0;         // its position being expanded
    std::uint32_t from = kNoMove;  // that position's entry in the record of moves
    int fromCount[4] = {};         // and its pieces of each colour
    Field expanded;                // its field
    Moves moves;                   // its moves
    int move = 0;
    bool expanding = false;
    // A narrow search that plays the best position of a tier to the end, so that a wide round
    // improves the best game before it ends itself.
    std::unique_ptr<State> completion;
    std::vector<Cell> prefix;  // the moves that led to this search's start (a completion's)
    bool widening = true;      // false: one round, then done (a completion)

    // The positions tier t keeps: half the width while the field is nearly full, where a round
    // has the most moves to weigh and its choices count least (measured: the same games found
    // in three quarters of the time).
    std::size_t WidthOf(int t) const {
        const int kept = widening && t > kCrowdedTier ? width / 2 : width;
        return static_cast<std::size_t>(std::max(1, kept));
    }

    void StartRound() {
        tiers.clear();
        tiers.resize(static_cast<std::size_t>(startPieces) + 1);
        tiers[static_cast<std::size_t>(startPieces)].entries.push_back(start);
        reserved = tiers[static_cast<std::size_t>(startPieces)].entries.capacity();
        // A round expands at most `width` positions a tier: room for all of them at once, so that
        // the record never holds two copies of itself while it grows.
        trail.clear();
        trail.reserve(static_cast<std::size_t>(startPieces) * static_cast<std::size_t>(width));
        roundCut = false;
        tier = startPieces;
        tierReady = false;
        expanding = false;
    }

    void EndRound() {
        if (!widening) {
            done = true;
            return;
        }
        if (!roundCut) {
            // Nothing was ever left out: every game has been seen.
            done = true;
            proved = true;
            return;
        }
        if (width >= kWidestBeam) {
            done = true;
            return;
        }
        width *= 2;
        StartRound();
    }

    // The most Value can give a position with these groups (a ceiling of their points) and
    // these pieces of each colour: no lone piece.
    float Ceiling(int groupPoints, const int count[4], int score, bool doubled) const {
        int first = 0;
        int second = 0;
        for (int i = 0; i < 4; ++i) {
            if (count[i] > first) {
                second = first;
                first = count[i];
            } else if (count[i] > second) {
                second = count[i];
            }
        }
        const float value = static_cast<float>(score) +
                            weights.groups * static_cast<float>(groupPoints) +
                            weights.firstColour * static_cast<float>(PointsIfOneGroup(first)) +
                            weights.secondColour * static_cast<float>(PointsIfOneGroup(second));
        return doubled ? 2 * value : value;
    }

    float Value(const FieldSummary& summary, int score, int singles) const {
        int first = 0;
        int second = 0;
        bool lastOfColour = false;
        for (const int count : summary.count) {
            lastOfColour = lastOfColour || count == 1;
            if (count > first) {
                second = first;
                first = count;
            } else if (count > second) {
                second = count;
            }
        }
        // A colour down to one piece, or a field without a pair, means a single to come.
        const bool doubled = singles == 0 && !lastOfColour && summary.groupPoints > 0;
        const float value = static_cast<float>(score) +
                            weights.groups * static_cast<float>(summary.groupPoints) +
                            weights.firstColour * static_cast<float>(PointsIfOneGroup(first)) +
                            weights.secondColour * static_cast<float>(PointsIfOneGroup(second)) -
                            weights.lonePiece * static_cast<float>(summary.lonePieces);
        return doubled ? 2 * value : value;
    }

    // The moves from the start of the search to a position of the round: `entry` is the
    // record of the position it was played from, `lastCell` the move.
    std::vector<Cell> MovesTo(std::uint32_t entry, int lastCell) const {
        std::vector<Cell> moves;
        moves.push_back(BoardCellOf(lastCell));
        for (; entry != kNoMove; entry = TrailPrevious(trail[entry])) {
            moves.push_back(BoardCellOf(TrailCell(trail[entry])));
        }
        moves.insert(moves.end(), prefix.rbegin(), prefix.rend());
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    void Record(std::uint32_t entry, int lastCell, int score) {
        best.score = score;
        best.moves = MovesTo(entry, lastCell);
    }

    std::size_t Bytes() const {
        std::size_t bytes = sizeof(State) + trail.capacity() * sizeof(std::uint32_t) +
                            table.capacity() * sizeof(std::uint32_t) +
                            best.moves.capacity() * sizeof(Cell) +
                            prefix.capacity() * sizeof(Cell) + tiers.capacity() * sizeof(Tier);
        for (const Tier& t : tiers) {
            bytes += t.entries.capacity() * sizeof(Candidate);
        }
        return bytes + (completion ? completion->Bytes() : 0);
    }

    void StartCompletion(const Tier& t) {
        const Candidate* top = &t.entries.front();
        for (const Candidate& c : t.entries) {
            top = c.Better(*top) ? &c : top;
        }
        auto inner = std::make_unique<State>();
        inner->weights = weights;
        inner->start = *top;
        inner->start.trail = kNoMove;
        inner->startPieces = tier;
        inner->prefix = MovesTo(top->trail, top->cell);
        inner->width = kCompletionWidth;
        inner->widening = false;
        inner->StartRound();
        completion = std::move(inner);
    }

    // Leaves the best `keep` entries of the tier, each position once (the better way to it).
    void Trim(Tier& t, std::size_t keep) {
        auto& entries = t.entries;
        const std::size_t slots = std::bit_ceil(2 * entries.size());
        table.assign(slots, 0);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::size_t slot = static_cast<std::size_t>(entries[i].key) & (slots - 1);
            while (table[slot] != 0 && !entries[table[slot] - 1].Same(entries[i])) {
                slot = (slot + 1) & (slots - 1);
            }
            if (table[slot] == 0) {
                entries[kept] = entries[i];
                table[slot] = static_cast<std::uint32_t>(++kept);
            } else if (entries[i].Better(entries[table[slot] - 1])) {
                entries[table[slot] - 1] = entries[i];
            }
        }
        entries.resize(kept);
        if (kept > keep) {
            const auto better = [](const Candidate& a, const Candidate& b) { return a.Better(b); };
            std::nth_element(entries.begin(), entries.begin() + static_cast<long>(keep - 1),
                             entries.end(), better);
            t.floor = std::max(t.floor, entries[keep - 1].value);
            t.cut = true;
            entries.resize(keep);
        }
        work += (slots + kept) / 8;
    }

    void Offer(Tier& t, const Candidate& candidate) {
        if (candidate.value <= t.floor) {
            t.cut = true;
            return;
        }
        const std::size_t w = WidthOf(static_cast<int>(&t - tiers.data()));
        if (t.entries.size() >= 2 * w) {
            Trim(t, w);
            if (candidate.value <= t.floor) {
                t.cut = true;
                return;
            }
        }
        if (t.entries.size() == t.entries.capacity() && (!Grow(t) || candidate.value <= t.floor)) {
            t.cut = true;
            return;
        }
        t.entries.push_back(candidate);
    }

    // Makes room in the tier for more entries within the memory the search may use: when there
    // is none, the fullest tier below the one being expanded (this one, perhaps) first keeps its
    // better half. Returns whether there is room now.
    bool Grow(Tier& t) {
        const std::size_t most = kMostWaitingBytes / sizeof(Candidate);
        const auto more = [&] {
            return std::min(2 * WidthOf(static_cast<int>(&t - tiers.data())),
                            std::max<std::size_t>(16, 2 * t.entries.capacity())) -
                   t.entries.capacity();
        };
        if (reserved + more() > most) {
            Tier& fullest = *std::max_element(
                tiers.begin(), tiers.begin() + tier,
                [](const Tier& a, const Tier& b) { return a.entries.size() < b.entries.size(); });
            if (fullest.entries.size() >= 2) {
                Trim(fullest, fullest.entries.size() / 2);
                reserved -= fullest.entries.capacity();
                fullest.entries.shrink_to_fit();
                reserved += fullest.entries.capacity();
            }
            if (reserved + more() > most) {
                return false;
            }
        }
        const std::size_t before = t.entries.capacity();
        t.entries.reserve(before + more());
        reserved += t.entries.capacity() - before;
        return true;
    }

    // Weighs move i of the position being expanded.
    void Weigh(const Candidate& position, int i) {
        const Group& move = moves[i];
        const int singles = std::min(255, position.singles + (rule.Single(move.size) ? 1 : 0));
        Tier& target = tiers[static_cast<std::size_t>(tier - move.size)];
        if (singles != 0 && move.size < tier) {
            // Most such moves cannot get in: first see whether the best they could weigh would.
            int count[4];
            for (int c = 0; c < 4; ++c) {
                count[c] = fromCount[c] - (c == move.colour - 1 ? move.size : 0);
            }
            const int columns = moves.Columns(i);
            if (Ceiling(moves.GroupPointsCeiling(i), count,
                        position.score + rule.Points(move.size, columns), false) <= target.floor) {
                target.cut = true;
                return;
            }
        }
        Field field = expanded;
        FieldSummary summary;
        const int emptied = moves.Play(i, field, summary);
        Candidate next;
        next.score = position.score + rule.Points(move.size, emptied);
        next.singles = static_cast<std::uint8_t>(singles);
        next.cell = static_cast<std::uint8_t>(LowestCell(move.cells));
        next.trail = from;
        if (field.Empty()) {
            const int final = rule.Final(next.score, next.singles);
            if (final > best.score) {
                Record(from, next.cell, final);
            }
            return;
        }
        next.value = Value(summary, next.score, next.singles);
        if (next.value <= target.floor) {
            target.cut = true;
            return;
        }
        next.field = Pack(field);
        next.key = static_cast<std::uint32_t>(field.Hash() >> (next.singles == 0 ? 32 : 0));
        Offer(target, next);
    }

    void Advance() {
        if (completion) {
            const std::uint64_t before = completion->work;
            completion->Advance();
            work += completion->work - before;
            if (completion->done) {
                if (completion->best.score > best.score) {
                    best = completion->best;
                }
                completion.reset();
            }
            return;
        }
        Tier& current = tiers[static_cast<std::size_t>(tier)];
        if (!tierReady) {
            Trim(current, WidthOf(tier));
            roundCut = roundCut || current.cut;
            tierReady = true;
            index = 0;
            if (widening && width >= kCompletingFrom && tier % kCompletionEvery == 0 &&
                tier != startPieces && !current.entries.empty()) {
                StartCompletion(current);
            }
            return;
        }
        if (!expanding) {
            if (index == current.entries.size()) {
                reserved -= current.entries.capacity();
                std::vector<Candidate>().swap(current.entries);
                tierReady = false;
                if (--tier == 0) {
                    EndRound();
                }
                return;
            }
            const Candidate& position = current.entries[index];
            from = kNoMove;
            if (tier != startPieces) {
                trail.push_back(TrailEntry(position.trail, position.cell));
                from = static_cast<std::uint32_t>(trail.size() - 1);
            }
            expanded = Unpack(position.field);
            moves.Reset(expanded);
            for (int i = 0; i < 4; ++i) {
                fromCount[i] = moves.Summary().count[i];
            }
            move = 0;
            expanding = true;
            ++work;
            return;
        }
        if (move == moves.Count()) {
            expanding = false;
            ++index;
            return;
        }
        Weigh(current.entries[index], move++);
        ++work;
    }
};

Search::Search(const GameSession& session, const SearchWeights& weights) : state_(new State) {
    State& s = *state_;
    const Board& start = session.Position();
    s.weights = weights;
    const Field field = Field::FromBoard(start);
    s.start.field = Pack(field);
    s.start.score = start.displayScore;
    s.start.singles = static_cast<std::uint8_t>(std::clamp(start.displaySingles, 0, 255));
    s.startPieces = CellCount(field.Pieces());
    if (s.startPieces == 0) {
        // Nothing to play: the game is over with the score it has.
        s.best.score = start.displayScore;
        s.done = true;
        s.proved = true;
        return;
    }
    s.StartRound();
}

Search::~Search() = default;
Search::Search(Search&&) noexcept = default;
Search& Search::operator=(Search&&) noexcept = default;

bool Search::Step(std::uint64_t work) {
    State& s = *state_;
    const std::uint64_t until = s.work + work;
    while (!s.done && s.work < until) {
        s.Advance();
    }
    return !s.done;
}

const FoundGame& Search::Best() const {
    return state_->best;
}

bool Search::Done() const {
    return state_->done;
}

bool Search::Proved() const {
    return state_->proved;
}

std::uint64_t Search::WorkDone() const {
    return state_->work;
}

std::size_t Search::MemoryBytes() const {
    return state_->Bytes();
}

int Search::Width() const {
    return state_->width;
}

}  // namespace solver
