#pragma once

enum class ScoreList : int;

// The top-scores list beside the board of a Level Mode or Practice Mode
// game, with the current move's score lines at the bottom. A value that is
// no list draws nothing.
void DrawScoreSideList(ScoreList list);
