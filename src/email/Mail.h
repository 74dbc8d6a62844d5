#pragma once

// The four mails the game sends. Each returns 1 when the mail went out and 0
// when it failed, after showing the failure in a message box.

// The invitation to a new e-mail game, to every human seat.
int SendNewGameMail();
// The "your move" mail to `seat`, with plat::Paths::EmailGameFile() attached
// as "turn.vtl".
int SendYourMoveMail(int seat);
// The summary of a finished e-mail game, to every human seat.
int SendGameSummaryMail();
// Both top-scores lists, to the publisher.
int SendScoresMail();
