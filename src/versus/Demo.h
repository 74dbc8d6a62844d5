#pragma once

#include "presentation/ScreenRecord.h"

// The demo: when the main menu has been idle for 30 seconds the next of five lessons runs:
// three tutorial games that play themselves (gameplay, Level Mode, Versus), the top-scores
// page for 30 seconds, and the credits.

extern const ScreenRecord demoScreen;

// Starts lesson 1..5 (the idle timer has chosen it); a tutorial lesson begins a session on its
// board.
void StartDemoLesson(int lesson);
// One step of the running tutorial lesson, every 250 ms while the screen state is Demo.
void DemoStep();
// The end of the top-scores lesson: back to the main menu.
void DemoEnd();
