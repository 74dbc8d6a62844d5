#pragma once

#include "board/Board.h"
#include "board/Scoring.h"
#include "play/BoardView.h"

// The move steps of the live game (gameState.session) that show themselves: they change the
// board through the session and draw and sound through the current BoardView.

// What a board click did, so that the mode can run its end-of-move step after a removal.
enum class ClickResult { Nothing, Selected, Deselected, Removed };

// A click on field cell (column, row) in a game of the given mode; column or row 0 stands for
// a point off the field. An empty cell or a point off the field drops the selection, an
// unselected piece selects its group, a piece of the selected group removes it (except in
// e-mail games, where the move is confirmed elsewhere). In versus games the mover is
// gameState.seats.currentPlayer.
ClickResult CellClick(int column, int row, ScoreMode mode);

// Moves the selection to the group of the piece at (column, row).
void SelectGroupAt(int column, int row);

// Drops the selection: the counts become 0 and the group turns back to its colour.
void Deselect();

// The vanishing animation of every cell holding `selectedValue`: 44 frames (a human's move),
// or `frames` of them (53 for a computer's move and the demo, a longer black pause at the end),
// paced by RemovalFrameWait.
constexpr int kRemovalFrames = 44;
constexpr int kComputerRemovalFrames = 53;
void AnimateRemoval(int selectedValue, int frames = kRemovalFrames);

// Milliseconds to wait after each frame of the removal animation (0 = no wait).
int RemovalFrameWait(int selectionSize, int fastAnimation);

// Plays the combo sound for removing the selected group (when sound is on). `mover` is the
// seat moving in versus and e-mail games.
void PlayComboSound(ScoreMode mode, int mover);

// Takes the selected group off the live board as `mover` (a seat, or 0 in the one-player
// modes): combo sound, removal animation of `frames` frames, then the move itself at `at` (a
// cell of the group; another of its cells when `at` is not), scored for the session's mode.
// Returns what the move did; nothing when no group is selected. Draws nothing afterwards.
MoveResult TakeSelectedGroup(ScoreMode mode, int mover, Cell at, int frames = kRemovalFrames);

// The score panel mode that goes with a game mode.
PanelMode ScorePanelMode(ScoreMode mode);
