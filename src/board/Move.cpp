/*
 * Turns a click into a change of the shared gameState, with its drawing and sound. BoardClick
 * looks at the value under the point and then deselects, selects or removes. A removal takes two
 * clicks: the first marks the group and stores its size, and the second picks the sound and the
 * animation speed from that stored size before the cells go.
 */
#include "board/Move.h"

#include "board/Board.h"
#include "board/BoardView.h"
#include "state/GameState.h"

namespace {

bool SeatsMode(ScoreMode mode) {
    return mode == ScoreMode::Versus || mode == ScoreMode::Email;
}

void RemoveSelectedGroup(ScoreMode mode) {
    auto& s = gameState;
    BoardView& view = CurrentBoardView();
    const int selected = SelectedValue();
    const int mover = s.seats.currentPlayer;
    // The sound and the animation find the group by its mark on the board, so they have to run
    // before RemoveAndSettle takes it away.
    ScoreRemoval(mode, mover);
    PlayComboSound(mode, mover);
    AnimateRemoval(selected);
    s.lastMoveColour = selected - 4;
    RemoveAndSettle(selected);
    s.lastColumn = CloseEmptyColumns(s.lastColumn);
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

ClickResult BoardClick(int x, int y, ScoreMode mode) {
    auto& s = gameState;
    BoardView& view = CurrentBoardView();
    const int value = CellAtPoint(x, y);
    // In these modes each click is noted, even one that only deselects; in the others the noted
    // cell changes only through SelectGroupAt.
    if (SeatsMode(mode)) {
        s.clickColumn = ColumnAtX(x);
        s.clickRow = RowAtY(y);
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
        SelectGroupAt(ColumnAtX(x), RowAtY(y));
        view.DrawScorePanel(ScorePanelMode(mode));
        return ClickResult::Selected;
    }
    if (mode == ScoreMode::Email) {
        return ClickResult::Nothing;
    }
    RemoveSelectedGroup(mode);
    return ClickResult::Removed;
}

void Deselect() {
    gameState.selectionSize = 0;
    gameState.selectionColumns = 0;
    // The animation needs the mark value, which can't be read from the board once ClearSelection
    // has run.
    const int selected = SelectedValue();
    if (selected != 0) {
        CurrentBoardView().AnimateSelection(selected, -1);
    }
    ClearSelection();
}

void SelectGroupAt(int column, int row) {
    auto& s = gameState;
    BoardView& view = CurrentBoardView();
    const int selected = SelectedValue();
    // The old group must lose its mark first: a second group of the same colour would carry the
    // same value, and removal would take both.
    if (selected != 0) {
        view.AnimateSelection(selected, -1);
        ClearSelection();
    }
    s.clickColumn = column;
    s.clickRow = row;
    s.selectionSize = MarkGroup(column, row);
    s.selectionColumns = ColumnsEmptiedBySelection();
    if (s.selectionSize > 0) {
        view.AnimateSelection(s.board[column][row], 1);
    }
}

int RemovalFrameWait(int selectionSize, int fastAnimation) {
    if (selectionSize >= 50) {
        return 0;
    }
    // The division drops the remainder: sizes 1 to 9 wait 5, sizes 10 to 19 wait 4, and so on down
    // to 1 for 40 to 49.
    return fastAnimation == 1 ? 1 : 5 - selectionSize / 10;
}

void AnimateRemoval(int selectedValue, int frames) {
    BoardView& view = CurrentBoardView();
    const int wait = RemovalFrameWait(gameState.selectionSize, gameState.options.fastAnimation);
    for (int frame = 0; frame < frames; ++frame) {
        for (int row = 1; row <= 10; ++row) {
            for (int column = 1; column <= 10; ++column) {
                if (gameState.board[column][row] == selectedValue) {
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
    // Seat n plays colour n, so its own pieces hold n + 4 when selected: 6 for seat 2.
    const bool own = SeatsMode(mode) && SelectedValue() == mover + 4;
    CurrentBoardView().PlaySound(
        ComboSound(mode, gameState.selectionSize, own, gameState.level.goalBiggestCombo));
}
