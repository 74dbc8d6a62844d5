#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The e-mail game file on this machine: written before a "your move" mail,
// read from the path on the command line at start-up.

// Writes the game in gameState (its saved counters, move list, seats and
// start board) to plat::Paths::EmailGameFile(), private and in one step. A
// file that cannot be written is skipped: the mail that follows reports it.
void WriteEmailGameFile();

// Loads the game named on the command line into gameState. 1 when a game was
// loaded; 0 when the line names none, or the file is missing, not a regular
// file, larger than 1 MB or damaged (then a one-line reason goes to standard
// error and the game state is left as it was).
int ReadEmailGameAtStartup();

// The file path in double quotes after the program path of a command line;
// empty when there is none, or when it is longer than 119 characters.
std::string ExtractAttachmentPath(std::string_view commandLine);
// The same for the process command line.
std::string ExtractAttachmentPath();

// Ctrl+I: the command line, then the attachment path found in it.
void ShowCommandLine();

// A fresh set-up: empty move list, no texts, nobody to move.
void ResetEmailGame();

// After a send attempt: the turn file is deleted.
void DeleteEmailGameFile();
