#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace plat {

// The window's timers by id, on whatever clock the back end keeps. Both back
// ends use it, so that they agree on periods, on which timer fires first and
// on what becomes of ticks missed while a handler blocked.
class TimerTable {
  public:
    struct Timer {
        int periodMs = 0;
        int64_t dueMs = 0;
    };

    // Starts a timer, or restarts a running one with the new period. A period
    // below 1 ms counts as 1 ms, so that a timer can never fall due again at
    // the moment it fires.
    void Set(int id, int periodMs, int64_t nowMs);
    void Kill(int id) { timers_.erase(id); }
    void Clear() { timers_.clear(); }
    bool Running(int id) const { return timers_.count(id) != 0; }
    const std::map<int, Timer>& All() const { return timers_; }

    // When the first timer falls due, or nothing when none runs.
    std::optional<int64_t> NextDue() const;
    // Milliseconds from nowMs until the first timer falls due (0 when one
    // is due already); -1 when none runs.
    int MsToNext(int64_t nowMs) const;
    // The timer due at nowMs that has waited longest (ties: the lower id), or
    // nothing. Ticks it missed count as one: its next tick is a whole period
    // after nowMs.
    std::optional<int> TakeDue(int64_t nowMs);

  private:
    std::map<int, Timer> timers_;
};

// The works a window runs away from its thread (Platform::RunInBackground),
// each with the done the window's loop runs once the work has ended. A work
// still running when the table goes is waited for; its done is not run.
class BackgroundWorks {
  public:
    BackgroundWorks() = default;
    ~BackgroundWorks();
    BackgroundWorks(const BackgroundWorks&) = delete;
    BackgroundWorks& operator=(const BackgroundWorks&) = delete;

    // Starts work on a thread of its own; wake runs on that thread once the
    // work has ended (it wakes the window's loop).
    void Start(std::function<void()> work, std::function<void()> done, std::function<void()> wake);
    // Runs the done of one ended work; whether there was one.
    bool FinishOne();

  private:
    struct Work {
        std::thread thread;
        std::atomic<bool> finished{false};
        std::function<void()> done;
    };
    std::list<std::unique_ptr<Work>> works_;
};

// The deadlines of the waits of an animation: each wait ends a fixed time
// after the previous one ended, so that the drawing and the oversleeping of
// each frame do not add up; a game that has fallen further behind than
// kMaxLag starts pacing afresh.
class PacedWaits {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kMaxLag = std::chrono::milliseconds(50);
    // When a wait of ms that starts now ends.
    Clock::time_point Next(int ms, Clock::time_point now);

  private:
    Clock::time_point deadline_{};
};

}  // namespace plat
