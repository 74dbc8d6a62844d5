/*
 * Holds the shared game state and resets it to a default-constructed value.
 */
#include "board/GameState.h"

GameState gameState;

void ResetGameState() {
    gameState = GameState{};
}
