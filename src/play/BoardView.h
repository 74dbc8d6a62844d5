#pragma once

#include <string>

// What the score panel right of the board shows.
enum PanelMode : int {
    PanelLevel = 1,           // a Level Mode game: the player's combo and score
    PanelVersus = 2,          // a versus game: standings and the seat to move
    PanelPractice = 4,        // a Practice Mode game, as Level Mode
    PanelEmailTurn = 15,      // an e-mail game, the local seat to move
    PanelEmailMoveSent = 16,  // an e-mail game after the move went out
    PanelEmailReplay = 91,    // an e-mail game while earlier moves are replayed
};

// The narrow seam through which the move steps reach the screen and the speaker.
// The presentation layer installs its own view; until then a view that does nothing is used,
// so the rules run silently in tests, benchmarks and replays.
class BoardView {
  public:
    virtual ~BoardView() = default;

    // Grow animation over every cell holding `value`: direction +1 highlights a newly
    // selected group (value = colour + 4), -1 turns the group back to its colour.
    virtual void AnimateSelection(int value, int direction) {
        (void)value;
        (void)direction;
    }
    // One frame of a piece's vanishing (direction -1) or growing (+1) animation in a cell.
    virtual void DrawCellFrame(int column, int row, int colour, int frame, int direction) {
        (void)column;
        (void)row;
        (void)colour;
        (void)frame;
        (void)direction;
    }
    // Show what has been drawn and wait (animation pacing).
    virtual void Sleep(int milliseconds) { (void)milliseconds; }
    virtual void DrawBoard() {}
    virtual void DrawScorePanel(PanelMode mode) { (void)mode; }
    virtual void DrawGoalsButton() {}
    // Only called while sound is on.
    virtual void PlaySound(const std::string& name) { (void)name; }
    // Re-assert the current cursor.
    virtual void RestoreCursor() {}
};

// The view the move steps talk to; never null.
BoardView& CurrentBoardView();

// Installs a view; nullptr restores the silent default.
void SetBoardView(BoardView* view);
