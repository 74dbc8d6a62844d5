/*
 * Holds the one shared state object, its reset and ScreenState printing.
 */
#include "state/GameState.h"

#include <ostream>

GameState gameState;

std::ostream& operator<<(std::ostream& out, ScreenState state) {
    return out << ScreenNumber(state);
}

void ResetGameState() {
    gameState = GameState{};
}
