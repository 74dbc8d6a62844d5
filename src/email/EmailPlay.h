#pragma once

#include "presentation/platform/Geometry.h"

// E-mail play: the set-up screen, the turn of the local player and the chat
// messages that travel with the moves.

// The set-up screen.
void OpenEmailSetup();
void DrawEmailSetup();
void EmailSetupClick(plat::Point p);
// A character typed for an address (purpose 6) or a player's name (17).
void EmailTextEntryChar(unsigned ch);
void CreateEmailGame();

// A game opened from an attachment, the name entry and the local turn.
void EmailOpenedClick(plat::Point p);
void EmailOpenedRepaint();
void DrawNameEntry(int seat);
// Replays the others' moves and hands the board to the local player; with
// storeName the name just typed is kept for the seat.
void BeginLocalEmailTurn(bool storeName);
void ReplayOneMove(int seat);
void EmailTurnClick(plat::Point p);
void ConfirmEmailMove();
void RepaintEmailTurn();
void RepaintEmailMoveSent();

// Chat messages.
void AskChatMessage();
void ShowChatFrom(int seat);
