#pragma once

#include <string>

#include "presentation/ScreenRecord.h"

enum class ScoreList : int;

// The top-scores page: both lists with their ratings, the banner that
// alternates the two first places, the four buttons, and Ctrl+C.

extern const ScreenRecord topScoresScreen;

// Shows the page; enters the TopScores state unless a demo lesson shows it.
void ShowTopScores();
// Sends both lists by mail and tells the player how it went in a message box;
// returns whether the mail went out.
bool SendInScores();
// One tick of the banner timer: the first places swap between title and name.
void BannerTick();
// Ctrl+C: empties both lists and draws again what shows them.
void ClearScoresCommand();

// The rating title of a score in list 1 (Level Mode) or 4 (Practice Mode),
// without the leading blank it is drawn with: the first title whose bound
// the score does not exceed ("Puzzled" for anything up to the first bound,
// 0 and below included), "Cheater" above the last bound.
std::string RatingTitle(ScoreList list, int score);
