/*
 * Stands in for a window system with a virtual clock, a queue of posted events and lists that
 * record what the program asked for. Sleeps, awaited sounds and AdvanceTime move the clock on.
 * Posted events reach the handler through PeekAndDispatchOne and timers through AdvanceTime, so
 * CreateMainWindow has to supply the handler before either can be delivered.
 */
#include "presentation/platform/HeadlessPlatform.h"

#include <cstring>
#include <fstream>
#include <numeric>

namespace plat {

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
    redraws.push_back(flags);
    // Like the real window: an erase request repaints once the running
    // handler has returned; validating drops a repaint still pending.
    if (flags & kRedrawValidate) erasePending_ = false;
    // Tested after the validate flag, so a call with both flags leaves a repaint pending.
    if (flags & kRedrawErase) erasePending_ = true;
}

bool HeadlessPlatform::DispatchPendingErase() {
    if (!erasePending_ || !handler_ || !WindowExists()) return false;
    // Cleared before the call, so that an erase requested inside the handler stays pending for the
    // next dispatch.
    erasePending_ = false;
    handler_->OnEraseBkgnd();
    return true;
}

void HeadlessPlatform::SetTimer(int id, int periodMs) {
    timers_[id] = Timer{periodMs, nowMs_ + periodMs};
}

void HeadlessPlatform::KillTimer(int id) { timers_.erase(id); }

void HeadlessPlatform::Sleep(int ms) {
    waits.push_back(ms);
    // The hook runs before the clock moves on, at the time the sleep begins.
    if (onSleep) onSleep(ms);
    if (ms > 0) nowMs_ += ms;
}

void HeadlessPlatform::SetCursorPos(Point screen) {
    cursorPos = screen;
    cursorMoves.push_back(screen);
}

void HeadlessPlatform::MessageBox(std::string_view text, std::string_view caption) {
    messages.push_back(MessageShown{std::string(text), std::string(caption)});
}

ChatResult HeadlessPlatform::ChatDialog(std::string_view, std::string_view prompt,
                                        std::string_view) {
    chatPrompts.emplace_back(prompt);
    if (chatAnswers.empty()) return ChatResult{};
    ChatResult answer = chatAnswers.front();
    chatAnswers.pop_front();
    return answer;
}

void HeadlessPlatform::PlaySound(std::string_view fileName, bool wait) {
    // Logged before the clock moves, so the record holds the time the sound started.
    sounds.push_back(SoundPlayed{std::string(fileName), wait, nowMs_});
    if (wait) nowMs_ += SoundLengthMs(fileName);
}

bool HeadlessPlatform::PeekAndDispatchOne() {
    if (DispatchPendingErase()) return true;
    if (events_.empty() || !handler_) return false;
    auto event = std::move(events_.front());
    // Off the queue before it runs, so a handler that dispatches messages itself cannot meet the
    // same event again.
    events_.pop_front();
    event(*handler_);
    return true;
}

int HeadlessPlatform::Run() {
    // Without a display nothing arrives by itself: handle what was posted.
    while (WindowExists() && PeekAndDispatchOne()) {
    }
    return 0;
}

void HeadlessPlatform::AdvanceTime(int64_t ms) {
    const int64_t target = nowMs_ + ms;
    while (WindowExists() || !created_) {
        while (PeekAndDispatchOne()) {
        }
        // The timer that falls due first; ties go to the lower id.
        int id = 0;
        int64_t due = 0;
        for (const auto& [timerId, timer] : timers_) {
            if (id == 0 || timer.dueMs < due) {
                id = timerId;
                due = timer.dueMs;
            }
        }
        if (id == 0 || due > target) break;
        if (due > nowMs_) nowMs_ = due;
        // Counted from the present time, so a late timer does not catch up: with a period of 100,
        // due at 100 but reached at 350, it fires once and is next due at 450. Set before OnTimer,
        // which may kill or restart the timer.
        timers_[id].dueMs = nowMs_ + timers_[id].periodMs;
        if (handler_) handler_->OnTimer(id);
    }
    // A handler that slept may have carried the clock past the target; it is not turned back.
    if (target > nowMs_) nowMs_ = target;
}

void HeadlessPlatform::PostEvent(std::function<void(WindowHandler&)> event) {
    events_.push_back(std::move(event));
}

void HeadlessPlatform::ClearRecords() {
    waits.clear();
    cursorMoves.clear();
    sounds.clear();
    messages.clear();
    redraws.clear();
    chatPrompts.clear();
}

int64_t HeadlessPlatform::TotalWaitMs() const {
    return std::accumulate(waits.begin(), waits.end(), int64_t{0});
}

// Walks the chunks of a WAV file up to its data and divides their size by the byte rate: 44100
// bytes at 22050 a second give 2000 ms. A file that is missing, of another kind or without a byte
// rate before its data counts as 0, so waiting for it takes no time.
int64_t HeadlessPlatform::SoundLengthMs(std::string_view fileName) const {
    std::ifstream in(canvas_->ResourceDir() / std::string(fileName), std::ios::binary);
    if (!in) return 0;
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return 0;
    }
    uint32_t byteRate = 0;
    char header[8];
    while (in.read(header, 8)) {
        uint32_t size = 0;
        std::memcpy(&size, header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            char fmt[16] = {};
            in.read(fmt, std::min<uint32_t>(size, 16));
            std::memcpy(&byteRate, fmt + 8, 4);
            if (size > 16) in.seekg(size - 16, std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            return byteRate ? static_cast<int64_t>(size) * 1000 / byteRate : 0;
        } else {
            // RIFF chunks are padded to an even length: one of 5 bytes is skipped by 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

}  // namespace plat
