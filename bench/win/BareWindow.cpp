// The yardstick of the Windows edition's start-up benchmark: the barest
// Win32 window (the win-spike's --window mode): a 600 x 350 WS_POPUP window
// painted from a 32-bit DIB section in one colour, shown, then left until it
// is closed.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

// Fills a bitmap with one colour once, then answers each WM_PAINT by copying it to the window. The
// memory device context is global because both wmain and the window procedure use it, and it must
// hold the bitmap before the window is shown.
constexpr int kWidth = 600, kHeight = 350;
HDC memory = nullptr;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Nonzero says the background is dealt with: the blit covers the whole client area.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also validates the update region; without it Windows would keep sending
            // WM_PAINT.
            HDC dc = BeginPaint(window, &paint);
            BitBlt(dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int wmain() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    // A negative height makes the rows run top-down.
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SelectObject(memory, dib);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so all 600 * 350 = 210000 form one run.
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = 0x3060C0;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassW(&windowClass);
    // WS_POPUP has no frame, so the client area is the full 600 x 350; a 1920 x 1080 screen puts
    // it at (660, 365).
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Bare Window", WS_POPUP,
                                  (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, kWidth, kHeight,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    // Sends WM_PAINT straight to the procedure, so the first paint precedes the message loop.
    UpdateWindow(window);
    MSG message;
    // Ends on WM_QUIT (0) and on an error (-1).
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
