#include "platform/win32/WinPlatform.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "platform/System.h"
#include "platform/win32/WinApi.h"

namespace plat {

namespace {

// The one-pixel frame around the client area, as the desktop draws it.
constexpr uint32_t kBorderColour = 0x808080;
// The id of the picture used as the window icon.
constexpr int kWindowIconId = 215;
// Hot spot of the game's colour cursors.
constexpr int kCursorHotX = 6;
constexpr int kCursorHotY = 7;
constexpr wchar_t kWindowClass[] = L"VortleMainWindow";
// Posted by a finished background work or RunBusy worker: wakes the loop.
constexpr UINT kWakeMessage = WM_APP + 1;

WinPlatform* self = nullptr;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Until CreateWindowExW has returned, the window is not the game's yet.
    if (self && self->OwnerWindow() == reinterpret_cast<std::uintptr_t>(window))
        return self->HandleMessage(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The keys of play without a mouse, from Windows' virtual keys.
std::optional<KeyStroke> PlayKey(WPARAM vk, bool shift) {
    struct Named {
        WPARAM vk;
        Key key;
    };
    static constexpr Named kKeys[] = {
        {VK_LEFT, Key::Left},   {VK_RIGHT, Key::Right},    {VK_UP, Key::Up},
        {VK_DOWN, Key::Down},   {VK_TAB, Key::Tab},        {VK_RETURN, Key::Enter},
        {VK_SPACE, Key::Space}, {VK_BACK, Key::Backspace},
    };
    for (const Named& k : kKeys) {
        if (k.vk == vk)
            return KeyStroke{.key = k.key, .shift = shift};
    }
    if (vk >= 'A' && vk <= 'Z')
        return KeyStroke{
            .key = Key::Letter, .letter = static_cast<char>(vk - 'A' + 'a'), .shift = shift};
    return std::nullopt;
}

// The name the game's accelerator table (AcceleratorCommand) knows a key by.
std::string AcceleratorKeyName(WPARAM vk) {
    struct Named {
        WPARAM vk;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {VK_OEM_MINUS, "-"},  {VK_ESCAPE, "Escape"},     {VK_F1, "F1"},
        {VK_RETURN, "Enter"}, {VK_SUBTRACT, "Subtract"},
    };
    for (const Named& n : kNames) {
        if (n.vk == vk)
            return n.name;
    }
    if (vk >= 'A' && vk <= 'Z')
        return std::string(1, static_cast<char>(vk - 'A' + 'a'));
    return {};
}

// A 32-bit top-down DIB section of this size; its pixels in *bits.
HBITMAP MakeDib(int width, int height, void** bits) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                   bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    return dib;
}

// An icon or cursor from a straight-alpha picture, each pixel magnified k
// times; the mask is where the picture is fully transparent.
HICON IconFromImage(const Image& image, int k, bool cursor, int hotX, int hotY) {
    const int w = image.width * k, h = image.height * k;
    void* bits = nullptr;
    HBITMAP colour = MakeDib(w, h, &bits);
    if (!colour)
        return nullptr;
    auto* out = static_cast<uint32_t*>(bits);
    const int maskStride = ((w + 15) / 16) * 2;  // rows of whole 16-bit words
    std::vector<uint8_t> mask(static_cast<size_t>(maskStride) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = image.pixels[static_cast<size_t>(y / k) * image.width + x / k];
            out[static_cast<size_t>(y) * w + x] = p;
            if ((p >> 24) == 0)
                mask[static_cast<size_t>(y) * maskStride + x / 8] |= 0x80 >> (x % 8);
        }
    }
    HBITMAP andMask = CreateBitmap(w, h, 1, 1, mask.data());
    ICONINFO info{};
    info.fIcon = cursor ? FALSE : TRUE;
    info.xHotspot = static_cast<DWORD>(hotX);
    info.yHotspot = static_cast<DWORD>(hotY);
    info.hbmMask = andMask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(andMask);
    return icon;
}

RECT WorkArea() {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

WinPlatform::WinPlatform(int scale, std::filesystem::path resourceDir)
    : resourceDir_(std::move(resourceDir)) {
    self = this;
    canvas_ = std::make_unique<Canvas>(kWindowWidth, kWindowHeight);
    canvas_->SetClip(kClientRect);
    canvas_->SetResourceDir(resourceDir_);
    startMs_ = static_cast<int64_t>(GetTickCount64());
    // Windows' default timer resolution (about 15.6 ms) would stretch every
    // wait of an animation; 1 ms for the life of the game.
    timeBeginPeriod(1);
    waitTimer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
    if (!waitTimer_)
        waitTimer_ = CreateWaitableTimerW(nullptr, TRUE, nullptr);

    const RECT area = WorkArea();
    const int areaW = area.right - area.left, areaH = area.bottom - area.top;
    if (scale >= 1 && scale <= 4) {
        scale_ = std::min(scale, FittingWindowScale(areaW, areaH));
        if (scale_ != scale)
            std::fprintf(stderr,
                         "vortle: scale %d does not fit the screen area of %d x %d: scale %d is "
                         "used\n",
                         scale, areaW, areaH, scale_);
    } else {
        scale_ = AutoWindowScale(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return;
    void* bits = nullptr;
    HBITMAP dib = MakeDib(kWindowWidth, kWindowHeight, &bits);
    if (!dib)
        return;
    dib_ = dib;
    dibPixels_ = static_cast<uint32_t*>(bits);
    HDC screen = GetDC(nullptr);
    dibDc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SelectObject(dibDc_, dib_);
    // The frame around the client area never changes.
    std::fill_n(dibPixels_, kWindowWidth * kWindowHeight, kBorderColour);
}

WinPlatform::~WinPlatform() {
    background_.reset();  // waits for the works still running
    ::PlaySoundW(nullptr, nullptr, 0);
    if (window_)
        ::DestroyWindow(window_);
    std::set<HICON> cursors;
    for (auto& entry : cursors_) {
        if (entry.second && entry.first != kArrowCursor && entry.first != kBusyCursor)
            cursors.insert(entry.second);
    }
    for (HICON cursor : cursors)
        DestroyIcon(cursor);
    if (icon_)
        DestroyIcon(icon_);
    if (dibDc_)
        DeleteDC(dibDc_);
    if (dib_)
        DeleteObject(dib_);
    if (waitTimer_)
        CloseHandle(waitTimer_);
    timeEndPeriod(1);
    canvas_.reset();
    self = nullptr;
}

int64_t WinPlatform::NowMs() {
    return static_cast<int64_t>(GetTickCount64()) - startMs_;
}

// ---------------------------------------------------------------------------
// Window

bool WinPlatform::CreateMainWindow(std::string_view title, WindowHandler* handler) {
    if (!Ready())
        return false;
    if (window_)
        DestroyWindow();
    const int w = kWindowWidth * scale_, h = kWindowHeight * scale_;
    const RECT area = WorkArea();
    const int x = area.left + (area.right - area.left - w) / 2;
    const int y = area.top + (area.bottom - area.top - h) / 2;
    handler_ = handler;
    window_ = CreateWindowExW(0, kWindowClass, win::Wide(title).c_str(), WS_POPUP | WS_SYSMENU, x,
                              y, w, h, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_) {
        handler_ = nullptr;
        std::fprintf(stderr, "vortle: cannot create the window (error %lu)\n", GetLastError());
        return false;
    }
    erasePending_ = false;
    if (std::filesystem::exists(resourceDir_ / (std::to_string(kWindowIconId) + ".png"))) {
        if (const Image* image = canvas_->LoadImage(kWindowIconId)) {
            icon_ = IconFromImage(*image, 1, false, 0, 0);
            if (icon_) {
                SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
                SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
            }
        }
    }
    return true;
}

void WinPlatform::ShowWindow() {
    if (!window_)
        return;
    ::ShowWindow(window_, SW_SHOW);
    TakeFocusBack();
    Present();
}

void WinPlatform::MinimizeWindow() {
    if (window_)
        ::ShowWindow(window_, SW_MINIMIZE);
}

void WinPlatform::DestroyWindow() {
    if (!window_)
        return;
    HWND window = window_;
    window_ = nullptr;
    ::DestroyWindow(window);
    timers_.Clear();
    erasePending_ = false;
}

void WinPlatform::TakeFocusBack() {
    if (!window_)
        return;
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    SetFocus(window_);
}

void WinPlatform::RedrawWindow(unsigned flags) {
    // Validating drops a repaint still pending, and an erase request
    // repaints once the running handler has returned.
    if (flags & kRedrawValidate)
        erasePending_ = false;
    if (flags & kRedrawErase)
        erasePending_ = true;
}

void WinPlatform::Erase() {
    if (window_ && handler_)
        handler_->OnEraseBkgnd();
}

int WinPlatform::DisplayBitsPerPixel() {
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return bits > 0 ? bits : 32;
}

Point WinPlatform::ClientOrigin() {
    if (!window_)
        return Point{kBorder, kBorder};
    RECT r;
    GetWindowRect(window_, &r);
    return Point{static_cast<int>(r.left) + kBorder * scale_,
                 static_cast<int>(r.top) + kBorder * scale_};
}

void WinPlatform::PaintTo(HDC dc) {
    const int w = kWindowWidth * scale_, h = kWindowHeight * scale_;
    if (scale_ == 1) {
        BitBlt(dc, 0, 0, w, h, dibDc_, 0, 0, SRCCOPY);
    } else {
        // Each pixel becomes a whole block, no smoothing.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, w, h, dibDc_, 0, 0, kWindowWidth, kWindowHeight, SRCCOPY);
    }
}

void WinPlatform::Present() {
    if (!window_ || !dibPixels_)
        return;
    const Canvas& canvas = *canvas_;
    const int cw = kClientRect.Width(), ch = kClientRect.Height();
    for (int y = 0; y < ch; ++y) {
        std::memcpy(dibPixels_ + static_cast<size_t>(y + kBorder) * kWindowWidth + kBorder,
                    canvas.Pixels() + static_cast<size_t>(y) * canvas.Width(),
                    static_cast<size_t>(cw) * 4);
    }
    GdiFlush();
    HDC dc = GetDC(window_);
    PaintTo(dc);
    ReleaseDC(window_, dc);
}

// ---------------------------------------------------------------------------
// Messages

intptr_t WinPlatform::HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    HWND window = window_;
    switch (message) {
        case WM_ERASEBKGND:
            // The window was shown or uncovered: the game repaints once the
            // running handler has returned (RunBusy: the picture as it was).
            erasePending_ = !busy_;
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintTo(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                ::SetCursor(CursorFor(busy_ ? kBusyCursor : cursor_));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            if (!busy_)
                DispatchMouse(message, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            // The modifiers as the messages carry them, in their order: keys
            // that queued up while a handler blocked keep the Ctrl they were
            // pressed with, which GetKeyState may no longer tell.
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            if (wParam == VK_CONTROL)
                ctrlDown_ = down;
            else if (wParam == VK_SHIFT)
                shiftDown_ = down;
            else if (wParam == VK_MENU)
                altDown_ = down;
            else if (message == WM_KEYDOWN && !busy_)
                DispatchKey(wParam);
            if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
                break;  // Alt+F4 and the like, as Windows handles them
            return 0;
        }
        case WM_KILLFOCUS:
            ctrlDown_ = shiftDown_ = altDown_ = false;
            break;
        case WM_CHAR:
            if (!busy_)
                DispatchChar(static_cast<unsigned>(wParam));
            return 0;
        case WM_CLOSE:
            if (busy_)
                quitPending_ = true;
            else
                DestroyWindow();
            return 0;
        case kWakeMessage:
            return 0;
        case WM_ENDSESSION:
            // The user logs off: the game ends now, once a file being saved is in place.
            if (wParam) {
                TheSystem().HoldQuit();
                ExitProcess(0);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WinPlatform::DispatchMouse(unsigned message, intptr_t lParam) {
    if (!window_ || !handler_)
        return;
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (x < 0 || y < 0)
        return;
    const Point p{x / scale_ - kBorder, y / scale_ - kBorder};
    if (!kClientRect.Contains(p))
        return;
    switch (message) {
        case WM_MOUSEMOVE:
            handler_->OnMouseMove(p);
            break;
        case WM_LBUTTONDOWN:
            handler_->OnLButtonDown(p);
            break;
        case WM_LBUTTONUP:
            handler_->OnLButtonUp(p);
            break;
        case WM_LBUTTONDBLCLK:
            handler_->OnLButtonDblClk(p);
            break;
        case WM_RBUTTONDOWN:
            handler_->OnRButtonDown(p);
            break;
        case WM_RBUTTONUP:
            handler_->OnRButtonUp(p);
            break;
        case WM_RBUTTONDBLCLK:
            handler_->OnRButtonDblClk(p);
            break;
        default:
            break;
    }
}

void WinPlatform::DispatchKey(uintptr_t vk) {
    if (!window_ || !handler_)
        return;
    const bool ctrl = ctrlDown_, shift = shiftDown_, alt = altDown_;
    dropChar_ = false;
    if (!ctrl && !alt) {
        if (const std::optional<KeyStroke> press = PlayKey(vk, shift)) {
            if (handler_->OnKey(*press)) {
                // The key was used: the character it types, which follows
                // it, is not.
                dropChar_ = true;
                return;
            }
        }
    }
    if (!window_ || !handler_ || shift || alt)
        return;
    if (const std::optional<int> command = AcceleratorCommand(AcceleratorKeyName(vk), ctrl))
        handler_->OnCommand(*command);
}

void WinPlatform::DispatchChar(unsigned unit) {
    if (!window_ || !handler_)
        return;
    if (dropChar_) {
        dropChar_ = false;
        return;
    }
    // A character beyond the first plane comes in two halves.
    if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate_ = unit;
        return;
    }
    unsigned cp = unit;
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!highSurrogate_)
            return;
        cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
    }
    highSurrogate_ = 0;
    // Enter, Escape, Tab and Ctrl+letter come as commands or keys; only
    // text and Backspace are characters.
    if (cp == 8 || (cp >= 32 && cp != 127))
        handler_->OnChar(cp);
}

// ---------------------------------------------------------------------------
// Timers, the loop and waiting

void WinPlatform::SetTimer(int id, int periodMs) {
    timers_.Set(id, periodMs, NowMs());
}

bool WinPlatform::FireOneDueTimer() {
    if (!window_ || !handler_)
        return false;
    const std::optional<int> id = timers_.TakeDue(NowMs());
    if (!id)
        return false;
    handler_->OnTimer(*id);
    return true;
}

void WinPlatform::RunInBackground(std::function<void()> work, std::function<void()> done) {
    HWND window = window_;
    background_->Start(std::move(work), std::move(done), [window] {
        if (window)
            PostMessageW(window, kWakeMessage, 0, 0);
    });
}

bool WinPlatform::PeekAndDispatchOne() {
    if (!window_)
        return false;
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            DestroyWindow();
            return true;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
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

int WinPlatform::Run() {
    // Input first, then a pending repaint, then timers, as the Windows
    // message queue orders them; the screen is shown whenever nothing is left.
    while (window_) {
        if (PeekAndDispatchOne())
            continue;
        Present();
        const int wait = timers_.MsToNext(NowMs());
        MsgWaitForMultipleObjectsEx(0, nullptr, wait < 0 ? INFINITE : static_cast<DWORD>(wait),
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    return 0;
}

void WinPlatform::RunBusy(const std::function<void()>& work) {
    if (!window_) {
        work();
        return;
    }
    HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&work, finished] {
        work();
        SetEvent(finished);
    });
    busy_ = true;
    ::SetCursor(CursorFor(kBusyCursor));
    Present();
    for (;;) {
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(1, &finished, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0)
            break;
        // The window repaints from what was drawn; the game's own input is
        // dropped by the window procedure until the work has ended.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitPending_ = true;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    worker.join();
    CloseHandle(finished);
    busy_ = false;
    POINT pointer;
    if (window_ && ::GetCursorPos(&pointer) && WindowFromPoint(pointer) == window_)
        ::SetCursor(CursorFor(cursor_));
    if (quitPending_)
        DestroyWindow();
}

void WinPlatform::Sleep(int ms) {
    Present();
    const auto now = PacedWaits::Clock::now();
    const auto deadline = waits_.Next(ms, now);
    if (deadline <= now)
        return;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
    // A waitable timer ends the wait at its deadline to the tenth of a
    // millisecond where Windows has high-resolution timers; Sleep's whole
    // milliseconds otherwise.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(left.count()) * 10;
    if (waitTimer_ && SetWaitableTimer(waitTimer_, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(waitTimer_, INFINITE);
    } else {
        ::Sleep(static_cast<DWORD>((left.count() + 999) / 1000));
    }
}

// ---------------------------------------------------------------------------
// Pointer and cursors

HICON WinPlatform::CursorFor(int cursorId) {
    auto it = cursors_.find(cursorId);
    if (it != cursors_.end())
        return it->second;
    HICON cursor = nullptr;
    if (cursorId != kArrowCursor && cursorId != kBusyCursor &&
        std::filesystem::exists(resourceDir_ / (std::to_string(cursorId) + ".png"))) {
        if (const Image* image = canvas_->LoadImage(cursorId))
            cursor =
                IconFromImage(*image, scale_, true, kCursorHotX * scale_, kCursorHotY * scale_);
    }
    if (!cursor) {
        // The system's cursors; the arrow stands in for a missing picture.
        cursor = LoadCursorW(nullptr, cursorId == kBusyCursor ? IDC_WAIT : IDC_ARROW);
        cursors_[cursorId] = cursor;
        if (cursorId != kArrowCursor && cursorId != kBusyCursor)
            cursors_[cursorId] = CursorFor(kArrowCursor);
        return cursors_[cursorId];
    }
    cursors_[cursorId] = cursor;
    return cursor;
}

void WinPlatform::SetCursor(int cursorId) {
    cursor_ = cursorId;
    if (busy_)
        return;
    // Every mouse handler asserts the cursor again: only a change reaches
    // the display.
    HICON cursor = CursorFor(cursorId);
    if (cursor != ::GetCursor())
        ::SetCursor(cursor);
}

Point WinPlatform::GetCursorPos() {
    POINT p{0, 0};
    ::GetCursorPos(&p);
    const Point screen{static_cast<int>(p.x), static_cast<int>(p.y)};
    return window_ ? LogicalPointer(screen, ClientOrigin(), scale_) : screen;
}

void WinPlatform::SetCursorPos(Point screen) {
    if (window_)
        screen = ScreenPointer(screen, ClientOrigin(), scale_);
    ::SetCursorPos(screen.x, screen.y);
}

// ---------------------------------------------------------------------------
// Sound

void WinPlatform::PlaySound(std::string_view fileName, bool wait) {
    // A new sound replaces the one playing; a missing file, or a machine
    // without a sound device, stays silent.
    const std::wstring file = (resourceDir_ / std::filesystem::path(win::Wide(fileName))).wstring();
    ::PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | (wait ? 0 : SND_ASYNC));
}

}  // namespace plat
