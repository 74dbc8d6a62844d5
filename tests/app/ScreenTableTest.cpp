// The table the window routes through: every screen state the game enters has
// exactly one record, kept by the module that owns the screen.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <vector>

#include "app/MainWindow.h"
#include "app/ScreenTable.h"
#include "email/EmailScreens.h"
#include "modes/ModeScreens.h"
#include "screens/InfoScreens.h"
#include "state/ScreenState.h"
#include "versus/VersusScreens.h"

namespace {

std::vector<const ScreenRecord*> AllRecords() {
    std::vector<const ScreenRecord*> all{&mainMenuScreen};
    for (std::span<const ScreenRecord* const> module :
         {ModeScreenRecords(), VersusScreenRecords(), InfoScreenRecords(), EmailScreenRecords()}) {
        all.insert(all.end(), module.begin(), module.end());
    }
    return all;
}

TEST(ScreenTableTest, EveryStateHasOneRecordAndTheTableFindsIt) {
    std::map<int, int> records;
    for (const ScreenRecord* record : AllRecords()) {
        ++records[ScreenNumber(record->state)];
        EXPECT_EQ(ScreenRecordFor(record->state), record) << record->state;
    }
    for (const auto& [state, count] : records) {
        EXPECT_EQ(count, 1) << "state " << state;
    }
    // The states run from MainMenu to ScoreNameEntry; 10, 18, 19 and 20 are
    // not used.
    const std::set<int> unused = {10, 18, 19, 20};
    for (int state = 0; state < kScreenStateCount; ++state) {
        EXPECT_EQ(records.count(state), unused.count(state) ? 0u : 1u) << state;
        EXPECT_EQ(ScreenRecordFor(static_cast<ScreenState>(state)) != nullptr,
                  unused.count(state) == 0)
            << state;
    }
    EXPECT_EQ(ScreenRecordFor(static_cast<ScreenState>(-1)), nullptr);
    EXPECT_EQ(ScreenRecordFor(static_cast<ScreenState>(kScreenStateCount)), nullptr);
}

TEST(ScreenTableTest, EachTextEntryPurposeBelongsToOneScreen) {
    std::map<int, int> owners;
    for (const ScreenRecord* record : AllRecords()) {
        for (TextEntryPurpose purpose : record->purposes) {
            if (purpose != NoTextEntry) {
                ++owners[purpose];
                EXPECT_EQ(ScreenRecordForPurpose(purpose), record) << purpose;
                // A screen that takes text confirms it.
                EXPECT_NE(record->enter, nullptr) << purpose;
            }
        }
    }
    for (const auto& [purpose, count] : owners) {
        EXPECT_EQ(count, 1) << "purpose " << purpose;
    }
    for (int purpose : {LevelScoreName, PracticeScoreName, EmailAddressText, EmailPlayerName}) {
        EXPECT_EQ(owners.count(purpose), 1u) << purpose;
    }
    EXPECT_EQ(ScreenRecordForPurpose(NoTextEntry), nullptr);
}

// Text buttons light up through the record's hover field: a record with
// buttons names the field that keeps the lit one.
TEST(ScreenTableTest, RecordsWithButtonsNameTheirHoverField) {
    for (const ScreenRecord* record : AllRecords()) {
        if (!record->buttons.empty()) {
            EXPECT_NE(record->hotButton, nullptr) << record->state;
            std::set<int> numbers;
            for (const TextButton& button : record->buttons) {
                EXPECT_GT(button.number, 0) << record->state;
                EXPECT_TRUE(numbers.insert(button.number).second) << record->state;
            }
        }
    }
}

}  // namespace
