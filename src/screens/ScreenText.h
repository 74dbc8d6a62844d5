#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "presentation/Colours.h"

// Small drawing helpers shared by the menu and information screens.
namespace screens {
constexpr plat::Colour kDeepOrange = plat::Rgb(255, 104, 0);
constexpr plat::Colour kPurple = plat::Rgb(128, 0, 128);
constexpr plat::Colour kCyan = plat::Rgb(0, 255, 255);
constexpr plat::Colour kGrey = plat::Rgb(128, 128, 128);

// Piece colours of the frame families.
constexpr int kOrangePieces = 1;
constexpr int kBluePieces = 2;
constexpr int kPurplePieces = 3;
constexpr int kGreenPieces = 4;
constexpr int kWhitePieces = 5;

inline plat::Canvas& Screen() {
    return plat::ThePlatform().GetCanvas();
}

// Text on whatever is already there.
inline void Text(std::string_view text, plat::Rect rect, unsigned format, plat::FontHandle font,
                 plat::Colour colour) {
    Screen().DrawText(text, rect, format, {font, colour, plat::BkMode::Transparent, plat::kBlack});
}

// Text on a black ground that covers the lines it takes.
inline void TextOnBlack(std::string_view text, plat::Rect rect, unsigned format,
                        plat::FontHandle font, plat::Colour colour) {
    Screen().DrawText(text, rect, format, {font, colour, plat::BkMode::Opaque, plat::kBlack});
}

// The character as UTF-8.
inline std::string Utf8(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Removes the whole last character of a UTF-8 text, however many bytes it
// takes; an empty text stays empty.
inline void EraseLastCharacter(std::string& text) {
    if (text.empty()) {
        return;
    }
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.erase(end);
}

}  // namespace screens
