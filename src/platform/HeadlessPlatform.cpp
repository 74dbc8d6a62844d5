/*
 * Simulates the game's window within the process. Posted events wait in a queue until
 * PeekAndDispatchOne hands them to the handler, with a pending repaint going ahead of them, while
 * PressKey calls the handler directly. Time is the counter nowMs_, moved by Sleep, by a PlaySound
 * that waits and by AdvanceTime, which also fires the timers in due order. Calls that would reach
 * the player go into bounded logs, and dialogs take their replies from scripted queues.
 * CreateMainWindow must come first, since it supplies the handler that events and repaints need.
 */
#include "platform/HeadlessPlatform.h"

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace plat {

namespace {

// Appends to a recorder; when it has reached twice the limit, the older half
// goes.
template <typename T>
void Record(std::vector<T>& log, T entry) {
    // At 8192 entries the oldest 4096 go and the new one makes 4097. Erasing in bulk spares
    // shifting the whole vector at each call once the log is full.
    if (log.size() >= 2 * HeadlessPlatform::kRecordLimit) {
        log.erase(log.begin(), log.end() - HeadlessPlatform::kRecordLimit);
    }
    log.push_back(std::move(entry));
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::filesystem::path resourceDir) {
    canvas_ = std::make_unique<Canvas>(kWindowWidth, kWindowHeight);
    canvas_->SetClip(kClientRect);
    canvas_->SetResourceDir(std::move(resourceDir));
}

bool HeadlessPlatform::CreateMainWindow(std::string_view windowTitle, WindowHandler* handler) {
    title = std::string(windowTitle);
    handler_ = handler;
    created_ = true;
    destroyed_ = false;
    return true;
}

void HeadlessPlatform::DestroyWindow() {
    destroyed_ = true;
    destroyedAtMs = nowMs_;
}

void HeadlessPlatform::RedrawWindow(unsigned flags) {
    Record(redraws, flags);
    // Like the real window: an erase request repaints once the running
    // handler has returned; validating drops a repaint still pending.
    if (flags & kRedrawValidate)
        erasePending_ = false;
    // Tested after the validate flag, so a call carrying both flags leaves a repaint pending.
    if (flags & kRedrawErase)
        erasePending_ = true;
}

bool HeadlessPlatform::DispatchPendingErase() {
    if (!erasePending_ || !handler_ || !WindowExists())
        return false;
    // Cleared before the handler runs, so that an erase requested inside OnEraseBkgnd stays
    // pending for the next dispatch.
    erasePending_ = false;
    handler_->OnEraseBkgnd();
    return true;
}

void HeadlessPlatform::RequestClose() {
    if (busy_) {
        closeRequested_ = true;
        return;
    }
    DestroyWindow();
}

void HeadlessPlatform::RunBusy(const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // The thread uses work, mutex, ended and done by reference, so it must be joined before this
    // function returns.
    std::thread worker([&] {
        work();
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_all();
    });
    ++busyRuns;
    busy_ = true;
    const int savedCursor = cursor;
    cursor = kBusyCursor;
    for (int round = 0;; ++round) {
        // Emptying the queue comes before the test of done: events posted in the last onBusy round
        // are dropped and counted too.
        droppedEvents += static_cast<int>(events_.size());
        events_.clear();
        std::unique_lock<std::mutex> lock(mutex);
        if (done)
            break;
        if (!onBusy) {
            ended.wait(lock, [&] { return done; });
            break;
        }
        // The lock must be free during onBusy. The worker needs it to set done, and a callback
        // that waits for the work to end would otherwise block it.
        lock.unlock();
        onBusy(round);
        std::this_thread::yield();
    }
    worker.join();
    cursor = savedCursor;
    busy_ = false;
    // A close asked for by RequestClose during the work takes effect only here, after the join, so
    // the work never sees its window destroyed by it.
    if (closeRequested_) {
        closeRequested_ = false;
        DestroyWindow();
    }
}

void HeadlessPlatform::SetTimer(int id, int periodMs) {
    timers_.Set(id, periodMs, nowMs_);
}

void HeadlessPlatform::KillTimer(int id) {
    timers_.Kill(id);
}

void HeadlessPlatform::Sleep(int ms) {
    Record(waits, ms);
    totalWaitMs_ += ms;
    // The wait is already recorded here, but NowMs still gives the time at which it began. A zero
    // or negative wait is logged and leaves the clock alone.
    if (onSleep)
        onSleep(ms);
    if (ms > 0)
        nowMs_ += ms;
}

void HeadlessPlatform::SetCursorPos(Point screen) {
    cursorPos = screen;
    Record(cursorMoves, screen);
}

void HeadlessPlatform::MessageBox(std::string_view text, std::string_view caption) {
    Record(messages, MessageShown{std::string(text), std::string(caption)});
}

bool HeadlessPlatform::AskYesNo(std::string_view text, std::string_view caption) {
    Record(messages, MessageShown{std::string(text), std::string(caption)});
    if (yesNoAnswers.empty())
        return false;
    const bool yes = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return yes;
}

ChatResult HeadlessPlatform::ChatDialog(std::string_view, std::string_view prompt, std::string_view,
                                        std::string_view cancelLabel) {
    Record(chatPrompts, std::string(prompt));
    Record(chatCancelLabels, std::string(cancelLabel));
    if (chatAnswers.empty())
        return ChatResult{};
    ChatResult answer = chatAnswers.front();
    chatAnswers.pop_front();
    return answer;
}

void HeadlessPlatform::PlaySound(std::string_view fileName, bool wait) {
    // Recorded before the clock moves, so atMs is the time at which the sound starts even when the
    // call waits for its end.
    Record(sounds, SoundPlayed{std::string(fileName), wait, nowMs_});
    if (wait)
        nowMs_ += SoundLengthMs(fileName);
}

bool HeadlessPlatform::PeekAndDispatchOne() {
    if (DispatchPendingErase())
        return true;
    if (events_.empty() || !handler_)
        return false;
    auto event = std::move(events_.front());
    // Taken off the queue before it runs: a handler that calls PeekAndDispatchOne itself gets the
    // next event, not this one again.
    events_.pop_front();
    event(*handler_);
    return true;
}

void HeadlessPlatform::RunInBackground(std::function<void()> work, std::function<void()> done) {
    // Both run on the calling thread before this returns, so the caller must be ready for done to
    // happen during the call.
    if (work)
        work();
    if (done)
        done();
}

bool HeadlessPlatform::SetIdleWork(std::function<bool()> slice) {
    if (!runsIdleWork)
        return false;
    idleWork_ = std::move(slice);
    return true;
}

int HeadlessPlatform::RunIdleWork(int slices) {
    int ran = 0;
    while (ran < slices && idleWork_) {
        // The slice may replace the idle work: what runs is taken out first.
        std::function<bool()> slice = std::move(idleWork_);
        ++ran;
        // Put back only when the slice asks for more and has not installed other work meanwhile. A
        // slice returning false ends the work.
        if (slice() && !idleWork_)
            idleWork_ = std::move(slice);
    }
    return ran;
}

int HeadlessPlatform::Run() {
    // Without a display nothing arrives by itself: handle what was posted.
    while (WindowExists() && PeekAndDispatchOne()) {
    }
    return 0;
}

void HeadlessPlatform::AdvanceTime(int64_t ms) {
    // Fixed at the start, because handlers may move the clock themselves. From 100,
    // AdvanceTime(50) aims at 150; if a handler sleeps 80, the clock stands at 180 and is not set
    // back below.
    const int64_t target = nowMs_ + ms;
    // Before a window is created the loop runs as well, so timers are still taken when due; once
    // it is destroyed, the loop ends and only the clock moves on.
    while (WindowExists() || !created_) {
        while (PeekAndDispatchOne()) {
        }
        // The timer that falls due first; ties go to the lower id.
        const std::optional<int64_t> due = timers_.NextDue();
        if (!due || *due > target)
            break;
        if (*due > nowMs_)
            nowMs_ = *due;
        const std::optional<int> id = timers_.TakeDue(nowMs_);
        if (id && handler_)
            handler_->OnTimer(*id);
    }
    if (target > nowMs_)
        nowMs_ = target;
}

void HeadlessPlatform::PostEvent(std::function<void(WindowHandler&)> event) {
    events_.push_back(std::move(event));
}

void HeadlessPlatform::PressKey(const KeyStroke& key) {
    // OnKey is called within this condition, and a true result means that the game has used the
    // key.
    if (!handler_ || !WindowExists() || handler_->OnKey(key))
        return;
    switch (key.key) {
        case Key::Enter:
            handler_->OnCommand(kCmdEnter);
            break;
        case Key::Backspace:
            handler_->OnChar(8);
            break;
        case Key::Space:
            handler_->OnChar(' ');
            break;
        case Key::Letter:
            handler_->OnChar(
                static_cast<unsigned>(key.shift ? key.letter - 'a' + 'A' : key.letter));
            break;
        default:
            break;
    }
}

// The clock, the scripted answers and the busy counters are left as they are.
void HeadlessPlatform::ClearRecords() {
    waits.clear();
    cursorMoves.clear();
    sounds.clear();
    messages.clear();
    redraws.clear();
    chatPrompts.clear();
    chatCancelLabels.clear();
    totalWaitMs_ = 0;
}

int64_t HeadlessPlatform::TotalWaitMs() const {
    return totalWaitMs_;
}

int64_t HeadlessPlatform::SoundLengthMs(std::string_view fileName) const {
    std::ifstream in(canvas_->ResourceDir() / std::string(fileName), std::ios::binary);
    if (!in)
        return 0;
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return 0;
    }
    uint32_t byteRate = 0;
    char header[8];
    // Walks the chunks, each with a four-byte name and a four-byte size, until the sample data.
    // The byte rate must have been read by then, or the length is 0.
    while (in.read(header, 8)) {
        uint32_t size = 0;
        std::memcpy(&size, header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            char fmt[16] = {};
            in.read(fmt, std::min<uint32_t>(size, 16));
            std::memcpy(&byteRate, fmt + 8, 4);
            if (size > 16)
                in.seekg(size - 16, std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Widened to 64 bits before multiplying, as size * 1000 can exceed 32 bits. 11025
            // bytes at 22050 bytes a second give 500 ms.
            return byteRate ? static_cast<int64_t>(size) * 1000 / byteRate : 0;
        } else {
            // RIFF pads chunks to an even length: a chunk of 5 bytes takes up 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

}  // namespace plat
