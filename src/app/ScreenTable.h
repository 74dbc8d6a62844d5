#pragma once

#include "presentation/ScreenRecord.h"

// The records of every screen state, gathered from the modules that own them.

// The record of a screen state, or nullptr for a state no screen uses.
const ScreenRecord* ScreenRecordFor(ScreenState state);
// The record whose text entry serves a purpose, or nullptr.
const ScreenRecord* ScreenRecordForPurpose(TextEntryPurpose purpose);
