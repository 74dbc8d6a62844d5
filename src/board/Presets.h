#pragma once

// The fixed boards: four Level Mode layouts and the three boards the demo lessons play on.

struct Board;

// In a Level Mode game (`inLevelGame`), levels 1, 3, 6 and 10 start from a fixed layout: writes
// all 100 field cells. Any other level, or a call outside a Level Mode game, changes nothing.
void PlaceLevelLayout(Board& b, int level, bool inLevelGame);

// Empties the field, then for boards 1 to 3 fills rows 6 to 10 with that demo board.
void PlaceDemoBoard(Board& b, int boardNumber);
