#pragma once

#include "platform/Geometry.h"
#include "presentation/ScreenRecord.h"

// The player-type screen before a versus game: each seat a human, a computer or (seats 3
// and 4) out of play. Also the seat draw of a new e-mail game.

extern const ScreenRecord versusSetupScreen;

// From the main menu's Versus region (the screen has been cleared): the whole screen, with
// the computers' strategies drawn anew.
void OpenPlayerSetup();
// The whole screen; `entering` 1 reshuffles the computers' strategies first.
void DrawPlayerSetup(int entering);
// Every computer seat in play gets a new random strategy 1..4.
void ReshuffleStrategies();
// A new e-mail game of humanCount humans and cpuCount computers: humans first, then
// computers with random strategies, and the seat colours shuffled among the seats in play.
void AssignEmailSeats();
