/*
 * Gathers three screen records in one static table whose span outlives the call.
 */
#include "modes/ModeScreens.h"

#include "modes/Level.h"
#include "modes/Practice.h"

std::span<const ScreenRecord* const> ModeScreenRecords() {
    static const ScreenRecord* const kRecords[] = {
        &levelGameScreen,
        &levelSummaryScreen,
        &practiceGameScreen,
    };
    return kRecords;
}
