#pragma once

#include <span>

#include "presentation/ScreenRecord.h"

// The records of e-mail play: the set-up screen, a game opened from an
// attachment, the local turn, the move sent and the player's name entry.
std::span<const ScreenRecord* const> EmailScreenRecords();

// The text buttons of the set-up screen, for its drawing and its hover:
// 1 "Exit to Main Menu", 2 "Start Game", 3 to 6 the labels of the four
// address lines.
std::span<const TextButton> EmailSetupButtons();
// The six digits of the set-up screen: humans 2 to 4, then computers 0 to 2.
std::span<const plat::Rect> EmailSetupDigitRects();
