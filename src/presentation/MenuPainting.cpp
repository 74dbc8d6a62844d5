/*
 * Draws the main menu and moves its highlight, for the pointer and for the keys alike. The lit
 * item lives only in gameState.view.hotItem: hovering and stepping change it and then call
 * DrawMenuButtons, which paints the item pictures again from that value. That same call starts the
 * idle timer, so whatever stops the timer has to do so before drawing.
 */
#include "presentation/MenuPainting.h"

#include <algorithm>
#include <iterator>

#include "platform/Platform.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "presentation/ScreenChange.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

constexpr int kMenuBackground = 200;

// `rect` is the place on the screen and also gives the size of the part copied from the picture,
// so the item is drawn unscaled.
struct MenuPicture {
    int normal;
    int highlighted;
    plat::Rect rect;
};

// Indexed by MenuItem.
constexpr MenuPicture kMenuPictures[kMenuItemCount + 1] = {
    {0, 0, {}},
    {201, 203, {11, 87, 85, 152}},     // Level Mode
    {171, 172, {103, 139, 188, 197}},  // Versus
    {158, 159, {197, 184, 280, 246}},  // Split Screen
    {160, 161, {321, 186, 418, 249}},  // Practice
    {166, 167, {425, 139, 523, 168}},  // Options
    {173, 174, {34, 229, 102, 287}},   // E-mail
    {175, 176, {482, 229, 560, 285}},  // Top Scores
    {164, 165, {328, 22, 350, 45}},    // Credits
    {162, 163, {530, 91, 586, 120}},   // Quit
};

}  // namespace

void DrawMainMenu() {
    plat::Canvas& canvas = plat::ThePlatform().GetCanvas();
    // Without the background picture the items are still drawn.
    if (const plat::Image* picture = canvas.LoadImage(kMenuBackground)) {
        canvas.StretchBitmap(kMenuBackground, {0, 0, picture->width - 1, picture->height - 1},
                             plat::kClientRect);
    }
    DrawMenuButtons();
}

void ShowMainMenu() {
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

void DrawMenuButtons() {
    plat::Platform& platform = plat::ThePlatform();
    platform.SetTimer(BannerTimer, kBannerPeriodMs);
    platform.KillTimer(BannerTimer);
    platform.SetTimer(IdleTimer, kIdlePeriodMs);

    plat::Canvas& canvas = platform.GetCanvas();
    for (int item = 1; item <= kMenuItemCount; ++item) {
        const MenuPicture& picture = kMenuPictures[item];
        const int id = gameState.view.hotItem == item ? picture.highlighted : picture.normal;
        // Copied from the picture's corner at the rectangle's size.
        const plat::Rect& r = picture.rect;
        canvas.StretchBitmap(id, {0, 0, r.Width(), r.Height()}, r);
    }
}

void RepaintMainMenu() {
    ClearScreen();
    // The timers are stopped before the drawing because DrawMainMenu starts IdleTimer again; in
    // the other order the menu would be left without its idle count.
    plat::ThePlatform().KillTimer(DemoStepTimer);
    plat::ThePlatform().KillTimer(IdleTimer);
    ChangeScreen(ScreenState::MainMenu);
    DrawMainMenu();
}

// Draws only when the lit item changes, so moving the pointer within one item does not restart the
// idle count.
void HoverMainMenu(plat::Point p) {
    const int item = MenuItemAt(p);
    if (item != 0 && gameState.view.hotItem != item) {
        MutableView().hotItem = item;
        DrawMenuButtons();
    } else if (item == 0 && gameState.view.hotItem >= 1 &&
               gameState.view.hotItem <= kMenuItemCount) {
        MutableView().hotItem = 0;
        DrawMenuButtons();
    }
}

bool KeyMainMenu(const plat::KeyStroke& key, void (*open)(int item)) {
    // The items in reading order: top to bottom, then left to right.
    int order[kMenuItemCount];
    for (int i = 0; i < kMenuItemCount; ++i) {
        order[i] = i + 1;
    }
    // By the rectangles above, the order comes out as 8, 1, 9, 2, 5, 3, 4, 6, 7: items 2 and 5
    // share the top 139, and items 6 and 7 share 229, so their left edges decide.
    std::stable_sort(std::begin(order), std::end(order), [](int a, int b) {
        const plat::Rect& ra = kMenuPictures[a].rect;
        const plat::Rect& rb = kMenuPictures[b].rect;
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    const int* lit = std::find(std::begin(order), std::end(order), gameState.view.hotItem);
    const int current = lit == std::end(order) ? -1 : static_cast<int>(lit - std::begin(order));
    if (const int step = KeyStep(key); step != 0) {
        // The count is fixed and above 0, so StepIndex cannot return -1 here. With nothing lit,
        // Down lights item 8 and Up lights item 7.
        MutableView().hotItem = order[StepIndex(current, kMenuItemCount, step)];
        DrawMenuButtons();
        return true;
    }
    if (key.key == plat::Key::Enter && current >= 0) {
        open(gameState.view.hotItem);
        return true;
    }
    return false;
}

void StopBannerTimer() {
    plat::ThePlatform().SetTimer(BannerTimer, kBannerPeriodMs);
    plat::ThePlatform().KillTimer(BannerTimer);
}
