#pragma once

// The board at the left of the window and its piece animations.

// Paints all 100 cells; plays the deal animation first when
// gameState.boardNeedsFullDraw is 1. Draws one number from the cosmetic engine for the
// diagonal at every call.
void DrawBoard();
// Grow animation over every cell holding `value`: +1 highlights a newly
// selected group, -1 turns the group (still holding colour + 4) back.
void AnimateSelection(int value, int direction);
// Installs the board view through which the move steps draw and sound.
void InstallBoardView();
