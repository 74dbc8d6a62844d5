// The headless back end's clock, timers and recorders, and the timer table
// it shares with the SDL back end.

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "platform/Timers.h"

namespace plat {
namespace {

// A window that only counts its timer ticks.
class TickCounter : public WindowHandler {
  public:
    std::vector<std::pair<int, int64_t>> ticks;  // id, time
    // Not owned. It has to be set before the first tick arrives, because OnTimer reads the
    // simulated clock through it.
    HeadlessPlatform* platform = nullptr;
    void OnTimer(int id) override { ticks.emplace_back(id, platform->NowMs()); }
    void OnEraseBkgnd() override {}
    void OnMouseMove(Point) override {}
    void OnLButtonDown(Point) override {}
    void OnLButtonUp(Point) override {}
    void OnLButtonDblClk(Point) override {}
    void OnRButtonDown(Point) override {}
    void OnRButtonUp(Point) override {}
    void OnRButtonDblClk(Point) override {}
    void OnChar(unsigned ch) override { chars.push_back(ch); }
    // Records the key whether or not it is used, then answers with useKeys. True means the window
    // took the key, so the platform sends no OnChar or OnCommand for it.
    bool OnKey(const KeyStroke& key) override {
        keys.push_back(key);
        return useKeys;
    }
    void OnCommand(int id) override { commands.push_back(id); }
    std::vector<unsigned> chars;
    std::vector<KeyStroke> keys;
    std::vector<int> commands;
    bool useKeys = false;
};

class HeadlessPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.platform = &platform;
        platform.CreateMainWindow("test", &window);
    }
    HeadlessPlatform platform{"."};
    TickCounter window;
};

// One requested period and the number of ticks it must give while the clock runs from 0 to 10 ms.
// A tick due exactly at 10 counts: period 1 ticks at 1, 2 and so on up to 10, which makes 10,
// while period 4 ticks at 4 and 8, which makes 2.
struct PeriodCase {
    const char* name;
    int periodMs;
    int ticksIn10Ms;
};

class TimerPeriodTest : public HeadlessPlatformTest,
                        public ::testing::WithParamInterface<PeriodCase> {};

// A period below 1 ms runs as 1 ms, as on the real window: time moves on and
// AdvanceTime returns.
TEST_P(TimerPeriodTest, PeriodsBelowOneMillisecondRunAsOne) {
    platform.SetTimer(3, GetParam().periodMs);
    platform.AdvanceTime(10);
    EXPECT_EQ(static_cast<int>(window.ticks.size()), GetParam().ticksIn10Ms);
    EXPECT_EQ(platform.NowMs(), 10);
    // The table holds the period after the clamp, not the one asked for: -5 is stored as 1, and 4
    // stays 4.
    EXPECT_EQ(platform.Timers().at(3).periodMs, std::max(GetParam().periodMs, 1));
}

INSTANTIATE_TEST_SUITE_P(Periods, TimerPeriodTest,
                         ::testing::Values(PeriodCase{"Zero", 0, 10},
                                           PeriodCase{"Negative", -5, 10}, PeriodCase{"One", 1, 10},
                                           PeriodCase{"Four", 4, 2}),
                         [](const ::testing::TestParamInfo<PeriodCase>& info) {
                             // GoogleTest needs these suffixes to be unique and made of letters,
                             // digits or underscores, so a new case needs a name of that form.
                             return std::string(info.param.name);
                         });

// The timers are set in the order 5, 2, 1, so neither the order of creation nor the id alone gives
// the expected list. At 30 timers 1 and 5 tie and 1 goes first; at 60 all three tie and come as 1,
// 2, 5. The ticks at 60 also show that AdvanceTime includes its end point.
TEST_F(HeadlessPlatformTest, TimersFireInTheOrderTheyFallDueTiesToTheLowerId) {
    platform.SetTimer(5, 30);
    platform.SetTimer(2, 20);
    platform.SetTimer(1, 30);
    platform.AdvanceTime(60);
    const std::vector<std::pair<int, int64_t>> expected = {{2, 20}, {1, 30}, {5, 30}, {2, 40},
                                                           {1, 60}, {2, 60}, {5, 60}};
    EXPECT_EQ(window.ticks, expected);
}

// Ticks missed while a handler blocked come as one, and the next one is a whole
// period after it.
TEST(TimerTableTest, MissedTicksMergeIntoOne) {
    TimerTable timers;
    timers.Set(1, 100, 0);
    EXPECT_FALSE(timers.TakeDue(99));
    // The due times 100, 200 and 300 have all passed by 350, yet a single tick is handed out. The
    // next one counts from the moment of taking, 350 + 100 = 450, and not from the old grid, which
    // would give 400.
    EXPECT_EQ(timers.TakeDue(350), 1);
    EXPECT_FALSE(timers.TakeDue(350));
    EXPECT_EQ(timers.NextDue(), 450);
    timers.Kill(1);
    EXPECT_FALSE(timers.NextDue());
}

// A long simulated game keeps only the latest entries of each recorder, while
// the total of the waits still counts every one.
TEST_F(HeadlessPlatformTest, RecordersKeepABoundedHistory) {
    // Well past twice the limit, so a recorder that never dropped old entries would break the
    // upper bound checked below.
    constexpr int kCalls = 5 * static_cast<int>(HeadlessPlatform::kRecordLimit) + 17;
    int64_t total = 0;
    for (int i = 0; i < kCalls; ++i) {
        platform.Sleep(i % 7);
        // Summed separately because the recorder drops its older waits, so adding up what is left
        // in it would fall short.
        total += i % 7;
        platform.PlaySound("tick" + std::to_string(i) + ".wav", false);
        platform.SetCursorPos({i, i});
        platform.RedrawWindow(0);
        platform.MessageBox(std::to_string(i), "caption");
        platform.ChatDialog("caption", std::to_string(i), "", "Cancel");
    }
    const size_t limit = HeadlessPlatform::kRecordLimit;
    for (size_t size :
         {platform.waits.size(), platform.sounds.size(), platform.cursorMoves.size(),
          platform.redraws.size(), platform.messages.size(), platform.chatPrompts.size()}) {
        // A range and not an exact size: a recorder may grow to twice the limit before it drops
        // entries, but must never hold fewer than the limit after this many calls.
        EXPECT_GE(size, limit);
        EXPECT_LE(size, 2 * limit);
    }
    // The latest entries, in order, up to the last call.
    EXPECT_EQ(platform.sounds.back().name, "tick" + std::to_string(kCalls - 1) + ".wav");
    EXPECT_EQ(platform.messages.back().text, std::to_string(kCalls - 1));
    // Call i moved the cursor to (i, i), so if n moves remain, the oldest must be kCalls - n and
    // each later one is higher by one. A gap, a swap or a lost last call fails the loop.
    const int first = kCalls - static_cast<int>(platform.cursorMoves.size());
    for (size_t i = 0; i < platform.cursorMoves.size(); ++i) {
        ASSERT_EQ(platform.cursorMoves[i].x, first + static_cast<int>(i));
    }
    EXPECT_EQ(platform.TotalWaitMs(), total);
    // Sleep is what moves the simulated clock here, so the time since the start equals the sum of
    // the waits.
    EXPECT_EQ(platform.NowMs(), total);

    platform.ClearRecords();
    EXPECT_TRUE(platform.waits.empty());
    EXPECT_EQ(platform.TotalWaitMs(), 0);
}

TEST_F(HeadlessPlatformTest, APressedKeyGoesOnAsTextOrCommandOnlyWhenLeft) {
    struct Case {
        const char* name;
        std::vector<unsigned> chars;  // when the game leaves the key
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"ArrowLeft", {}, {}}, {"Shift+Tab", {}, {}},  {"Enter", {}, {kCmdEnter}},
        {" ", {' '}, {}},      {"Backspace", {8}, {}}, {"y", {'y'}, {}},
        {"N", {'N'}, {}},      {"Shift+s", {'S'}, {}},
    };
    for (const Case& c : cases) {
        for (const bool used : {false, true}) {
            window.useKeys = used;
            // The same window serves every case and both passes, so what the previous press left
            // must go first.
            window.keys.clear();
            window.chars.clear();
            window.commands.clear();
            const std::optional<KeyStroke> key = KeyFromName(c.name);
            // Must be an ASSERT, since the key is dereferenced right after it.
            ASSERT_TRUE(key) << c.name;
            platform.PressKey(*key);
            EXPECT_EQ(window.keys, std::vector<KeyStroke>{*key}) << c.name;
            EXPECT_EQ(window.chars, used ? std::vector<unsigned>{} : c.chars) << c.name;
            EXPECT_EQ(window.commands, used ? std::vector<int>{} : c.commands) << c.name;
        }
    }
}

// A capital letter is stored as its small letter with shift set, so "Y" and "y" differ only in the
// flag. A modifier without a key, a digit, a known name with extra characters and a letter outside
// ASCII all give no key.
TEST(KeyFromName, NamesABrowserGivesAndNothingElse) {
    EXPECT_EQ(KeyFromName("ArrowDown"), (KeyStroke{Key::Down}));
    EXPECT_EQ(KeyFromName("Shift+Tab"), (KeyStroke{.key = Key::Tab, .shift = true}));
    EXPECT_EQ(KeyFromName(" "), (KeyStroke{Key::Space}));
    EXPECT_EQ(KeyFromName("y"), (KeyStroke{.key = Key::Letter, .letter = 'y'}));
    EXPECT_EQ(KeyFromName("Y"), (KeyStroke{.key = Key::Letter, .letter = 'y', .shift = true}));
    for (const char* other : {"", "F1", "Escape", "Shift+", "7", "ArrowLeftX", "é"}) {
        EXPECT_FALSE(KeyFromName(other)) << other;
    }
}

// The keys of the game's accelerator table, and the same keys with Ctrl the
// other way, which are no accelerators.
TEST(AcceleratorCommand, EachKeyWithItsCtrlAndNoOther) {
    struct Case {
        const char* key;
        bool ctrl;
        int command;
    };
    const Case cases[] = {
        {"-", true, kCmdMinimize},       {"Subtract", true, kCmdMinimizeKeypad},
        {"a", true, kCmdAnimationSpeed}, {"b", true, kCmdBoardNumber},
        {"c", true, kCmdClearScores},    {"d", true, kCmdDemo},
        {"f", true, kCmdTitle},          {"h", true, kCmdHint},
        {"i", true, kCmdCommandLine},    {"r", true, kCmdRedeal},
        {"s", true, kCmdSound},          {"x", true, kCmdQuit},
        {"z", true, kCmdCredits},        {"Escape", false, kCmdEscape},
        {"F1", false, kCmdF1},           {"Enter", false, kCmdEnter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AcceleratorCommand(c.key, c.ctrl), c.command) << c.key;
        // No value may come back with Ctrl flipped: "a" without Ctrl stays free to be typed as
        // text, and Ctrl with Enter is no command.
        EXPECT_FALSE(AcceleratorCommand(c.key, !c.ctrl)) << c.key;
    }
    // Names are matched by exact case, so "A" is refused although "a" with Ctrl is a command. Each
    // name is tried with and without Ctrl, as neither may match.
    for (const char* other : {"", "A", "e", "Tab", "F2", "ArrowLeft", "minus"}) {
        EXPECT_FALSE(AcceleratorCommand(other, true)) << other;
        EXPECT_FALSE(AcceleratorCommand(other, false)) << other;
    }
}

}  // namespace
}  // namespace plat
