#pragma once

#include <string>

#include "platform/Geometry.h"
#include "presentation/ScreenRecord.h"

// Versus Mode: two to four seats on one board, each a human at the mouse or a computer
// opponent, each owning the colour of its number. Own-colour groups count double, own-colour
// singles cost double, and a seat whose colour has left the board is out.

extern const ScreenRecord versusGameScreen;

// The cursor that shows seat 1..4 is to move (143, 144, 146, 147); the standard arrow for
// anything else.
int SeatCursor(int seat);
// The pointer of the hint's glide.
constexpr int kHintCursor = 148;

// A new game from the player-type screen, which has switched to VersusGame: clears the
// screen, draws the title, deals and, when seat 1 is a computer, lets the computers move.
void StartVersusGame();
// The Yes button after a game: the same line-up on a new board (the caller draws the title).
void RestartVersusGame();
// A click in VersusGame: the human turn while the game runs, Yes or No once it has ended.
void VersusClick(plat::Point p);
// Hands the turn on after `seat` has moved: computer seats move one after another until a
// human is to move or the game is over.
void AdvanceTurn(int seat);
// The winner line (or the tie line) under the play-again prompt, blinked three times.
void ShowVersusResult();
// The text of the result line for the current scores and labels, and the seat that won
// (0 for a tie).
std::string VersusResultText(int* winner);
// The title of a game: "Versus Mode" for VersusGame, "Vortle Email" for
// EmailTurn; any other state draws nothing.
void DrawModeTitle(ScreenState mode);
// Seats 1..playerCount that are human and still have their colour on the board.
int CountHumansInPlay();
// Rebuilds playerLabel[1..4] from playerType: " Player n: " for humans, " Computer n: " for
// every other seat, numbered by kind in seat order.
void BuildPlayerLabels();
