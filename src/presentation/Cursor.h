#pragma once

// The cursor the game shows: the arrow, or a seat's colour cursor while a
// versus or e-mail game shows whose turn it is. Every mouse handler and every
// animation frame of a versus game sets it again.
int CurrentCursor();
void SetCurrentCursor(int cursorId);
// Shows the current cursor again.
void ReassertCursor();
