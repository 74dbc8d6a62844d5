#pragma once

#include "state/ScreenState.h"

// What a screen change resets besides the screen state. Entering the main menu
// always leaves no menu item lit; everything else is named by the change
// itself, because the ways into one screen differ in what they reset (Escape
// from a versus game shows the arrow at once, its No button keeps the cursor).
enum ScreenReset : unsigned {
    kResetNothing = 0,
    kClearMenuHover = 1u << 0,  // no main-menu item lit (hotItem = 0)
    kArrowCursor = 1u << 1,     // the arrow becomes the current cursor
    kShowCursor = 1u << 2,      // the current cursor is shown again at once
    kClearDemoTick = 1u << 3,   // the demo's step count starts from 0
    kStopIdleTimer = 1u << 4,   // the main menu's idle wait stops
};

// The one way to change screens: sets gameState.screenState to `next`, then
// does the resets that entering `next` always does and those in `resets`, in
// the order of ScreenReset. Drawing the new screen is the caller's part.
void ChangeScreen(ScreenState next, unsigned resets = kResetNothing);

// The resets that every change into `state` does.
unsigned EntryResets(ScreenState state);
