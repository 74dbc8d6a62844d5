// The shortcut-keys page and the split-screen notice.

#include <vector>

#include "ExpectedColours.h"
#include "ScreensFixture.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

// Drives the shortcut-keys pages and the split-screen notice with clicks, keys and pointer moves,
// and checks the screen state together with the drawn pixels. The shortcut keys are reached
// through the options screen, so OpenShortcutKeys passes both, and leaving them leads back to the
// options. Expected text is drawn afresh and compared with what is shown. The repaint checks copy
// the pixels, call OnEraseBkgnd and expect the same picture.
constexpr plat::Colour kTitleBlue = plat::Rgb(50, 128, 255);
constexpr plat::Rect kShortcutReturn{60, 297, 535, 335};

class InfoScreensTest : public ScreensTest {
  protected:
    // ASSERT_EQ needs a function returning void, so this helper reports nothing to its caller. A
    // failure ends the helper, not the test that called it.
    void OpenShortcutKeys() {
        OpenFromMenu(kMenuOptions);
        // The point lies in the row of the View Shortcut Keys text, which spans 10..275 across and
        // 250..285 down.
        Click(200, 265);
        ASSERT_EQ(gameState.screenState, ScreenState::ShortcutKeys);
    }
    ::testing::AssertionResult ShowsOnBlack(std::string_view text, plat::Rect rect,
                                            plat::FontHandle font, plat::Colour colour) {
        // Opaque mode paints black behind the letters, so the expected picture does not depend on
        // what was in the rectangle before.
        return Shows(rect, [&] {
            Screen().DrawText(text, rect, plat::kTextCenter,
                              {font, colour, plat::BkMode::Opaque, plat::kBlack});
        });
    }
};

TEST_F(InfoScreensTest, ShortcutKeysListsTheCommands) {
    OpenShortcutKeys();
    const plat::FontHandle title = Screen().CreateFont({48, 16, 550, plat::FontFace::Vortle});
    EXPECT_TRUE(ShowsOnBlack("QIRO Vortle Shortcut Commands", {20, 2, 575, 50}, title, kTitleBlue));
    EXPECT_TRUE(ShowsTextAs("Ctrl - A: Toggle Animation Speed", {70, 50, 530, 78},
                            plat::kTextCenter, smallFont, plat::Rgb(255, 0, 0)));
    EXPECT_TRUE(ShowsTextAs("Ctrl - S: Toggle Sound", {70, 140, 530, 168}, plat::kTextCenter,
                            smallFont, plat::Rgb(255, 128, 128)));
    EXPECT_TRUE(ShowsTextAs("Escape: Exit Current Screen or Game Mode", {70, 260, 530, 288},
                            plat::kTextCenter, smallFont, plat::Rgb(255, 64, 255)));
    EXPECT_TRUE(
        ShowsOnBlack("Return to the Options Screen", kShortcutReturn, mediumFont, kTitleBlue));
    SaveScreen("shortcut-keys");

    Move(300, 310);
    EXPECT_EQ(gameState.view.shortcutsHot, 1);
    // The highlight is drawn over the blue word.
    EXPECT_TRUE(Shows(kShortcutReturn, [&] {
        for (plat::Colour colour : {kTitleBlue, kWhite}) {
            Screen().DrawText("Return to the Options Screen", kShortcutReturn, plat::kTextCenter,
                              {mediumFont, colour, plat::BkMode::Opaque, plat::kBlack});
        }
    }));
}

// The first page leads to a second with the keys that came since, its eleven
// lines above the buttons, and back; the options screen's button always opens
// the first page.
TEST_F(InfoScreensTest, ShortcutKeysLeadToASecondPageAndBack) {
    // Begins one pixel right of the return button's right edge at 535. The clicks at (567, 318)
    // hit its middle: (536 + 598) / 2 = 567.
    constexpr plat::Rect kPageButton{536, 302, 598, 335};
    const plat::FontHandle title = Screen().CreateFont({48, 16, 550, plat::FontFace::Vortle});
    const plat::FontHandle lines = Screen().CreateFont({22, 8, 550, plat::FontFace::Vortle});
    // Rows are 22 pixels high from y = 52: line(0) covers 52..74 and line(10) covers 272..294.
    // line(11).top is therefore 294, and the black check below covers the strip from there to the
    // return button's top at 297.
    auto line = [](int k) { return plat::Rect{20, 52 + 22 * k, 578, 52 + 22 * k + 22}; };
    OpenShortcutKeys();
    EXPECT_TRUE(ShowsOnBlack("More", kPageButton, smallFont, kTitleBlue));
    Click(567, 318);
    // Both pages share this state, so only the drawn title tells which one is open.
    ASSERT_EQ(gameState.screenState, ScreenState::ShortcutKeys);
    EXPECT_TRUE(ShowsOnBlack("More Shortcut Commands", {20, 2, 575, 50}, title, kTitleBlue));
    EXPECT_TRUE(ShowsTextAs("Ctrl - B: Play a Board by Its Number", line(0), plat::kTextCenter,
                            lines, plat::Rgb(255, 0, 0)));
    EXPECT_TRUE(ShowsTextAs("U or Backspace: Take Back a Practice Move", line(5), plat::kTextCenter,
                            lines, plat::Rgb(128, 255, 0)));
    EXPECT_TRUE(ShowsTextAs("Shift - U or Shift - Backspace: Play a Move Again", line(6),
                            plat::kTextCenter, lines, plat::Rgb(0, 255, 128)));
    EXPECT_TRUE(ShowsTextAs("C: Check the Level Goals    S: Send the E-mail Move", line(10),
                            plat::kTextCenter, lines, plat::Rgb(255, 255, 255)));
    EXPECT_TRUE(IsBlack({0, line(11).top, 600, 297})) << "nothing more above the buttons";
    EXPECT_TRUE(ShowsOnBlack("Back", kPageButton, smallFont, kWhite)) << "lit under the pointer";
    EXPECT_TRUE(
        ShowsOnBlack("Return to the Options Screen", kShortcutReturn, mediumFont, kTitleBlue));
    SaveScreen("shortcut-keys-more");
    // Taken while the second page is open: a repaint that fell back to the first page would change
    // the pixels.
    const std::vector<uint32_t> shown = Pixels();
    Window().OnEraseBkgnd();
    EXPECT_EQ(Pixels(), shown) << "a repaint keeps the page";

    Click(567, 318);
    EXPECT_TRUE(ShowsOnBlack("QIRO Vortle Shortcut Commands", {20, 2, 575, 50}, title, kTitleBlue));
    // By keys: the return button first, then the page's.
    Move(300, 200);
    // The pointer has just been moved off both buttons, so the selection seen next comes from the
    // key alone.
    Press("Tab");
    EXPECT_EQ(gameState.view.shortcutsHot, 1);
    // The selection is already on the return button; this Tab moves it on to the page button,
    // which Enter then presses.
    Press({"Tab", "Enter"});
    EXPECT_TRUE(ShowsOnBlack("More Shortcut Commands", {20, 2, 575, 50}, title, kTitleBlue));
    // Escape is pressed on the second page, so the reopening below shows that neither the page nor
    // the key selection is kept.
    Key(plat::kCmdEscape);
    ASSERT_EQ(gameState.screenState, ScreenState::Options);
    Click(200, 265);
    ASSERT_EQ(gameState.screenState, ScreenState::ShortcutKeys);
    EXPECT_TRUE(ShowsOnBlack("QIRO Vortle Shortcut Commands", {20, 2, 575, 50}, title, kTitleBlue));
    EXPECT_EQ(gameState.view.shortcutsHot, 0);
}

TEST_F(InfoScreensTest, ReturnOverTheOptionsReturnButtonHighlightsIt) {
    OpenShortcutKeys();
    Click(300, 310);  // also inside the options screen's return button
    EXPECT_EQ(gameState.screenState, ScreenState::Options);
    // The return buttons of both screens cover (300, 310), so the options screen opens with the
    // pointer already on its own button and must show it lit.
    EXPECT_EQ(gameState.view.optionsHot, 1);
    EXPECT_TRUE(ShowsTextAs("Return to the Main Menu", {80, 295, 515, 325}, plat::kTextCenter,
                            mediumFont, kWhite));
}

TEST_F(InfoScreensTest, ReturnElsewhereHighlightsNothing) {
    OpenShortcutKeys();
    // Inside the shortcut page's return button (60..535, 297..335), but left of the options
    // screen's text, which starts at 80, and below its bottom edge at 325.
    Click(70, 330);
    EXPECT_EQ(gameState.screenState, ScreenState::Options);
    EXPECT_EQ(gameState.view.optionsHot, 0);
    EXPECT_TRUE(ShowsTextAs("Return to the Main Menu", {80, 295, 515, 325}, plat::kTextCenter,
                            mediumFont, plat::Rgb(255, 128, 0)));
}

TEST_F(InfoScreensTest, ClicksBesideTheReturnButtonDoNothing) {
    OpenShortcutKeys();
    // Comparing whole pictures also catches a highlight or a redraw that leaves the state as it
    // was.
    const std::vector<uint32_t> shown = Pixels();
    Click(300, 100);
    // Level with the return button but ten pixels left of its edge at 60.
    Click(50, 310);
    EXPECT_EQ(gameState.screenState, ScreenState::ShortcutKeys);
    EXPECT_EQ(Pixels(), shown);
}

TEST_F(InfoScreensTest, EscapeReturnsToOptions) {
    OpenShortcutKeys();
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::Options);
    EXPECT_EQ(gameState.view.optionsHot, 0);
}

TEST_F(InfoScreensTest, SplitScreenNoticeAndItsReturn) {
    OpenFromMenu(kMenuSplitScreen);
    EXPECT_EQ(gameState.screenState, ScreenState::SplitScreenNotice);
    EXPECT_TRUE(ShowsTextAs("Split Screen Mode", {60, 15, 535, 115}, plat::kTextCenter, hugeFont,
                            kMagenta));
    EXPECT_TRUE(ShowsTextAs("Return to the Main Menu", {60, 280, 535, 320}, plat::kTextCenter,
                            mediumFont, kMagenta));
    // Only shows that something is drawn between heading and button; the wording is not checked.
    EXPECT_FALSE(IsBlack({60, 125, 535, 260}));
    SaveScreen("split-screen-notice");

    // In the middle of the notice, above the return line that starts at 280, so the screen has to
    // stay.
    Click(300, 200);
    EXPECT_EQ(gameState.screenState, ScreenState::SplitScreenNotice);
    Click(300, 300);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);

    OpenFromMenu(kMenuSplitScreen);
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(InfoScreensTest, RepaintsDrawTheSameScreens) {
    for (int item : {int(kMenuOptions), int(kMenuSplitScreen), int(kMenuTopScores)}) {
        SCOPED_TRACE(item);
        // Each round leaves its screen open; Escape goes back to the menu so that the next item
        // can be chosen.
        Key(plat::kCmdEscape);
        OpenFromMenu(item);
        const std::vector<uint32_t> shown = Pixels();
        // Spoils the whole picture first, so equal pixels afterwards prove that the repaint drew
        // everything again.
        Screen().FillRect({0, 0, 600, 350}, plat::Rgb(9, 9, 9));
        Window().OnEraseBkgnd();
        EXPECT_EQ(Pixels(), shown);
    }
    Key(plat::kCmdEscape);
    OpenShortcutKeys();
    const std::vector<uint32_t> shown = Pixels();
    // Nothing is spoilt this time: the check is that a repaint on top of the finished page changes
    // no pixel.
    Window().OnEraseBkgnd();
    EXPECT_EQ(Pixels(), shown);
}

}  // namespace
