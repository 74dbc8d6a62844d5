/*
 * Puts hand-made boards into the live session and compares parts of the screen with what a drawing
 * would paint there. Both board helpers write the cells and the last column first, then restart
 * the session from that position and redraw. The pixel checks use the canvas itself as scratch
 * space and put the picture back before they compare.
 */
#include "ModesFixture.h"

#include <cstdlib>
#include <filesystem>

#include "BoardFixture.h"
#include "presentation/BoardPainting.h"
#include "presentation/ScorePanel.h"
#include "state/GameState.h"

void ModeTest::UseBoard(const std::vector<std::string>& rows) {
    SetBoard(rows);
    int columns = 0;
    // Row 10 is the bottom one, so the count stops at the first column without a bottom piece:
    // pieces under columns 1 to 3 only give 3.
    while (columns < 10 && LiveBoard().board[columns + 1][10] != 0)
        ++columns;
    LiveBoard().lastColumn = columns;
    // The restart copies the position as the session's origin and start, so the cells and last
    // column must be final by now.
    BeginLiveHere();
    MutableView().boardNeedsFullDraw = false;
    DrawBoard();
}

void ModeTest::UseGroupOf(int size) {
    for (int i = 0; i < 100; ++i) {
        const int column = 1 + i / 10;
        // Cell 0 is column 1, row 10; cell 9 is column 1, row 1; cell 10 starts column 2 at row
        // 10. The filler's values run from 2 to 4 and so never equal the group's 1.
        const int row = 10 - i % 10;
        // Neighbouring cells of the filler always differ.
        LiveBoard().board[column][row] = i < size ? 1 : (column + row) % 3 + 2;
    }
    LiveBoard().lastColumn = 10;
    BeginLiveHere();
    MutableView().boardNeedsFullDraw = false;
    DrawBoard();
}

::testing::AssertionResult ModeTest::Shows(plat::Rect rect, const std::function<void()>& draw) {
    plat::Canvas& canvas = Screen();
    const std::vector<uint32_t> shown = Pixels();
    canvas.FillRect(rect, plat::kBlack);
    draw();
    const std::vector<uint32_t> expected = Pixels();
    std::copy(shown.begin(), shown.end(), canvas.MutablePixels());

    int differing = 0;
    int inked = 0;
    plat::Point first{-1, -1};
    for (int y = rect.top; y < rect.bottom; ++y) {
        // The right edge alone is cut to the canvas; the other edges must lie inside it, as they
        // index the pixels directly.
        for (int x = rect.left; x < rect.right && x < canvas.Width(); ++x) {
            const size_t i = static_cast<size_t>(y) * canvas.Width() + x;
            if (expected[i] != 0)
                ++inked;
            if (shown[i] != expected[i]) {
                if (differing++ == 0)
                    first = {x, y};
            }
        }
    }
    // Without this, a drawing that painted nothing would match any black rectangle and the check
    // would prove nothing.
    if (inked == 0) {
        return ::testing::AssertionFailure() << "the expected drawing leaves the rectangle black";
    }
    if (differing != 0) {
        return ::testing::AssertionFailure()
               << differing << " pixels differ, the first at (" << first.x << "," << first.y << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ModeTest::ShowsText(std::string_view text, plat::Rect rect,
                                               plat::FontHandle font, plat::Colour colour) {
    return Shows(rect,
                 [&] {
                     Screen().DrawText(text, rect, plat::kTextLeft,
                                       {font, colour, plat::BkMode::Transparent, plat::kBlack});
                 })
           << " for \"" << text << "\"";
}

::testing::AssertionResult ModeTest::IsBlack(plat::Rect rect) {
    const plat::Canvas& canvas = Screen();
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right && x < canvas.Width(); ++x) {
            if (canvas.PixelAt(x, y) != plat::kBlack) {
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is lit";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
