#pragma once

#include "platform/Geometry.h"
#include "presentation/ScreenRecord.h"

// Practice Mode: one board played out for the highest score. A game without a
// single doubles its score; a score above the tenth of the Practice list goes
// to the name entry, any other ends with the play-again prompt.

extern const ScreenRecord practiceGameScreen;

// From the main menu: the screen with the Practice list and a new board.
void EnterPracticeMode();
// Deals a new board and starts the score afresh.
void StartPracticeGame();
// A click while the Practice screen shows: a move while pieces are left, the
// Yes and No of the play-again prompt once the board is empty.
void PracticeClick(plat::Point p);
// Ctrl+R: a new board in place of one that still has pieces; its score is
// dropped.
void RedealPractice();
