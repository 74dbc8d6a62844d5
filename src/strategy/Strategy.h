#pragma once

// How a computer opponent picks its move. Pure rule work on gameState: nothing here draws,
// plays a sound or waits. Every search leaves the board and the counters it borrows
// (colourCount, displayScore, lastColumn) exactly as it found them.

// The four strategies, the values of playerType for a computer seat.
enum Strategy {
    StrategyGreedy = 1,        // the move worth most to the mover, own colour counted double
    StrategyCommonColour = 2,  // the largest group of the most plentiful colour
    StrategyRareColour = 3,    // the largest group of the scarcest colour still on the board
    StrategyLookahead = 4,     // leave the biggest group behind, for the next seat if it can
};

// Chooses the cell that `seat` (1..4, also its own colour) takes with `strategy` and stores
// it in gameState.bestColumn and gameState.bestRow. Falls back to the bottom-left cell
// (column 1, row 10) when the strategy finds nothing. A selection on the board plays no part
// and is still there afterwards.
void ChooseComputerMove(int seat, int strategy);

// The lookahead of strategy 4 for `seat`: the move after which the board holds the biggest
// group, preferably one of the colour of the seat that moves next. Stores the cell in
// gameState.bestColumn and gameState.bestRow (column 1, row 10 when no candidate qualifies).
void LookaheadChoice(int seat);

// The strategy a computer seat of player type `type` plays this turn: the lookahead only pays
// when the seat that moves next on the current board is a computer of strategy 1 or 4 (it
// would take the group left for it); otherwise strategy 4 plays as strategy 1. Other types
// play as they are.
int StrategyForTurn(int seat, int type);

// A computer move for an e-mail game, made without pointer, sound or animation: chooses the
// cell, scores it for `seat` as an e-mail move (singles are not counted), records it in the
// move list (column, row, seat; the seat's latest move; the move counters), removes the group,
// settles the board and closes empty columns. Finally stores the seat that moves next in
// gameState.email.savedSeatToMove.
void PlayComputerMoveSilently(int seat, int type);
