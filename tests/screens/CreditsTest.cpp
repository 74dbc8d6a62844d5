// The credits: their pages and timings on the virtual clock, and Escape.

#include <numeric>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "presentation/Layout.h"
#include "screens/Credits.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

// Plays the credits from the main menu and judges them by the list of waits the platform records.
// A wait of 1000 ms or more is a page being shown and a shorter one is a step of a spinning piece,
// so one list gives both the number of pages and their pace. OpenFromMenu comes back only once the
// credits are over, so whatever has to be seen or done while they run goes through the onSleep
// callback, which must be set before that call. With still pages the waits are 13 x 1500 + 2500 =
// 22000 ms.
const std::vector<int> kStillPageWaits = {1500, 1500, 1500, 2500, 1500, 1500, 1500,
                                          1500, 1500, 1500, 1500, 1500, 1500, 1500};
// The first four pages keep the still timing and the ten after them last 500 ms longer: 3 x 1500 +
// 2500 + 10 x 2000 = 27000 ms, without the spinning steps.
const std::vector<int> kAnimatedPageWaits = {1500, 1500, 1500, 2500, 2000, 2000, 2000,
                                             2000, 2000, 2000, 2000, 2000, 2000, 2000};

class CreditsTest : public ScreensTest {
  protected:
    // The page waits among the recorded waits: every wait of a second or more.
    std::vector<int> PageWaits() const {
        std::vector<int> pages;
        for (int ms : platform->waits) {
            // Steps last at most 12 ms and pages at least 1500, so 1000 separates them with room
            // on both sides.
            if (ms >= 1000) {
                pages.push_back(ms);
            }
        }
        return pages;
    }
    // Posts Escape, as the player would press it, when the page with the
    // given index starts its wait.
    void EscapeDuringPage(int page) {
        // The counter belongs to the lambda and starts at 0 with each call of this method. The
        // callback stays installed until onSleep is set again.
        platform->onSleep = [this, page, seen = 0](int ms) mutable {
            // The order of the two tests matters: a short wait ends the condition before seen is
            // raised, so only pages count. With page = 2 the first two pages raise seen to 2 and
            // the third one matches; later pages find it higher, so Escape is posted once.
            if (ms >= 1000 && seen++ == page) {
                platform->PostEvent([](plat::WindowHandler& w) { w.OnCommand(plat::kCmdEscape); });
            }
        };
    }
};

TEST_F(CreditsTest, StillPagesLastTwentyTwoSecondsThenTheMenu) {
    // 1 selects the still pages and 2 the animated ones.
    MutableOptions().creditsAnimated = 1;
    // A nonzero start value gives the zero checks below a meaning; an untouched field would fail
    // them.
    MutableView().hotItem = 3;
    int pagesSeen = 0;
    platform->onSleep = [&](int) {
        // While they run: their own state, no hover, no idle count.
        ++pagesSeen;
        EXPECT_EQ(gameState.screenState, ScreenState::Credits);
        EXPECT_EQ(gameState.view.hotItem, 0);
        EXPECT_FALSE(platform->TimerRunning(IdleTimer));
    };
    OpenFromMenu(kMenuCredits);
    platform->onSleep = nullptr;
    // Also proves that the callback ran, without which its checks would count for nothing.
    EXPECT_EQ(pagesSeen, 14);
    EXPECT_EQ(platform->waits, kStillPageWaits);
    EXPECT_EQ(std::accumulate(platform->waits.begin(), platform->waits.end(), 0), 22000);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_EQ(gameState.view.hotItem, 0);
    EXPECT_TRUE(platform->TimerRunning(IdleTimer));
}

TEST_F(CreditsTest, AnimatedPagesWaitLongerAndSpinTheirPieces) {
    MutableOptions().creditsAnimated = 2;
    OpenFromMenu(kMenuCredits);
    EXPECT_EQ(PageWaits(), kAnimatedPageWaits);
    const int pageTotal = std::accumulate(kAnimatedPageWaits.begin(), kAnimatedPageWaits.end(), 0);
    EXPECT_EQ(pageTotal, 27000);
    // Page 0 spins 43 steps of 12 ms (its capital O grows to full size).
    ASSERT_GE(platform->waits.size(), 44u);
    // Round brackets matter here: (43, 12) makes 43 elements of 12, while braces would make a list
    // of two numbers.
    EXPECT_EQ(std::vector<int>(platform->waits.begin(), platform->waits.begin() + 43),
              std::vector<int>(43, 12));
    // Indexes 0 to 42 are the steps, so this is page 0's own wait, begun after its piece has
    // finished.
    EXPECT_EQ(platform->waits[43], 1500);
    // Every other step lies between 7 and 12 ms.
    for (int ms : platform->waits) {
        EXPECT_TRUE(ms >= 1000 || (ms >= 7 && ms <= 12)) << ms;
    }
    EXPECT_GT(platform->TotalWaitMs(), 27000);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(CreditsTest, AnimatedTextHasTwoBlanksForEveryO) {
    for (int page = 0; page < kCreditPages; ++page) {
        const CreditPage still = CreditPageText(page, false);
        const CreditPage animated = CreditPageText(page, true);
        EXPECT_EQ(animated.roleLine.find_first_of("oO"), std::string::npos);
        EXPECT_EQ(animated.names.find_first_of("oO"), std::string::npos);
        EXPECT_FALSE(still.names.empty());
    }
    EXPECT_EQ(CreditPageText(0, true).roleLine, "  riginal C  ncept and Game Design");
    // The two forms of page 13 also differ in their capitals, so the animated text cannot be
    // derived from the still one by blanking letters.
    EXPECT_EQ(CreditPageText(13, true).roleLine, "Saved the Best f  r Last");
    EXPECT_EQ(CreditPageText(13, false).roleLine, "Saved the best for last");
    EXPECT_EQ(CreditPageText(3, true).roleLine, "S  und Effects Pack #1");
}

TEST_F(CreditsTest, EscapeStopsThemAfterTheCurrentPage) {
    MutableOptions().creditsAnimated = 1;
    EscapeDuringPage(2);
    OpenFromMenu(kMenuCredits);
    platform->onSleep = nullptr;
    // Page index 2 is the third page: it still gets its full wait, and no fourth one starts.
    EXPECT_EQ(platform->waits, std::vector<int>(3, 1500));
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_TRUE(platform->TimerRunning(IdleTimer));
}

TEST_F(CreditsTest, OtherInputDoesNotStopThem) {
    MutableOptions().creditsAnimated = 1;
    platform->onSleep = [this](int) {
        platform->PostEvent([](plat::WindowHandler& w) { w.OnMouseMove({300, 200}); });
        platform->PostEvent([](plat::WindowHandler& w) { w.OnLButtonUp({100, 20}); });
    };
    OpenFromMenu(kMenuCredits);
    platform->onSleep = nullptr;
    EXPECT_EQ(platform->waits, kStillPageWaits);
}

TEST_F(CreditsTest, AHandEditedSettingRunsThemAnimated) {
    MutableOptions().creditsAnimated = 7;
    OpenFromMenu(kMenuCredits);
    EXPECT_EQ(PageWaits(), kAnimatedPageWaits);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(CreditsTest, QuittingMeanwhileEndsThemAtOnce) {
    MutableOptions().creditsAnimated = 1;
    platform->onSleep = [this](int) {
        platform->PostEvent([](plat::WindowHandler& w) { w.OnCommand(plat::kCmdQuit); });
    };
    OpenFromMenu(kMenuCredits);
    platform->onSleep = nullptr;
    EXPECT_FALSE(platform->WindowExists());
    EXPECT_EQ(platform->waits.front(), 1500);
    // Leaves room for one wait after the first, so the test does not fix the exact point at which
    // the quit is handled.
    EXPECT_LT(platform->waits.size(), 3u);
}

TEST_F(CreditsTest, Screenshots) {
    for (int animated : {1, 2}) {
        MutableOptions().creditsAnimated = animated;
        // Each setting installs a new lambda, so page counts from 0 again.
        platform->onSleep = [this, animated, page = 0](int ms) mutable {
            if (ms < 1000) {
                return;
            }
            if (page == 0 || page == 3 || page == 4 || page == 13) {
                SaveScreen("credits-" + std::string(animated == 2 ? "animated" : "still") + "-" +
                           std::to_string(page));
            }
            ++page;
        };
        OpenFromMenu(kMenuCredits);
        platform->onSleep = nullptr;
        EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    }
}

TEST_F(CreditsTest, PagesShowTheHeadingAndTheirRoleLine) {
    MutableOptions().creditsAnimated = 1;
    bool checked = false;
    platform->onSleep = [&, page = 0](int ms) mutable {
        if (ms < 1000) {
            return;
        }
        // The second page is the first one that has an earlier page to clear away.
        if (page == 1) {
            checked = true;
            EXPECT_TRUE(ShowsTextAs("QIRO Vortle Staff", {20, 15, 575, 115}, plat::kTextCenter,
                                    hugeFont, plat::Rgb(255, 128, 0)));
            EXPECT_TRUE(ShowsTextAs("Programming by", {20, 135, 575, 180}, plat::kTextCenter,
                                    mediumFont, plat::Rgb(255, 0, 255)));
            // Page 0's longer role line is gone.
            EXPECT_TRUE(IsBlack({20, 135, 120, 180}));
        }
        ++page;
    };
    OpenFromMenu(kMenuCredits);
    platform->onSleep = nullptr;
    EXPECT_TRUE(checked);
}

}  // namespace
