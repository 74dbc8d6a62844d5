#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The e-mail game file on this machine: written before a "your move" mail,
// read from the path on the command line at start-up.

// Writes the game in gameState (its saved counters, move list, seats and
// start board, its identity and turn number) to
// plat::Paths::EmailGameFile(), private and in one step. Returns false when
// it could not, after a message box that says the move was not saved,
// where, and why (full disk, a folder that cannot be written).
bool WriteEmailGameFile();

// Loads the game named on the command line into gameState. 1 when a game was
// loaded; 0 when the line names none, or when the game is not opened: the
// file is missing, not a regular file, larger than 1 MB or damaged, its path
// is too long or holds a double quote (the reason goes to standard error and
// into a message box), this home has sent a later turn of the game already
// (a message box says which), or the turn is addressed to another player
// than the configured sender and the player chose not to play it, or this
// home's record of the turns it sent cannot be read (a message box says
// so). The game state is then left as it was.
int ReadEmailGameAtStartup();

// Before the turn of the game in gameState is mailed (the game file has
// been written): its copy goes to the unsent folder (KeepUnsentCopy) and
// its number is noted as sent from here (so that this turn or an older one
// is not played here again, whatever becomes of the mail). Returns the
// copy; when either cannot be written, nothing is to be mailed: a message
// box has said which file could not be written, where and why, and the
// copy and the game file are gone.
std::optional<std::filesystem::path> KeepTurnForMail();
// Notes the turn of the game in gameState as sent from here; false, with
// why, when the record could not be saved.
bool NoteEmailTurnSent(std::string* why = nullptr);
// After the game in gameState ended here: no turn of it is played again.
void NoteEmailGameEnded();

// The file path in double quotes after the program path of a command line;
// empty when there is none, or when it is longer than 119 characters.
std::string ExtractAttachmentPath(std::string_view commandLine);
// The same for the process command line.
std::string ExtractAttachmentPath();

// Whether a game file lies in the unsent folder: a move made here whose mail
// failed, which opening the file mails again.
bool IsUnsentTurnFile(const std::string& path);

// The address rule of the set-up screen: the game's own
// (EmailAddressAccepted) and the one the mail transports apply
// (mail::IsPlainAddress). A received game is checked with it too.
bool MailableAddress(std::string_view address);

// Ctrl+I: the command line, then the attachment path found in it, in two boxes; with more
// to say (the Practice board's number), all of it in one box.
void ShowCommandLine(std::string_view more = {});

// A fresh set-up: an e-mail session with no move (and no piece), no texts, nobody to move.
void ResetEmailGame();

// After a send attempt: the turn file is deleted.
void DeleteEmailGameFile();
