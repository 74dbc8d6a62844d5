#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "session/GameSession.h"

// The search for the highest Practice score a game can still reach: an anytime beam search over
// the positions of the game, run in slices of counted work, so that a page without threads can
// run it between frames and a thread can look for a stop between slices. It scores by the game
// session's Practice rule: every group's points, a single's cost, the column bonus and the
// doubling of a game without a single.
//
// The positions are kept in tiers, one for each number of pieces left: each round expands the
// tiers from the fullest down, every position by every move, and a position reached goes to the
// tier of the pieces it leaves, weighed by its score so far and what its groups and colours
// could still earn (doubled while no single has been taken). A position reached twice is kept
// once, by its better way; each tier keeps its best `width` positions. The first round keeps one
// a tier, every round twice as many as the last, up to a width the memory allows. A round that
// never had to leave a position out has seen every game (small boards): its best is the optimum
// and the search ends. While a wide round runs, a narrow search plays its best position of every
// tenth tier to the end, so that the best game improves before the round ends.

namespace solver {

// A game found: the moves from the searched position to the empty board (cells of the board
// as it is when each move is played) and the Practice score the game ends with, the points
// before the searched position included. Before any game is found: no moves and kNoGame.
inline constexpr int kNoGame = std::numeric_limits<int>::min();

struct FoundGame {
    std::vector<Cell> moves;
    int score = kNoGame;

    bool operator==(const FoundGame&) const = default;
};

// How the search weighs a position that is not yet the end of a game: its score plus these
// shares of what the pieces left could still earn.
struct SearchWeights {
    float groups = 0.6f;        // of the points of the groups now on the field, taken as they are
    float firstColour = 0.4f;   // of the points of the most plentiful colour taken as one group
    float secondColour = 0.1f;  // the same for the second most plentiful colour
    float lonePiece = 30.0f;    // points off for each piece with no neighbour of its colour
};

class Search {
  public:
    // Searches on from the position of `session` (copied; the search never looks at it again):
    // its pieces, and the Practice score and singles so far on show. A selection counts as its
    // pieces.
    explicit Search(const GameSession& session, const SearchWeights& weights = {});
    ~Search();
    Search(Search&&) noexcept;
    Search& operator=(Search&&) noexcept;

    // Works for about `work` units (see WorkDone) and returns whether there is more to do:
    // false once the search has ended (every game seen, or the board was empty). A step may
    // exceed `work` by at most kLargestUnitOfWork.
    bool Step(std::uint64_t work);

    // The best game found so far; it only ever improves. Before the first game is found (a few
    // hundred units) it is FoundGame{}. On a board without pieces it is the game as it ended:
    // no moves, the score the board shows.
    const FoundGame& Best() const;

    // Whether the search has ended.
    bool Done() const;

    // Whether the best game is proved the best there is.
    bool Proved() const;

    // Work done so far. A unit is one position weighed or kept (a few hundred nanoseconds);
    // sorting the beam and tidying the move record count in the same measure.
    std::uint64_t WorkDone() const;

    // The most a step can go beyond the work it was given: one indivisible piece of work.
    static const std::uint64_t kLargestUnitOfWork;

    // The memory the search holds now, and the most it will ever hold.
    std::size_t MemoryBytes() const;
    static const std::size_t kMemoryLimit;

    // The width of the round now running.
    int Width() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace solver
