#pragma once

#include <string>

#include "platform/Geometry.h"
#include "presentation/ScreenRecord.h"
#include "session/GameSession.h"

// Level Mode: a run of levels, each one board with five goals (GoalsForLevel, the session). A level
// ends when its board is empty; the summary page shows the goals against the results for six
// seconds, then the next level starts, or, when a goal was missed, the run ends with the name entry
// (a top-ten score) or the play-again prompt.

// The Level Mode game and its summary page.
extern const ScreenRecord levelGameScreen;
extern const ScreenRecord levelSummaryScreen;

// Sets up a level: goals, counters (the whole run's too at level 1), the
// board (a fixed layout at levels 1, 3, 6 and 10, else a random deal), keeps
// it as the game in play, and draws the board, the score panel and the level
// heading.
void StartLevel(int level);

// A level taken up where it stood (the live session): the Level Mode screen, its board as it
// stands (no deal), the panel, the heading and the goals button.
void ShowLevelAsItStands();

// A click while a level is played: the Check button opens the goals view,
// anything else is a move; once the run has ended, the Yes and No of the
// play-again prompt.
void LevelClick(plat::Point p);

// 1 when the results meet all five goals.
int GoalsMet();

// What the summary page says: the level was passed, the goals view was opened
// during the level, or the level failed with 1 to 5 goals missed (the code is
// minus the number missed).
enum SummaryCode : int {
    SummaryMissedFive = -5,
    SummaryMissedOne = -1,
    SummaryGoalsView = 0,
    SummaryPassed = 1,
};

// The summary page for a SummaryCode.
void DrawLevelSummary(int code);

// The line at the bottom of the summary page for a code, at a level, with the
// pick r of the random messages (1..5 for a passed level, 1..4 for a failed
// one; ignored where the text is fixed).
std::string LevelSummaryMessage(int code, int level, int r);
