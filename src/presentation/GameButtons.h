#pragma once

#include "platform/Geometry.h"

// The picture buttons right of the board during a game: the Level Mode goals
// picture with its count of goals met, and the e-mail Send picture.

// Where the Check part of the goals picture and the Send part of the e-mail
// picture answer the mouse.
inline constexpr plat::Rect checkButtonRect{417, 154, 509, 180};
inline constexpr plat::Rect sendButtonRect{424, 121, 518, 157};

// How many of the level's five goals the results so far meet (0..5).
int CountGoalsMet();

// The goals picture and, below its lettering, "n / 5" in green (all five
// met), blue (three or four) or red (fewer).
void DrawGoalsButton();

// The Check button alone: white (normal) or blue (highlighted).
void DrawCheckButton(bool highlighted);

// The e-mail Send picture: 1 normal, 2 highlighted, anything else blank.
void DrawSendButton(int state);

// The board while a game runs; once it has ended, the play-again prompt.
void DrawBoardOrPlayAgain(bool ended);
// Pointer moves over the play-again prompt: Yes or No lights up under it.
void HoverPlayAgainPrompt(plat::Point p);
