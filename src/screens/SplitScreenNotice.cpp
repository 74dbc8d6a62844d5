// The notice that split-screen play is not offered in this version.

#include "app/ScreenOps.h"
#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/Sprites.h"
#include "screens/ScreenText.h"

using namespace screens;

namespace {

constexpr plat::Rect kReturnRect{60, 280, 535, 320};

}  // namespace

void ShowSplitScreenNotice() {
    ClearScreen();
    gameState.screenState = SplitScreenNotice;
    Text("Split Screen Mode", {60, 15, 535, 115}, plat::kTextCenter, hugeFont, kMagenta);
    Text("This mode is currently only available in the QIRO Kalivorn version\n of QIRO Vortle",
         {60, 125, 535, 260}, plat::kTextCenter | plat::kTextWordBreak, mediumFont, kMagenta);
    Text("Return to the Main Menu", kReturnRect, plat::kTextCenter, mediumFont, kMagenta);
}

void SplitScreenNoticeClick(plat::Point p) {
    if (kReturnRect.Contains(p)) {
        gameState.screenState = MainMenu;
        DrawMainMenu();
    }
}
