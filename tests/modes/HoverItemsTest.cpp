#include <vector>

#include "ExpectedColours.h"
#include "LevelFixture.h"
#include "platform/Platform.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

class HoverItemsTest : public LevelTest {
  protected:
    // An information screen whose own drawing is not ours: a black page.
    void Show(ScreenState state) {
        MutableScreenState() = state;
        ClearScreen();
    }
    // Items on a transparent ground are drawn over their last colour, so
    // only the full colour is looked for, not every shade of the edges.
    bool Shows(plat::Rect r, plat::Colour c) {
        const LitColours lit = Lit(Area(r), c);
        return lit.lit > 0 && lit.full;
    }
};

TEST_F(HoverItemsTest, OptionsItemsHighlightOneAtATime) {
    Show(ScreenState::Options);
    const plat::Rect ret{80, 295, 515, 325}, keys{10, 250, 275, 285};
    Move(150, 265);
    EXPECT_EQ(gameState.view.optionsHot, 2);
    EXPECT_TRUE(Shows(keys, kWhite));
    EXPECT_TRUE(Shows(ret, kOrange));
    // Moving within the item draws nothing.
    ClearScreen();
    Move(160, 266);
    EXPECT_EQ(Lit(Area(plat::kClientRect), kWhite).lit, 0);

    Move(300, 310);
    EXPECT_EQ(gameState.view.optionsHot, 1);
    EXPECT_TRUE(Shows(ret, kWhite));
    EXPECT_TRUE(Shows(keys, kYellow));
    Move(300, 100);
    EXPECT_EQ(gameState.view.optionsHot, 0);
    EXPECT_TRUE(Shows(ret, kOrange));
}

TEST_F(HoverItemsTest, EmailSetupAddressLinesFollowThePlayerCount) {
    Show(ScreenState::EmailSetup);
    MutableEmail().humanCount = 2;
    const plat::Rect third{5, 225, 200, 255}, fourth{5, 260, 200, 290};
    Move(100, 240);  // the third line does not count with two players
    EXPECT_EQ(gameState.view.setupHot, 0);

    MutableEmail().humanCount = 3;
    Move(100, 240);
    EXPECT_EQ(gameState.view.setupHot, 5);
    EXPECT_TRUE(Shows(third, kWhite));
    EXPECT_TRUE(Shows(fourth, kDarkGrey));  // drawn greyed, as the set-up shows it
    Move(100, 275);
    EXPECT_EQ(gameState.view.setupHot, 0);
    EXPECT_TRUE(Shows(third, kMagenta));

    MutableEmail().humanCount = 4;
    Move(100, 275);
    EXPECT_EQ(gameState.view.setupHot, 6);
    EXPECT_TRUE(Shows(fourth, kWhite));
    EXPECT_TRUE(Shows(third, kMagenta));
}

TEST_F(HoverItemsTest, OtherScreensTrackTheirItems) {
    Show(ScreenState::VersusSetup);
    Move(400, 320);
    EXPECT_EQ(gameState.view.playerSetupHot, 2);
    Show(ScreenState::SplitScreenNotice);
    Move(300, 300);
    EXPECT_EQ(gameState.view.noticeHot, 1);
    EXPECT_TRUE(Shows({60, 280, 535, 320}, kWhite));
    Show(ScreenState::ShortcutKeys);
    Move(300, 310);
    EXPECT_EQ(gameState.view.shortcutsHot, 1);
    Show(ScreenState::TopScores);
    Move(500, 300);
    EXPECT_EQ(gameState.view.topScoresHot, 4);
    Move(500, 110);  // between the first two buttons
    EXPECT_EQ(gameState.view.topScoresHot, 0);
}

TEST_F(HoverItemsTest, PracticeRepaintGivesTheSamePixels) {
    Click(370, 220);
    ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    Click(18, 324);
    Click(18, 324);
    const auto drawn = Pixels();
    platform->RedrawWindow(plat::kRedrawErase);
    ASSERT_TRUE(platform->DispatchPendingErase());
    EXPECT_EQ(Pixels(), drawn);
}

}  // namespace
