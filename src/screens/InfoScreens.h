#pragma once

#include <span>

#include "presentation/ScreenRecord.h"

// The records of the menu and information screens: split-screen notice,
// options, top scores, credits, shortcut keys and the top-score name entry.
std::span<const ScreenRecord* const> InfoScreenRecords();
