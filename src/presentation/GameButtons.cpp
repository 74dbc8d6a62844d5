/*
 * Draws the goals, Check and Send pictures by copying bitmaps to fixed places on the canvas, and
 * handles hovering over the play-again prompt. The goals count is asked of the session at each
 * drawing, so the picture is current only as of its last DrawGoalsButton call. The one state kept
 * between calls is playAgainHot in the view state.
 */
#include "presentation/GameButtons.h"

#include <string>

#include "platform/Platform.h"
#include "presentation/BoardPainting.h"
#include "presentation/Layout.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"

namespace {

constexpr int kGoalsPicture = 206;
constexpr int kCheckWhite = 207;
constexpr int kCheckBlue = 208;
constexpr int kSendNormal = 210;
constexpr int kSendHighlighted = 211;
constexpr int kSendBlank = 212;

// Copies a bitmap from its top-left corner at the given size.
void CopyPicture(int id, int x, int y, int width, int height) {
    // Source and target have the same size, so the stretch copies pixel for pixel; the target
    // needs right and bottom edges, hence the sums.
    plat::ThePlatform().GetCanvas().StretchBitmap(id, {0, 0, width, height},
                                                  {x, y, x + width, y + height});
}

}  // namespace

int CountGoalsMet() {
    return gameState.session.GoalsMet();
}

void DrawGoalsButton() {
    CopyPicture(kGoalsPicture, 405, 60, 110, 122);
    const int met = CountGoalsMet();
    plat::Colour colour = plat::Rgb(255, 0, 0);
    if (met == 5) {
        colour = plat::Rgb(0, 255, 0);
    } else if (met >= 3) {
        colour = plat::Rgb(50, 50, 255);
    }
    // Opaque black behind the text covers the picture there, and the padding spaces widen that
    // strip.
    const plat::TextStyle style{mediumFont, colour, plat::BkMode::Opaque, plat::kBlack};
    plat::ThePlatform().GetCanvas().DrawText("  " + std::to_string(met) + " / 5  ",
                                             {405, 110, 515, 140}, plat::kTextCenter, style);
}

void DrawCheckButton(bool highlighted) {
    CopyPicture(highlighted ? kCheckBlue : kCheckWhite, checkButtonRect.left, checkButtonRect.top,
                86, 26);
}

void DrawSendButton(int state) {
    const int id = state == 1 ? kSendNormal : state == 2 ? kSendHighlighted : kSendBlank;
    CopyPicture(id, 410, 51, 122, 109);
}

void DrawBoardOrPlayAgain(bool ended) {
    if (ended) {
        ShowPlayAgainPrompt();
    } else {
        DrawBoard();
    }
}

void HoverPlayAgainPrompt(plat::Point p) {
    const bool onYes = yesButtonRect.Contains(p);
    const bool onNo = noButtonRect.Contains(p);
    // playAgainHot is 1 over Yes, 2 over No and 0 elsewhere. The prompt is redrawn only when this
    // changes: moving from Yes to No redraws once, and further moves within No match no branch.
    if (onYes && gameState.view.playAgainHot != 1) {
        MutableView().playAgainHot = 1;
        DrawPlayAgainPrompt();
    } else if (onNo && gameState.view.playAgainHot != 2) {
        MutableView().playAgainHot = 2;
        DrawPlayAgainPrompt();
    } else if (gameState.view.playAgainHot != 0 && !onYes && !onNo) {
        MutableView().playAgainHot = 0;
        DrawPlayAgainPrompt();
    }
}
