#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/Timers.h"

// Windows' handles are only named here, so that the code that creates the
// window does not see windows.h.
struct HWND__;
struct HDC__;
struct HBITMAP__;
struct HICON__;

namespace plat {

// The real window of the game on Win32: one WS_POPUP window of 600 x 350
// (times the display scale) showing the framebuffer through a 32-bit DIB
// section, the message loop turning messages into WindowHandler calls, the
// game's timers, waits paced to deadlines, colour cursors, MessageBoxW and
// dialogs from in-memory templates, and PlaySoundW.
class WinPlatform : public Platform {
  public:
    // scale: 0 picks the factor AutoWindowScale gives for the screen; 1 to 4
    // fix it, as far as the window still fits the work area.
    WinPlatform(int scale, std::filesystem::path resourceDir);
    ~WinPlatform() override;
    WinPlatform(const WinPlatform&) = delete;
    WinPlatform& operator=(const WinPlatform&) = delete;

    // Whether the window class and the framebuffer could be made.
    bool Ready() const { return dib_ != nullptr; }
    int Scale() const { return scale_; }

    // Copies the framebuffer to the window at once.
    void Present();

    // Platform.
    bool CreateMainWindow(std::string_view title, WindowHandler* handler) override;
    void ShowWindow() override;
    void MinimizeWindow() override;
    void DestroyWindow() override;
    bool WindowExists() const override { return window_ != nullptr; }
    void RedrawWindow(unsigned flags) override;
    void UpdateWindow() override { Present(); }
    int DisplayBitsPerPixel() override;
    Point ClientOrigin() override;
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override { timers_.Kill(id); }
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
    std::uintptr_t OwnerWindow() override { return reinterpret_cast<std::uintptr_t>(window_); }

    // The window procedure's work; for the procedure only.
    intptr_t HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam);

  private:
    void Erase();
    void PaintTo(HDC__* dc);
    void DispatchMouse(unsigned message, intptr_t lParam);
    void DispatchKey(uintptr_t virtualKey);
    void DispatchChar(unsigned unit);
    bool FireOneDueTimer();
    HICON__* CursorFor(int cursorId);
    // After a message box or a dialog: the main window active and focused
    // again (no window manager does it under a bare X server).
    void TakeFocusBack();
    // A modal dialog from an in-memory template; its result.
    intptr_t RunDialog(const std::vector<uint16_t>& dialogTemplate, void* state,
                       intptr_t (*procedure)(HWND__*, unsigned, uintptr_t, intptr_t));

    std::filesystem::path resourceDir_;
    int scale_ = 1;
    HWND__* window_ = nullptr;
    WindowHandler* handler_ = nullptr;
    // The window's picture: the border and the canvas's client area.
    HDC__* dibDc_ = nullptr;
    HBITMAP__* dib_ = nullptr;
    uint32_t* dibPixels_ = nullptr;
    HICON__* icon_ = nullptr;
    TimerTable timers_;
    PacedWaits waits_;
    void* waitTimer_ = nullptr;  // a waitable timer for the paced waits
    bool erasePending_ = false;
    // The window was asked to close while RunBusy waited: it closes when the
    // work has ended, and what the game still shows on its way out returns
    // at once.
    bool quitPending_ = false;
    bool busy_ = false;      // RunBusy is waiting: the game's input is dropped
    bool dropChar_ = false;  // the next character belongs to a key the game used
    bool ctrlDown_ = false, shiftDown_ = false, altDown_ = false;
    unsigned highSurrogate_ = 0;
    int cursor_ = kArrowCursor;
    std::map<int, HICON__*> cursors_;
    int64_t startMs_ = 0;
    std::unique_ptr<BackgroundWorks> background_ = std::make_unique<BackgroundWorks>();
};

}  // namespace plat
