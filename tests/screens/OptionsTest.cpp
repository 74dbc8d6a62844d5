// The options screen: its drawing, clicks, keys, and when the settings reach
// the file.

#include <vector>

#include "ExpectedColours.h"
#include "ScreensFixture.h"
#include "platform/Platform.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

// Works the options screen by clicks and keys and follows each switch in up to four places: the
// value in gameState.options, the drawn pieces or words, the recorded waits and the settings file.
// The number of waits tells which animation ran: 52 for a row with ON and OFF, 41 for the fade
// between the speed words, each wait 2 ms at the fast speed and 7 ms at the normal one.
// SavedSettings is compared before and after, because a switch changes only the value in memory
// until the return or shortcut button is clicked.
constexpr plat::Colour kSpeedBlue = plat::Rgb(50, 50, 255);

// The click points of the values.
constexpr plat::Point kSoundOn{350, 85};
constexpr plat::Point kSoundOff{460, 85};
constexpr plat::Point kCreditsOn{350, 130};
constexpr plat::Point kCreditsOff{460, 130};
constexpr plat::Point kDemoOn{350, 175};
constexpr plat::Point kDemoOff{460, 175};
constexpr plat::Point kFast{340, 225};
constexpr plat::Point kNormal{480, 225};
constexpr plat::Point kReturn{300, 310};
constexpr plat::Point kShortcuts{200, 265};

class OptionsTest : public ScreensTest {
  protected:
    void OpenOptions() {
        OpenFromMenu(kMenuOptions);
        ASSERT_EQ(gameState.screenState, ScreenState::Options);
        // Opening the screen animates its pieces and so records waits of its own. Dropping them
        // leaves only what the test causes; the drawing test, which checks the opening itself,
        // calls OpenFromMenu instead.
        platform->ClearRecords();
    }
    void ClickAt(plat::Point p) { Click(p.x, p.y); }
    static std::vector<int> Repeat(int count, int ms) { return std::vector<int>(count, ms); }
};

TEST_F(OptionsTest, DrawsEveryRowWithTheChosenValueInWhite) {
    MutableOptions().soundOn = 1;
    MutableOptions().creditsAnimated = 1;
    MutableOptions().demoEnabled = 0;
    MutableOptions().fastAnimation = 0;
    OpenFromMenu(kMenuOptions);
    ASSERT_EQ(gameState.screenState, ScreenState::Options);

    // The title's O grows in 43 steps of 8 ms, then the six pieces at the
    // normal speed.
    std::vector<int> expected = Repeat(43, 8);
    // One run of 43 waits serves all six pieces, so they turn together and not one after another.
    // The whole opening takes 43 x 8 + 43 x 7 = 645 ms.
    const std::vector<int> pieces = Repeat(43, 7);
    expected.insert(expected.end(), pieces.begin(), pieces.end());
    EXPECT_EQ(Waits(), expected);

    EXPECT_TRUE(ShowsTextAs("Sound Effects", {10, 72, 275, 115}, plat::kTextRight, mediumFont,
                            plat::Rgb(255, 128, 0)));
    EXPECT_TRUE(ShowsTextAs("Animation Speed", {10, 207, 275, 250}, plat::kTextRight, mediumFont,
                            kSpeedBlue));
    EXPECT_TRUE(ShowsTextAs("View Shortcut Keys", {10, 250, 275, 285}, plat::kTextRight, mediumFont,
                            plat::Rgb(255, 255, 0)));
    EXPECT_TRUE(ShowsTextAs("Return to the Main Menu", {80, 295, 515, 325}, plat::kTextCenter,
                            mediumFont, plat::Rgb(255, 128, 0)));
    // Sound ON chosen, credits OFF chosen, demo OFF chosen, speed Normal.
    EXPECT_TRUE(ShowsPiece(320, 71, 5));
    // x = 320 is the ON piece and 435 the OFF piece. The last argument is 5 for the chosen value
    // on every row; the value not chosen has a number for its row: 1 for sound, 4 for credits, 3
    // for demo.
    EXPECT_TRUE(ShowsPiece(435, 71, 1));
    EXPECT_TRUE(ShowsPiece(320, 116, 4));
    EXPECT_TRUE(ShowsPiece(435, 116, 5));
    EXPECT_TRUE(ShowsPiece(320, 161, 3));
    EXPECT_TRUE(ShowsPiece(435, 161, 5));
    EXPECT_TRUE(ShowsTextAs("Fast", {321, 208, 380, 248}, plat::kTextLeft, mediumFont, kSpeedBlue));
    EXPECT_TRUE(ShowsTextAs("Normal", {436, 207, 550, 248}, plat::kTextLeft, mediumFont, kWhite));
    SaveScreen("options");
}

TEST_F(OptionsTest, ClicksSwitchValuesAndOnlyTheButtonsSave) {
    MutableOptions().fastAnimation = 1;
    OpenOptions();
    const std::vector<int> before = SavedSettings();
    ASSERT_EQ(before.size(), 9u);

    ClickAt(kSoundOff);
    EXPECT_EQ(gameState.options.soundOn, 0);
    EXPECT_EQ(Waits(), Repeat(52, 2));  // the switch animation at the fast speed
    EXPECT_TRUE(ShowsPiece(435, 71, 5));
    EXPECT_TRUE(ShowsPiece(320, 71, 1));
    SaveScreen("options-sound-off");

    ClickAt(kCreditsOff);
    ClickAt(kDemoOff);
    // Credits use 1 for off and 2 for on, unlike the other settings, which use 0 and 1.
    EXPECT_EQ(gameState.options.creditsAnimated, 1);
    EXPECT_EQ(gameState.options.demoEnabled, 0);
    EXPECT_EQ(SavedSettings(), before) << "a value click does not save";

    ClickAt(kReturn);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    const std::vector<int> after = SavedSettings();
    // Must hold before the elements are read by index.
    ASSERT_EQ(after.size(), 9u);
    // The saved list begins with sound, credits, demo and speed, in that order.
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[1], 1);
    EXPECT_EQ(after[2], 0);
    EXPECT_EQ(after[3], 1);
}

TEST_F(OptionsTest, ClickingTheChosenValueDoesNothing) {
    MutableOptions().soundOn = 1;
    MutableOptions().demoEnabled = 1;
    MutableOptions().creditsAnimated = 2;
    MutableOptions().fastAnimation = 1;
    OpenOptions();
    const std::vector<uint32_t> shown = Pixels();
    // Each point is the value already set above, credits being on with 2.
    for (plat::Point p : {kSoundOn, kCreditsOn, kDemoOn, kFast}) {
        ClickAt(p);
    }
    // An empty list means that not even an animation without visible result was run.
    EXPECT_TRUE(Waits().empty());
    EXPECT_EQ(Pixels(), shown);
    EXPECT_EQ(gameState.screenState, ScreenState::Options);
}

TEST_F(OptionsTest, SpeedFadesAtTheSpeedItSwitchesTo) {
    MutableOptions().fastAnimation = 1;
    OpenOptions();
    ClickAt(kNormal);
    EXPECT_EQ(gameState.options.fastAnimation, 0);
    // The speed was fast until this click, yet the steps last 7 ms, so the new value is in force
    // before the fade begins. The fade takes 41 x 7 = 287 ms, and 41 x 2 = 82 ms the other way.
    EXPECT_EQ(Waits(), Repeat(41, 7));
    EXPECT_TRUE(ShowsTextAs("Normal", {436, 207, 550, 248}, plat::kTextLeft, mediumFont, kWhite));
    EXPECT_TRUE(ShowsTextAs("Fast", {321, 208, 380, 248}, plat::kTextLeft, mediumFont, kSpeedBlue));

    // Without this the 41 waits of the first fade would still be in the list compared below.
    platform->ClearRecords();
    ClickAt(kFast);
    EXPECT_EQ(gameState.options.fastAnimation, 1);
    EXPECT_EQ(Waits(), Repeat(41, 2));
    EXPECT_TRUE(ShowsTextAs("Fast", {321, 208, 380, 248}, plat::kTextLeft, mediumFont, kWhite));
    EXPECT_TRUE(
        ShowsTextAs("Normal", {436, 207, 550, 248}, plat::kTextLeft, mediumFont, kSpeedBlue));
}

TEST_F(OptionsTest, SpeedFadeMidwayShowsTheBlendOfBothWords) {
    MutableOptions().fastAnimation = 0;
    OpenOptions();
    // After the first step (s = 40) the new word is (55,55,255) and the old
    // one (250,250,255).
    bool checked = false;
    platform->onSleep = [&](int) {
        // The callback runs at every step of the fade, but the colours below hold only at the
        // first.
        if (checked)
            return;
        checked = true;
        // White and the blue differ by 255 - 50 = 205 in red and green, which 41 steps of 5 cover.
        // After one step the new word is at 50 + 5 = 55 and the old one at 255 - 5 = 250, while
        // blue stays 255 in both.
        EXPECT_TRUE(ShowsTextAs("Fast", {321, 208, 380, 248}, plat::kTextLeft, mediumFont,
                                plat::Rgb(55, 55, 255)));
        EXPECT_TRUE(ShowsTextAs("Normal", {436, 207, 550, 248}, plat::kTextLeft, mediumFont,
                                plat::Rgb(250, 250, 255)));
    };
    ClickAt(kFast);
    platform->onSleep = nullptr;
    EXPECT_TRUE(checked);
}

TEST_F(OptionsTest, EscapeLeavesWithoutSaving) {
    OpenOptions();
    const std::vector<int> before = SavedSettings();
    ClickAt(kSoundOff);
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    // Leaving by Escape does not undo the switch: the new value stays in memory while the file
    // keeps the old one.
    EXPECT_EQ(gameState.options.soundOn, 0);
    EXPECT_EQ(SavedSettings(), before);
}

TEST_F(OptionsTest, ShortcutKeysButtonSavesAndOpensThePage) {
    OpenOptions();
    ClickAt(kDemoOff);
    // Set beforehand so that the 0 expected below has to come from opening the page.
    MutableView().shortcutsHot = 1;
    ClickAt(kShortcuts);
    EXPECT_EQ(gameState.screenState, ScreenState::ShortcutKeys);
    EXPECT_EQ(gameState.view.shortcutsHot, 0);
    ASSERT_EQ(SavedSettings().size(), 9u);
    EXPECT_EQ(SavedSettings()[2], 0);
}

TEST_F(OptionsTest, HandEditedCreditsValueCountsAsOn) {
    MutableOptions().creditsAnimated = 0;
    OpenOptions();
    // 0 is neither of the two values the screen sets, and it is drawn as ON.
    EXPECT_TRUE(ShowsPiece(320, 116, 5));
    EXPECT_TRUE(ShowsPiece(435, 116, 4));
    // ON already looks chosen here, yet the click is not ignored: it turns the 0 into a proper 2.
    ClickAt(kCreditsOn);
    EXPECT_EQ(gameState.options.creditsAnimated, 2);

    // The click has just replaced the odd value, so it is put back for each way of switching.
    MutableOptions().creditsAnimated = 0;
    ClickAt(kCreditsOff);
    EXPECT_EQ(gameState.options.creditsAnimated, 1);

    MutableOptions().creditsAnimated = 0;
    Key(plat::kCmdCredits);
    // As 0 counts as on, the key switches to off.
    EXPECT_EQ(gameState.options.creditsAnimated, 1);
}

TEST_F(OptionsTest, KeysSwitchEverywhereButDrawOnlyOnTheOptionsScreen) {
    // On the main menu: the values change, nothing is drawn, nothing saved.
    MutableOptions().soundOn = 1;
    MutableOptions().creditsAnimated = 2;
    const std::vector<int> before = SavedSettings();
    const std::vector<uint32_t> menu = Pixels();
    Key(plat::kCmdSound);
    Key(plat::kCmdCredits);
    EXPECT_EQ(gameState.options.soundOn, 0);
    EXPECT_EQ(gameState.options.creditsAnimated, 1);
    EXPECT_EQ(Pixels(), menu);
    EXPECT_TRUE(Waits().empty());
    EXPECT_EQ(SavedSettings(), before);

    // On the options screen each key redraws its row and animates it.
    OpenOptions();
    // Sound and credits were switched off on the menu, so their keys now switch them on again.
    // Demo was not touched there and goes off, which is why its white piece is looked for at 435.
    Key(plat::kCmdSound);
    EXPECT_EQ(gameState.options.soundOn, 1);
    EXPECT_TRUE(ShowsPiece(320, 71, 5));
    Key(plat::kCmdCredits);
    EXPECT_EQ(gameState.options.creditsAnimated, 2);
    EXPECT_TRUE(ShowsPiece(320, 116, 5));
    Key(plat::kCmdDemo);
    EXPECT_EQ(gameState.options.demoEnabled, 0);
    EXPECT_TRUE(ShowsPiece(435, 161, 5));
    // This test does not set the speed, so the step length follows the current value.
    const int step = gameState.options.fastAnimation == 1 ? 2 : 7;
    EXPECT_EQ(Waits(), Repeat(3 * 52, step));
    EXPECT_EQ(SavedSettings(), before);
}

TEST_F(OptionsTest, SpeedKeyActsOnlyOnTheOptionsScreen) {
    MutableOptions().fastAnimation = 1;
    const std::vector<uint32_t> menu = Pixels();
    Key(plat::kCmdAnimationSpeed);
    EXPECT_EQ(gameState.options.fastAnimation, 1);
    EXPECT_EQ(Pixels(), menu);

    // Nor in a game.
    OpenFromMenu(kMenuPractice);
    Key(plat::kCmdAnimationSpeed);
    EXPECT_EQ(gameState.options.fastAnimation, 1);
    // Back to the main menu, from which OpenOptions starts.
    Key(plat::kCmdEscape);

    OpenOptions();
    Key(plat::kCmdAnimationSpeed);
    EXPECT_EQ(gameState.options.fastAnimation, 0);
    EXPECT_EQ(Waits(), Repeat(41, 7));
}

TEST_F(OptionsTest, DemoKeyOnTheMainMenuRestartsTheIdleCount) {
    MutableOptions().demoEnabled = 1;
    ASSERT_EQ(gameState.screenState, ScreenState::MainMenu);
    // Uses up 20 of the 30 seconds, so a count that merely went on would fall due too early for
    // the last check.
    platform->AdvanceTime(20000);
    Key(plat::kCmdDemo);
    EXPECT_EQ(gameState.options.demoEnabled, 0);
    EXPECT_FALSE(platform->TimerRunning(IdleTimer));

    platform->AdvanceTime(5000);
    Key(plat::kCmdDemo);
    EXPECT_EQ(gameState.options.demoEnabled, 1);
    ASSERT_TRUE(platform->TimerRunning(IdleTimer));
    // A full 30 seconds from the moment the demo was switched on again.
    EXPECT_EQ(platform->Timers().at(IdleTimer).dueMs, platform->NowMs() + 30000);
}

TEST_F(OptionsTest, DemoKeyElsewhereLeavesTheIdleTimerAlone) {
    OpenOptions();
    // Stopped by hand, so a timer found running at the end could only have been started by the
    // keys.
    platform->KillTimer(IdleTimer);
    // Two presses switch the demo both off and on, whatever it was before, so the case that starts
    // the timer on the main menu is covered.
    Key(plat::kCmdDemo);
    Key(plat::kCmdDemo);
    EXPECT_FALSE(platform->TimerRunning(IdleTimer));
}

TEST_F(OptionsTest, SoundKeyInAGameSilencesAtOnceAndKeepsTheFile) {
    MutableOptions().soundOn = 1;
    const std::vector<int> before = SavedSettings();
    OpenFromMenu(kMenuPractice);
    Key(plat::kCmdSound);
    EXPECT_EQ(gameState.options.soundOn, 0);
    EXPECT_EQ(SavedSettings(), before);
    // Drops the sounds made up to the switch; the list then holds only those of leaving the game
    // and opening the top scores.
    platform->ClearRecords();
    Key(plat::kCmdEscape);
    OpenFromMenu(kMenuTopScores);
    EXPECT_TRUE(Sounds().empty()) << "no sound once it is switched off";
}

}  // namespace
