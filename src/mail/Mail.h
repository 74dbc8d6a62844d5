#pragma once

#include <filesystem>
#include <string>

namespace mail {

// What became of one mail. The mail library only says what happened; the
// screen that sent the mail decides how the player is told.
struct SendResult {
    // 0 when the mail went out, else a code of the failure table.
    int code = 0;
    // For a failure: the words of its message box, the mail's own prefix,
    // the code, the table's text and the help line. Empty when sent.
    std::string text;
    // A "your move" mail that failed: where its turn file is kept in the
    // unsent folder (empty when no copy could be made there).
    std::filesystem::path keptTurnFile;

    bool Sent() const { return code == 0; }
};

}  // namespace mail

// The four mails the game sends. Each is handed to the transport on a
// worker thread while the window stays live (plat::Platform::RunBusy), and
// returns what happened.

// The invitation to every human player of a new e-mail game.
mail::SendResult SendNewGameMail();
// Copies a turn file into the unsent folder before its mail goes, so that
// the move survives a send that fails or never ends: written in one step
// under a name of its own (no kept turn is ever written over, and a full
// disk leaves nothing behind). Empty, with errno saying why, when no copy
// could be made.
std::filesystem::path KeepUnsentCopy(const std::filesystem::path& turnFile);
// The "your move" mail to the seat's player, with the e-mail game file
// (plat::Paths::EmailGameFile()) attached as "turn.vtl"; `kept` is its copy
// in the unsent folder (KeepUnsentCopy), removed once the mail has gone.
// When the mail fails, the turn file is removed, the copy is named in
// keptTurnFile and its path printed on standard error.
mail::SendResult SendYourMoveMail(int seat, const std::filesystem::path& kept);
// Where the turn files of failed "your move" mails are kept:
// $XDG_DATA_HOME/vortle/unsent.
std::filesystem::path UnsentTurnFolder();
// The summary of a finished e-mail game to every human player.
mail::SendResult SendGameSummaryMail();
// Both top-scores lists to the publisher, with the top-scores file attached
// as "scores.vsc".
mail::SendResult SendScoresMail();
