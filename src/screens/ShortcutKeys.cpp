// The page that lists the keyboard commands, reached from the options screen.

#include "app/ScreenOps.h"
#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/Layout.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"

using namespace screens;

namespace {

constexpr plat::Colour kTitleBlue = plat::Rgb(50, 128, 255);
constexpr plat::Rect kReturnRect{60, 297, 535, 335};
// The two buttons of the options screen, for the hover it starts with.
constexpr plat::Rect kOptionsShortcutRect{10, 250, 275, 285};
constexpr plat::Rect kOptionsReturnRect{80, 295, 515, 325};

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
    gameState.screenState = ShortcutKeys;
    TextOnBlack("QIRO Vortle Shortcut Commands", {20, 2, 575, 50}, plat::kTextCenter, titleFont,
                kTitleBlue);
    int top = 50;
    for (const KeyLine& line : kLines) {
        Text(line.text, {70, top, 530, top + 28}, plat::kTextCenter, smallFont, line.colour);
        top += 30;
    }
    TextOnBlack("Return to the Options Screen", kReturnRect, plat::kTextCenter, mediumFont,
                gameState.shortcutsHot == 1 ? kWhite : kTitleBlue);
}

void ShortcutKeysClick(plat::Point p) {
    if (!kReturnRect.Contains(p)) {
        return;
    }
    auto& s = gameState;
    s.screenState = Options;
    s.hotItem = 0;
    if (kOptionsShortcutRect.Contains(p)) {
        s.optionsHot = 2;
    } else if (kOptionsReturnRect.Contains(p)) {
        s.optionsHot = 1;
    } else {
        s.optionsHot = 0;
    }
    ShowOptions();
}
