#pragma once

#include <span>

#include "presentation/ScreenRecord.h"

// The records of e-mail play: the set-up screen, a game opened from an
// attachment, the local turn, the move sent and the player's name entry.
std::span<const ScreenRecord* const> EmailScreenRecords();

// The six digits of the set-up screen: humans 2 to 4, then computers 0 to 2.
std::span<const plat::Rect> EmailSetupDigitRects();
