#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "session/GameSession.h"

// The game in play, kept: a Practice game or a level of a Level Mode run is saved in the data
// folder as its session's record ("kept_game.dat") after each of its moves, so that a game the
// player could not finish (the game quit, killed, the power gone) can be taken up at the next
// start. The file is the record as text in the text armour, whose checksum tells a damaged file;
// its first lines say what it is and which version of the format wrote it.

// The file in the data folder.
std::filesystem::path KeptGamePath();

// The games a file keeps: Practice and Level Mode. Versus and e-mail games are not kept (an
// e-mail game lives in its own file).
bool IsKeptMode(ScoreMode mode);

// What a kept game holds: its session's record, and whether the panel counts the last move's
// group (after a move or a redo) or none (at the start, after an undo).
struct KeptGameRecord {
    SessionRecord session;
    bool comboShown = false;

    bool operator==(const KeptGameRecord&) const = default;
};
// What is kept of a session.
KeptGameRecord KeptRecordOf(const GameSession& session);

// The file's bytes for a record.
std::string KeptGameBytes(const KeptGameRecord& record);

// What a file's bytes hold: the record, or nothing and why (the words of a damaged file's note).
struct KeptGameText {
    std::optional<KeptGameRecord> record;
    std::string why;
};
KeptGameText ParseKeptGame(std::string_view bytes);

// Saves the session's record in place of the kept game, in one step; a session of a mode that
// is not kept changes nothing. A save that fails is said once on standard error.
void KeepGame(const GameSession& session);
// The game in play is over or left: the kept game goes.
void ForgetKeptGame();

// The kept game, restored as its session: nothing when there is none. A file that is damaged,
// from a newer version of the game, not a kept game, or whose moves do not fit its board (or
// leave it empty) is moved aside like any damaged file of the game (KeepDamagedFile), and
// nothing is returned; one that cannot be read is said on standard error and left as it is,
// and then no game is kept over it during this run.
std::optional<GameSession> ReadKeptGame();
