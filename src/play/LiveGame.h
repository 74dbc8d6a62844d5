#pragma once

#include "board/Board.h"
#include "board/Scoring.h"

// The live game's steps that need more than the session (gameState.session): the seats' turn
// order, the computer's choice and the e-mail game's move list. Nothing here draws, plays a
// sound or waits.

// The next seat in play after `seat` on the live board, among the seats of the line-up.
int NextSeatInPlay(int seat);

// Rebuilds an e-mail game silently from the session's start board and log: begins the session
// again on its start board with the log's moves queued, then replays them up to and including
// the latest move of the seat to move (every move when the game is over), the seats getting
// their points. Leaves replaySeat at the seat that moves next; the moves replayed are the
// session's played ones, the rest stay queued for the turn's replay. A move that does not name
// a piece ends the replay.
void ReplayMoves();

// The computer opponent's choice for `seat` on the live board, stored in gameState.bestColumn
// and gameState.bestRow.
void ChooseComputerMove(int seat, int strategy);

// The strategy a computer seat of player type `type` plays this turn on the live board.
int StrategyForTurn(int seat, int type);

// A computer move for an e-mail game, made without pointer, sound or animation: chooses the
// cell and takes it through the session (which logs it and scores it for `seat` as an e-mail
// move: singles are not counted), noting it as the seat's latest move. Finally stores the seat
// that moves next in gameState.savedSeatToMove.
void PlayComputerMoveSilently(int seat, int type);
