#pragma once

#include <string>

// Which score fields a move updates. A demo lesson keeps a score of its own.
enum class ScoreMode { Practice, Level, Versus, Email, Lesson };

// Points for removing a group of n pieces (n at least 2): 4 * (n * n - n - 1).
int GroupScore(int n);

// Points for emptying k columns with one move: 25 * k * (k + 1) / 2.
int ColumnBonus(int k);

// The sound file for removing a group of `size` pieces. `own` says whether the group has the
// mover's colour (versus and e-mail games); the one-player modes always use the "a" sounds, and
// Level Mode plays "combo7a.wav" whenever the size reaches `goalBiggestCombo`.
std::string ComboSound(ScoreMode mode, int size, bool own, int goalBiggestCombo);

struct Board;

// The next seat after `seat` in turn order, among seats 1..playerCount, whose colour is still on
// the board; `seat` itself after a full cycle when it is the only one left; -1 when no seat's
// colour is left. Recounts the board's colourCount.
int NextPlayerInPlay(Board& b, int seat, int playerCount);
// The same from colour counts ([1..4] pieces per colour) that are already those of the board.
int NextSeatWithColour(const int (&colourCount)[5], int seat, int playerCount);

// What taking a group of `size` pieces that empties `columns` columns earns a seat in an
// e-mail game's replay: a single costs 200 when it has the seat's own colour, else 100; a
// group scores GroupScore, doubled for the own colour; the column bonus is added.
int ReplayedMovePoints(int size, int columns, bool own);
