// Every screen change goes through ChangeScreen, which does the resets that
// the change names: the menu hover, the cursor, the demo's step count and the
// idle wait.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "presentation/ScreenChange.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

namespace fs = std::filesystem;

// Whether a line assigns to a screenState field (not a comparison).
bool WritesScreenState(const std::string& line) {
    // Only the bare field name is searched for, so any object in front of it matches. The search
    // is case-sensitive, so the type name ScreenState is not a hit.
    const std::string field = "screenState";
    // Looks at each occurrence in turn, since a line may compare the field first and assign to it
    // later.
    for (std::size_t at = line.find(field); at != std::string::npos;
         at = line.find(field, at + 1)) {
        std::size_t i = at + field.size();
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        // A second equals sign means a comparison. In "gameState.screenState=next;" the sign is
        // followed by n, so the line counts as a write.
        if (i + 1 < line.size() && line[i] == '=' && line[i + 1] != '=') {
            return true;
        }
    }
    return false;
}

// Source lines that write gameState.screenState, outside ChangeScreen itself.
std::vector<std::string> ScreenStateWritesOutsideChangeScreen() {
    std::vector<std::string> found;
    // Walks the source tree on disk, whose path the build must supply as a macro. A path that does
    // not exist throws, so the test fails instead of passing with nothing searched.
    for (const auto& entry : fs::recursive_directory_iterator(VORTLE_SOURCE_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        // The exceptions go by file name alone, whatever the folder. A field declaration with an
        // initial value would look like a write to the search.
        if ((ext != ".cpp" && ext != ".h") || name == "ScreenChange.cpp" || name == "GameState.h") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (WritesScreenState(line)) {
                found.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    return found;
}

TEST(ScreenChangeTest, NoOtherCodeWritesTheScreenState) {
    const std::vector<std::string> writes = ScreenStateWritesOutsideChangeScreen();
    std::ostringstream listed;
    for (const std::string& w : writes) {
        listed << w << "\n";
    }
    // Prints the offending lines with path and number, so a failure shows where to switch to
    // ChangeScreen.
    EXPECT_TRUE(writes.empty()) << listed.str();
}

// Guards the search itself: if it matched nothing, the test above would pass whatever the sources
// held.
TEST(ScreenChangeTest, TheSearchFindsAnAssignment) {
    EXPECT_TRUE(WritesScreenState("    s.screenState = ScreenState::MainMenu;"));
    EXPECT_TRUE(WritesScreenState("gameState.screenState=next;"));
    EXPECT_FALSE(WritesScreenState("if (gameState.screenState == ScreenState::Demo)"));
    EXPECT_FALSE(WritesScreenState("ScreenState screenState"));
}

// The two cursor values have to differ, so that the test can tell the current cursor from the one
// on display.
constexpr int kSeatOneCursor = 143;
constexpr int kSeatTwoCursor = 144;

// A target screen, a set of reset flags combined with bitwise or, and the effects expected from
// them. The arrow field is about the current cursor, while shown is about whether the platform
// displays it.
struct ResetCase {
    const char* name;
    ScreenState next;
    unsigned resets;
    bool hoverCleared;
    bool arrow;
    bool shown;
    bool tickCleared;
    bool idleStopped;
};

class ChangeScreenTest : public AppTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ChangeScreenTest, DoesTheNamedResetsAndNoOthers) {
    const ResetCase& c = GetParam();
    Start();
    // The hover, the tick, the cursors and the timer all start from values that a reset would
    // change, so both a missing reset and an unwanted one show up.
    MutableView().hotItem = 4;
    MutableDemo().demoTick = 7;
    SetCurrentCursor(kSeatTwoCursor);
    // Set after the current cursor, so that 143 is on display while 144 is current, whatever the
    // call above did to the display.
    platform->cursor = kSeatOneCursor;
    platform->SetTimer(IdleTimer, kIdlePeriodMs);

    ChangeScreen(c.next, c.resets);

    EXPECT_EQ(gameState.screenState, c.next);
    EXPECT_EQ(gameState.view.hotItem, c.hoverCleared ? 0 : 4);
    EXPECT_EQ(CurrentCursor(), c.arrow ? plat::kArrowCursor : kSeatTwoCursor);
    // The two cursors are judged apart. ArrowOnly makes the arrow current but leaves 143 on
    // display, ArrowShown displays the arrow, and ShowKeepsTheCursor displays 144.
    EXPECT_EQ(platform->cursor, c.shown ? CurrentCursor() : kSeatOneCursor);
    EXPECT_EQ(gameState.demo.demoTick, c.tickCleared ? 0 : 7);
    EXPECT_EQ(platform->TimerRunning(IdleTimer), !c.idleStopped);
}

// Rows that go to MainMenu expect the hover cleared even without kClearMenuHover. Options,
// EmailTurn and Demo keep item 4, which shows that the other flags do not touch it.
INSTANTIATE_TEST_SUITE_P(
    Resets, ChangeScreenTest,
    ::testing::Values(ResetCase{"Plain", ScreenState::Options, kResetNothing, false, false, false,
                                false, false},
                      // Every way into the main menu leaves no item lit.
                      ResetCase{"IntoMainMenu", ScreenState::MainMenu, kResetNothing, true, false,
                                false, false, false},
                      ResetCase{"MenuHover", ScreenState::PracticeGame, kClearMenuHover, true,
                                false, false, false, false},
                      ResetCase{"ArrowOnly", ScreenState::MainMenu, kArrowCursor, true, true, false,
                                false, false},
                      ResetCase{"ArrowShown", ScreenState::MainMenu, kArrowCursor | kShowCursor,
                                true, true, true, false, false},
                      ResetCase{"ShowKeepsTheCursor", ScreenState::EmailTurn, kShowCursor, false,
                                false, true, false, false},
                      ResetCase{"DemoTick", ScreenState::MainMenu, kClearDemoTick, true, false,
                                false, true, false},
                      ResetCase{"IdleTimer", ScreenState::Demo, kStopIdleTimer, false, false, false,
                                false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
