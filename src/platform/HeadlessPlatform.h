#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Timers.h"

namespace plat {

// A window without a display, for tests and tools. The framebuffer lives in
// memory, time is a virtual clock that only moves when the game waits or a
// test advances it, sounds and message boxes are recorded, and dialogs are
// answered from a script.
class HeadlessPlatform : public Platform {
  public:
    struct SoundPlayed {
        std::string name;
        bool wait = false;
        int64_t atMs = 0;
    };
    struct MessageShown {
        std::string text;
        std::string caption;
    };
    using Timer = TimerTable::Timer;

    // The recorders below keep at least this many of their latest entries and
    // never more than twice as many, so that a long simulated game does not
    // grow without bound.
    static constexpr size_t kRecordLimit = 4096;

    explicit HeadlessPlatform(std::filesystem::path resourceDir);

    // Platform.
    bool CreateMainWindow(std::string_view title, WindowHandler* handler) override;
    void ShowWindow() override { shown = true; }
    void MinimizeWindow() override { ++minimizeCount; }
    void RestoreWindow() override { ++restoreCount; }
    void DestroyWindow() override;
    bool WindowExists() const override { return created_ && !destroyed_; }
    void RedrawWindow(unsigned flags) override;
    void UpdateWindow() override { ++updates; }
    int DisplayBitsPerPixel() override { return bitsPerPixel; }
    Point ClientOrigin() override { return clientOrigin; }
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    void Sleep(int ms) override;
    void SetCursor(int cursorId) override { cursor = cursorId; }
    Point GetCursorPos() override { return cursorPos; }
    void SetCursorPos(Point screen) override;
    void MessageBox(std::string_view text, std::string_view caption) override;
    // Recorded with the message boxes; answered from yesNoAnswers, No when
    // none is left.
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    ChatResult ChatDialog(std::string_view caption, std::string_view prompt,
                          std::string_view initialText, std::string_view cancelLabel) override;
    void PlaySound(std::string_view fileName, bool wait) override;
    // The work runs on a thread of its own; without onBusy this thread waits
    // for it (no virtual time passes), with onBusy it calls onBusy until the
    // work has ended. Events posted meanwhile are dropped.
    void RunBusy(const std::function<void()>& work) override;
    bool PeekAndDispatchOne() override;
    int Run() override;
    int64_t NowMs() override { return nowMs_; }
    // nextFreshBits, then one more at every call.
    std::uint64_t FreshBits() override { return nextFreshBits++; }
    void RunInBackground(std::function<void()> work, std::function<void()> done) override;
    // Kept for RunIdleWork while runsIdleWork is set; refused (false) otherwise.
    bool SetIdleWork(std::function<bool()> slice) override;

    // Test controls.

    // Runs up to `slices` slices of the idle work, as a page's event loop would between the
    // player's input; returns how many ran (fewer when the work ended or there was none).
    int RunIdleWork(int slices);
    bool HasIdleWork() const { return static_cast<bool>(idleWork_); }
    // Whether the game's idle work runs here (a page's way); false refuses it, as the desktop
    // windows do, so that the game gives it a thread of its own.
    bool runsIdleWork = true;

    // Moves the clock on by ms, firing every timer that falls due on the way
    // and dispatching posted events first.
    void AdvanceTime(int64_t ms);
    // Queues an event, as if the player acted while the game was busy; it is
    // handled by PeekAndDispatchOne or the next AdvanceTime.
    void PostEvent(std::function<void(WindowHandler&)> event);
    // Presses a key as the desktop back end delivers it: OnKey first, then,
    // when the game leaves the key, the Enter command or the character it types.
    void PressKey(const KeyStroke& key);
    // Runs the repaint that an erase request left pending; returns whether
    // there was one. AdvanceTime and PeekAndDispatchOne do this first.
    bool DispatchPendingErase();
    // The window's close button: the window is destroyed, at once or, during
    // RunBusy, when its work has ended.
    void RequestClose();
    bool ErasePending() const { return erasePending_; }
    bool TimerRunning(int id) const { return timers_.Running(id); }
    const std::map<int, Timer>& Timers() const { return timers_.All(); }
    // Forgets the recorded waits, sounds and message boxes.
    void ClearRecords();
    // Total of the waits since the last ClearRecords, the ones the record
    // has dropped included.
    int64_t TotalWaitMs() const;
    // Length in milliseconds of a WAV file in the resources folder (0 if none).
    int64_t SoundLengthMs(std::string_view fileName) const;

    std::string title;
    bool shown = false;
    int minimizeCount = 0;
    int restoreCount = 0;
    int updates = 0;  // UpdateWindow calls
    int bitsPerPixel = 32;
    Point clientOrigin{341, 338};  // a 600x350 window centred on 1280x1024
    int cursor = kArrowCursor;
    Point cursorPos{0, 0};
    // The latest calls, in order (see kRecordLimit).
    std::vector<int> waits;                     // Sleep
    std::vector<Point> cursorMoves;             // SetCursorPos
    std::vector<SoundPlayed> sounds;            // PlaySound
    std::vector<MessageShown> messages;         // MessageBox
    std::vector<unsigned> redraws;              // RedrawWindow's flags
    std::deque<ChatResult> chatAnswers;         // answers for the next chat dialogs
    std::deque<bool> yesNoAnswers;              // answers for the next Yes/No boxes
    std::vector<std::string> chatPrompts;       // ChatDialog
    std::vector<std::string> chatCancelLabels;  // ChatDialog's decline button
    int64_t destroyedAtMs = -1;
    // What the next FreshBits returns: a fresh deal's board number, unless it is above the last.
    std::uint64_t nextFreshBits = 1;
    // Called at every Sleep before the clock moves, so that a test can look
    // at what the player sees during an animation or a hold.
    std::function<void(int ms)> onSleep;
    // Called again and again while RunBusy waits for its work (round 0, 1,
    // ...), so that a test can look at the window meanwhile, act as the
    // player and let the work end.
    std::function<void(int round)> onBusy;
    // How many RunBusy calls there were, and the events they dropped.
    int busyRuns = 0;
    int droppedEvents = 0;

  private:
    WindowHandler* handler_ = nullptr;
    bool created_ = false;
    bool destroyed_ = false;
    bool erasePending_ = false;
    bool busy_ = false;
    bool closeRequested_ = false;
    int64_t nowMs_ = 0;
    int64_t totalWaitMs_ = 0;
    TimerTable timers_;
    std::deque<std::function<void(WindowHandler&)>> events_;
    std::function<bool()> idleWork_;
};

}  // namespace plat
