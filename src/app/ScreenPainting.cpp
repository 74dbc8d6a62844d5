/*
 * Draws the current screen afresh from gameState and keeps the main menu's highlight in step with
 * the pointer. RepaintScreen picks a branch by screenState; where a branch resets hotItem or a
 * screen's own hot field, it does so before the drawing call. HoverInfoScreen shares hotItem: it
 * redraws the buttons only when the item under the pointer differs from the stored one, so after a
 * reset to 0 the next mouse move over an item lights it again.
 */
#include "app/ScreenPainting.h"

#include "app/ScreenOps.h"
#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "presentation/MenuPainting.h"
#include "presentation/Sprites.h"
#include "presentation/platform/Platform.h"

namespace {

// Serves the MainMenu and Demo states and an e-mail turn without a board. It leaves screenState as
// it is, so the menu can be on view while another state is current.
void RepaintMainMenu() {
    ClearScreen();
    gameState.hotItem = 0;
    // Both timers stop before the menu is drawn, so a pending demo step or idle timeout from
    // before the repaint no longer fires.
    plat::ThePlatform().KillTimer(DemoStepTimer);
    plat::ThePlatform().KillTimer(IdleTimer);
    DrawMainMenu();
}

bool BoardEmpty() {
    // One cell stands for the whole board: if it is 0 the board counts as empty, whatever the
    // other cells hold.
    return gameState.board[1][10] == 0;
}

}  // namespace

void RepaintScreen() {
    switch (gameState.screenState) {
        case MainMenu:
        case Demo:
            RepaintMainMenu();
            break;
        case VersusSetup:
            ClearScreen();
            gameState.hotItem = 0;
            DrawPlayerSetup(0);
            break;
        case SplitScreenNotice:
            ClearScreen();
            gameState.hotItem = 0;
            gameState.noticeHot = 0;
            ShowSplitScreenNotice();
            break;
        case Options:
            ClearScreen();
            gameState.hotItem = 0;
            gameState.optionsHot = 0;
            ShowOptions();
            break;
        case EmailSetup:
            ClearScreen();
            gameState.hotItem = 0;
            gameState.setupHot = 0;
            DrawEmailSetup();
            break;
        case TopScores:
            ClearScreen();
            gameState.hotItem = 0;
            gameState.topScoresHot = 0;
            ShowTopScores();
            break;
        case Credits:
            ClearScreen();
            gameState.hotItem = 0;
            break;
        case ShortcutKeys:
            ClearScreen();
            ShowShortcutKeys();
            break;
        case LevelSummary:
            ClearScreen();
            // Level Mode shows its summary in two ways. Only the goals view is drawn as a summary
            // here.
            if (gameState.summaryIsGoalsView == 1) {
                DrawLevelSummary(0);
            } else {
                // LevelGame is passed by name because screenState is LevelSummary at this point,
                // and the picture wanted is that of the game.
                RepaintGameScreen(LevelGame);
            }
            break;
        case LevelGame:
        case VersusGame:
        case PracticeGame:
            ClearScreen();
            RepaintGameScreen(gameState.screenState);
            break;
        case ScoreNameEntry:
            ClearScreen();
            // The entry is marked open again before it is drawn, and its purpose is taken from the
            // state, so a repaint does not end the typing.
            gameState.textEntryActive = 1;
            ShowScoreEntry(gameState.textEntryPurpose);
            // Text typed so far is drawn after the entry screen, so it ends up on top. The opaque
            // black background covers what lies behind the letters.
            if (!gameState.entryText.empty()) {
                plat::TextStyle style{mediumFont, plat::Rgb(50, 50, 255), plat::BkMode::Opaque,
                                      plat::kBlack};
                plat::ThePlatform().GetCanvas().DrawText(gameState.entryText, {250, 281, 550, 330},
                                                         plat::kTextLeft, style);
            }
            break;
        case EmailOpened:
            EmailOpenedRepaint();
            break;
        case EmailTurn:
            // Without a board there is no turn to show, so the menu is painted instead.
            if (BoardEmpty()) {
                RepaintMainMenu();
            } else {
                ClearScreen();
                RepaintEmailTurn();
            }
            break;
        case EmailMoveSent:
            ClearScreen();
            RepaintEmailMoveSent();
            break;
        case EmailNameEntry:
            ClearScreen();
            gameState.textEntryActive = 1;
            // Unlike ScoreNameEntry, which keeps the purpose it finds, this state sets its own
            // each time.
            gameState.textEntryPurpose = 17;
            DrawNameEntry(gameState.emailSeatToMove);
            break;
        default:  // states no path enters
            break;
    }
}

void HoverInfoScreen(int state, plat::Point p) {
    switch (state) {
        case MainMenu: {
            const int item = MenuItemAt(p);
            // Redraws only on a change: with hotItem 3, further moves inside item 3 do nothing, a
            // move to item 4 stores 4 and redraws, and a move off the items takes the branch below
            // once, after which hotItem is 0.
            if (item != 0 && gameState.hotItem != item) {
                gameState.hotItem = item;
                // The new hotItem must be stored before this call, as it is the only way the
                // choice reaches DrawMenuButtons, which takes no argument.
                DrawMenuButtons();
            } else if (item == 0 && gameState.hotItem >= 1 && gameState.hotItem <= kMenuItemCount) {
                gameState.hotItem = 0;
                DrawMenuButtons();
            }
            break;
        }
        case Credits:
            ReassertCursor();
            break;
        default:
            HoverOtherScreen(state, p);
            break;
    }
}
