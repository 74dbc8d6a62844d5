#pragma once

#include <optional>

#include "platform/Geometry.h"
#include "play/BoardView.h"

namespace mail {
struct SendResult;
}

// E-mail play on screen: the set-up screen and the creation of a game, the
// local turn of a received game with its replay, the move and the hand-over,
// and the chat messages that ride with the moves.

// The caption of the message boxes of e-mail play.
inline constexpr char kEmailCaption[] = "QIRO Vortle Email";

// Tells the player how a mail of e-mail play went: a failure in its message
// box. Returns whether the mail went out.
bool ReportEmailMail(const mail::SendResult& result);
// After the boxes of a failed "your move" mail: where the move is kept in
// the unsent folder, and that opening that file again sends it again.
void ShowUnsentTurn(const mail::SendResult& result);

// ---- The set-up screen ----
// From the main menu: the set-up screen with every field reset.
void OpenEmailSetup();
// The whole set-up screen (on a cleared screen).
void DrawEmailSetup();
void EmailSetupClick(plat::Point p);
// The Enter command on the set-up screen: the address being typed goes into
// its field.
void CommitEmailAddressEntry();
// A character typed while a text entry is open: addresses (purpose 6) and the
// e-mail name (17) here, the top-scores name (1 and 4) on its own screen.
void EmailTextEntryChar(unsigned ch);
// "Start Game": checks the addresses, seats the players, deals, lets computer
// seats 1 (and 2) move, and mails the invitation and the first "your move".
void CreateEmailGame();

// ---- A received game ----
// What BeginLocalEmailTurn closes with when Escape began the turn: no panel.
inline constexpr std::optional<PanelMode> kNoClosingPanel = std::nullopt;
// The first repaint of a game opened at start-up: the name entry, or the
// turn; a turn file opened from the unsent folder is mailed again instead.
void EmailOpenedRepaint();
// The name-entry screen for `seat`.
void DrawNameEntry(int seat);
// Replays the other players' moves since the local player's previous one,
// then waits for his move (EmailTurn); the panel is drawn at the end in
// `closingPanel` (PanelEmailTurn or PanelEmailReplay), or not at all with kNoClosingPanel.
void BeginLocalEmailTurn(std::optional<PanelMode> closingPanel);
// Shows the session's next queued move being made by `seat`: the pointer glides
// to it, the group is scored, sounds and dissolves.
void ReplayOneMove(int seat);
// A click in EmailTurn: selecting a group, confirming it with the Send picture.
void EmailTurnClick(plat::Point p);
// The selected group is the local player's move: chat, record,
// removal, then the computers that follow and the mail to the next human, or
// the last human's play-out, or the end of the game.
void ConfirmEmailMove();
// The screens drawn again after the window was covered (the screen has been
// cleared).
void RepaintEmailTurn();
void RepaintEmailMoveSent();

// ---- Chat ----
// The chat dialog with a random suggestion; the result is in
// gameState.email.myChatText ("NONE" when declined).
void AskChatMessage();
// The chat message of `seat`, when it is still in the game, is not the local
// player and has one.
void ShowChatFrom(int seat);
