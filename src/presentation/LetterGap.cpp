#include "presentation/LetterGap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "presentation/Sprites.h"

namespace {

// The rows and columns that hold lettering when `text` is drawn alone in the
// rectangle. Draws on the canvas; the caller restores it.
std::vector<bool> InkOf(plat::Canvas& canvas, std::string_view text, plat::Rect rect,
                        unsigned format, plat::FontHandle font) {
    canvas.FillRect(rect, plat::kBlack);
    canvas.DrawText(text, rect, format, {font, plat::Rgb(255, 255, 255)});
    std::vector<bool> ink(static_cast<size_t>(rect.Width()) * rect.Height());
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            ink[static_cast<size_t>(y - rect.top) * rect.Width() + (x - rect.left)] =
                canvas.PixelAt(x, y) != plat::kBlack;
        }
    }
    return ink;
}

// The lit box of a frame picture, relative to its corner.
plat::Rect LitBox(const plat::Image& img) {
    plat::Rect box{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if ((img.pixels[static_cast<size_t>(y) * img.width + x] >> 24) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

}  // namespace

GapPiece PieceInGap(std::string_view text, plat::Rect rect, unsigned format, plat::FontHandle font,
                    std::size_t blanks, std::string_view letter, int largestFrame) {
    plat::Canvas& canvas = plat::ThePlatform().GetCanvas();
    rect = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, canvas.Width()),
            std::min(rect.bottom, canvas.Height())};
    GapPiece piece;
    piece.restFrame = std::clamp(largestFrame, 1, 42);
    if (rect.Width() <= 0 || rect.Height() <= 0 || blanks + 2 > text.size()) {
        return piece;
    }

    // Where the line starts and where the blanks lie, as the text is laid out.
    const int lineWidth = canvas.MeasureText(text, font).x;
    int lineLeft = rect.left;
    if (format & plat::kTextCenter) {
        lineLeft = rect.left + (rect.Width() - lineWidth) / 2;
    } else if (format & plat::kTextRight) {
        lineLeft = rect.right - lineWidth;
    }
    const int blanksLeft = lineLeft + canvas.MeasureText(text.substr(0, blanks), font).x;
    const int blanksRight = lineLeft + canvas.MeasureText(text.substr(0, blanks + 2), font).x;
    const int middle = std::clamp((blanksLeft + blanksRight) / 2, rect.left, rect.right - 1);

    // Render the text, then the letter, in the rectangle and put the pixels back.
    std::vector<uint32_t> saved;
    saved.reserve(static_cast<size_t>(rect.Width()) * rect.Height());
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uint32_t* row = canvas.Pixels() + static_cast<size_t>(y) * canvas.Width();
        saved.insert(saved.end(), row + rect.left, row + rect.right);
    }
    const plat::Rect savedClip = canvas.Clip();
    canvas.SetClip(rect);
    const std::vector<bool> ink = InkOf(canvas, text, rect, format, font);
    const std::vector<bool> letterInk = InkOf(canvas, letter, rect, plat::kTextLeft, font);
    canvas.SetClip(savedClip);
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::copy_n(saved.begin() + static_cast<long>(y - rect.top) * rect.Width(), rect.Width(),
                    canvas.MutablePixels() + static_cast<size_t>(y) * canvas.Width() + rect.left);
    }

    auto columnInked = [&](const std::vector<bool>& m, int x) {
        if (x < rect.left || x >= rect.right)
            return false;  // the text draws nothing outside its rectangle
        for (int y = 0; y < rect.Height(); ++y) {
            if (m[static_cast<size_t>(y) * rect.Width() + (x - rect.left)])
                return true;
        }
        return false;
    };
    int letterTop = rect.bottom, letterBottom = rect.top;
    for (int y = 0; y < rect.Height(); ++y) {
        for (int x = 0; x < rect.Width(); ++x) {
            if (letterInk[static_cast<size_t>(y) * rect.Width() + x]) {
                letterTop = std::min(letterTop, rect.top + y);
                letterBottom = std::max(letterBottom, rect.top + y + 1);
            }
        }
    }
    if (letterTop >= letterBottom) {
        letterTop = rect.top;
        letterBottom = rect.bottom;
    }

    // Towards a letter the gap reaches its ink. Towards a word space, the
    // line's start or its end it reaches as far as the letter would stand: the
    // two blanks are narrower than an O, and the piece may be as large as the
    // letter is high, across the blanks' far edge up to the next ink.
    const bool letterBefore = blanks > 0 && text[blanks - 1] != ' ';
    const bool letterAfter = blanks + 2 < text.size() && text[blanks + 2] != ' ';
    const int letterHeight = letterBottom - letterTop;
    const int leftLimit = letterBefore
                              ? std::max(rect.left, lineLeft)
                              : std::max(0, std::min(blanksLeft, blanksRight - letterHeight));
    const int rightLimit =
        letterAfter ? rect.right
                    : std::min(canvas.Width(), std::max(blanksRight, blanksLeft + letterHeight));
    int gapLeft = middle, gapRight = middle;
    while (gapLeft > leftLimit && !columnInked(ink, gapLeft - 1))
        --gapLeft;
    while (gapRight < rightLimit && !columnInked(ink, gapRight))
        ++gapRight;
    // The largest frame whose lit part fits the gap with a pixel to spare on
    // each side.
    const int room = gapRight - gapLeft - 2;
    plat::Rect box{};
    for (int frame = piece.restFrame; frame <= 42; ++frame) {
        const plat::Image* img = canvas.LoadIcon(FrameIconId(1, frame));
        if (!img) {
            break;
        }
        box = LitBox(*img);
        piece.restFrame = frame;
        if (box.Width() <= room) {
            break;
        }
    }
    // Centre the lit part in the gap across and on the letter up and down.
    const double centreX = (gapLeft + gapRight) / 2.0, centreY = (letterTop + letterBottom) / 2.0;
    piece.at = {static_cast<int>(std::floor(centreX - (box.left + box.right) / 2.0 + 0.5)),
                static_cast<int>(std::floor(centreY - (box.top + box.bottom) / 2.0 + 0.5))};
    piece.visible = {piece.at.x + box.left, piece.at.y + box.top, piece.at.x + box.right,
                     piece.at.y + box.bottom};
    return piece;
}

int GrowStepFrame(int step, int restFrame) {
    // DrawFrameAt with direction +1 draws frame 44 - step.
    return step <= 44 - restFrame ? step : 0;
}
