/*
 * Turns clicks on the board into selections and removals. A first click marks a group by raising
 * its cells to colour plus 4; a click on a marked cell takes the group, except in e-mail games.
 * Taking it runs sound, animation, ApplyMove and scoring in that order, because the first two
 * still need the marks. The selection lives in gameState.game, and drawing and sound go through
 * the current BoardView.
 */
#include "play/Move.h"

#include "play/BoardView.h"
#include "play/LiveGame.h"
#include "state/GameState.h"

namespace {

bool SeatsMode(ScoreMode mode) {
    return mode == ScoreMode::Versus || mode == ScoreMode::Email;
}

void RemoveSelectedGroup(ScoreMode mode) {
    BoardView& view = CurrentBoardView();
    TakeSelectedGroup(mode, gameState.seats.currentPlayer);
    view.DrawBoard();
    view.DrawScorePanel(ScorePanelMode(mode));
}

}  // namespace

int ScorePanelMode(ScoreMode mode) {
    switch (mode) {
        case ScoreMode::Versus:
            return PanelVersus;
        case ScoreMode::Email:
            return PanelEmailTurn;
        default:
            return PanelLevel;
    }
}

ClickResult CellClick(int column, int row, ScoreMode mode) {
    auto& s = gameState;
    BoardView& view = CurrentBoardView();
    // A click outside the field counts as value 0, so it deselects just like a click on an empty
    // cell.
    const bool onField = column >= 1 && column <= kBoardSize && row >= 1 && row <= kBoardSize;
    const int value = onField ? s.game.board[column][row] : 0;
    if (SeatsMode(mode)) {
        s.game.clickColumn = column;
        s.game.clickRow = row;
    }

    if (value == 0) {
        view.RestoreCursor();
        Deselect();
        view.DrawScorePanel(ScorePanelMode(mode));
        if (mode == ScoreMode::Level) {
            view.DrawGoalsButton();
        }
        return ClickResult::Deselected;
    }
    if (value <= 4) {
        SelectGroupAt(column, row);
        view.DrawScorePanel(ScorePanelMode(mode));
        return ClickResult::Selected;
    }
    // In e-mail games a click on the selected group leaves it marked and only reports Nothing.
    if (mode == ScoreMode::Email) {
        return ClickResult::Nothing;
    }
    RemoveSelectedGroup(mode);
    return ClickResult::Removed;
}

void Deselect() {
    Board& game = gameState.game;
    game.selectionSize = 0;
    game.selectionColumns = 0;
    // The marks are still on the board here; the animation finds its cells by this value, so they
    // are cleared only afterwards.
    const int selected = SelectedValue(game);
    if (selected != 0) {
        CurrentBoardView().AnimateSelection(selected, -1);
    }
    ClearSelection(game);
}

void SelectGroupAt(int column, int row) {
    Board& game = gameState.game;
    BoardView& view = CurrentBoardView();
    const int selected = SelectedValue(game);
    // The old group loses its marks first, otherwise two groups could be selected at once.
    if (selected != 0) {
        view.AnimateSelection(selected, -1);
        ClearSelection(game);
    }
    game.clickColumn = column;
    game.clickRow = row;
    game.selectionSize = MarkGroup(game, column, row);
    game.selectionColumns = ColumnsEmptiedBySelection(game);
    if (game.selectionSize > 0) {
        // After MarkGroup the clicked cell holds the raised value, so this animates the whole new
        // group.
        view.AnimateSelection(game.board[column][row], 1);
    }
}

// Larger groups get shorter waits, as they draw more cells per frame: 9 pieces wait 5, 34 wait 2,
// 49 wait 1. From 50 on there is no wait, even with fast animation.
int RemovalFrameWait(int selectionSize, int fastAnimation) {
    if (selectionSize >= 50) {
        return 0;
    }
    return fastAnimation == 1 ? 1 : 5 - selectionSize / 10;
}

void AnimateRemoval(int selectedValue, int frames) {
    BoardView& view = CurrentBoardView();
    const Board& game = gameState.game;
    const int wait = RemovalFrameWait(game.selectionSize, gameState.options.fastAnimation);
    for (int frame = 0; frame < frames; ++frame) {
        for (int row = 1; row <= 10; ++row) {
            for (int column = 1; column <= 10; ++column) {
                if (game.board[column][row] == selectedValue) {
                    // Subtracting 4 gives the plain colour, so a marked 7 is drawn as colour 3.
                    view.DrawCellFrame(column, row, selectedValue - 4, frame, -1);
                }
            }
        }
        if (wait > 0) {
            view.Sleep(wait);
        }
    }
}

void PlayComboSound(ScoreMode mode, int mover) {
    if (!SoundIsOn()) {
        return;
    }
    // A seat's colour is its number, so for seat 2 the own group carries the value 6.
    const bool own = SeatsMode(mode) && SelectedValue(gameState.game) == mover + 4;
    CurrentBoardView().PlaySound(
        ComboSound(mode, gameState.game.selectionSize, own, gameState.level.goalBiggestCombo));
}

MoveResult TakeSelectedGroup(ScoreMode mode, int mover, int frames) {
    Board& game = gameState.game;
    const int selected = SelectedValue(game);
    PlayComboSound(mode, mover);
    AnimateRemoval(selected, frames);
    // ApplyMove needs a cell, and both loops stop once it reports removed pieces. With nothing
    // selected it is not called.
    MoveResult move;
    // The removal takes the selected group wherever it is; find one of its cells.
    for (int column = 1; column <= kBoardSize && move.removed == 0; ++column) {
        for (int row = 1; row <= kBoardSize && move.removed == 0; ++row) {
            if (selected != 0 && game.board[column][row] == selected) {
                move = ApplyMove(game, {column, row});
            }
        }
    }
    ScoreRemoval(mode, mover, move);
    return move;
}
