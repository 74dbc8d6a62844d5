#pragma once

#include <string>

// Which score fields a move updates.
enum class ScoreMode { Practice, Level, Versus, Email };

// Points for removing a group of n pieces (n at least 2): 4 * (n * n - n - 1).
int GroupScore(int n);

// Points for emptying k columns with one move: 25 * k * (k + 1) / 2.
int ColumnBonus(int k);

// Scores the removal of the selected group (gameState.selectionSize pieces emptying
// gameState.selectionColumns columns) for the mode. `mover` is the seat that moves in versus
// and e-mail games (its colour is the seat number); the one-player modes ignore it.
// The group must still be marked on the board.
void ScoreRemoval(ScoreMode mode, int mover);

// The sound file for removing a group of `size` pieces. `own` says whether the group has the
// mover's colour (versus and e-mail games); the one-player modes always use the "a" sounds, and
// Level Mode plays "combo7a.wav" whenever the size reaches `goalBiggestCombo`.
std::string ComboSound(ScoreMode mode, int size, bool own, int goalBiggestCombo);

// The next seat after `seat` in turn order, among seats 1..playerCount, whose colour is still on
// the board; `seat` itself after a full cycle when it is the only one left; -1 when no seat's
// colour is left. Recounts gameState.colourCount.
int NextPlayerInPlay(int seat);

// What taking a group of `size` pieces that empties `columns` columns earns a seat in an
// e-mail game's replay: a single costs 200 when it has the seat's own colour, else 100; a
// group scores GroupScore, doubled for the own colour; the column bonus is added.
int ReplayedMovePoints(int size, int columns, bool own);

// Rebuilds an e-mail game silently from the loaded start board and move list: replays the
// moves up to and including the latest move of the seat to move (every move when the game is
// over), recomputing playerScore. Leaves replaySeat at the seat that moves next and
// replayPosition at the index after the last replayed move. A move that does not name a piece
// ends the replay.
void ReplayMoves();
