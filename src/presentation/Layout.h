#pragma once

#include "platform/Canvas.h"
#include "platform/Geometry.h"

// Timers of the main window, by id.
enum TimerId : int {
    IdleTimer = 1,      // 30 s without activity on the main menu starts the demo
    DemoStepTimer = 2,  // one step of a demo lesson every 250 ms
    DemoEndTimer = 4,   // ends the demo's top-scores page after 30 s
    BannerTimer = 5,    // alternates the top-scores banner every second
};
constexpr int kIdlePeriodMs = 30000;
constexpr int kDemoStepPeriodMs = 250;
constexpr int kDemoEndPeriodMs = 30000;
constexpr int kBannerPeriodMs = 1000;

// The nine main-menu items, in the order their regions are tested.
enum MenuItem : int {
    kMenuLevel = 1,
    kMenuVersus,
    kMenuSplitScreen,
    kMenuPractice,
    kMenuOptions,
    kMenuEmail,
    kMenuTopScores,
    kMenuCredits,
    kMenuQuit,
};
constexpr int kMenuItemCount = 9;

// Hit regions of the main-menu items, indexed by MenuItem (0 unused).
extern plat::Region menuRegions[kMenuItemCount + 1];
void CreateMenuRegions();
// The menu item whose region holds the point, or 0.
int MenuItemAt(plat::Point p);

// The two buttons of the play-again prompt.
extern plat::Rect yesButtonRect;
extern plat::Rect noButtonRect;

// The fonts every screen shares, created once at start-up.
extern plat::FontHandle hugeFont;
extern plat::FontHandle largeFont;
extern plat::FontHandle mediumFont;
extern plat::FontHandle smallFont;
extern plat::FontHandle panelFont;
void CreateGameFonts();
