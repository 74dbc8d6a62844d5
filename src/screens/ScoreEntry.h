#pragma once

#include "presentation/ScreenRecord.h"

enum class ScoreList : int;

// The name entry after a game that earned a place in a top-ten list.

extern const ScreenRecord scoreNameEntryScreen;

// The prompt for a name in the list; also sets the text-entry purpose to the
// list's (LevelScoreName or PracticeScoreName).
void ShowScoreEntry(ScoreList list);
// Puts lastName with the score into the list and shows the game's end.
void FinishScoreEntry();
