#pragma once

#include "presentation/ScreenRecord.h"

// The pages that list the keyboard commands, reached from the options screen.

extern const ScreenRecord shortcutKeysScreen;

// Draws the page the screen shows (the first or the second).
void ShowShortcutKeys();
// The first page, nothing lit: what the options screen's button opens.
void OpenShortcutKeys();
