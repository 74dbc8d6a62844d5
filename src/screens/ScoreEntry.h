#pragma once

#include "presentation/ScreenRecord.h"

// The name entry after a game that earned a place in a top-ten list.

extern const ScreenRecord scoreNameEntryScreen;

// The prompt for list 1 (Level Mode) or 4 (Practice Mode); also sets the
// text-entry purpose to the list.
void ShowScoreEntry(int list);
// Puts lastName with the score into the list and shows the game's end.
void FinishScoreEntry();
