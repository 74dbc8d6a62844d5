/*
 * Gathers the records of six screens defined elsewhere into one static array, so that the returned
 * span stays valid after the call.
 */
#include "screens/InfoScreens.h"

#include "screens/Credits.h"
#include "screens/Options.h"
#include "screens/ScoreEntry.h"
#include "screens/ShortcutKeys.h"
#include "screens/SplitScreenNotice.h"
#include "screens/TopScores.h"

std::span<const ScreenRecord* const> InfoScreenRecords() {
    static const ScreenRecord* const kRecords[] = {
        &splitScreenNoticeScreen, &optionsScreen,      &topScoresScreen,
        &creditsScreen,           &shortcutKeysScreen, &scoreNameEntryScreen,
    };
    return kRecords;
}
