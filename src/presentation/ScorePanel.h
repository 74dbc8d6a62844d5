#pragma once

#include <string_view>

#include "platform/Geometry.h"
#include "play/BoardView.h"

// The text panel right of the board.

// The panel in the form of `mode` (play/BoardView.h); a value without a form draws nothing.
void DrawScorePanel(PanelMode mode);
// The Practice panel's note that a move was taken back, at the right end of the score line,
// in the panel's font and colour; nothing while no move was taken back or off the Practice
// screen.
inline constexpr std::string_view kUndoUsedNote = "Undo used";
// Its rectangle ends eight pixels before the window's right edge: the note keeps a margin.
inline constexpr plat::Rect kPracticeNoteRect{378, 318, 590, 338};
void DrawPracticeNote();
// The standings list of a versus game.
void DrawStandings();
// The Level heading with the level number.
void DrawLevelHeading(int level);
