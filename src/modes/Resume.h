#pragma once

#include <string>
#include <string_view>

#include "session/GameSession.h"

// A Practice game or a Level Mode run that the player could not finish is kept after each move
// (storage/KeptGame.h) and offered at the next start, after the title, over the main menu: a
// box asks whether to continue it. Yes (Return) takes the game up where it stood, board, score,
// panel and the moves to take back included; No (Escape) discards it.

inline constexpr std::string_view kContinueCaption = "Continue Game";

// The box's question for a kept game: "Continue your Practice game on board 123456?", or
// "Continue your Level Mode game at level 3?".
std::string ContinueQuestion(const GameSession& kept);

// At the first main menu: offers the kept game, if there is one. Returns whether the player
// took it up.
bool OfferKeptGame();
