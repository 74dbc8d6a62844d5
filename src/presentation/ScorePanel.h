#pragma once

// The text panel right of the board.

// Mode 1 or 4: Level or Practice Mode; 2: versus; 15, 16, 91: e-mail turn,
// move sent, replay. Any other mode draws nothing.
void DrawScorePanel(int mode);
// The standings list of a versus game.
void DrawStandings();
// The Level heading with the level number.
void DrawLevelHeading(int level);
