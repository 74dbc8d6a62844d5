#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace plat {

// Logical size of the main window and of its framebuffer.
constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 350;
// The window has a one-pixel border; the client area is inside it.
constexpr int kBorder = 1;
constexpr Rect kClientRect{0, 0, kWindowWidth - 2 * kBorder, kWindowHeight - 2 * kBorder};

// RedrawWindow flags.
enum RedrawFlags : unsigned {
    kRedrawValidate = 1,  // forget any pending repaint
    kRedrawNoErase = 2,   // no background erase for this request
    kRedrawErase = 4,     // erase the background now: OnEraseBkgnd runs
};

// Cursor ids: 0 is the standard arrow, the others are colour cursors loaded
// from the resource pictures of the same id.
constexpr int kArrowCursor = 0;
// The desktop's busy cursor, shown over the window while RunBusy waits.
constexpr int kBusyCursor = -1;

// A key the game may use for play without a mouse. Keys that type text come
// as characters (OnChar) as well; the accelerators (Ctrl+letters, Escape, F1)
// come only as commands.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    Tab,
    Enter,
    Space,
    Backspace,
    Letter,  // a to z, without Ctrl or Alt
};

// One key press, as a desktop or a browser can deliver it.
struct KeyStroke {
    Key key = Key::Enter;
    char letter = 0;  // 'a' to 'z' for Key::Letter, else 0
    bool shift = false;

    bool operator==(const KeyStroke&) const = default;
};

// The key a browser names in KeyboardEvent.key ("ArrowLeft", "Tab", "Enter",
// " ", "Backspace", a letter, upper case with Shift; "Shift+" adds Shift); nothing
// for any other name.
std::optional<KeyStroke> KeyFromName(std::string_view name);

// Everything the main window delivers, in client coordinates. The main
// window implements it; the platform calls it from its event loop.
class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    virtual void OnEraseBkgnd() = 0;
    virtual void OnMouseMove(Point p) = 0;
    virtual void OnLButtonDown(Point p) = 0;
    virtual void OnLButtonUp(Point p) = 0;
    virtual void OnLButtonDblClk(Point p) = 0;
    virtual void OnRButtonDown(Point p) = 0;
    virtual void OnRButtonUp(Point p) = 0;
    virtual void OnRButtonDblClk(Point p) = 0;
    virtual void OnTimer(int id) = 0;
    virtual void OnChar(unsigned ch) = 0;
    // A key press, before the character or the command it may also make.
    // Returns whether the game used it: a back end then drops that character
    // or command (a browser calls preventDefault). A key the game leaves
    // goes on as before: Enter as the Enter command, Backspace and typed keys
    // as characters.
    virtual bool OnKey(const KeyStroke& key) = 0;
    // An accelerator key, by its command id.
    virtual void OnCommand(int id) = 0;
    // The text typed so far into the game's open text entry (a name, an
    // address), or nothing while none is open. A back end whose player may
    // have no keys (a page on a phone) gives the entry a field of its own.
    virtual std::optional<std::string> TextBeingTyped() const { return std::nullopt; }
};

// The whole factor the window is magnified by on a display of this size when
// none is asked for: the largest that keeps the window within half the
// display's width and 60 % of its height (at least 1).
int AutoWindowScale(int displayWidth, int displayHeight);
// The largest whole factor (at least 1) at which the window fits in a screen
// area of this size: what a scale asked for falls back to.
int FittingWindowScale(int areaWidth, int areaHeight);

// The pointer of a window magnified by scale whose client area starts at
// origin on the screen: a screen position as the game sees it (whole
// logical pixels from the origin, so that subtracting the origin gives the
// client point), and a game position as the screen's (the middle of its
// pixel block).
Point LogicalPointer(Point screen, Point origin, int scale);
Point ScreenPointer(Point logical, Point origin, int scale);

// Accelerator command ids.
enum Command : int {
    kCmdF1 = 40001,
    kCmdQuit = 40003,
    kCmdClearScores = 40004,
    kCmdAnimationSpeed = 40005,
    kCmdRedeal = 40006,
    kCmdHint = 40014,
    kCmdDemo = 40015,
    kCmdEscape = 40017,
    kCmdCredits = 40018,
    kCmdEnter = 40021,
    kCmdMinimize = 40022,
    kCmdSound = 40023,
    kCmdMinimizeKeypad = 40024,
    kCmdCommandLine = 40025,
    kCmdTitle = 40026,
    kCmdBoardNumber = 40027,
};

// The accelerator table of the game: the command of a key pressed with Ctrl
// down or up, Shift and Alt up (as with Windows accelerators, the modifiers
// must match exactly). Keys are named as KeyboardEvent.key names them:
// letters in lower case, "-", "Escape", "F1", "Enter"; "Subtract" is the
// keypad's minus where a back end can tell it apart (a browser cannot).
std::optional<int> AcceleratorCommand(std::string_view key, bool ctrl);

struct ChatResult {
    bool ok = false;  // OK pressed (or Enter); false for Cancel or Escape
    std::string text;
};

// The services the game asks of the desktop. One instance exists per process
// (the real window or the headless one for tests and tools).
class Platform {
  public:
    virtual ~Platform() = default;

    Canvas& GetCanvas() { return *canvas_; }

    // Window.
    virtual bool CreateMainWindow(std::string_view title, WindowHandler* handler) = 0;
    virtual void ShowWindow() = 0;
    virtual void MinimizeWindow() = 0;
    // Brings a minimised window back; a back end that cannot minimise has
    // nothing to do.
    virtual void RestoreWindow() {}
    virtual void DestroyWindow() = 0;
    virtual bool WindowExists() const = 0;
    virtual void RedrawWindow(unsigned flags) = 0;
    // Shows what was drawn now, without waiting.
    virtual void UpdateWindow() = 0;
    // Colour depth of the display, in bits per pixel.
    virtual int DisplayBitsPerPixel() = 0;
    // Screen position of the client area's top-left pixel.
    virtual Point ClientOrigin() = 0;

    // Timers by id; a running timer set again restarts with the new period.
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;

    // Shows what was drawn, then blocks for the given time. Input that arrives
    // meanwhile waits until the running handler has returned.
    virtual void Sleep(int ms) = 0;

    // Pointer and cursor; positions are in screen coordinates.
    virtual void SetCursor(int cursorId) = 0;
    virtual Point GetCursorPos() = 0;
    virtual void SetCursorPos(Point screen) = 0;

    // A modal message box with one OK button.
    virtual void MessageBox(std::string_view text, std::string_view caption) = 0;
    // A modal message box with Yes (the default) and No; true for Yes.
    // Escape and the close box answer No.
    virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;
    // A modal dialog with a line of static text, one edit field, OK and a
    // decline button labelled cancelLabel.
    virtual ChatResult ChatDialog(std::string_view caption, std::string_view prompt,
                                  std::string_view initialText, std::string_view cancelLabel) = 0;

    // Plays a sound file from the resources folder; a new sound replaces the
    // one playing; wait = true returns only when it has ended. A missing file
    // stays silent.
    virtual void PlaySound(std::string_view fileName, bool wait) = 0;

    // Runs work on a worker thread and keeps the window alive until it has
    // ended: the window shows what was drawn whenever it is exposed, the busy
    // cursor shows over it, and the game's input that arrives meanwhile is
    // dropped (timers that fall due fire afterwards). A request to close the
    // window meanwhile asks nothing: the window closes when the work has
    // ended, and message boxes and dialogs after that return at once. A quit
    // signal still ends the process at once. work must touch neither the
    // window nor the game's state.
    virtual void RunBusy(const std::function<void()>& work) = 0;

    // Takes at most one pending event and dispatches it; returns whether
    // there was one.
    virtual bool PeekAndDispatchOne() = 0;

    // Runs the event loop until the main window is destroyed; returns the
    // process exit code.
    virtual int Run() = 0;

    // Milliseconds since the platform started (virtual in the headless one).
    virtual int64_t NowMs() = 0;

    // 64 fresh random bits for a seed: the system's entropy mixed with the wall clock. The
    // headless platform hands out a counted sequence that tests can set.
    virtual std::uint64_t FreshBits();

    // The window's own handle, for a program that shows a window of its own
    // on the game's behalf (a mail program) and should make it the owner; 0
    // where the platform has none to give.
    virtual std::uintptr_t OwnerWindow() { return 0; }

    // Runs work away from the window's thread, so that the window stays
    // live, then done on the window's thread, from the event loop once work
    // has ended. Work must not touch the window or the game's state. Work
    // still running when the platform goes is waited for (done is not
    // called then). The headless platform runs both at once.
    virtual void RunInBackground(std::function<void()> work, std::function<void()> done) = 0;

    // Work in slices for a window without threads to spare (a page): `slice` runs on the
    // window's thread whenever the event loop has nothing else to do, again and again until it
    // returns false or other idle work replaces it (an empty function: none). A slice should
    // end within a millisecond or two, since input that comes meanwhile waits for it; nothing
    // runs during a handler's own waits (an animation keeps its pace). Returns false, and never
    // calls `slice`, where the back end runs no idle work (the desktop windows): the game then
    // gives such work a thread of its own.
    virtual bool SetIdleWork(std::function<bool()> slice);

    // How a message names one of the game's own files that the player is to
    // open later (a turn kept unsent): its path, where the player has the
    // file system. A browser page, whose files the player cannot reach,
    // hands the player a copy (a download) and names that.
    virtual std::string FileForPlayer(const std::filesystem::path& file) { return file.string(); }

  protected:
    std::unique_ptr<Canvas> canvas_;
};

// The process-wide platform, set once at start-up (or by a test).
Platform& ThePlatform();
void SetPlatform(Platform* platform);

}  // namespace plat
