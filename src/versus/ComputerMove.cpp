/*
 * Plays a computer opponent's turn on the screen: a selection left on the board is dropped,
 * ChooseComputerMove leaves its cell in gameState.bestColumn and bestRow, the pointer glides
 * there, and the group is marked and taken. ShowHint takes the same path but stops after the
 * glide. Both hold up their caller until the glide has arrived.
 */
#include "versus/ComputerMove.h"

#include <algorithm>

#include "board/Board.h"
#include "board/Scoring.h"
#include "platform/Platform.h"
#include "play/LiveGame.h"
#include "play/Move.h"
#include "presentation/BoardPainting.h"
#include "presentation/Cursor.h"
#include "presentation/ScorePanel.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "strategy/Strategy.h"
#include "versus/Versus.h"

namespace {

constexpr int kGlideStepPixels = 5;
constexpr int kGlideStepMs = 20;

// Drops a selection left on the board: the group turns back to its colour.
void DropSelection() {
    const int selected = SelectedValue(gameState.session.Position());
    if (selected != 0) {
        // The animation runs while the marks are still set; after ClearSelection no selected cells
        // would be left to turn back.
        AnimateSelection(selected, -1);
        MutableSession().ClearSelection();
    }
}

int GlideCursor(int cursorIndex) {
    if (cursorIndex <= 0) {
        return plat::kArrowCursor;
    }
    return cursorIndex <= 4 ? SeatCursor(cursorIndex) : kHintCursor;
}

}  // namespace

void GlidePointer(plat::Point start, int column, int row, int cursorIndex) {
    plat::Platform& platform = plat::ThePlatform();
    // The window's outer corner lies one border pixel above and left of the client area; the
    // target is then well inside the cell.
    const plat::Point origin = platform.ClientOrigin();
    const plat::Point target{origin.x - plat::kBorder + 34 * column - 16,
                             origin.y - plat::kBorder + 34 * row - 16};
    platform.SetCursor(GlideCursor(cursorIndex));
    plat::Point at = start;
    // Each axis is clamped on its own, so the path is diagonal until the nearer axis has arrived.
    // A target 12 pixels right and 5 down takes steps of (5,5), (5,0), (2,0) and a last (0,0),
    // which sleeps once more and returns: 80 ms in all.
    for (;;) {
        const int dx = std::clamp(target.x - at.x, -kGlideStepPixels, kGlideStepPixels);
        const int dy = std::clamp(target.y - at.y, -kGlideStepPixels, kGlideStepPixels);
        at.x += dx;
        at.y += dy;
        platform.SetCursorPos(at);
        platform.Sleep(kGlideStepMs);
        if (dx == 0 && dy == 0) {
            return;
        }
    }
}

void PlayComputerMove(int seat, int type) {
    if (!IsSeat(seat)) {
        return;
    }
    DropSelection();
    const plat::Point from = plat::ThePlatform().GetCursorPos();
    ChooseComputerMove(seat, StrategyForTurn(seat, type));
    const int column = gameState.bestColumn;
    const int row = gameState.bestRow;
    GlidePointer(from, column, row, seat);
    SetCurrentCursor(SeatCursor(seat));
    ReassertCursor();

    const int colour = gameState.session.At(column, row);
    // A strategy that finds nothing falls back to column 1, row 10, which can be empty; the turn
    // then ends without a removal.
    if (!IsPiece(colour)) {
        MutableSession().ResetSelectionCounts();
        return;
    }
    MutableSession().SetLastMoveColour(colour);
    MutableSession().MarkGroupAt({column, row});
    TakeSelectedGroup(ScoreMode::Versus, seat, {column, row}, kComputerRemovalFrames);
    DrawBoard();
    if (gameState.screenState != ScreenState::VersusGame) {
        DrawScorePanel(PanelLevel);
    }
}

void ShowHint() {
    DropSelection();
    const plat::Point from = plat::ThePlatform().GetCursorPos();
    ChooseComputerMove(1, StrategyGreedy);
    GlidePointer(from, gameState.bestColumn, gameState.bestRow, 5);
}
