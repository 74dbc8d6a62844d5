/*
 * Lists the versus screen records in a static array, so the returned span stays valid after the
 * call.
 */
#include "versus/VersusScreens.h"

#include "versus/Demo.h"
#include "versus/PlayerSetup.h"
#include "versus/Versus.h"

std::span<const ScreenRecord* const> VersusScreenRecords() {
    static const ScreenRecord* const kRecords[] = {
        &versusSetupScreen,
        &versusGameScreen,
        &demoScreen,
    };
    return kRecords;
}
