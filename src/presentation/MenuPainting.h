#pragma once

#include "platform/Geometry.h"
#include "platform/Platform.h"

// The main menu: its background picture, then the nine item pictures; the
// screen state becomes MainMenu, nothing lit.
void DrawMainMenu();
// The nine item pictures, the one under the pointer (hotItem) highlighted.
// Every call restarts the idle count and stops the top-scores banner.
void DrawMenuButtons();
// The main menu drawn again after the window was covered: a demo lesson that
// was running ends with it.
void RepaintMainMenu();
// Lights the menu item under the pointer.
void HoverMainMenu(plat::Point p);
// The arrow keys and Tab light the items in reading order; Enter opens the
// lit one through `open` (a MenuItem). Returns whether the key was used.
bool KeyMainMenu(const plat::KeyStroke& key, void (*open)(int item));
// Leaves the top-scores banner timer not running.
void StopBannerTimer();
