#pragma once

#include "board/Scoring.h"

// The move steps that show themselves: they change the board exactly as the rule steps do and
// draw and sound through the current BoardView.

// What a board click did, so that the mode can run its end-of-move step after a removal.
enum class ClickResult { Nothing, Selected, Deselected, Removed };

// A click at client point (x, y) in a game of the given mode: an empty cell or a point off the
// field drops the selection, an unselected piece selects its group, a piece of the selected
// group removes it (except in e-mail games, where the move is confirmed elsewhere).
// In versus games the mover is gameState.seats.currentPlayer.
ClickResult BoardClick(int x, int y, ScoreMode mode);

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

// The score panel mode that goes with a game mode.
int ScorePanelMode(ScoreMode mode);
