/*
 * Holds the menu's hit regions, the prompt's button rectangles and the font handles as globals
 * shared by the screens. The two Create functions fill the regions and fonts at run time, so they
 * must run before MenuItemAt is asked or text is drawn with these handles, which start at 0.
 */
#include "presentation/Layout.h"

#include "platform/Platform.h"

// One entry more than there are items, so that MenuItem values 1 to 9 index it directly.
plat::Region menuRegions[kMenuItemCount + 1];
plat::Rect yesButtonRect;
plat::Rect noButtonRect;

plat::FontHandle hugeFont = 0;
plat::FontHandle largeFont = 0;
plat::FontHandle mediumFont = 0;
plat::FontHandle smallFont = 0;
plat::FontHandle panelFont = 0;

void CreateMenuRegions() {
    // Four corners each; the region closes back to the first.
    menuRegions[kMenuLevel] = plat::Region({{13, 90}, {85, 90}, {85, 150}, {13, 150}});
    // The left edge slants, from x = 104 at the top to 113 at the bottom.
    menuRegions[kMenuVersus] = plat::Region({{104, 140}, {188, 140}, {188, 195}, {113, 195}});
    menuRegions[kMenuSplitScreen] = plat::Region({{199, 189}, {282, 189}, {282, 247}, {199, 247}});
    menuRegions[kMenuPractice] = plat::Region({{324, 189}, {418, 189}, {418, 247}, {324, 247}});
    menuRegions[kMenuOptions] = plat::Region({{424, 139}, {522, 139}, {522, 168}, {424, 168}});
    menuRegions[kMenuEmail] = plat::Region({{35, 232}, {102, 229}, {102, 285}, {35, 285}});
    menuRegions[kMenuTopScores] = plat::Region({{484, 232}, {560, 229}, {560, 285}, {484, 285}});
    menuRegions[kMenuCredits] = plat::Region({{329, 22}, {350, 22}, {350, 43}, {329, 43}});
    menuRegions[kMenuQuit] = plat::Region({{531, 91}, {587, 91}, {587, 117}, {531, 117}});
}

int MenuItemAt(plat::Point p) {
    // Where regions overlap, the lower item number wins.
    for (int item = 1; item <= kMenuItemCount; ++item) {
        if (menuRegions[item].Contains(p))
            return item;
    }
    return 0;
}

void CreateGameFonts() {
    plat::Canvas& canvas = plat::ThePlatform().GetCanvas();
    using plat::FontFace;
    // The four Vortle fonts keep their first two numbers at 3 to 1, as in 72 and 24; the panel
    // font passes 0 for both.
    hugeFont = canvas.CreateFont({72, 24, 550, FontFace::Vortle});
    largeFont = canvas.CreateFont({48, 16, 550, FontFace::Vortle});
    mediumFont = canvas.CreateFont({36, 12, 550, FontFace::Vortle});
    smallFont = canvas.CreateFont({30, 10, 550, FontFace::Vortle});
    panelFont = canvas.CreateFont({0, 0, 500, FontFace::Times});
}
