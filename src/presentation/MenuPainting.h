#pragma once

// The main menu: its background picture, then the nine item pictures.
void DrawMainMenu();
// The nine item pictures, the one under the pointer (hotItem) highlighted.
// Every call restarts the idle count and stops the top-scores banner.
void DrawMenuButtons();
