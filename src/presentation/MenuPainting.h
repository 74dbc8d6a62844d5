#pragma once

#include "platform/Geometry.h"
#include "platform/Platform.h"

// The main menu: its background picture, then the nine item pictures. The
// caller has changed the screen to MainMenu (ChangeScreen), so nothing is lit.
void DrawMainMenu();
// Changes to the main menu and draws it (Escape from the simple screens).
void ShowMainMenu();
// The nine item pictures, the one under the pointer (hotItem) highlighted.
// Every call restarts the idle count and stops the top-scores banner.
void DrawMenuButtons();
// The main menu drawn again after the window was covered: a demo lesson that
// was running ends with it (the screen becomes MainMenu).
void RepaintMainMenu();
// Lights the menu item under the pointer.
void HoverMainMenu(plat::Point p);
// The arrow keys and Tab light the items in reading order; Enter opens the
// lit one through `open` (a MenuItem). Returns whether the key was used.
bool KeyMainMenu(const plat::KeyStroke& key, void (*open)(int item));
// Leaves the top-scores banner timer not running.
void StopBannerTimer();
