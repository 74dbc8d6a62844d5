/*
 * Lookups by state index one shared array directly, while lookups by text-entry purpose scan it in
 * state order; the array is built on the first lookup that needs it and stays constant from then
 * on.
 */
#include "app/ScreenTable.h"

#include <array>
#include <span>

#include "app/MainWindow.h"
#include "email/EmailScreens.h"
#include "modes/ModeScreens.h"
#include "screens/InfoScreens.h"
#include "state/ScreenState.h"
#include "versus/VersusScreens.h"

namespace {

using Table = std::array<const ScreenRecord*, kScreenStateCount>;

Table BuildTable() {
    // States that no record claims stay nullptr, and if two records name the same state the later
    // one replaces the earlier.
    Table table{};
    table[static_cast<int>(ScreenState::MainMenu)] = &mainMenuScreen;
    for (std::span<const ScreenRecord* const> module :
         {ModeScreenRecords(), VersusScreenRecords(), InfoScreenRecords(), EmailScreenRecords()}) {
        for (const ScreenRecord* record : module) {
            table[static_cast<int>(record->state)] = record;
        }
    }
    return table;
}

const Table& TheTable() {
    static const Table table = BuildTable();
    return table;
}

}  // namespace

const ScreenRecord* ScreenRecordFor(ScreenState state) {
    const int index = static_cast<int>(state);
    if (index < 0 || index >= kScreenStateCount) {
        return nullptr;
    }
    return TheTable()[index];
}

const ScreenRecord* ScreenRecordForPurpose(TextEntryPurpose purpose) {
    // Without this test, a record with NoTextEntry in either purpose slot would match.
    if (purpose == NoTextEntry) {
        return nullptr;
    }
    for (const ScreenRecord* record : TheTable()) {
        if (record && (record->purposes[0] == purpose || record->purposes[1] == purpose)) {
            return record;
        }
    }
    return nullptr;
}
