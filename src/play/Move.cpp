/*
 * Turns board clicks into selection changes and removals on the session, showing each step through
 * the current BoardView. CellClick reads the cell's value and picks the path: 0 drops the
 * selection, 1 to 4 selects a group, and a higher value means the cell is already selected, which
 * removes the group outside e-mail games. The selection lives in the board itself as colour + 4,
 * so animations and sounds that look for it have to run before the session clears or takes the
 * group.
 */
#include "play/Move.h"

#include "play/BoardView.h"
#include "session/GameSession.h"
#include "state/GameState.h"

namespace {

bool SeatsMode(ScoreMode mode) {
    return mode == ScoreMode::Versus || mode == ScoreMode::Email;
}

// `at` when it holds `value`, else the first cell that does, column by column from the left.
Cell CellOfGroup(const Board& b, int value, Cell at) {
    // The range test comes first because the next condition indexes the board array with these
    // numbers.
    const bool onField =
        at.column >= 1 && at.column <= kBoardSize && at.row >= 1 && at.row <= kBoardSize;
    if (onField && b.board[at.column][at.row] == value) {
        return at;
    }
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            if (b.board[column][row] == value) {
                return {column, row};
            }
        }
    }
    return at;
}

void RemoveSelectedGroup(ScoreMode mode, Cell at) {
    BoardView& view = CurrentBoardView();
    TakeSelectedGroup(mode, gameState.seats.currentPlayer, at);
    view.DrawBoard();
    view.DrawScorePanel(ScorePanelMode(mode));
}

}  // namespace

PanelMode ScorePanelMode(ScoreMode mode) {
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
    BoardView& view = CurrentBoardView();
    const bool onField = column >= 1 && column <= kBoardSize && row >= 1 && row <= kBoardSize;
    // A point off the field is never looked up; it counts as empty and so takes the same path as a
    // click on an empty cell.
    const int value = onField ? gameState.session.At(column, row) : 0;
    if (SeatsMode(mode)) {
        MutableSession().NoteClick({column, row});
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
    if (mode == ScoreMode::Email) {
        return ClickResult::Nothing;
    }
    RemoveSelectedGroup(mode, {column, row});
    return ClickResult::Removed;
}

void Deselect() {
    GameSession& session = MutableSession();
    session.ResetSelectionCounts();
    // The value is read and animated before ClearSelection, because the animation finds its cells
    // by the selected value they still hold.
    const int selected = SelectedValue(session.Position());
    if (selected != 0) {
        CurrentBoardView().AnimateSelection(selected, -1);
    }
    session.ClearSelection();
}

void SelectGroupAt(int column, int row) {
    GameSession& session = MutableSession();
    BoardView& view = CurrentBoardView();
    const int selected = SelectedValue(session.Position());
    // The old group has to turn back first: once the new one is marked too, two groups would be
    // selected at the same time.
    if (selected != 0) {
        view.AnimateSelection(selected, -1);
        session.ClearSelection();
    }
    session.NoteClick({column, row});
    if (session.MarkGroupAt({column, row}) > 0) {
        // After marking, the clicked cell holds colour + 4, so reading it again gives the value
        // shared by the new group: a piece of colour 2 now reads 6.
        view.AnimateSelection(session.At(column, row), 1);
    }
}

int RemovalFrameWait(int selectionSize, int fastAnimation) {
    if (selectionSize >= 50) {
        return 0;
    }
    // Larger groups wait less per frame: 12 pieces give 5 - 1 = 4 ms, 49 give 1 ms. The early
    // return for 50 and more keeps the result from reaching 0 or going negative here.
    return fastAnimation == 1 ? 1 : 5 - selectionSize / 10;
}

void AnimateRemoval(int selectedValue, int frames) {
    BoardView& view = CurrentBoardView();
    const Board& game = gameState.session.Position();
    const int wait = RemovalFrameWait(game.selectionSize, gameState.options.fastAnimation);
    for (int frame = 0; frame < frames; ++frame) {
        for (int row = 1; row <= 10; ++row) {
            for (int column = 1; column <= 10; ++column) {
                if (game.board[column][row] == selectedValue) {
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
    const GameSession& session = gameState.session;
    // A seat's own colour carries the seat's number, so seat 2 removes its own pieces when the
    // selected value is 6.
    const bool own = SeatsMode(mode) && SelectedValue(session.Position()) == mover + 4;
    CurrentBoardView().PlaySound(
        ComboSound(mode, session.Position().selectionSize, own, session.Level().goalBiggestCombo));
}

MoveResult TakeSelectedGroup(ScoreMode mode, int mover, Cell at, int frames) {
    GameSession& session = MutableSession();
    const int selected = SelectedValue(session.Position());
    // Sound and animation come before Take because both work from the group while it is still on
    // the board.
    PlayComboSound(mode, mover);
    AnimateRemoval(selected, frames);
    if (selected == 0) {
        return {};
    }
    return session.Take(CellOfGroup(session.Position(), selected, at), mover);
}
