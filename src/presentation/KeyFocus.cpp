/*
 * Lets the keyboard reach what a pointer can: key strokes become steps through a list or across
 * the board, and Enter becomes a click at the middle of the reached target. One frame and one
 * cursor hold the state for all callers, so at most one ring is on the canvas, together with the
 * pixels needed to take it off again. The item and board handlers take the ring off before they
 * run a click and draw it again only if the screen or game goes on. Code that repaints the canvas
 * under a ring must call ForgetKeyFrame, or a later HideKeyFrame would put old pixels over the new
 * picture.
 */
#include "presentation/KeyFocus.h"

#include <algorithm>
#include <vector>

#include "presentation/Colours.h"
#include "presentation/GameButtons.h"
#include "presentation/Layout.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"

namespace {

constexpr plat::Colour kFrameColour = kYellow;
constexpr int kColumns = 10;
constexpr int kRows = 10;

struct Frame {
    bool shown = false;
    plat::Rect inner;
    std::vector<uint32_t> under;  // the ring's pixels, row by row, before it was drawn
};

// Column and row stay within 1 to 10. This `shown` is separate from the frame's: it decides
// whether the next arrow moves the cursor or only reveals it.
struct Cursor {
    int column = 1;
    int row = kRows;
    bool shown = false;
};

Frame frame;
Cursor cursor;

// The ring's pixels inside the canvas's clip, in a fixed order.
template <typename Visit>
void ForEachRingPixel(plat::Rect inner, Visit visit) {
    const plat::Canvas& canvas = plat::ThePlatform().GetCanvas();
    const plat::Rect clip = canvas.Clip();
    const plat::Rect outer{inner.left - kKeyFrameWidth, inner.top - kKeyFrameWidth,
                           inner.right + kKeyFrameWidth, inner.bottom + kKeyFrameWidth};
    // Both bounds are cut to the clip, so a ring that is partly outside it is visited only in
    // part. A whole ring around a 32 x 32 cell has 36 * 36 - 32 * 32 = 272 pixels.
    for (int y = std::max(outer.top, clip.top); y < std::min(outer.bottom, clip.bottom); ++y) {
        for (int x = std::max(outer.left, clip.left); x < std::min(outer.right, clip.right); ++x) {
            if (!inner.Contains({x, y})) {
                visit(static_cast<size_t>(y) * canvas.Width() + x);
            }
        }
    }
}

}  // namespace

void ShowKeyFrame(plat::Rect inner) {
    // The old ring has to go first: its saved pixels are about to be cleared, and where the two
    // rings overlap its colour would be saved as if it were background.
    HideKeyFrame();
    uint32_t* pixels = plat::ThePlatform().GetCanvas().MutablePixels();
    frame.under.clear();
    ForEachRingPixel(inner, [&](size_t i) {
        frame.under.push_back(pixels[i]);
        pixels[i] = plat::PixelOf(kFrameColour);
    });
    frame.inner = inner;
    frame.shown = true;
}

void HideKeyFrame() {
    if (!frame.shown) {
        return;
    }
    uint32_t* pixels = plat::ThePlatform().GetCanvas().MutablePixels();
    size_t n = 0;
    // The walk repeats the one in ShowKeyFrame, so the n-th saved pixel returns to the place it
    // came from. That needs the same canvas size and clip as when the ring was drawn; the test on
    // n keeps the read inside `under`.
    ForEachRingPixel(frame.inner, [&](size_t i) {
        if (n < frame.under.size()) {
            pixels[i] = frame.under[n++];
        }
    });
    ForgetKeyFrame();
}

void ForgetKeyFrame() {
    frame.shown = false;
    frame.under.clear();
}

bool KeyFrameShown() {
    return frame.shown;
}

plat::Rect KeyFrameInner() {
    return frame.inner;
}

int KeyStep(const plat::KeyStroke& key) {
    switch (key.key) {
        case plat::Key::Right:
        case plat::Key::Down:
            return 1;
        case plat::Key::Left:
        case plat::Key::Up:
            return -1;
        case plat::Key::Tab:
            return key.shift ? -1 : 1;
        default:
            return 0;
    }
}

int StepIndex(int current, int count, int step) {
    if (count <= 0) {
        return -1;
    }
    // An index outside the list counts as none, so a stale position restarts at an end.
    if (current < 0 || current >= count) {
        return step > 0 ? 0 : count - 1;
    }
    // In C++ the remainder of a negative number is negative, hence the added count. With count 9,
    // a step of -1 from 0 gives -1, then 8; a step of 1 from 8 gives 9, then 0.
    return ((current + step) % count + count) % count;
}

plat::Point Centre(plat::Rect r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The order is rebuilt at every key, so buttons that `shown` now refuses drop out. `hot` holds a
// button's number, not its place in the list, and a lit button that has dropped out counts as none
// lit.
bool KeyTextButtons(std::span<const TextButton> buttons, int& hot, const plat::KeyStroke& key,
                    void (*click)(plat::Point), bool (*shown)(int number)) {
    std::vector<const TextButton*> order;
    for (const TextButton& button : buttons) {
        if (!shown || shown(button.number)) {
            order.push_back(&button);
        }
    }
    // Only buttons with exactly equal tops are taken as one line and ordered left to right.
    std::stable_sort(order.begin(), order.end(), [](const TextButton* a, const TextButton* b) {
        return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
    });
    const auto lit = std::find_if(order.begin(), order.end(),
                                  [&](const TextButton* b) { return b->number == hot; });
    const int current = lit == order.end() ? -1 : static_cast<int>(lit - order.begin());
    if (const int step = KeyStep(key); step != 0) {
        const int next = StepIndex(current, static_cast<int>(order.size()), step);
        if (next >= 0) {
            LightTextButton(buttons, hot, order[next]->number, shown);
        }
        // A step key counts as used even when no button is shown.
        return true;
    }
    if (key.key == plat::Key::Enter && current >= 0 && click) {
        click(Centre(order[current]->rect));
        return true;
    }
    return false;
}

bool KeyFocusItems(std::span<const FocusItem> items, std::span<const TextButton> buttons, int& hot,
                   const plat::KeyStroke& key, void (*click)(plat::Point),
                   bool (*shown)(int number)) {
    std::vector<const FocusItem*> order;
    for (const FocusItem& item : items) {
        if (item.button == 0 || !shown || shown(item.button)) {
            order.push_back(&item);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const FocusItem* a, const FocusItem* b) {
        return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
    });
    // There are two marks for the reached item: `hot` for a text button and the frame's rectangle
    // for anything else. A framed item must therefore keep the same rectangle from one key to the
    // next, or it is no longer found.
    const auto reached = std::find_if(order.begin(), order.end(), [&](const FocusItem* item) {
        return item->button != 0 ? item->button == hot
                                 : KeyFrameShown() && KeyFrameInner() == item->rect;
    });
    const int current = reached == order.end() ? -1 : static_cast<int>(reached - order.begin());
    if (const int step = KeyStep(key); step != 0) {
        const int next = StepIndex(current, static_cast<int>(order.size()), step);
        if (next < 0) {
            return true;
        }
        const FocusItem& item = *order[next];
        // The ring goes before the button is lit, so that its saved pixels cannot land on top of
        // the new drawing.
        HideKeyFrame();
        LightTextButton(buttons, hot, item.button, shown);
        if (item.button == 0) {
            ShowKeyFrame(item.rect);
        }
        return true;
    }
    if (key.key != plat::Key::Enter || current < 0) {
        return false;
    }
    // The click runs on the screen without the frame, which comes back
    // around the item when the screen stays.
    const FocusItem item = *order[current];
    // Noted before the click, which may change the screen; the comparison afterwards keeps the
    // ring off a screen that the item does not belong to.
    const ScreenState state = gameState.screenState;
    HideKeyFrame();
    click(Centre(item.rect));
    if (item.button == 0 && gameState.screenState == state) {
        ShowKeyFrame(item.rect);
    }
    return true;
}

// Cells repeat every 34 pixels and leave a gap of 2, which the frame's width just fills without
// touching a neighbour. Column 1, row 10 gives left 2, top 308, right 34, bottom 340.
plat::Rect CellSquare(int column, int row) {
    return {34 * column - 32, 34 * row - 32, 34 * column, 34 * row};
}

plat::Point BoardCursorCell() {
    return {cursor.column, cursor.row};
}

// While the board takes no moves no key is used, so the caller can still handle it. Space and
// Enter play the cursor's cell even if the cursor was hidden.
bool BoardCursorKey(const plat::KeyStroke& key, void (*click)(plat::Point), bool (*playing)()) {
    if (!playing()) {
        return false;
    }
    int dc = 0;
    int dr = 0;
    switch (key.key) {
        case plat::Key::Left:
            dc = -1;
            break;
        case plat::Key::Right:
            dc = 1;
            break;
        case plat::Key::Up:
            dr = -1;
            break;
        case plat::Key::Down:
            dr = 1;
            break;
        case plat::Key::Space:
        case plat::Key::Enter: {
            // The click runs with the frame gone, as a pointer's would; the
            // frame comes back on the board as the move left it.
            HideKeyFrame();
            cursor.shown = true;
            click(Centre(CellSquare(cursor.column, cursor.row)));
            // Asked again because the click may have ended the play; then the ring stays off and
            // the next arrow only reveals the cursor.
            if (playing()) {
                ShowKeyFrame(CellSquare(cursor.column, cursor.row));
            } else {
                cursor.shown = false;
            }
            return true;
        }
        default:
            return false;
    }
    if (cursor.shown) {
        // Right at column 10 gives 11, which is clamped back to 10; the key still counts as used.
        cursor.column = std::clamp(cursor.column + dc, 1, kColumns);
        cursor.row = std::clamp(cursor.row + dr, 1, kRows);
    }
    cursor.shown = true;
    ShowKeyFrame(CellSquare(cursor.column, cursor.row));
    return true;
}

void ShowBoardCursor() {
    cursor.shown = true;
    ShowKeyFrame(CellSquare(cursor.column, cursor.row));
}

void HideBoardCursor() {
    HideKeyFrame();
    cursor.shown = false;
}

void BoardCursorPointer(plat::Point p) {
    HideKeyFrame();
    cursor.shown = false;
    // A point in the gap between cells, such as x = 35, lies in no square and leaves the cursor on
    // its last cell.
    for (int column = 1; column <= kColumns; ++column) {
        for (int row = 1; row <= kRows; ++row) {
            if (CellSquare(column, row).Contains(p)) {
                cursor.column = column;
                cursor.row = row;
                return;
            }
        }
    }
}

bool PlayAgainKey(const plat::KeyStroke& key, void (*click)(plat::Point)) {
    if (key.key == plat::Key::Letter && (key.letter == 'y' || key.letter == 'n')) {
        click(Centre(key.letter == 'y' ? yesButtonRect : noButtonRect));
        return true;
    }
    if (const int step = KeyStep(key); step != 0) {
        // playAgainHot is 0 for none, 1 for Yes and 2 for No, while StepIndex counts from 0 with
        // -1 for none, hence the shift both ways. With none lit, Right gives 0 and so Yes, Left
        // gives 1 and so No.
        const int next = StepIndex(gameState.view.playAgainHot - 1, 2, step) + 1;
        // The prompt lights one word over the other one unlit, as the pointer
        // leaves it: from one lit word to the other the prompt goes unlit first.
        if (gameState.view.playAgainHot != 0) {
            MutableView().playAgainHot = 0;
            DrawPlayAgainPrompt();
        }
        MutableView().playAgainHot = next;
        DrawPlayAgainPrompt();
        return true;
    }
    if (key.key == plat::Key::Enter &&
        (gameState.view.playAgainHot == 1 || gameState.view.playAgainHot == 2)) {
        click(Centre(gameState.view.playAgainHot == 1 ? yesButtonRect : noButtonRect));
        return true;
    }
    return false;
}

// No pixels are touched: a ring still on the canvas stays there until something is drawn over it.
void ResetKeyFocus() {
    ForgetKeyFrame();
    cursor = Cursor{};
}
