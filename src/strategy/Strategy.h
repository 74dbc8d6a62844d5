#pragma once

#include "board/Board.h"

// How a computer opponent picks its move. Pure rule work on a board value: nothing here draws,
// plays a sound, waits or changes the board it is shown; every search plays on copies.

// The four strategies, the values of playerType for a computer seat.
enum Strategy {
    StrategyGreedy = 1,        // the move worth most to the mover, own colour counted double
    StrategyCommonColour = 2,  // the largest group of the most plentiful colour
    StrategyRareColour = 3,    // the largest group of the scarcest colour still on the board
    StrategyLookahead = 4,     // leave the biggest group behind, for the next seat if it can
};

// The cell that `seat` (1..4, also its own colour) takes on `board` with `strategy`, among
// `playerCount` seats in play. Falls back to the bottom-left cell (column 1, row 10) when the
// strategy finds nothing. A selection on the board plays no part.
Cell ChooseMove(const Board& board, int seat, int strategy, int playerCount);

// The lookahead of strategy 4 for `seat`: the move after which the board holds the biggest
// group, preferably one of the colour of the seat that moves next (column 1, row 10 when no
// candidate qualifies).
Cell LookaheadChoice(const Board& board, int seat, int playerCount);

// The strategy a computer seat of player type `type` plays this turn: the lookahead only pays
// when the seat that moves next on `board` is a computer of strategy 1 or 4 (it would take the
// group left for it); otherwise strategy 4 plays as strategy 1. Other types play as they are.
// `playerType` holds the seats' types, indexed 1..4.
int TurnStrategy(const Board& board, int seat, int type, int playerCount, const int playerType[5]);
