#include "platform/SdlPlatform.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include "platform/Paths.h"
#include "platform/SdlSurface.h"
#include "platform/StartupReport.h"

namespace plat {

namespace {

// The one-pixel frame around the client area.
constexpr uint32_t kBorderColour = 0x808080;
// The id of the picture used as the window icon.
constexpr int kWindowIconId = 215;
// Hot spot of the game's colour cursors.
constexpr int kCursorHotX = 6;
constexpr int kCursorHotY = 7;

// The name the game's accelerator table (AcceleratorCommand) knows a key by.
std::string AcceleratorKeyName(SDL_Keycode sym) {
    struct Named {
        SDL_Keycode sym;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {SDLK_MINUS, "-"},      {SDLK_ESCAPE, "Escape"},  {SDLK_F1, "F1"},
        {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"}, {SDLK_KP_MINUS, "Subtract"},
    };
    for (const Named& n : kNames) {
        if (n.sym == sym)
            return n.name;
    }
    if (sym >= SDLK_a && sym <= SDLK_z)
        return std::string(1, static_cast<char>(sym));
    return {};
}

// The keys of play without a mouse, from SDL's key codes.
std::optional<KeyStroke> PlayKey(SDL_Keycode sym, bool shift) {
    struct Named {
        SDL_Keycode sym;
        Key key;
    };
    static constexpr Named kKeys[] = {
        {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right}, {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},      {SDLK_TAB, Key::Tab},     {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space}, {SDLK_BACKSPACE, Key::Backspace},
    };
    for (const Named& k : kKeys) {
        if (k.sym == sym)
            return KeyStroke{.key = k.key, .shift = shift};
    }
    if (sym >= SDLK_a && sym <= SDLK_z)
        return KeyStroke{.key = Key::Letter, .letter = static_cast<char>(sym), .shift = shift};
    return std::nullopt;
}

// SDL wakes its own wait for events with a message sent to one of our
// windows over a second X connection. That message can reach the X server
// after the window has gone (a dialog closed, the window destroyed at Quit,
// right after the key that asked for it); the BadWindow error comes back when
// SDL closes that connection, and Xlib's default handler would end the
// process for it. Such errors are dropped; every other error goes on to the
// handler that was there before. Installed before SDL starts, so that SDL
// chains to it while it runs and puts it back when it stops.
XErrorHandler previousXErrorHandler = nullptr;

int DropStaleWakeups(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

void InstallXErrorHandler() {
    XErrorHandler previous = XSetErrorHandler(DropStaleWakeups);
    if (previous != DropStaleWakeups)
        previousXErrorHandler = previous;
}

// Whether the session has a message bus: its address in the environment, or
// the socket that a user session keeps at $XDG_RUNTIME_DIR/bus.
bool HaveSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st {};
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// SDL connects to the session bus when it starts. Without one, D-Bus would
// go looking for one by running `dbus-launch --autolaunch` (through all of
// PATH, waiting for it, perhaps leaving a bus daemon behind) before the
// window can show. Nothing the game uses lives on a bus started for it, so
// SDL is given an address that fails at once; the environment is put back
// afterwards, so that the programs the game starts see it as it was.
class NoBusAutolaunch {
  public:
    NoBusAutolaunch() : set_(!HaveSessionBus()) {
        if (set_)
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    ~NoBusAutolaunch() {
        if (set_)
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    NoBusAutolaunch(const NoBusAutolaunch&) = delete;
    NoBusAutolaunch& operator=(const NoBusAutolaunch&) = delete;

  private:
    bool set_;
};

// When SDL starts, it opens the input method (dead keys in the name entry
// need it), and Xlib then parses the locale's table of compose sequences,
// half a megabyte of text for UTF-8, most of the time SDL takes to start.
// Xlib can keep the parsed table in a cache folder of the user's own: unless
// the user keeps one already (~/.compose-cache, or XCOMPOSECACHE set), the
// game names its own for the time SDL starts. The folder is made once a
// start has found a display, so the next start writes the table and the ones
// after read it. Xlib keeps no cache for the superuser.
class ComposeCache {
  public:
    ComposeCache() {
        if (::geteuid() == 0 || std::getenv("XCOMPOSECACHE"))
            return;
        std::error_code ec;
        const char* home = std::getenv("HOME");
        if (home &&
            std::filesystem::is_directory(std::filesystem::path(home) / ".compose-cache", ec))
            return;
        dir_ = Paths::ComposeCacheDir();
        // Xlib would read a '=' in the value as the start of another field.
        if (dir_.empty() || dir_.string().find('=') != std::string::npos) {
            dir_.clear();
            return;
        }
        set_ = std::filesystem::is_directory(dir_, ec);
        if (set_)
            setenv("XCOMPOSECACHE", dir_.c_str(), 1);
    }
    ~ComposeCache() {
        if (set_)
            unsetenv("XCOMPOSECACHE");
    }
    ComposeCache(const ComposeCache&) = delete;
    ComposeCache& operator=(const ComposeCache&) = delete;

    // SDL has started on a display: the folder for the next start.
    void Started() {
        if (!dir_.empty() && !set_)
            Paths::MakePrivateDir(dir_);
    }

  private:
    std::filesystem::path dir_;
    bool set_ = false;
};

// The display the session names, in SDL's order of preference: X (DISPLAY),
// then Wayland (WAYLAND_DISPLAY, or the default socket in the runtime folder).
// SDL's own search would also try Wayland without one, and libwayland then
// prints a line of its own before the game's. Without either, SDL may still
// take the console (KMS/DRM).
struct NamedDisplays {
    std::string drivers;  // for SDL's video driver hint
    std::string names;    // for the message when none opens
};

NamedDisplays DisplaysOfTheSession() {
    NamedDisplays found;
    auto add = [&](const char* driver, const std::string& name) {
        found.drivers += (found.drivers.empty() ? "" : ",") + std::string(driver);
        found.names += (found.names.empty() ? "" : " or ") + name;
    };
    const char* x = std::getenv("DISPLAY");
    if (x && *x)
        add("x11", std::string("DISPLAY=") + x);
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (wayland && *wayland) {
        add("wayland", std::string("WAYLAND_DISPLAY=") + wayland);
    } else if (runtime && *runtime &&
               stat((std::string(runtime) + "/wayland-0").c_str(), &st) == 0 &&
               S_ISSOCK(st.st_mode)) {
        add("wayland", std::string(runtime) + "/wayland-0");
    }
    if (found.drivers.empty())
        found.drivers = "kmsdrm";
    return found;
}

// Decodes UTF-8 into code points; a malformed byte stands for itself.
template <typename Sink>
void DecodeUtf8(const char* text, Sink sink) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        unsigned c = *s;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        unsigned cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        int i = 1;
        for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i)
            cp = (cp << 6) | (s[i] & 0x3F);
        if (i <= extra) {
            cp = c;
            i = 1;
        }
        sink(cp);
        s += i;
    }
}

}  // namespace

namespace sdl {

bool IsXrgb(const SDL_Surface* surface) {
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

void CopyScaled(const uint32_t* src, int srcW, int srcH, int srcStride, SDL_Surface* dst, int dstX,
                int dstY, int k) {
    auto* base = static_cast<uint8_t*>(dst->pixels);
    for (int y = 0; y < srcH; ++y) {
        const uint32_t* from = src + static_cast<size_t>(y) * srcStride;
        auto* first =
            reinterpret_cast<uint32_t*>(base + static_cast<size_t>(dstY + y * k) * dst->pitch) +
            dstX;
        if (k == 1) {
            std::memcpy(first, from, static_cast<size_t>(srcW) * 4);
            continue;
        }
        uint32_t* out = first;
        for (int x = 0; x < srcW; ++x) {
            std::fill_n(out, k, from[x]);
            out += k;
        }
        for (int r = 1; r < k; ++r) {
            auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(dstY + y * k + r) *
                                                               dst->pitch) +
                        dstX;
            std::memcpy(row, first, static_cast<size_t>(srcW) * k * 4);
        }
    }
}

void FillSurface(SDL_Surface* dst, Rect rect, uint32_t xrgb) {
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, dst->w);
    rect.bottom = std::min(rect.bottom, dst->h);
    auto* base = static_cast<uint8_t*>(dst->pixels);
    for (int y = rect.top; y < rect.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * dst->pitch);
        std::fill(row + rect.left, row + std::max(rect.left, rect.right), xrgb);
    }
}

}  // namespace sdl

SdlPlatform::SdlPlatform(int scale, std::filesystem::path resourceDir)
    : resourceDir_(std::move(resourceDir)) {
    canvas_ = std::make_unique<Canvas>(kWindowWidth, kWindowHeight);
    canvas_->SetClip(kClientRect);
    canvas_->SetResourceDir(resourceDir_);

    // The window surface is presented by plain memory copies; an accelerated
    // back end would bring a GL context for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A puzzle game left on its menu lets the screen saver come.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    InstallXErrorHandler();
    // Both put the environment back when the constructor ends.
    const NoBusAutolaunch noAutolaunch;
    ComposeCache composeCache;
    // SDL tries the displays the session names and no others: not Wayland
    // where none is named, nor, without a display, a driver that shows nothing,
    // where the game would run unseen for ever. A user who names a driver in
    // SDL_VIDEODRIVER gets that one.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const NamedDisplays displays = DisplaysOfTheSession();
    if (!asked || !*asked)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, displays.drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (asked && *asked) {
            std::fprintf(stderr, "vortle: no display: %s\n", SDL_GetError());
        } else if (displays.names.empty()) {
            std::fprintf(stderr,
                         "vortle: no display: none was found (is DISPLAY or WAYLAND_DISPLAY "
                         "set?)\n");
        } else {
            std::fprintf(stderr, "vortle: no display: cannot open %s\n", displays.names.c_str());
        }
        return;
    }
    videoReady_ = true;
    composeCache.Started();
    scale_ = ChooseScale(scale);
    wakeEvent_ = SDL_RegisterEvents(1);
}

SdlPlatform::~SdlPlatform() {
    background_.reset();  // waits for the works still running
    CloseAudio();
    // A missing cursor picture shares the arrow: free each cursor once.
    std::set<SDL_Cursor*> cursors;
    for (auto& entry : cursors_) {
        if (entry.second)
            cursors.insert(entry.second);
    }
    for (SDL_Cursor* cursor : cursors)
        SDL_FreeCursor(cursor);
    if (staging_)
        SDL_FreeSurface(staging_);
    if (window_)
        SDL_DestroyWindow(window_);
    canvas_.reset();
    if (videoReady_)
        SDL_Quit();
}

int SdlPlatform::AutoScale(int displayWidth, int displayHeight) {
    return AutoWindowScale(displayWidth, displayHeight);
}

int SdlPlatform::FittingScale(int areaWidth, int areaHeight) {
    return FittingWindowScale(areaWidth, areaHeight);
}

int SdlPlatform::ChooseScale(int requested) {
    if (requested >= 1 && requested <= 4) {
        // A scale asked for by name still has to fit where windows may go.
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0)
            return requested;
        const int fits = FittingScale(area.w, area.h);
        if (requested <= fits)
            return requested;
        std::fprintf(stderr,
                     "vortle: scale %d does not fit the screen area of %d x %d: scale %d is used\n",
                     requested, area.w, area.h, fits);
        return fits;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return 1;
    return AutoScale(bounds.w, bounds.h);
}

int64_t SdlPlatform::NowMs() {
    return static_cast<int64_t>(SDL_GetTicks64());
}

// ---------------------------------------------------------------------------
// Window

bool SdlPlatform::CreateMainWindow(std::string_view title, WindowHandler* handler) {
    if (!videoReady_)
        return false;
    if (window_)
        DestroyWindow();
    const std::string name(title);
    window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth * scale_, kWindowHeight * scale_,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::fprintf(stderr, "vortle: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    handler_ = handler;
    erasePending_ = false;

    if (std::filesystem::exists(resourceDir_ / (std::to_string(kWindowIconId) + ".png"))) {
        if (const Image* icon = canvas_->LoadImage(kWindowIconId)) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(icon->pixels.data()), icon->width, icon->height, 32,
                icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                SDL_SetWindowIcon(window_, surface);
                SDL_FreeSurface(surface);
            }
        }
    }
    SDL_StartTextInput();
    return true;
}

void SdlPlatform::ShowWindow() {
    if (!window_)
        return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    Present();
}

void SdlPlatform::MinimizeWindow() {
    if (window_)
        SDL_MinimizeWindow(window_);
}

void SdlPlatform::RestoreWindow() {
    if (window_) {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
}

void SdlPlatform::DestroyWindow() {
    if (!window_)
        return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    timers_.Clear();
    erasePending_ = false;
}

void SdlPlatform::RedrawWindow(unsigned flags) {
    // As on Windows: validating drops a repaint still pending, and an erase
    // request repaints once the running handler has returned.
    if (flags & kRedrawValidate)
        erasePending_ = false;
    if (flags & kRedrawErase)
        erasePending_ = true;
}

void SdlPlatform::GiveFocusBack() {
    if (!window_)
        return;
    // With a window manager, asking it to raise the window is enough. Without one
    // (a bare X server, a kiosk session) the keyboard went to the box when it
    // opened and to no window when it closed: the window takes it back itself.
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

void SdlPlatform::Erase() {
    if (!window_ || !handler_)
        return;
    NoteFirstPaint();
    handler_->OnEraseBkgnd();
}

int SdlPlatform::DisplayBitsPerPixel() {
    if (!videoReady_)
        return 32;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) != 0)
        return 32;
    return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

Point SdlPlatform::ClientOrigin() {
    if (!window_)
        return Point{kBorder, kBorder};
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return Point{x + kBorder * scale_, y + kBorder * scale_};
}

void SdlPlatform::Present() {
    if (!window_)
        return;
    const int k = scale_;
    const Canvas& canvas = *canvas_;
    sdl::PresentToWindow(
        window_, kWindowWidth, kWindowHeight, k, staging_, [&](SDL_Surface* surface) {
            const int w = kWindowWidth * k, h = kWindowHeight * k, b = kBorder * k;
            sdl::FillSurface(surface, Rect{0, 0, w, b}, kBorderColour);
            sdl::FillSurface(surface, Rect{0, h - b, w, h}, kBorderColour);
            sdl::FillSurface(surface, Rect{0, b, b, h - b}, kBorderColour);
            sdl::FillSurface(surface, Rect{w - b, b, w, h - b}, kBorderColour);
            sdl::CopyScaled(canvas.Pixels(), kClientRect.Width(), kClientRect.Height(),
                            canvas.Width(), surface, b, b, k);
        });
    NoteFramePresented();
}

// ---------------------------------------------------------------------------
// Events

bool SdlPlatform::ToClient(int windowX, int windowY, Point& client) const {
    if (windowX < 0 || windowY < 0)
        return false;
    client = Point{windowX / scale_ - kBorder, windowY / scale_ - kBorder};
    return kClientRect.Contains(client);
}

void SdlPlatform::Dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            DestroyWindow();
            break;
        case SDL_WINDOWEVENT:
            if (!window_ || event.window.windowID != SDL_GetWindowID(window_))
                break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                    erasePending_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    DestroyWindow();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            DispatchMouse(event);
            break;
        case SDL_KEYDOWN:
            DispatchKey(event);
            break;
        case SDL_TEXTINPUT:
            DispatchText(event.text.text);
            break;
        default:
            break;
    }
}

void SdlPlatform::DispatchMouse(const SDL_Event& event) {
    if (!window_ || !handler_)
        return;
    const Uint32 id = SDL_GetWindowID(window_);
    Point p;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.windowID != id || !ToClient(event.motion.x, event.motion.y, p))
            return;
        handler_->OnMouseMove(p);
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.windowID != id || !ToClient(b.x, b.y, p))
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A click on the window brings the keyboard with it, also where no
    // window manager would.
    if (down && SDL_GetKeyboardFocus() != window_)
        GiveFocusBack();
    // Every second click of a quick series is a double click, which comes in
    // place of its button-down.
    const bool dbl = down && b.clicks >= 2 && b.clicks % 2 == 0;
    if (b.button == SDL_BUTTON_LEFT) {
        if (!down) {
            handler_->OnLButtonUp(p);
        } else if (dbl) {
            handler_->OnLButtonDblClk(p);
        } else {
            handler_->OnLButtonDown(p);
        }
    } else if (b.button == SDL_BUTTON_RIGHT) {
        if (!down) {
            handler_->OnRButtonUp(p);
        } else if (dbl) {
            handler_->OnRButtonDblClk(p);
        } else {
            handler_->OnRButtonDown(p);
        }
    }
}

void SdlPlatform::DispatchKey(const SDL_Event& event) {
    if (!window_ || !handler_)
        return;
    const SDL_Keysym& key = event.key.keysym;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    dropText_ = false;
    if (!ctrl && !alt) {
        if (const std::optional<KeyStroke> press = PlayKey(key.sym, shift)) {
            if (handler_->OnKey(*press)) {
                // The key was used: the text it types, which SDL sends
                // right after it, is not.
                dropText_ = press->key == Key::Space || press->key == Key::Letter;
                return;
            }
        }
    }
    if (!window_ || !handler_)
        return;
    if (key.sym == SDLK_BACKSPACE && !ctrl && !alt) {
        handler_->OnChar(8);
        return;
    }
    if (shift || alt)
        return;
    if (const std::optional<int> command = AcceleratorCommand(AcceleratorKeyName(key.sym), ctrl))
        handler_->OnCommand(*command);
}

void SdlPlatform::DispatchText(const char* utf8) {
    if (!window_ || !handler_)
        return;
    if (dropText_) {
        dropText_ = false;
        return;
    }
    DecodeUtf8(utf8, [this](unsigned cp) {
        if (window_ && handler_)
            handler_->OnChar(cp);
    });
}

// ---------------------------------------------------------------------------
// Timers, the loop and waiting

void SdlPlatform::SetTimer(int id, int periodMs) {
    timers_.Set(id, periodMs, NowMs());
}

void SdlPlatform::KillTimer(int id) {
    timers_.Kill(id);
}

bool SdlPlatform::FireOneDueTimer() {
    if (!window_ || !handler_)
        return false;
    const std::optional<int> id = timers_.TakeDue(NowMs());
    if (!id)
        return false;
    handler_->OnTimer(*id);
    return true;
}

void SdlPlatform::RunInBackground(std::function<void()> work, std::function<void()> done) {
    const uint32_t wake = wakeEvent_;
    background_->Start(std::move(work), std::move(done), [wake] {
        // Wakes the event loop, which then runs done.
        if (wake != static_cast<uint32_t>(-1)) {
            SDL_Event event{};
            event.type = wake;
            SDL_PushEvent(&event);
        }
    });
}

bool SdlPlatform::PeekAndDispatchOne() {
    if (!window_)
        return false;
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
        Dispatch(event);
        return true;
    }
    if (background_->FinishOne())
        return true;
    if (erasePending_) {
        erasePending_ = false;
        Erase();
        return true;
    }
    return FireOneDueTimer();
}

int SdlPlatform::Run() {
    // Input first, then a pending repaint, then timers, as the Windows
    // message queue orders them; the screen is shown whenever nothing is left.
    while (window_) {
        if (PeekAndDispatchOne())
            continue;
        Present();
        SDL_Event event;
        const int wait = timers_.MsToNext(NowMs());
        const bool got =
            wait < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, wait) != 0;
        if (got)
            Dispatch(event);
    }
    return 0;
}

void SdlPlatform::RunBusy(const std::function<void()>& work) {
    if (!window_) {
        work();
        return;
    }
    if (busyWakeEvent_ == 0)
        busyWakeEvent_ = SDL_RegisterEvents(1);
    std::atomic<bool> done{false};
    const uint32_t wake = busyWakeEvent_;
    std::thread worker([&work, &done, wake] {
        work();
        done = true;
        SDL_Event event{};
        event.type = wake;
        SDL_PushEvent(&event);
    });
    SDL_Cursor* previous = SDL_GetCursor();
    SetCursor(kBusyCursor);
    Present();
    const Uint32 mainId = SDL_GetWindowID(window_);
    while (!done) {
        SDL_Event event;
        // The worker's wake-up ends the wait; the time-out only guards
        // against a wake-up lost to a full queue.
        if (!SDL_WaitEventTimeout(&event, 250))
            continue;
        if (event.type == SDL_QUIT) {
            quitPending_ = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == mainId) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                    // The framebuffer holds what was drawn; the game repaints
                    // once it is back in its loop.
                    erasePending_ = true;
                    Present();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quitPending_ = true;
                    break;
                default:
                    break;
            }
        }
        // The game's own input is dropped until the work has ended.
    }
    worker.join();
    if (previous)
        SDL_SetCursor(previous);
    if (quitPending_)
        DestroyWindow();
}

void SdlPlatform::Sleep(int ms) {
    Present();
    // Keep the connection to the display alive; what arrives stays queued
    // for the loop.
    if (videoReady_)
        SDL_PumpEvents();
    const auto now = PacedWaits::Clock::now();
    const auto deadline = waits_.Next(ms, now);
    if (deadline > now)
        std::this_thread::sleep_until(deadline);
}

// ---------------------------------------------------------------------------
// Pointer and cursors

SDL_Cursor* SdlPlatform::CursorFor(int cursorId) {
    auto it = cursors_.find(cursorId);
    if (it != cursors_.end())
        return it->second;
    SDL_Cursor* cursor = nullptr;
    if (cursorId != kArrowCursor &&
        std::filesystem::exists(resourceDir_ / (std::to_string(cursorId) + ".png"))) {
        if (const Image* image = canvas_->LoadImage(cursorId)) {
            const int k = scale_;
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
                0, image->width * k, image->height * k, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                sdl::CopyScaled(image->pixels.data(), image->width, image->height, image->width,
                                surface, 0, 0, k);
                cursor = SDL_CreateColorCursor(surface, kCursorHotX * k, kCursorHotY * k);
                SDL_FreeSurface(surface);
            }
        }
    }
    if (!cursor && (cursorId == kArrowCursor || cursorId == kBusyCursor)) {
        cursor = SDL_CreateSystemCursor(cursorId == kBusyCursor ? SDL_SYSTEM_CURSOR_WAIT
                                                                : SDL_SYSTEM_CURSOR_ARROW);
    } else if (!cursor) {
        // The arrow stands in for a missing cursor picture.
        cursor = CursorFor(kArrowCursor);
        cursors_[cursorId] = cursor;
        return cursor;  // owned by the arrow's entry
    }
    cursors_[cursorId] = cursor;
    return cursor;
}

void SdlPlatform::SetCursor(int cursorId) {
    if (!videoReady_)
        return;
    // Every mouse handler asserts the cursor again: only a change reaches
    // the display.
    SDL_Cursor* cursor = CursorFor(cursorId);
    if (cursor && cursor != SDL_GetCursor())
        SDL_SetCursor(cursor);
}

Point SdlPlatform::GetCursorPos() {
    if (!videoReady_)
        return Point{};
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    if (!window_)
        return Point{x, y};
    return LogicalPointer(Point{x, y}, ClientOrigin(), scale_);
}

void SdlPlatform::SetCursorPos(Point screen) {
    if (!videoReady_)
        return;
    if (window_)
        screen = ScreenPointer(screen, ClientOrigin(), scale_);
    // Where the display does not let a program move the pointer, nothing
    // happens.
    SDL_WarpMouseGlobal(screen.x, screen.y);
}

}  // namespace plat
