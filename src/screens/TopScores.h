#pragma once

#include <string>

// The rating title of a score in list 1 (Level Mode) or 4 (Practice Mode),
// without the leading blank it is drawn with: the first title whose bound
// the score does not exceed ("Puzzled" for anything up to the first bound,
// 0 and below included), "Cheater" above the last bound.
std::string RatingTitle(int list, int score);

// A character typed at the top-scores name entry (lists 1 and 4).
void TextEntryChar(unsigned ch);
