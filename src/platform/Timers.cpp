/*
 * Works out when timers, background jobs and animation waits come due, and leaves the sleeping to
 * the caller. A timer table tells the caller how long it may sleep and then hands over due timers
 * one at a time. A background job raises an atomic flag on its own thread, and a later call joins
 * that thread and runs the job's completion. The timer map, job list and deadline have no lock of
 * their own.
 */
#include "platform/Timers.h"

#include <algorithm>

namespace plat {

void TimerTable::Set(int id, int periodMs, int64_t nowMs) {
    periodMs = std::max(periodMs, 1);
    timers_[id] = Timer{periodMs, nowMs + periodMs};
}

std::optional<int64_t> TimerTable::NextDue() const {
    std::optional<int64_t> next;
    for (const auto& [id, timer] : timers_) {
        if (!next || timer.dueMs < *next) {
            next = timer.dueMs;
        }
    }
    return next;
}

std::optional<int> TimerTable::TakeDue(int64_t nowMs) {
    std::optional<int> id;
    int64_t due = 0;
    for (const auto& [timerId, timer] : timers_) {
        // The map runs in ascending id order, so the strict comparison leaves a tie with the lower
        // id.
        if (timer.dueMs <= nowMs && (!id || timer.dueMs < due)) {
            id = timerId;
            due = timer.dueMs;
        }
    }
    if (id) {
        Timer& timer = timers_[*id];
        // With a period of 100 and a due time of 1000, a call at 1350 sets 1450, not 1100.
        timer.dueMs = nowMs + timer.periodMs;
    }
    return id;
}

int TimerTable::MsToNext(int64_t nowMs) const {
    const std::optional<int64_t> next = NextDue();
    if (!next)
        return -1;
    // The upper bound keeps the 64-bit difference within int; a longer wait just ends early.
    return static_cast<int>(std::clamp<int64_t>(*next - nowMs, 0, 1 << 30));
}

BackgroundWorks::~BackgroundWorks() {
    for (const std::unique_ptr<Work>& work : works_)
        work->thread.join();
}

void BackgroundWorks::Start(std::function<void()> work, std::function<void()> done,
                            std::function<void()> wake) {
    auto job = std::make_unique<Work>();
    job->done = std::move(done);
    // The job lives on the heap, so this pointer stays valid when its unique_ptr moves into the
    // list.
    Work* running = job.get();
    job->thread = std::thread([running, work = std::move(work), wake = std::move(wake)] {
        if (work)
            work();
        // Set before wake, so that a loop woken by it finds the job finished.
        running->finished = true;
        if (wake)
            wake();
    });
    works_.push_back(std::move(job));
}

bool BackgroundWorks::FinishOne() {
    for (auto it = works_.begin(); it != works_.end(); ++it) {
        if (!(*it)->finished)
            continue;
        (*it)->thread.join();
        // Taken out and its entry erased before it runs, so done may itself start jobs or finish
        // others.
        const std::function<void()> done = std::move((*it)->done);
        works_.erase(it);
        if (done)
            done();
        return true;
    }
    return false;
}

PacedWaits::Clock::time_point PacedWaits::Next(int ms, Clock::time_point now) {
    const auto step = std::chrono::milliseconds(ms > 0 ? ms : 0);
    // With a deadline of 1000 and a step of 20, a call at 1015 gives 1020, but one at 1060 lags by
    // 60 and gives 1080.
    if (deadline_ == Clock::time_point{} || now - deadline_ > kMaxLag) {
        deadline_ = now + step;
    } else {
        deadline_ += step;
    }
    return deadline_;
}

}  // namespace plat
