#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The turns this home has sent: for each e-mail game (by its identity) the
// number of the last turn mailed from here, so that a turn that was played
// here already, or that a later one has replaced, is not played again. A
// small text file in the data folder, saved in one step; only the games
// sent to most recently are kept.

// At most this many games are remembered.
inline constexpr int kTurnLogGames = 100;

// $XDG_DATA_HOME/vortle/sent_turns.txt
std::filesystem::path TurnLogPath();

// The last turn of the game sent from here, if any.
std::optional<std::uint32_t> LastTurnSent(std::uint64_t gameId);

// Notes that the turn of the game has been sent from here (a lower number
// than the one noted changes nothing).
void NoteTurnSent(std::uint64_t gameId, std::uint32_t turn);
