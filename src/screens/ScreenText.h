#pragma once

#include <string_view>

#include "presentation/Colours.h"
#include "presentation/platform/Platform.h"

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

}  // namespace screens
