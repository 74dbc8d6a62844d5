#pragma once

#include <span>

#include "platform/Geometry.h"
#include "platform/Platform.h"
#include "presentation/TextButtons.h"

// Play without a mouse: the keyboard's frame, the board's cell cursor and the
// highlight that the arrow keys move through a screen's items. Each screen's
// key handler is built from these.

// The frame: a ring two pixels wide just outside a rectangle (a board cell,
// a picture, a digit). What it covers is kept and put back when it goes, so
// a screen whose frame is hidden looks exactly as it did before.
void ShowKeyFrame(plat::Rect inner);
// Puts back what the frame covered.
void HideKeyFrame();
// The screen was drawn anew under the frame: nothing is put back.
void ForgetKeyFrame();
bool KeyFrameShown();
// The rectangle the frame surrounds (meaningful while it shows).
plat::Rect KeyFrameInner();
constexpr int kKeyFrameWidth = 2;

// +1 for a key that steps forward through a list (Right, Down, Tab), -1 for
// one that steps back (Left, Up, Shift+Tab), 0 for any other.
int KeyStep(const plat::KeyStroke& key);
// Where a step from `current` (0 to count - 1, or -1 for none) lands, going
// round at both ends; from none, forward is the first and back the last.
int StepIndex(int current, int count, int step);
plat::Point Centre(plat::Rect r);

// Text buttons: the arrow keys and Tab light the next shown button in reading
// order, as the pointer would; Enter clicks the lit one. Returns whether the
// key was used.
bool KeyTextButtons(std::span<const TextButton> buttons, int& hot, const plat::KeyStroke& key,
                    void (*click)(plat::Point), bool (*shown)(int number) = nullptr);

// One thing a screen's keys can reach: a text button (lit as the pointer
// lights it) or, with `button` 0, anything else (a picture, a digit), which
// gets the frame. Enter clicks the middle of its rectangle.
struct FocusItem {
    plat::Rect rect;
    int button = 0;  // the text button's number, or 0
};

// The arrow keys and Tab move through the items in reading order (the text
// buttons `shown` refuses are passed over); Enter clicks the reached one.
bool KeyFocusItems(std::span<const FocusItem> items, std::span<const TextButton> buttons, int& hot,
                   const plat::KeyStroke& key, void (*click)(plat::Point),
                   bool (*shown)(int number) = nullptr);

// The board's cell cursor. `playing` says whether the board takes moves now;
// `click` is the screen's click, which Space and Enter call at the cell's
// centre. The arrows move the cursor one cell, stopping at the edges; the
// first arrow after a pointer move only shows it, at the cell under the
// pointer or the last one (the bottom-left cell at first).
bool BoardCursorKey(const plat::KeyStroke& key, void (*click)(plat::Point), bool (*playing)());
// Shows the frame on the cursor's cell, without moving it; hides it, so that
// the next arrow shows it there again.
void ShowBoardCursor();
void HideBoardCursor();
// A pointer move on a board screen: the frame goes, the cell under the
// pointer becomes the cursor's.
void BoardCursorPointer(plat::Point p);
// The cursor's cell, column and row 1 to 10.
plat::Point BoardCursorCell();
// The 32 x 32 square of a board cell.
plat::Rect CellSquare(int column, int row);

// The play-again prompt: Y and N answer it, the arrows light Yes or No and
// Enter takes the lit one; `click` is the screen's click.
bool PlayAgainKey(const plat::KeyStroke& key, void (*click)(plat::Point));

// Back to the start: no frame, the cursor on the bottom-left cell.
void ResetKeyFocus();
