#pragma once

#include "presentation/ScreenRecord.h"

// The page that lists the keyboard commands, reached from the options screen.

extern const ScreenRecord shortcutKeysScreen;

// Shows the page and enters the ShortcutKeys state.
void ShowShortcutKeys();
