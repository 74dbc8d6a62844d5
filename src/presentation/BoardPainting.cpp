/*
 * Paints the field cell by cell from the live session and animates pieces as they are dealt or
 * selected. The move steps get here through ScreenBoardView, which passes their calls on to the
 * free functions, the canvas and the platform once InstallBoardView has registered it. DrawBoard
 * has two paths, chosen by boardNeedsFullDraw: the deal animation, which clears that flag when it
 * ends, or a single static pass. Cells are always read from the session at drawing time, so the
 * board must be up to date before a call.
 */
#include "presentation/BoardPainting.h"

#include <cstdlib>
#include <string>

#include "board/Random.h"
#include "platform/Platform.h"
#include "play/BoardView.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/ScorePanel.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"

namespace {

constexpr int kDealPasses = 52;
constexpr int kSelectionSteps = 43;

// Milliseconds to wait after each step of the grow animation: big groups
// always go at full speed.
int SelectionFrameWait(int selectionSize, int fastAnimation) {
    // Groups of up to 30 slow the steps by size: 8 pieces give 5 ms, 30 give 2 ms. The wait never
    // falls below 1.
    if (selectionSize > 30 || fastAnimation == 1) {
        return 1;
    }
    return 5 - selectionSize / 10;
}

void DrawStaticCell(int col, int row) {
    const int value = gameState.session.At(col, row);
    if (value == 0) {
        EraseCell(col, row, 0);
        return;
    }
    const int id = PieceIconId(value);
    if (id != 0) {
        plat::ThePlatform().GetCanvas().DrawIcon(34 * col - 32, 34 * row - 32, id);
    }
}

bool OnDiagonal(int diagonal, int col, int row) {
    // Diagonal 1 runs from top left to bottom right, the other from top right: in row 3 they pick
    // columns 3 and 8.
    return diagonal == 1 ? col == row : col == 11 - row;
}

// The presentation's side of the seam: the move steps draw and sound here.
class ScreenBoardView : public BoardView {
  public:
    // The leading :: matters: without it the name would find this member again and recurse without
    // end.
    void AnimateSelection(int value, int direction) override {
        ::AnimateSelection(value, direction);
    }
    void DrawCellFrame(int column, int row, int colour, int frame, int direction) override {
        ::DrawCellFrame(column, row, colour, frame, direction);
    }
    void Sleep(int milliseconds) override { plat::ThePlatform().Sleep(milliseconds); }
    void DrawBoard() override { ::DrawBoard(); }
    void DrawScorePanel(PanelMode mode) override { ::DrawScorePanel(mode); }
    void DrawGoalsButton() override { ::DrawGoalsButton(); }
    void PlaySound(const std::string& name) override { plat::ThePlatform().PlaySound(name, false); }
    void RestoreCursor() override { ReassertCursor(); }
};

// A static object, since SetBoardView is handed its address and the view must outlive every move
// step.
ScreenBoardView screenBoardView;

}  // namespace

void DrawBoard() {
    const int diagonal = CosmeticRandom().Below(2) + 1;
    if (gameState.view.boardNeedsFullDraw) {
        // The deal: the pieces of one diagonal grow from a speck while every
        // other piece appears at once on the first pass.
        for (int pass = 1; pass <= kDealPasses; ++pass) {
            for (int row = 1; row <= 10; ++row) {
                for (int col = 1; col <= 10; ++col) {
                    if (OnDiagonal(diagonal, col, row)) {
                        DrawCellFrame(col, row, gameState.session.At(col, row), pass, 1);
                    } else if (pass == 1) {
                        DrawStaticCell(col, row);
                    }
                }
            }
        }
        MutableView().boardNeedsFullDraw = false;
        return;
    }
    for (int row = 1; row <= 10; ++row) {
        for (int col = 1; col <= 10; ++col) {
            DrawStaticCell(col, row);
        }
    }
}

void AnimateSelection(int value, int direction) {
    // When turning back, the cells still hold the selected value while the plain colour is drawn:
    // 7 is searched for, 3 is painted. Both directions play the growing frames.
    const int colour = direction == -1 ? value - 4 : value;
    const int wait = SelectionFrameWait(gameState.session.Position().selectionSize,
                                        gameState.options.fastAnimation);
    plat::Platform& platform = plat::ThePlatform();
    for (int step = 1; step <= kSelectionSteps; ++step) {
        for (int row = 1; row <= 10; ++row) {
            for (int col = 1; col <= 10; ++col) {
                if (gameState.session.At(col, row) == value) {
                    DrawCellFrame(col, row, colour, step, 1);
                }
            }
        }
        platform.Sleep(wait);
    }
}

void InstallBoardView() {
    SetBoardView(&screenBoardView);
}
