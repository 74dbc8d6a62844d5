/*
 * Gives operations of e-mail play empty bodies: the void ones return at once and leave the game
 * state untouched, while ReadEmailGameAtStartup answers 0 and ExtractAttachmentPath an empty
 * string.
 */
#include <string>

#include "email/EmailPlay.h"
#include "email/GameFile.h"

// E-mail play is not built yet: its operations do nothing.

void WriteEmailGameFile() {}
int ReadEmailGameAtStartup() {
    return 0;
}
std::string ExtractAttachmentPath() {
    return {};
}
void ShowCommandLine() {}
void ResetEmailGame() {}

void OpenEmailSetup() {}
void DrawEmailSetup() {}
void EmailSetupClick(plat::Point) {}
void EmailTextEntryChar(unsigned) {}
void CreateEmailGame() {}
void EmailOpenedClick(plat::Point) {}
void EmailOpenedRepaint() {}
void DrawNameEntry(int) {}
void BeginLocalEmailTurn(bool) {}
void ReplayOneMove(int) {}
void EmailTurnClick(plat::Point) {}
void ConfirmEmailMove() {}
void RepaintEmailTurn() {}
void RepaintEmailMoveSent() {}
void AskChatMessage() {}
void ShowChatFrom(int) {}
