#pragma once

#include <cstddef>
#include <string_view>

#include "platform/Canvas.h"

// Some words are drawn with their letter O left out (two blanks in the text)
// and a spinning piece in its place. The piece is placed from the text as the
// font renders it: centred across the gap between the lettering on either
// side of the blanks (a line that starts with the blanks starts its gap where
// the line starts), centred up and down where the letter would stand, and no
// larger than the gap holds, so that it covers no lettering pixel.
struct GapPiece {
    plat::Point at;      // top-left corner of the piece's 32x32 frame
    int restFrame = 1;   // the largest frame (1 full size .. 42 a speck) that fits
    plat::Rect visible;  // the lit part of that frame on the screen
};

// `blanks` is the index of the first of the two blanks in the text, drawn in
// the rectangle with the format and font; `letter` is the letter left out
// ("O" or "o"); `largestFrame` the largest picture the screen would show
// there. Measures with the platform's canvas and leaves its pixels as they were.
GapPiece PieceInGap(std::string_view text, plat::Rect rect, unsigned format, plat::FontHandle font,
                    std::size_t blanks, std::string_view letter, int largestFrame);

// The frame argument for step `step` (1 up) of a piece's grow animation drawn
// with DrawFrameAt's reversed order (direction +1): the piece grows until it
// reaches its resting frame and then stays; steps past that draw nothing.
int GrowStepFrame(int step, int restFrame);
