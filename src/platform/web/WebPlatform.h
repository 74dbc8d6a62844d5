#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "platform/Timers.h"

namespace plat {

// The game in a browser page: the page's <canvas> is the window. Input
// comes through emscripten's html5 callbacks, which only queue events; the
// canvas, the dialogs, the cursors and Web Audio are in web_platform.js.
// Run() is the desktop's event loop whose blocking waits suspend the wasm
// (Asyncify), so the browser runs in between; Sleep, the modal dialogs and a
// sound played to its end suspend it the same way.
class WebPlatform : public Platform {
  public:
    explicit WebPlatform(std::filesystem::path resourceDir);

    // Copies the framebuffer to the page.
    void Present();

    // Platform.
    bool CreateMainWindow(std::string_view title, WindowHandler* handler) override;
    void ShowWindow() override;
    void MinimizeWindow() override {}  // a page cannot minimise itself
    void DestroyWindow() override;
    bool WindowExists() const override { return handler_ != nullptr; }
    void RedrawWindow(unsigned flags) override;
    void UpdateWindow() override { Present(); }
    int DisplayBitsPerPixel() override { return 32; }
    Point ClientOrigin() override { return {kBorder, kBorder}; }
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override { timers_.Kill(id); }
    void Sleep(int ms) override;
    void SetCursor(int cursorId) override;
    Point GetCursorPos() override { return {mouse_.x + kBorder, mouse_.y + kBorder}; }
    void SetCursorPos(Point) override {}  // a page cannot move the pointer
    void MessageBox(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    ChatResult ChatDialog(std::string_view caption, std::string_view prompt,
                          std::string_view initialText, std::string_view cancelLabel) override;
    void PlaySound(std::string_view fileName, bool wait) override;
    void RunBusy(const std::function<void()>& work) override;
    bool PeekAndDispatchOne() override;
    int Run() override;
    int64_t NowMs() override;
    void RunInBackground(std::function<void()> work, std::function<void()> done) override;
    // Run from the loop when it has nothing else to do, in turns of a few milliseconds with
    // the browser.
    bool SetIdleWork(std::function<bool()> slice) override;
    std::string FileForPlayer(const std::filesystem::path& file) override;

    // Called by the page's event callbacks: queues an event for the loop.
    void Post(std::function<void(WindowHandler&)> event);
    void SetMouse(Point p) { mouse_ = p; }
    // The page was hidden and is shown again, or was resized: repaint.
    void Exposed() { erasePending_ = true; }

  private:
    // Gives the page's text field the text of the game's open entry, or
    // hides it when none is open.
    void ShowTextEntry();
    // Waits for input, a timer due or work handed to the loop, the idle work running
    // meanwhile; and whether one of them has come.
    void WaitForInput();
    bool Woken();

    std::filesystem::path resourceDir_;
    WindowHandler* handler_ = nullptr;
    bool erasePending_ = false;
    int cursor_ = -1;
    Point mouse_;
    std::optional<std::string> typedShown_;
    double sleepDeadline_ = 0;
    TimerTable timers_;
    std::deque<std::function<void(WindowHandler&)>> events_;
    // Work handed to RunInBackground with its done, run from the loop.
    std::deque<std::pair<std::function<void()>, std::function<void()>>> background_;
    std::function<bool()> idleWork_;
};

}  // namespace plat
