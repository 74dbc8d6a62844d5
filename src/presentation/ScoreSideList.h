#pragma once

// The top-scores list beside the board of a Level Mode (list 1) or Practice
// Mode (list 4) game, with the current move's score lines at the bottom. Any
// other list number draws nothing.
void DrawScoreSideList(int list);
