// The pages that list the keyboard commands, reached from the options screen:
// the commands of the first page, and a second page with the keys that came
// since (play without a mouse, undo, the board number and the rest).

#include "screens/ShortcutKeys.h"

#include <span>

#include "presentation/Layout.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/Options.h"
#include "screens/ScreenText.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

using namespace screens;

namespace {

// Shows the keyboard commands on two pages that share one screen state. The page number in
// shortcutsPage decides both the text and the button list, and drawing, clicks, hover and keys all
// ask PageButtons for that list, so they agree on what is on screen. Turning the page changes the
// number and draws again; the return button and Escape lead back to the options screen.
constexpr plat::Colour kTitleBlue = plat::Rgb(50, 128, 255);
enum ShortcutButton { kShortcutReturnButton = 1, kShortcutPageButton = 2 };
constexpr plat::Rect kShortcutReturnRect{60, 297, 535, 335};
// The button that turns the page sits in the corner right of the return
// button, on the same line as its words stand.
constexpr plat::Rect kShortcutPageRect{536, 302, 598, 335};

// Both pages use the same number and place for this button, and only its word differs, so
// ShortcutKeysClick needs no case for each page.
constexpr TextButton PageButton(const char* text) {
    return {kShortcutPageButton,  text,       kShortcutPageRect,      plat::kTextCenter,
            plat::BkMode::Opaque, kTitleBlue, TextButton::Font::Small};
}
constexpr TextButton kShortcutReturn{kShortcutReturnButton, "Return to the Options Screen",
                                     kShortcutReturnRect,   plat::kTextCenter,
                                     plat::BkMode::Opaque,  kTitleBlue};
constexpr TextButton kFirstPageButtons[] = {PageButton("More"), kShortcutReturn};
constexpr TextButton kSecondPageButtons[] = {PageButton("Back"), kShortcutReturn};

struct KeyLine {
    const char* text;
    plat::Colour colour;
};

// Eight lines, 30 apart from 50 on: the last starts at 260 and ends at 288, just above the return
// button at 297.
constexpr KeyLine kCommandLines[] = {
    {"Ctrl - A: Toggle Animation Speed", plat::Rgb(255, 0, 0)},
    {"Ctrl - C: Clear High Scores", plat::Rgb(255, 255, 0)},
    {"Ctrl - D: Toggle Demo Mode", plat::Rgb(255, 128, 0)},
    {"Ctrl - S: Toggle Sound", plat::Rgb(255, 128, 128)},
    {"Ctrl - X: Exit Vortle", plat::Rgb(128, 128, 128)},
    {"Ctrl - Z: Toggle Animating Credits", plat::Rgb(128, 255, 0)},
    {"Ctrl - Minus: Minimize Vortle Window", plat::Rgb(0, 255, 255)},
    {"Escape: Exit Current Screen or Game Mode", plat::Rgb(255, 64, 255)},
};

// The second page: eleven lines fit above the buttons.
constexpr KeyLine kPlayLines[] = {
    {"Ctrl - B: Play a Board by Its Number", plat::Rgb(255, 0, 0)},
    {"Ctrl - H: Point to a Good Move", plat::Rgb(255, 255, 0)},
    {"Ctrl - I: Command Line, Board and Best Found", plat::Rgb(255, 128, 0)},
    {"Ctrl - R: Deal a New Practice Board", plat::Rgb(255, 128, 128)},
    {"Ctrl - F: Title Picture at the Next Repaint", plat::Rgb(128, 128, 128)},
    {"U or Backspace: Take Back a Practice Move", plat::Rgb(128, 255, 0)},
    {"Shift - U or Shift - Backspace: Play a Move Again", plat::Rgb(0, 255, 128)},
    {"Arrows and Tab: Move Through Cells and Items", plat::Rgb(0, 255, 255)},
    {"Space or Enter: Select, Then Remove", plat::Rgb(255, 64, 255)},
    {"Y / N: Play Again, or Answer a Question", plat::Rgb(128, 128, 255)},
    {"C: Check the Level Goals    S: Send the E-mail Move", plat::Rgb(255, 255, 255)},
};
// Eleven lines of 22 from 52 on end at 294, and the return button begins at 297. A twelfth would
// run to 316, into the buttons.
constexpr int kPlayLineTop = 52;
constexpr int kPlayLineStep = 22;

// Any page number other than 2 counts as the first page.
bool SecondPage() {
    return gameState.view.shortcutsPage == 2;
}

// The span points into arrays that live as long as the program, so it stays valid after the
// return. Ask again after a page change, as an earlier span still names the old page's buttons.
std::span<const TextButton> PageButtons() {
    if (SecondPage()) {
        return kSecondPageButtons;
    }
    return kFirstPageButtons;
}

plat::FontHandle ShortcutsTitleFont() {
    return Screen().CreateFont({48, 16, 550, plat::FontFace::Vortle});
}

void DrawFirstPage() {
    TextOnBlack("QIRO Vortle Shortcut Commands", {20, 2, 575, 50}, plat::kTextCenter,
                ShortcutsTitleFont(), kTitleBlue);
    int top = 50;
    for (const KeyLine& line : kCommandLines) {
        Text(line.text, {70, top, 530, top + 28}, plat::kTextCenter, smallFont, line.colour);
        top += 30;
    }
}

void DrawSecondPage() {
    TextOnBlack("More Shortcut Commands", {20, 2, 575, 50}, plat::kTextCenter, ShortcutsTitleFont(),
                kTitleBlue);
    // The font takes its size from the line step, so a changed step alters the letters and the
    // spacing together.
    const plat::FontHandle font =
        Screen().CreateFont({kPlayLineStep, 8, 550, plat::FontFace::Vortle});
    int top = kPlayLineTop;
    for (const KeyLine& line : kPlayLines) {
        Text(line.text, {20, top, 578, top + kPlayLineStep}, plat::kTextCenter, font, line.colour);
        top += kPlayLineStep;
    }
}

}  // namespace

// Draws from shortcutsPage and shortcutsHot as they stand, so callers set both before the call. It
// does not enter the screen state; OptionsClick does that before it opens the page.
void ShowShortcutKeys() {
    ClearScreen();
    if (SecondPage()) {
        DrawSecondPage();
    } else {
        DrawFirstPage();
    }
    for (const TextButton& button : PageButtons()) {
        DrawTextButton(button, gameState.view.shortcutsHot == button.number ? kWhite : kTitleBlue);
    }
}

namespace {

void ShortcutKeysClick(plat::Point p) {
    const int button = TextButtonAt(PageButtons(), p);
    if (button == kShortcutPageButton) {
        // The other page, its button lit as it stays under the pointer.
        MutableView().shortcutsPage = SecondPage() ? 1 : 2;
        // Set before the drawing, which takes the button's colour from it.
        MutableView().shortcutsHot = kShortcutPageButton;
        ShowShortcutKeys();
        return;
    }
    // A click beside the buttons ends here and changes nothing.
    if (button != kShortcutReturnButton) {
        return;
    }
    ChangeScreen(ScreenState::Options, kClearMenuHover);
    // The options screen starts with the button under the pointer lit.
    MutableView().optionsHot = OptionsButtonAt(p);
    // The highlight has to be set by now, since ShowOptions draws the buttons from it. The two
    // return buttons overlap only in part: a click at (300, 310) lies in both and lights the one
    // there, while (300, 330) lies below the options screen's button and gives 0.
    ShowOptions();
}

void ShortcutKeysEscape() {
    ChangeScreen(ScreenState::Options, kClearMenuHover);
    // Escape brings no pointer position, so the options screen starts with neither button lit.
    MutableView().optionsHot = 0;
    ShowOptions();
}

// Page and highlight are left alone, so the same page comes back as it was.
void ShortcutKeysRepaint() {
    ClearScreen();
    ShowShortcutKeys();
}

void ShortcutKeysHover(plat::Point p) {
    HoverTextButtons(PageButtons(), MutableView().shortcutsHot, p);
}

// Keys act through ShortcutKeysClick, so turning the page and returning work as they do with the
// pointer.
bool ShortcutKeysKey(const plat::KeyStroke& key) {
    return KeyTextButtons(PageButtons(), MutableView().shortcutsHot, key, ShortcutKeysClick);
}

}  // namespace

// The buttons depend on the page, so the record gives hover and key functions that look them up at
// each call instead of one fixed button list.
const ScreenRecord shortcutKeysScreen{
    .state = ScreenState::ShortcutKeys,
    .click = ShortcutKeysClick,
    .escape = ShortcutKeysEscape,
    .repaint = ShortcutKeysRepaint,
    .hover = ShortcutKeysHover,
    .key = ShortcutKeysKey,
};

// The page number outlives a visit to the screen; without this reset the options button would open
// whichever page was shown last.
void OpenShortcutKeys() {
    MutableView().shortcutsHot = 0;
    MutableView().shortcutsPage = 1;
    ShowShortcutKeys();
}
