#pragma once

#include "platform/Geometry.h"

// The computer opponent's move as the player sees it: the pointer glides to the piece, the
// group is scored, its sound plays and it dissolves. Also the Ctrl+H hint.

// The animated move of computer `seat` with player type `type`, in a versus game (and for the
// last human of an e-mail game, where the single-player panel follows the move).
void PlayComputerMove(int seat, int type);

// Moves the mouse pointer from `start` (screen coordinates) onto board cell (column, row),
// at most 5 pixels per axis every 20 ms, showing the standard arrow (cursor index 0), a seat's
// cursor (1..4) or the hint cursor (above 4). Column 13 lies right of the board.
void GlidePointer(plat::Point start, int column, int row, int cursorIndex);

// Ctrl+H: points at the piece the greedy strategy would take for seat 1. Selects nothing.
void ShowHint();
