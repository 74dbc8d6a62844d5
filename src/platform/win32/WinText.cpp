// Text between the game's UTF-8 and the system's UTF-16, and the ANSI code
// page of the narrow calls.

#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/win32/WinApi.h"

namespace plat {

namespace win {

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

}  // namespace win

std::string InAnsiCodePage(std::string_view utf8) {
    const std::wstring wide = win::Wide(utf8);
    if (wide.empty())
        return {};
    // No best fit: a letter the code page lacks is not swapped for a look-alike (Ł for L),
    // which would make another word of a name; the reader sees that one was lost.
    const int length = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0,
                                      "?", nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, out.data(), n, "?",
                        nullptr);
    return out;
}

}  // namespace plat
