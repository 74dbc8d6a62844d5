#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "board/Board.h"
#include "solver/Search.h"

// The search on a thread of its own, for a window that must never wait for it: it starts on a
// copy of the game session, stops at once when asked (a new board, the end of the game, the game
// quitting), and its best game so far can be read from the window's thread at any moment.
// (The browser edition has no threads: it runs Search::Step in slices between frames.)

namespace solver {

// Work the thread does between two looks at its stop request: about a millisecond on a
// desktop processor (see bench/solver), far inside the 50 ms a stop may take.
inline constexpr std::uint64_t kSliceWork = 4096;

// Steps `search` in slices of kSliceWork until `stop` is set or the search ends, calling
// afterSlice() after each slice. Returns whether the search ended by itself.
bool RunSlices(Search& search, const std::atomic<bool>& stop,
               const std::function<void()>& afterSlice);

class SearchRunner {
  public:
    // `lowerThisThreadsPriority` runs first on every search thread, to let the game's own
    // thread go first: the operating system's service for it is the game's to give (nothing
    // when empty).
    explicit SearchRunner(std::function<void()> lowerThisThreadsPriority = {});
    ~SearchRunner();
    SearchRunner(const SearchRunner&) = delete;
    SearchRunner& operator=(const SearchRunner&) = delete;

    // Stops the search running, if any, and starts one on a copy of the session's position
    // (its pieces, and the Practice score and singles so far).
    void Start(const GameSession& session);

    // Asks the search to stop and returns when its thread has ended: after the slice running.
    void Stop();
    // Asks the search to stop and returns at once: the thread ends after the slice running, and
    // Stop, Start or the destructor joins it (without waiting, once it has had its turn).
    void RequestStop();

    // Waits for the search to end by itself: only for a board small enough that it tries every
    // game (on a full board that takes seconds).
    void Wait();

    // Whether a search thread is running.
    bool Running() const;

    // Whether the last search ended by itself (every game it could try was tried).
    bool Ended() const;

    // The best game the last search found so far (FoundGame{} before it found one).
    FoundGame Best() const;

  private:
    std::function<void()> lowerPriority_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    mutable std::mutex bestLock_;
    FoundGame best_;
};

}  // namespace solver
