#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Platform.h"
#include "platform/Timers.h"

// SDL's types are only named here, so that code above the platform layer can
// create the real window without seeing SDL's headers.
struct SDL_Window;
struct SDL_Cursor;
struct SDL_Surface;
union SDL_Event;
struct Mix_Chunk;

namespace plat {

// The real window of the game on SDL2: a borderless 600x350 window (times the
// display scale) showing the persistent framebuffer through the window
// surface, an event loop that turns SDL events into WindowHandler calls,
// timers, paced waits, colour cursors, our own modal dialogs and SDL2_mixer
// sound.
class SdlPlatform : public Platform {
  public:
    // scale: 0 picks the largest whole factor that keeps the window within
    // half the display's width and 60 % of its height; 1 to 4 fix it, as far
    // as the window still fits the usable screen area (else the largest that
    // does, said on standard error).
    SdlPlatform(int scale, std::filesystem::path resourceDir);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Whether SDL's video came up on a real display. When it did not, one
    // line on standard error has said why.
    bool VideoReady() const { return videoReady_; }
    // The whole factor every framebuffer pixel is magnified by.
    int Scale() const { return scale_; }
    // The largest whole factor for a display of this size (at least 1).
    static int AutoScale(int displayWidth, int displayHeight);
    // The largest whole factor (at least 1) at which the window fits in a
    // screen area of this size: what an explicit scale falls back to.
    static int FittingScale(int areaWidth, int areaHeight);

    // Copies the framebuffer to the window at once.
    void Present();

    // Platform.
    bool CreateMainWindow(std::string_view title, WindowHandler* handler) override;
    void ShowWindow() override;
    void MinimizeWindow() override;
    void RestoreWindow() override;
    void DestroyWindow() override;
    bool WindowExists() const override { return window_ != nullptr; }
    void RedrawWindow(unsigned flags) override;
    void UpdateWindow() override { Present(); }
    int DisplayBitsPerPixel() override;
    Point ClientOrigin() override;
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    void Sleep(int ms) override;
    void SetCursor(int cursorId) override;
    Point GetCursorPos() override;
    void SetCursorPos(Point screen) override;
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

  private:
    class Dialog;

    // A message box with OK, or with Yes and No; true when Yes was chosen.
    bool TextBox(std::string_view text, std::string_view caption, bool yesNo);

    int ChooseScale(int requested);
    void Dispatch(const SDL_Event& event);
    void DispatchMouse(const SDL_Event& event);
    void DispatchKey(const SDL_Event& event);
    void DispatchText(const char* utf8);
    void Erase();
    // Gives the keyboard to the main window: after a box or dialog of the game
    // closes, and on a click in the window.
    void GiveFocusBack();
    // Fires the timer that has waited longest among those due (see
    // TimerTable::TakeDue); returns whether one fired.
    bool FireOneDueTimer();
    // Window pixel to client point; false outside the client area.
    bool ToClient(int windowX, int windowY, Point& client) const;
    SDL_Cursor* CursorFor(int cursorId);
    // The sound device and the mixer, opened with the first sound.
    bool OpenAudio();
    void CloseAudio();
    // Runs a modal dialog until it closes; main-window input meanwhile is
    // dropped, as for a disabled owner window.
    void RunModal(Dialog& dialog);

    std::filesystem::path resourceDir_;
    bool videoReady_ = false;
    int scale_ = 1;
    SDL_Window* window_ = nullptr;
    WindowHandler* handler_ = nullptr;
    SDL_Surface* staging_ = nullptr;  // used when the window's pixels are not XRGB8888
    TimerTable timers_;
    std::map<int, SDL_Cursor*> cursors_;
    bool erasePending_ = false;
    // The window was asked to close while RunBusy waited: it has closed, and
    // what the game still shows on its way out returns at once.
    bool quitPending_ = false;
    bool dropText_ = false;  // the next typed text belongs to a key the game used
    // The event a RunBusy worker wakes the waiting loop with.
    uint32_t busyWakeEvent_ = 0;
    // The running deadlines of Sleep.
    PacedWaits waits_;
    bool audioTried_ = false;
    bool audioOpen_ = false;
    Mix_Chunk* chunk_ = nullptr;
    std::unique_ptr<BackgroundWorks> background_ = std::make_unique<BackgroundWorks>();
    // The event a finished background work wakes the event loop with.
    uint32_t wakeEvent_ = static_cast<uint32_t>(-1);
};

}  // namespace plat
