#pragma once

#include "state/ScreenState.h"

// The fixed boards: four Level Mode layouts and the three boards the demo lessons play on.

// In LevelGame, levels 1, 3, 6 and 10 start from a fixed layout: writes all 100 field cells.
// Any other level or screen state changes nothing.
void PlaceLevelLayout(int level, ScreenState screenState);

// Empties the field, then for boards 1 to 3 fills rows 6 to 10 with that demo board.
void PlaceDemoBoard(int boardNumber);
