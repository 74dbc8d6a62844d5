#pragma once

#include "board/Board.h"
#include "board/Scoring.h"

// The live game: the rules applied to gameState.game and scored into the record's score fields
// for the mode. Nothing here draws, plays a sound or waits.

// Scores a removal for the mode from what the move returned. `mover` is the seat that moves in
// versus and e-mail games (its colour is the seat number); the one-player modes ignore it.
// Every mode then adds the move's column bonus to the displayed score.
void ScoreRemoval(ScoreMode mode, int mover, const MoveResult& move);

// The next seat in play after `seat` on the live board (recounts its colours).
int NextSeatInPlay(int seat);

// The board an e-mail game started from, kept beside the live game.
void SaveEmailStartBoard();
void RestoreEmailStartBoard();

// Rebuilds an e-mail game silently from the loaded start board and move list: replays the
// moves up to and including the latest move of the seat to move (every move when the game is
// over), recomputing playerScore. Leaves replaySeat at the seat that moves next and
// replayPosition at the index after the last replayed move. A move that does not name a piece
// ends the replay.
void ReplayMoves();

// The computer opponent's choice for `seat` on the live board, stored in gameState.bestColumn
// and gameState.bestRow.
void ChooseComputerMove(int seat, int strategy);

// The strategy a computer seat of player type `type` plays this turn on the live board.
int StrategyForTurn(int seat, int type);

// A computer move for an e-mail game, made without pointer, sound or animation: chooses the
// cell, scores it for `seat` as an e-mail move (singles are not counted), records it in the
// move list (column, row, seat; the seat's latest move; the move counters), removes the group,
// settles the board and closes empty columns. Finally stores the seat that moves next in
// gameState.savedSeatToMove.
void PlayComputerMoveSilently(int seat, int type);
