/*
 * Stores the new screen state first, then applies the caller's reset bits joined with those the
 * table holds for that state.
 */
#include "presentation/ScreenChange.h"

#include <array>

#include "platform/Platform.h"
#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "state/GameState.h"

namespace {

// By screen state: what every way into it resets.
constexpr std::array<unsigned, kScreenStateCount> kEntryResets = [] {
    std::array<unsigned, kScreenStateCount> table{};
    table[static_cast<int>(ScreenState::MainMenu)] = kClearMenuHover;
    return table;
}();

}  // namespace

unsigned EntryResets(ScreenState state) {
    // A value outside the table adds no resets instead of reading past its ends.
    const int index = static_cast<int>(state);
    return index >= 0 && index < kScreenStateCount ? kEntryResets[index] : kResetNothing;
}

void ChangeScreen(ScreenState next, unsigned resets) {
    MutableScreenState() = next;
    resets |= EntryResets(next);
    if (resets & kClearMenuHover) {
        MutableView().hotItem = 0;
    }
    // The arrow has to be set before ReassertCursor runs, or a change asking for both would show
    // the previous cursor again.
    if (resets & kArrowCursor) {
        SetCurrentCursor(plat::kArrowCursor);
    }
    if (resets & kShowCursor) {
        ReassertCursor();
    }
    if (resets & kClearDemoTick) {
        MutableDemo().demoTick = 0;
    }
    if (resets & kStopIdleTimer) {
        plat::ThePlatform().KillTimer(IdleTimer);
    }
}
