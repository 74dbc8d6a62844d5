// The game screens drawn again after the window was covered, the hover over
// their picture buttons, and the hover of the text buttons on the
// information screens.

#include <iterator>

#include "app/ScreenOps.h"
#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/BoardPainting.h"
#include "presentation/Colours.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/Layout.h"
#include "presentation/ScorePanel.h"
#include "presentation/ScoreSideList.h"
#include "presentation/Sprites.h"
#include "presentation/platform/Platform.h"

namespace {

// Judges the whole board by the single cell [1][10]. The answer holds only as long as that cell is
// filled whenever any piece is left.
bool BoardEmpty() {
    return gameState.board[1][10] == 0;
}

// ---- Text buttons of the information screens ----
constexpr plat::Colour kLightBlue = plat::Rgb(50, 128, 255);
constexpr plat::Colour kDarkGrey = plat::Rgb(64, 64, 64);

enum class ItemFont { Medium, Small };

// One clickable line of text. The number is what the screen's hot variable holds while the pointer
// is on the line, so it must be unique within its array and never 0, which means no item.
struct TextItem {
    int number;
    const char* text;
    plat::Rect rect;
    unsigned align;
    plat::BkMode ground;
    plat::Colour normal;
    ItemFont font = ItemFont::Medium;
};

constexpr auto C = plat::kTextCenter;
constexpr auto R = plat::kTextRight;
constexpr auto T = plat::BkMode::Transparent;
constexpr auto O = plat::BkMode::Opaque;

const TextItem kNoticeItems[] = {
    {1, "Return to the Main Menu", {60, 280, 535, 320}, C, T, kMagenta},
};
const TextItem kOptionsItems[] = {
    {1, "Return to the Main Menu", {80, 295, 515, 325}, C, O, kOrange},
    {2, "View Shortcut Keys", {10, 250, 275, 285}, R, O, kYellow},
};
const TextItem kPlayerSetupItems[] = {
    {1, "Start Game", {75, 305, 230, 345}, C, O, kGreen},
    {2, "Main Menu", {300, 305, 500, 345}, C, O, kGreen},
};
const TextItem kSummaryItems[] = {
    {1, "Return to Game", {150, 300, 450, 340}, C, O, kOrange},
};
const TextItem kShortcutItems[] = {
    {1, "Return to the Options Screen", {60, 297, 535, 335}, C, O, kLightBlue},
};
// Items 5 and 6 are also named by number in ItemApplies and HoverTextItems, so renumbering them
// here means changing both. The address rectangles leave gaps of five, for example 185 to 190,
// where no line is hot.
const TextItem kEmailSetupItems[] = {
    {1, "Exit to Main Menu", {250, 300, 555, 335}, C, T, kOrange},
    {2, "Start Game", {15, 300, 230, 335}, C, T, kOrange},
    {3, "Email Address 1:", {5, 155, 200, 185}, R, T, kMagenta, ItemFont::Small},
    {4, "Email Address 2:", {5, 190, 200, 220}, R, T, kMagenta, ItemFont::Small},
    {5, "Email Address 3:", {5, 225, 200, 255}, R, T, kMagenta, ItemFont::Small},
    {6, "Email Address 4:", {5, 260, 200, 290}, R, T, kMagenta, ItemFont::Small},
};

void DrawItem(const TextItem& item, plat::Colour colour) {
    const plat::TextStyle style{item.font == ItemFont::Small ? smallFont : mediumFont, colour,
                                item.ground, plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText(item.text, item.rect, item.align, style);
}

// On the e-mail set-up screen the third and fourth address lines count only
// with that many human players.
bool ItemApplies(int state, int number) {
    // With three human players item 5 applies and item 6 does not; with two, neither does. Items 1
    // to 4 apply whatever the count.
    if (state != EmailSetup) {
        return true;
    }
    if (number == 5) {
        return gameState.humanCount >= 3;
    }
    if (number == 6) {
        return gameState.humanCount >= 4;
    }
    return true;
}

// Highlights the item under the pointer and draws the others in their normal
// colour, but only when the item under the pointer has changed.
template <size_t N>
void HoverTextItems(int state, int& hot, const TextItem (&items)[N], plat::Point p) {
    // Stays 0 when the pointer is over no item. The search stops at the first match, so the
    // earlier entry would win if two rectangles overlapped.
    int under = 0;
    for (const TextItem& item : items) {
        if (ItemApplies(state, item.number) && item.rect.Contains(p)) {
            under = item.number;
            break;
        }
    }
    // Pointer moves arrive in quick succession; without this test the whole set would be drawn
    // again on each of them.
    if (under == hot) {
        return;
    }
    // hot refers to the screen's own field in gameState. It must be updated before the loop below,
    // which compares each number with it to choose the colour: going from item 1 to item 2 turns 1
    // back to normal and 2 white in one pass.
    hot = under;
    for (const TextItem& item : items) {
        if (ItemApplies(state, item.number)) {
            DrawItem(item, item.number == hot ? kWhite : item.normal);
        } else if (state == EmailSetup && item.number == 6 && hot == 5) {
            // The fourth address line of a three-player game stays greyed.
            DrawItem(item, kDarkGrey);
        }
    }
}

// The four buttons of the top-scores page.
int TopScoresButtonAt(plat::Point p) {
    // The result is the index plus one, leaving 0 for no button. The point (500, 130) lies in the
    // second rectangle and gives 2.
    constexpr plat::Rect kButtons[] = {
        {495, 45, 580, 101}, {495, 120, 580, 177}, {495, 195, 580, 252}, {495, 270, 580, 327}};
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
        if (kButtons[i].Contains(p)) {
            return i + 1;
        }
    }
    return 0;
}

}  // namespace

// Rebuilds a game screen from gameState alone, without advancing the game. Any state other than
// the three handled here returns with nothing drawn.
void RepaintGameScreen(int state) {
    auto& s = gameState;
    if (state == LevelGame) {
        if (BoardEmpty()) {
            ShowPlayAgainPrompt();
        } else {
            DrawBoard();
        }
        DrawScorePanel(1);
        DrawLevelHeading(s.levelNumber);
        // The button is drawn afresh in its plain look, so the remembered hover is dropped with
        // it. If 1 stayed here, HoverGameScreen would take the button for highlighted and not
        // light it again while the pointer rests on it.
        s.gameButtonHot = 0;
        DrawGoalsButton();
        s.screenState = LevelGame;
        return;
    }
    if (state != VersusGame && state != PracticeGame) {
        return;
    }
    // A versus game can be over with pieces still on the board, so its own flag is tested beside
    // the empty board. Practice has no such flag and goes by the board alone.
    if (BoardEmpty() || (state == VersusGame && s.versusOver == 1)) {
        ShowPlayAgainPrompt();
    } else {
        DrawBoard();
    }
    DrawScoreSideList(state);
    if (state == VersusGame) {
        DrawModeTitle(2);
        DrawScorePanel(2);
        DrawStandings();
    }
}

// Each block compares the pointer with a remembered hot value and draws only on a change. The
// blocks are independent, so one move can update both the check button and the play-again prompt.
void HoverGameScreen(plat::Point p) {
    auto& s = gameState;
    const int state = s.screenState;
    if (state == LevelGame) {
        // An empty board counts as the pointer being outside, so a button still lit when the last
        // piece goes is drawn plain again on the next move.
        if (checkButtonRect.Contains(p) && !BoardEmpty()) {
            if (s.gameButtonHot != 1) {
                s.gameButtonHot = 1;
                DrawCheckButton(true);
            }
        } else if (s.gameButtonHot != 0) {
            s.gameButtonHot = 0;
            DrawCheckButton(false);
        }
    }
    // The values are 0 for no hover handling, 1 for the plain look and 2 for highlighted. This
    // code moves only between 1 and 2; a 0 has to be changed elsewhere before the button reacts.
    if (state == EmailTurn && s.sendButtonHot != 0) {
        const bool inside = sendButtonRect.Contains(p);
        if (inside && s.sendButtonHot != 2) {
            DrawSendButton(2);
            s.sendButtonHot = 2;
        } else if (!inside && s.sendButtonHot == 2) {
            DrawSendButton(1);
            s.sendButtonHot = 1;
        }
    }
    if (BoardEmpty() || (state == VersusGame && s.versusOver == 1)) {
        const bool onYes = yesButtonRect.Contains(p);
        const bool onNo = noButtonRect.Contains(p);
        // 1 stands for Yes, 2 for No and 0 for neither. The value is stored before the call
        // because DrawPlayAgainPrompt takes no argument, unlike DrawSendButton, which is told the
        // look to draw.
        if (onYes && s.playAgainHot != 1) {
            s.playAgainHot = 1;
            DrawPlayAgainPrompt();
        } else if (onNo && s.playAgainHot != 2) {
            s.playAgainHot = 2;
            DrawPlayAgainPrompt();
        } else if (s.playAgainHot != 0 && !onYes && !onNo) {
            s.playAgainHot = 0;
            DrawPlayAgainPrompt();
        }
    }
    ReassertCursor();
}

// Picks the item array and the hot field that belong to the screen. The pair must match, since the
// field stores item numbers of that one array. States without a case ignore the pointer.
void HoverOtherScreen(int state, plat::Point p) {
    auto& s = gameState;
    switch (state) {
        case TopScores: {
            const int button = TopScoresButtonAt(p);
            // The buttons are redrawn as a set, so the new number has to be stored first; moving
            // from button 2 to open space stores 0.
            if (button != s.topScoresHot) {
                s.topScoresHot = button;
                DrawScoreButtons();
            }
            break;
        }
        case VersusSetup:
            ReassertCursor();
            HoverTextItems(state, s.playerSetupHot, kPlayerSetupItems, p);
            break;
        case SplitScreenNotice:
            HoverTextItems(state, s.noticeHot, kNoticeItems, p);
            break;
        case Options:
            HoverTextItems(state, s.optionsHot, kOptionsItems, p);
            break;
        case LevelSummary:
            HoverTextItems(state, s.returnHot, kSummaryItems, p);
            break;
        case ShortcutKeys:
            HoverTextItems(state, s.shortcutsHot, kShortcutItems, p);
            break;
        case EmailSetup:
            HoverTextItems(state, s.setupHot, kEmailSetupItems, p);
            break;
        default:
            break;
    }
}
