#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The turns this home has sent: for each e-mail game (by its identity) the
// number of the last turn mailed from here, so that a turn that was played
// here already, or that a later one has replaced, is not played again. A
// small text file in the data folder, updated under its lock (two games in
// one home lose none of each other's turns) and saved in one step; only the
// games sent to most recently are kept.

// At most this many games are remembered.
inline constexpr int kTurnLogGames = 100;

// $XDG_DATA_HOME/vortle/sent_turns.txt
std::filesystem::path TurnLogPath();

// Why the record cannot be read, when it is there but cannot be (its
// permissions, a folder or a pipe in its place, over 1 MB): the home then
// cannot know what it sent. Nothing when it can be read or is missing.
std::optional<std::string> TurnLogProblem();

// The last turn of the game sent from here, if any.
std::optional<std::uint32_t> LastTurnSent(std::uint64_t gameId);

// Notes that the turn of the game has been sent from here (a lower number
// than the one noted changes nothing). False when the record could not be
// saved, with why in *why: it cannot be read (it is then not written over),
// or the save failed.
bool NoteTurnSent(std::uint64_t gameId, std::uint32_t turn, std::string* why = nullptr);
