#pragma once

#include <span>

#include "presentation/ScreenRecord.h"

// The records of versus play: the player-type screen, the game and the demo.
std::span<const ScreenRecord* const> VersusScreenRecords();
