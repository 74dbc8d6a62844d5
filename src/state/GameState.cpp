#include "state/GameState.h"

GameState gameState;

void ResetGameState() {
    gameState = GameState{};
}
