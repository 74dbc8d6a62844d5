/*
 * Turns a stored game back into the live session if the player agrees, and hands it to the Level
 * or Practice screen according to its mode.
 */
#include "modes/Resume.h"

#include <optional>
#include <utility>

#include "modes/Level.h"
#include "modes/Practice.h"
#include "platform/Platform.h"
#include "state/GameState.h"
#include "storage/KeptGame.h"

std::string ContinueQuestion(const GameSession& kept) {
    if (kept.Mode() == ScoreMode::Level) {
        return "Continue your Level Mode game at level " +
               std::to_string(kept.Level().levelNumber) + "?";
    }
    return "Continue your Practice game on board " + std::to_string(kept.Origin().number) + "?";
}

bool OfferKeptGame() {
    std::optional<GameSession> kept = ReadKeptGame();
    if (!kept) {
        return false;
    }
    if (!plat::ThePlatform().AskYesNo(ContinueQuestion(*kept), kContinueCaption)) {
        ForgetKeptGame();
        return false;
    }
    // The session must be in place first, since both screens draw from gameState.session.
    MutableSession() = std::move(*kept);
    if (gameState.session.Mode() == ScoreMode::Level) {
        ShowLevelAsItStands();
    } else {
        ShowPracticeAsItStands();
    }
    return true;
}
