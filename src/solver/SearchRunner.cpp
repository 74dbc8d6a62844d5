/*
 * Runs a Search on a worker thread that alone touches it. The controlling thread sees only the
 * atomic flags and a copy of the best game, guarded by bestLock_.
 */
#include "solver/SearchRunner.h"

#include <utility>

namespace solver {

bool RunSlices(Search& search, const std::atomic<bool>& stop,
               const std::function<void()>& afterSlice) {
    // Relaxed order is enough: the flag carries no other data, and join() does the synchronizing.
    while (!stop.load(std::memory_order_relaxed)) {
        const bool more = search.Step(kSliceWork);
        if (afterSlice) {
            afterSlice();
        }
        if (!more) {
            return true;
        }
    }
    return false;
}

SearchRunner::SearchRunner(std::function<void()> lowerThisThreadsPriority)
    : lowerPriority_(std::move(lowerThisThreadsPriority)) {}

SearchRunner::~SearchRunner() {
    Stop();
}

void SearchRunner::Start(const GameSession& session) {
    // Assigning to a joinable std::thread would terminate the program, and the old thread must be
    // gone before its flags are reset.
    Stop();
    {
        std::lock_guard<std::mutex> lock(bestLock_);
        best_ = FoundGame{};
    }
    stop_ = false;
    ended_ = false;
    // The copy is taken here, on the caller's thread, before Start returns.
    thread_ = std::thread([this, search = Search(session)]() mutable {
        if (lowerPriority_) {
            lowerPriority_();
        }
        int published = kNoGame;
        const auto publish = [&] {
            const FoundGame& best = search.Best();
            // The best game only improves, so an equal score means nothing new, and the lock and
            // copy are skipped.
            if (best.score != published) {
                std::lock_guard<std::mutex> lock(bestLock_);
                best_ = best;
                published = best.score;
            }
        };
        publish();
        const bool ended = RunSlices(search, stop_, publish);
        ended_ = ended;
    });
}

void SearchRunner::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        thread_.join();
    }
}

void SearchRunner::RequestStop() {
    stop_ = true;
}

void SearchRunner::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool SearchRunner::Running() const {
    // A finished thread stays joinable until joined, so ended_ is needed too; after RequestStop
    // this stays true until the join.
    return thread_.joinable() && !ended_;
}

bool SearchRunner::Ended() const {
    return ended_;
}

FoundGame SearchRunner::Best() const {
    std::lock_guard<std::mutex> lock(bestLock_);
    return best_;
}

}  // namespace solver
