#pragma once

#include <string>

// The e-mail game file: the state of an e-mail game in the text armour,
// written before each mail and read when the game starts from an attachment.

// Writes the game in the private e-mail game file.
void WriteEmailGameFile();
// At start-up: 1 when the command line named an e-mail game file that was
// loaded into the game state, 0 otherwise.
int ReadEmailGameAtStartup();
// The file path found in the process command line, or empty.
std::string ExtractAttachmentPath();
// Ctrl+I: the command line and the attachment path found in it.
void ShowCommandLine();
// Clears the move list and the seat texts of a new game.
void ResetEmailGame();
