#pragma once

#include <span>

#include "presentation/ScreenRecord.h"

// The records of the single-player modes: the Level Mode game, its summary
// page and the Practice Mode game.
std::span<const ScreenRecord* const> ModeScreenRecords();
