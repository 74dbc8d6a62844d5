#pragma once

#include "presentation/platform/Geometry.h"

// Draws the current screen again after the window was covered.
void RepaintScreen();
// Hover in the main menu and the information screens.
void HoverInfoScreen(int state, plat::Point p);
