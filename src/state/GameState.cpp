/*
 * Holds the one shared record and saves or replaces it whole.
 */
#include "state/GameState.h"

#include <ostream>

GameState gameState;

std::ostream& operator<<(std::ostream& out, ScreenState state) {
    return out << ScreenNumber(state);
}

GameStateParts SavedGameState() {
    return gameState.parts_;
}

void RestoreGameState(const GameStateParts& parts) {
    // Assigned in place, so gameState's references stay valid.
    gameState.parts_ = parts;
}

void ResetGameState() {
    RestoreGameState(GameStateParts{});
}
