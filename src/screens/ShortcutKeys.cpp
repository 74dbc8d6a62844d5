// The page that lists the keyboard commands, reached from the options screen.

#include "screens/ShortcutKeys.h"

#include "presentation/Layout.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "screens/Options.h"
#include "screens/ScreenText.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

using namespace screens;

namespace {

// Draws a fixed list of key commands with one return button and handles leaving the page. A click
// on the button or Escape switches to the Options state and calls ShowOptions, while a repaint
// draws the page again. The number of the lit button lives in gameState.view.shortcutsHot, which
// the screen record names and ShowShortcutKeys reads to pick the button's colour.
constexpr plat::Colour kTitleBlue = plat::Rgb(50, 128, 255);
constexpr TextButton kShortcutButtons[] = {
    {1,
     "Return to the Options Screen",
     {60, 297, 535, 335},
     plat::kTextCenter,
     plat::BkMode::Opaque,
     kTitleBlue},
};
const TextButton& kShortcutReturn = kShortcutButtons[0];

struct KeyLine {
    const char* text;
    plat::Colour colour;
};

constexpr KeyLine kLines[] = {
    {"Ctrl - A: Toggle Animation Speed", plat::Rgb(255, 0, 0)},
    {"Ctrl - C: Clear High Scores", plat::Rgb(255, 255, 0)},
    {"Ctrl - D: Toggle Demo Mode", plat::Rgb(255, 128, 0)},
    {"Ctrl - S: Toggle Sound", plat::Rgb(255, 128, 128)},
    {"Ctrl - X: Exit Vortle", plat::Rgb(128, 128, 128)},
    {"Ctrl - Z: Toggle Animating Credits", plat::Rgb(128, 255, 0)},
    {"Ctrl - Minus: Minimize Vortle Window", plat::Rgb(0, 255, 255)},
    {"Escape: Exit Current Screen or Game Mode", plat::Rgb(255, 64, 255)},
};

}  // namespace

void ShowShortcutKeys() {
    const plat::FontHandle titleFont = Screen().CreateFont({48, 16, 550, plat::FontFace::Vortle});
    ClearScreen();
    TextOnBlack("QIRO Vortle Shortcut Commands", {20, 2, 575, 50}, plat::kTextCenter, titleFont,
                kTitleBlue);
    // The eight lines stand 30 apart and the last starts at 50 + 7 * 30 = 260 and ends at 288,
    // just above the button at 297. A ninth line would run into the button.
    int top = 50;
    for (const KeyLine& line : kLines) {
        Text(line.text, {70, top, 530, top + 28}, plat::kTextCenter, smallFont, line.colour);
        top += 30;
    }
    DrawTextButton(kShortcutReturn,
                   gameState.view.shortcutsHot == kShortcutReturn.number ? kWhite : kTitleBlue);
}

namespace {

void ShortcutKeysClick(plat::Point p) {
    if (!kShortcutReturn.rect.Contains(p)) {
        return;
    }
    auto& s = gameState;
    ChangeScreen(ScreenState::Options, kClearMenuHover);
    // The options screen starts with the button under the pointer lit.
    s.view.optionsHot = OptionsButtonAt(p);
    ShowOptions();
}

void ShortcutKeysEscape() {
    ChangeScreen(ScreenState::Options, kClearMenuHover);
    // Escape brings no pointer position to test, so no options button starts lit.
    gameState.view.optionsHot = 0;
    ShowOptions();
}

// Leaves shortcutsHot as it is, so a lit button is drawn lit again.
void ShortcutKeysRepaint() {
    ClearScreen();
    ShowShortcutKeys();
}

}  // namespace

const ScreenRecord shortcutKeysScreen{
    .state = ScreenState::ShortcutKeys,
    .click = ShortcutKeysClick,
    .escape = ShortcutKeysEscape,
    .repaint = ShortcutKeysRepaint,
    .buttons = kShortcutButtons,
    .hotButton = &ViewFlags::shortcutsHot,
};
