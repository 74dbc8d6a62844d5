#pragma once

#include "platform/Geometry.h"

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
// Leaves the top-scores banner timer not running.
void StopBannerTimer();
