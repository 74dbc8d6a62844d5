// The notice that split-screen play is not offered in this version.

#include "screens/SplitScreenNotice.h"

#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

using namespace screens;

namespace {

// Draws a fixed notice with one button; a click on that button and Escape both lead to
// ShowMainMenu.
constexpr TextButton kNoticeButtons[] = {
    {1,
     "Return to the Main Menu",
     {60, 280, 535, 320},
     plat::kTextCenter,
     plat::BkMode::Transparent,
     kMagenta},
};
const TextButton& kNoticeReturn = kNoticeButtons[0];

}  // namespace

// Only draws; the screen state is not changed here.
void ShowSplitScreenNotice() {
    ClearScreen();
    Text("Split Screen Mode", {60, 15, 535, 115}, plat::kTextCenter, hugeFont, kMagenta);
    Text("This mode is currently only available in the QIRO Kalivorn version\n of QIRO Vortle",
         {60, 125, 535, 260}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kMagenta);
    // The button is drawn in its normal colour whatever noticeHot holds.
    DrawTextButton(kNoticeReturn, kNoticeReturn.normal);
}

namespace {

void SplitScreenNoticeClick(plat::Point p) {
    if (kNoticeReturn.rect.Contains(p)) {
        ShowMainMenu();
    }
}

// Clears the highlight fields first, so that they agree with the unlit button that is then drawn.
void SplitScreenNoticeRepaint() {
    ClearScreen();
    MutableView().hotItem = 0;
    MutableView().noticeHot = 0;
    ShowSplitScreenNotice();
}

}  // namespace

// The button list and noticeHot are handed over here, as this screen has no hover or key function
// of its own.
const ScreenRecord splitScreenNoticeScreen{
    .state = ScreenState::SplitScreenNotice,
    .click = SplitScreenNoticeClick,
    .escape = ShowMainMenu,
    .repaint = SplitScreenNoticeRepaint,
    .buttons = kNoticeButtons,
    .hotButton = &ViewFlags::noticeHot,
};
