#include "platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The page's side, in web_platform.js. Those marked "suspends" return to the
// browser until they are done (Asyncify) and are listed in ASYNCIFY_IMPORTS.
extern "C" {
void web_present(const uint8_t* rgba, int width, int height, int border);
void web_wait(int ms, int wakeOnInput);  // suspends
void web_wake();
// yesNo: Yes and No in place of OK; returns 1 for Yes (and for OK).
int web_message_box(const char* text, const char* caption, int yesNo);  // suspends
char* web_chat_dialog(const char* caption, const char* prompt, const char* initial,
                      const char* cancelLabel);   // suspends
void web_play_sound(const char* path, int wait);  // suspends when wait
void web_set_cursor(int id, const char* path, int hotX, int hotY);
void web_window_closed();
void web_focus_game();
int web_dialog_open();
// Offers a file of the page's storage as a download of that name.
void web_offer_file(const char* path, const char* name);
// Shows the page's text field with the game's text and gives it the focus
// (open = 1), or hides it and gives the focus back to the game.
void web_text_entry(int open, const char* text);
}

namespace plat {

namespace {

WebPlatform* self = nullptr;
// A dialog is open: keys belong to it, not to the game.
bool modal = false;
// A game that falls further behind its waits than this starts pacing afresh.
constexpr double kMaxLagMs = 50;
// The idle work's turn between two of the browser's: short beside a frame, and what a click
// that comes meanwhile waits at most (with the slice running at its end).
constexpr double kIdleTurnMs = 5;
// Hot spot of the game's colour cursors.
constexpr int kCursorHotX = 6;
constexpr int kCursorHotY = 7;
// Two button-downs within this time and distance make a double click.
constexpr double kDoubleClickMs = 500;
constexpr int kDoubleClickPixels = 4;

// Canvas pixels to a client point: the canvas is shown magnified by CSS.
Point ToClient(const EmscriptenMouseEvent* e) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double sx = cssW > 0 ? kWindowWidth / cssW : 1;
    const double sy = cssH > 0 ? kWindowHeight / cssH : 1;
    return Point{static_cast<int>(e->targetX * sx) - kBorder,
                 static_cast<int>(e->targetY * sy) - kBorder};
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (modal || web_dialog_open())
        return EM_FALSE;
    const Point p = ToClient(e);
    if (!kClientRect.Contains(p))
        return EM_FALSE;
    self->SetMouse(p);
    static double lastDown = -1e9;
    static Point lastAt;
    static int lastButton = -1;
    const bool right = e->button == 2;
    if (e->button != 0 && e->button != 2 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
        return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            self->Post([p](WindowHandler& h) { h.OnMouseMove(p); });
            break;
        case EMSCRIPTEN_EVENT_MOUSEDOWN: {
            // The second button-down of a quick pair comes as a double click
            // in its place, as the desktop delivers it.
            const double now = emscripten_get_now();
            const bool dbl = now - lastDown < kDoubleClickMs && lastButton == e->button &&
                             std::abs(p.x - lastAt.x) < kDoubleClickPixels &&
                             std::abs(p.y - lastAt.y) < kDoubleClickPixels;
            lastDown = dbl ? -1e9 : now;
            lastAt = p;
            lastButton = e->button;
            // The browser's own handling of the button is held back, and with
            // it the focus it would give the canvas: the click takes it back.
            web_focus_game();
            self->Post([p, right, dbl](WindowHandler& h) {
                if (right)
                    dbl ? h.OnRButtonDblClk(p) : h.OnRButtonDown(p);
                else
                    dbl ? h.OnLButtonDblClk(p) : h.OnLButtonDown(p);
            });
            break;
        }
        case EMSCRIPTEN_EVENT_MOUSEUP:
            self->Post(
                [p, right](WindowHandler& h) { right ? h.OnRButtonUp(p) : h.OnLButtonUp(p); });
            break;
        default:
            break;
    }
    return EM_TRUE;
}

// Decodes the UTF-8 of KeyboardEvent.key when it is one character.
unsigned OneCharacter(const char* key) {
    const auto* s = reinterpret_cast<const unsigned char*>(key);
    const unsigned c = s[0];
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned cp = extra ? c & (0x3Fu >> extra) : c;
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return s[extra + 1] == 0 ? cp : 0;
}

// What a key does when the game leaves it as a play key: Enter is the Enter
// command (not with Shift), Backspace and typed keys are characters.
void KeyLeftOver(WindowHandler& h, const std::string& key, bool shift, unsigned ch) {
    if (key == "Backspace")
        h.OnChar(8);
    else if (key == "Enter" && !shift)
        h.OnCommand(kCmdEnter);
    else if (key != "Enter" && ch >= 32)
        h.OnChar(ch);
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (modal || web_dialog_open())
        return EM_FALSE;  // typing and Enter belong to the dialog
    const bool shift = e->shiftKey, ctrl = e->ctrlKey, alt = e->altKey || e->metaKey;
    const unsigned ch = OneCharacter(e->key);
    // Play keys go to the game first, as on the desktop; the page keeps them
    // from the browser either way (arrows and Space would scroll it, Tab
    // would move the focus off the canvas).
    if (!ctrl && !alt) {
        const std::string named = (shift ? "Shift+" : "") + std::string(e->key);
        if (const std::optional<KeyStroke> press = KeyFromName(named)) {
            const std::string key = e->key;
            self->Post([press = *press, key, shift, ch](WindowHandler& h) {
                if (!h.OnKey(press))
                    KeyLeftOver(h, key, shift, ch);
            });
            return EM_TRUE;
        }
    }
    std::string key = e->key;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        key[0] = static_cast<char>(key[0] - 'A' + 'a');
    if (key == "Backspace" && !ctrl && !alt) {
        self->Post([](WindowHandler& h) { h.OnChar(8); });
        return EM_TRUE;
    }
    if (!shift && !alt) {
        if (const std::optional<int> command = AcceleratorCommand(key, ctrl)) {
            self->Post([command = *command](WindowHandler& h) { h.OnCommand(command); });
            return EM_TRUE;  // before the browser's own use of the key
        }
    }
    if (ctrl || alt)
        return EM_FALSE;
    if (ch >= 32) {
        self->Post([ch](WindowHandler& h) { h.OnChar(ch); });
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!e->hidden)
        self->Exposed();
    return EM_FALSE;
}

}  // namespace

// Called by the page's text field: characters typed or deleted there (by an
// on-screen keyboard, a paste, a word the phone completed), one at a time,
// Backspace as 8.
extern "C" EMSCRIPTEN_KEEPALIVE void web_typed(unsigned ch) {
    if (self && !modal && (ch >= 32 || ch == 8))
        self->Post([ch](WindowHandler& h) { h.OnChar(ch); });
}

WebPlatform::WebPlatform(std::filesystem::path resourceDir) : resourceDir_(std::move(resourceDir)) {
    canvas_ = std::make_unique<Canvas>(kWindowWidth, kWindowHeight);
    canvas_->SetClip(kClientRect);
    canvas_->SetResourceDir(resourceDir_);
    self = this;
}

bool WebPlatform::CreateMainWindow(std::string_view title, WindowHandler* handler) {
    handler_ = handler;
    emscripten_set_window_title(std::string(title).c_str());
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    return true;
}

void WebPlatform::ShowWindow() {
    Present();
}

void WebPlatform::DestroyWindow() {
    if (!handler_)
        return;
    handler_ = nullptr;
    timers_.Clear();
    erasePending_ = false;
    ShowTextEntry();
    web_window_closed();
}

void WebPlatform::RedrawWindow(unsigned flags) {
    if (flags & kRedrawValidate)
        erasePending_ = false;
    if (flags & kRedrawErase)
        erasePending_ = true;
}

int64_t WebPlatform::NowMs() {
    return static_cast<int64_t>(emscripten_get_now());
}

void WebPlatform::Present() {
    // Only a changed picture goes to the page: an idle game costs nothing.
    static std::vector<uint32_t> shown;
    static std::vector<uint8_t> rgba;
    const int w = kClientRect.Width(), h = kClientRect.Height(), stride = canvas_->Width();
    const uint32_t* pixels = canvas_->Pixels();
    const size_t size = static_cast<size_t>(stride) * canvas_->Height();
    if (shown.size() == size && std::memcmp(shown.data(), pixels, size * 4) == 0)
        return;
    shown.assign(pixels, pixels + size);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        uint8_t* out = &rgba[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            out[4 * x] = static_cast<uint8_t>(p >> 16);
            out[4 * x + 1] = static_cast<uint8_t>(p >> 8);
            out[4 * x + 2] = static_cast<uint8_t>(p);
            out[4 * x + 3] = 255;
        }
    }
    web_present(rgba.data(), w, h, kBorder);
}

void WebPlatform::Post(std::function<void(WindowHandler&)> event) {
    events_.push_back(std::move(event));
    web_wake();  // ends the loop's idle wait; a Sleep is not cut short
}

void WebPlatform::SetTimer(int id, int periodMs) {
    timers_.Set(id, periodMs, NowMs());
    web_wake();  // the loop's idle wait may end too late for it
}

void WebPlatform::Sleep(int ms) {
    Present();
    // As on the desktop: each wait ends a fixed time after the previous one,
    // so that drawing time does not add up over an animation.
    const double now = emscripten_get_now();
    const double step = std::max(ms, 0);
    if (sleepDeadline_ == 0 || now - sleepDeadline_ > kMaxLagMs)
        sleepDeadline_ = now + step;
    else
        sleepDeadline_ += step;
    // Input arriving meanwhile stays queued until the running handler returns.
    web_wait(static_cast<int>(std::max(0.0, sleepDeadline_ - now)), 0);
}

bool WebPlatform::PeekAndDispatchOne() {
    if (!handler_)
        return false;
    // Input first, then a pending repaint, then timers, as on the desktop.
    if (!events_.empty()) {
        auto event = std::move(events_.front());
        events_.pop_front();
        event(*handler_);
        return true;
    }
    if (erasePending_) {
        erasePending_ = false;
        handler_->OnEraseBkgnd();
        return true;
    }
    if (const std::optional<int> id = timers_.TakeDue(NowMs())) {
        handler_->OnTimer(*id);
        return true;
    }
    if (!background_.empty()) {
        auto [work, done] = std::move(background_.front());
        background_.pop_front();
        if (work)
            work();
        if (done)
            done();
        return true;
    }
    return false;
}

void WebPlatform::RunInBackground(std::function<void()> work, std::function<void()> done) {
    // A page has no threads: the work runs from the loop once the events
    // before it are handled, and its done right after it.
    background_.emplace_back(std::move(work), std::move(done));
    web_wake();
}

bool WebPlatform::SetIdleWork(std::function<bool()> slice) {
    idleWork_ = std::move(slice);
    return true;
}

bool WebPlatform::Woken() {
    const std::optional<int64_t> next = timers_.NextDue();
    return !events_.empty() || !background_.empty() || (next && *next <= NowMs());
}

void WebPlatform::WaitForInput() {
    // While nothing comes, the idle work runs: a turn of slices for a few milliseconds, then
    // the browser's (it draws, and input that came is queued for the loop).
    while (idleWork_ && !Woken()) {
        const double until = emscripten_get_now() + kIdleTurnMs;
        while (idleWork_ && emscripten_get_now() < until) {
            std::function<bool()> slice = std::move(idleWork_);
            if (slice() && !idleWork_)
                idleWork_ = std::move(slice);
        }
        web_wait(0, 1);
    }
    if (Woken())
        return;
    const std::optional<int64_t> next = timers_.NextDue();
    const int wait = next ? static_cast<int>(std::clamp<int64_t>(*next - NowMs(), 0, 1 << 30)) : -1;
    web_wait(wait, 1);
}

int WebPlatform::Run() {
    // main() does not return while the window is up; the browser runs
    // whenever the loop waits.
    while (handler_) {
        if (PeekAndDispatchOne())
            continue;
        Present();
        ShowTextEntry();
        WaitForInput();
    }
    return 0;
}

void WebPlatform::ShowTextEntry() {
    std::optional<std::string> typed = handler_ ? handler_->TextBeingTyped() : std::nullopt;
    if (typed == typedShown_)
        return;
    typedShown_ = std::move(typed);
    web_text_entry(typedShown_ ? 1 : 0, typedShown_ ? typedShown_->c_str() : "");
}

void WebPlatform::SetCursor(int cursorId) {
    // Every mouse handler asserts the cursor again: only a change reaches
    // the page.
    if (cursorId == cursor_)
        return;
    cursor_ = cursorId;
    const std::filesystem::path file = resourceDir_ / (std::to_string(cursorId) + ".png");
    const bool colour = cursorId != kArrowCursor && std::filesystem::exists(file);
    web_set_cursor(cursorId, colour ? file.c_str() : "", kCursorHotX, kCursorHotY);
}

void WebPlatform::MessageBox(std::string_view text, std::string_view caption) {
    Present();
    modal = true;
    web_message_box(std::string(text).c_str(), std::string(caption).c_str(), 0);
    modal = false;
}

bool WebPlatform::AskYesNo(std::string_view text, std::string_view caption) {
    Present();
    modal = true;
    const int yes = web_message_box(std::string(text).c_str(), std::string(caption).c_str(), 1);
    modal = false;
    return yes != 0;
}

ChatResult WebPlatform::ChatDialog(std::string_view caption, std::string_view prompt,
                                   std::string_view initialText, std::string_view cancelLabel) {
    Present();
    modal = true;
    char* answer =
        web_chat_dialog(std::string(caption).c_str(), std::string(prompt).c_str(),
                        std::string(initialText).c_str(), std::string(cancelLabel).c_str());
    modal = false;
    ChatResult result;
    if (answer) {
        result.ok = true;
        result.text = answer;
        std::free(answer);
    }
    return result;
}

void WebPlatform::RunBusy(const std::function<void()>& work) {
    // A page has no threads: the work runs here. What it waits for (the
    // mail hand-over dialog) suspends the wasm, so the page stays live; the
    // game's input that arrives meanwhile is dropped, as on the desktop.
    Present();
    const size_t queued = events_.size();
    modal = true;
    work();
    modal = false;
    if (events_.size() > queued)
        events_.resize(queued);
}

std::string WebPlatform::FileForPlayer(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    web_offer_file(file.c_str(), name.c_str());
    return name + " (your browser has saved it among your downloads)";
}

void WebPlatform::PlaySound(std::string_view fileName, bool wait) {
    Present();
    // The page's sounds are the desktop's WAV files as Ogg Opus, which the
    // browser decodes (a tenth of the download).
    std::filesystem::path file = resourceDir_ / std::string(fileName);
    if (file.extension() == ".wav")
        file.replace_extension(".opus");
    web_play_sound(file.c_str(), wait ? 1 : 0);
}

}  // namespace plat
