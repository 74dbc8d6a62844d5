#pragma once

#include "platform/Geometry.h"
#include "presentation/ScreenRecord.h"

// The options screen: sound, animated credits, demo and animation speed, each
// switched by a click on the screen or by its key from anywhere.

extern const ScreenRecord optionsScreen;

// Shows the screen and enters the Options state.
void ShowOptions();
// The number of the options screen's text button at a point: 1 the return
// button, 2 the shortcut-keys button, 0 none.
int OptionsButtonAt(plat::Point p);

// The keys: Ctrl+S, Ctrl+Z, Ctrl+D from anywhere, Ctrl+A on the options screen.
void ToggleSound();
void ToggleCredits();
void ToggleDemo();
void ToggleSpeed();
