#pragma once

#include <string>

#include "presentation/ScreenRecord.h"

extern const ScreenRecord creditsScreen;

// Runs the credits page by page and returns to the main menu; Escape stops
// them after the page that shows.
void RunCredits();

// Escape while the credits run: they stop after the page that shows.
void CreditsEscape();

// One page of the credits as text, in the still or the animated version
// (where every letter o is two blanks, for a piece to spin into).
struct CreditPage {
    std::string roleLine;
    std::string names;  // one name a line
};
CreditPage CreditPageText(int page, bool animated);
inline constexpr int kCreditPages = 14;
