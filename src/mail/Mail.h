#pragma once

#include <filesystem>

// The caption of the message boxes of e-mail play.
inline constexpr char kEmailCaption[] = "QIRO Vortle Email";

// The four mails the game sends. Each returns 1 when the mail went out and
// 0 when it failed, after showing the failure in a message box.

// The invitation to every human player of a new e-mail game.
int SendNewGameMail();
// The "your move" mail to the seat's player, with the e-mail game file
// (plat::Paths::EmailGameFile()) attached as "turn.vtl". When it fails the
// file is kept in the data folder's "unsent" folder and its path printed on
// standard error.
int SendYourMoveMail(int seat);
// Where the turn files of failed "your move" mails are kept:
// $XDG_DATA_HOME/vortle/unsent.
std::filesystem::path UnsentTurnFolder();
// The summary of a finished e-mail game to every human player.
int SendGameSummaryMail();
// Both top-scores lists to the publisher, with the top-scores file attached
// as "scores.vsc"; a success is confirmed in a message box.
int SendScoresMail();
