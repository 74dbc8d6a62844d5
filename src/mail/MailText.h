#pragma once

#include <string>

#include "mail/MailTransport.h"

// The words of the four mails, built from the game state and the publisher
// settings. Bodies use CR LF line ends.

inline constexpr int kMailDrawCount = 7;

std::string NewGameBody();
// The body of a "your move" mail: the opening form (no opener or tip drawn)
// while every seat has not moved yet, else opener 1 to 7 and tip 1 to 7.
std::string YourMoveBody(bool openingTurn, int opener, int tip);
std::string GameSummaryBody();
std::string ScoresBody();

// The whole message of each mail (your move: to the given seat).
mail::Message NewGameMessage();
mail::Message YourMoveMessage(int seat, int opener, int tip);
mail::Message GameSummaryMessage();
mail::Message ScoresMessage();

// The text of the failure message box for a result code, after the mail's
// own prefix.
std::string MailFailureText(const std::string& prefix, int code);
