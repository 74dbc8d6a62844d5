#pragma once

#include "play/BoardView.h"

// The text panel right of the board.

// The panel for a PanelMode (play/BoardView.h); any other mode draws nothing.
void DrawScorePanel(int mode);
// The standings list of a versus game.
void DrawStandings();
// The Level heading with the level number.
void DrawLevelHeading(int level);
