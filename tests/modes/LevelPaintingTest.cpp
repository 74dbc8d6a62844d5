/*
 * Checks what Level Mode draws: the goals view, the board, the Check button, the play-again prompt
 * and the goals count, and also the goal table and message texts behind them. The screen tests
 * drive the game with clicks and mouse moves, then compare captured pixels with an earlier
 * capture, a bitmap or freshly drawn text. Captures are copies, so they have to be taken before
 * the next input or drawing changes the shared canvas. Some tests write the live game state
 * directly to reach a situation without playing to it.
 */
#include <string>
#include <vector>

#include "ExpectedColours.h"
#include "LevelFixture.h"
#include "modes/Level.h"
#include "platform/Platform.h"
#include "presentation/GameButtons.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace {

constexpr plat::Rect kReturnRect{150, 300, 450, 340};
constexpr plat::Rect kCountRect{405, 110, 515, 140};
constexpr plat::Point kOnCheck{450, 165};

class LevelPaintingTest : public LevelTest {
  protected:
    // The pixels a bitmap puts on the screen, from its corner at a size.
    std::vector<uint32_t> Picture(int id, int width, int height) {
        // An image that cannot be loaded gives an empty vector, which then differs from the
        // captured area and fails the comparison in the test.
        const plat::Image* image = platform->GetCanvas().LoadImage(id);
        std::vector<uint32_t> out;
        if (image == nullptr)
            return out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are stepped by the image's own width, not by the requested one, so a part
                // narrower than the image is still read correctly. The mask drops the top byte and
                // leaves the three colour channels.
                out.push_back(image->pixels[static_cast<size_t>(y) * image->width + x] & 0xffffffu);
            }
        }
        return out;
    }

    // The screen a repaint (background erase) leaves.
    std::vector<uint32_t> Repainted() {
        // The request and its handling are separate steps. The expectation on the second proves
        // that an erase was really pending; without it, an untouched screen would pass as a
        // perfect repaint.
        platform->RedrawWindow(plat::kRedrawErase);
        EXPECT_TRUE(platform->DispatchPendingErase());
        return Pixels();
    }

    // Level 1 played to its end with one goal missed and the prompt showing.
    void FailLevelOne() {
        // The script ends at 847 points. With 5000 in every rank that score earns no place, so the
        // run ends at the prompt and not at the name entry.
        for (int r = 1; r <= kTopScoreRanks; ++r)
            levelList[r] = {"Ann", 3, 5000};
        EnterLevelMode();
        platform->onSleep = nullptr;
        PlayMoves({{9, 4}, {4, 6},  {8, 8},  {7, 1},  {8, 9},  {2, 3},  {4, 4},  {7, 7},  {2, 5},
                   {4, 6}, {3, 5},  {6, 6},  {1, 8},  {3, 10}, {9, 10}, {9, 9},  {1, 10}, {5, 10},
                   {1, 6}, {1, 8},  {1, 10}, {6, 8},  {6, 9},  {5, 10}, {4, 10}, {3, 8},  {1, 10},
                   {1, 9}, {4, 10}, {1, 10}, {1, 10}, {2, 10}, {1, 10}});
        // A fatal assertion here leaves just this helper, and the calling test goes on. These two
        // lines therefore name the failed setup before the later pixel checks fail as a result of
        // it.
        ASSERT_FALSE(PiecesLeft(LiveBoard()));
        ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
    }
};

TEST_F(LevelPaintingTest, GoalsViewBeforeTheFirstMoveAndBack) {
    EnterLevelMode();
    const auto screenBefore = Pixels();
    // The board is 12 by 12 ints, so 144 values from the first element cover the ten playable
    // columns and rows together with the border around them.
    const auto boardBefore =
        std::vector<int>(&LiveBoard().board[0][0], &LiveBoard().board[0][0] + 144);
    Click(kOnCheck);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelSummary);
    EXPECT_TRUE(gameState.view.summaryIsGoalsView);
    EXPECT_EQ(gameState.view.returnHot, 0);
    const auto view = Pixels();
    SaveShot(view, "level-goals-view");
    EXPECT_TRUE(Lit(Area(kReturnRect), kOrange).full);
    EXPECT_TRUE(Lit(Area(kReturnRect), kOrange).allOfHue);
    // Nothing played yet: the combo, column and score goals are missed.
    const plat::Colour expected[5] = {kRed, kBlue, kRed, kBlue, kRed};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Lit(Area({325, 140 + 32 * i, 425, 165 + 32 * i}), expected[i]).allOfHue) << i;
    }
    // Its repaint is the same page.
    EXPECT_EQ(Repainted(), view);

    // Hover: white over "Return to Game", orange again off it.
    Move(300, 320);
    EXPECT_EQ(gameState.view.returnHot, 1);
    EXPECT_TRUE(Lit(Area(kReturnRect), kWhite).full);
    Move(300, 200);
    EXPECT_EQ(gameState.view.returnHot, 0);
    // The whole screen is compared, so leaving the button has to restore every pixel that the
    // hover changed.
    EXPECT_EQ(Pixels(), view);

    Click(300, 200);  // off the button: nothing
    EXPECT_EQ(gameState.screenState, ScreenState::LevelSummary);
    Click(300, 320);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
    EXPECT_FALSE(gameState.view.summaryIsGoalsView);
    EXPECT_EQ(std::vector<int>(&LiveBoard().board[0][0], &LiveBoard().board[0][0] + 144),
              boardBefore);
    const auto back = Pixels();
    // As before the view, except that the deal's growing pieces on one
    // diagonal are now the resting pictures.
    EXPECT_EQ(Area(back, {342, 0, 598, 348}), Area(screenBefore, {342, 0, 598, 348}));
    // Which diagonal grew during the deal is a random choice, so the cells of both are skipped. In
    // row 3 those are columns 3 and 8.
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            if (c == r || c == 11 - r)
                continue;
            // Cells are 32 pixels wide at a pitch of 34: column 1 spans x 2 to 34 and column 2
            // spans 36 to 68, right edges excluded.
            const plat::Rect cell{34 * c - 32, 34 * r - 32, 34 * c, 34 * r};
            EXPECT_EQ(Area(back, cell), Area(screenBefore, cell)) << c << "," << r;
        }
    }
    EXPECT_EQ(Repainted(), back);

    // Escape returns the same way.
    Click(kOnCheck);
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
    EXPECT_FALSE(gameState.view.summaryIsGoalsView);
    EXPECT_EQ(Pixels(), back);
}

TEST_F(LevelPaintingTest, RepaintDuringALevelGivesTheSamePixels) {
    EnterLevelMode();
    PlayMove(9, 4);
    PlayMove(4, 3);
    const auto drawn = Pixels();
    SaveShot(drawn, "level-game");
    EXPECT_EQ(Repainted(), drawn);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
}

TEST_F(LevelPaintingTest, RepaintOfTheSummaryAfterTheHoldShowsTheLevel) {
    EnterLevelMode();
    PlayMove(9, 4);
    const auto level = Pixels();
    // The state is set by hand because in play the summary gives way to the next screen before the
    // last click returns. With summaryIsGoalsView false, a repaint has to leave the summary and
    // draw the level, whereas the goals view stays open when repainted.
    MutableScreenState() = ScreenState::LevelSummary;
    MutableView().summaryIsGoalsView = false;
    EXPECT_EQ(Repainted(), level);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
}

TEST_F(LevelPaintingTest, RepaintAfterAFailedRunShowsThePromptAgain) {
    FailLevelOne();
    // The area takes in the title as well as the Yes and No words below it.
    const auto prompt = Area({30, 20, 382, 170});
    const auto repainted = Repainted();
    EXPECT_EQ(Area(repainted, {30, 20, 382, 170}), prompt);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
}

TEST_F(LevelPaintingTest, CheckButtonHighlightsOnlyWhilePiecesAreLeft) {
    EnterLevelMode();
    // The rectangle is 86 by 26 pixels, the size passed to Picture, so both vectors have the same
    // length.
    const plat::Rect check{417, 154, 503, 180};
    Move(200, 200);
    EXPECT_EQ(gameState.view.gameButtonHot, 0);
    Move(kOnCheck.x, kOnCheck.y);
    EXPECT_EQ(gameState.view.gameButtonHot, 1);
    EXPECT_EQ(Area(check), Picture(208, 86, 26));
    // The region that reacts is wider than the picture, whose right edge is at 503.
    Move(508, 179);  // still inside
    EXPECT_EQ(gameState.view.gameButtonHot, 1);
    Move(509, 179);  // the right edge is outside
    EXPECT_EQ(gameState.view.gameButtonHot, 0);
    EXPECT_EQ(Area(check), Picture(207, 86, 26));

    // A level is already running here, so the helper's menu click lands on board cell (2, 4) and
    // the state stays LevelGame. The first scripted move then selects its own group.
    FailLevelOne();
    Move(kOnCheck.x, kOnCheck.y);
    EXPECT_EQ(gameState.view.gameButtonHot, 0);
    // A Check left highlighted when the board emptied goes back to white once.
    MutableView().gameButtonHot = 1;
    Move(kOnCheck.x, kOnCheck.y);
    EXPECT_EQ(gameState.view.gameButtonHot, 0);
    EXPECT_EQ(Area(check), Picture(207, 86, 26));
}

// Each goal begins with ">" (at least) or "<" (at most) and the marker drawn
// after it puts a dash just under that sign, so that the two read as the
// signs for "at least" and "at most".
TEST_F(LevelPaintingTest, GoalMarkersUnderlineTheSignOfEachGoal) {
    EnterLevelMode();
    Click(kOnCheck);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelSummary);
    // The page is captured first because drawnAlone blacks out the same canvas for each reference
    // text.
    const std::vector<uint32_t> shown = Pixels();
    plat::Canvas& canvas = platform->GetCanvas();
    const plat::FontHandle rowFont = canvas.CreateFont({24, 8, 550, plat::FontFace::Vortle});
    const char* signs[5] = {">", "<", ">", "<", ">"};
    const LevelRun& g = gameState.session.Level();
    const int goals[5] = {g.goalBiggestCombo, g.goalMaxSingles, g.goalColumnBonus, g.goalMaxMoves,
                          g.goalLevelScore};
    auto drawnAlone = [&](const std::string& text, int top) {
        // The whole canvas is cleared, so any lit pixel in the returned capture belongs to the
        // text just drawn.
        canvas.FillRect({0, 0, canvas.Width(), canvas.Height()}, plat::kBlack);
        canvas.DrawText(text, {200, top, 300, top + 25}, plat::kTextLeft, {rowFont, kBlue});
        return Pixels();
    };
    for (int i = 0; i < 5; ++i) {
        const int top = 140 + 32 * i;
        // The sign's ink, and the whole goal text's, drawn alone.
        const std::vector<uint32_t> sign = drawnAlone(signs[i], top);
        const std::vector<uint32_t> text =
            drawnAlone(std::string(signs[i]) + "  " + std::to_string(goals[i]), top);
        // The bounds start inverted, so the first pixel found sets both sides. Right and bottom
        // are exclusive. If nothing is found, left stays 1000 and right -1, and the assertions
        // after the scan fail.
        int left = 1000, right = -1, bottom = -1;
        // The marker: what the screen shows in the sign's cell beyond the sign.
        int markLeft = 1000, markRight = -1, markTop = 1000, markBottom = -1;
        // The window is 32 lines high, equal to the row pitch, so neighbouring rows do not share
        // lines: row 0 covers y 138 to 169 and row 1 starts at 170.
        for (int y = top - 2; y < top + 30; ++y) {
            for (int x = 190; x < 224; ++x) {
                const size_t at = static_cast<size_t>(y) * canvas.Width() + x;
                if (sign[at] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                } else if (shown[at] != 0 && text[at] == 0) {
                    // Pixels of the goal text are excluded as well, so a digit reaching into the
                    // window is not taken for the marker.
                    markLeft = std::min(markLeft, x);
                    markRight = std::max(markRight, x + 1);
                    markTop = std::min(markTop, y);
                    markBottom = std::max(markBottom, y + 1);
                }
            }
        }
        ASSERT_LT(left, right) << "row " << i;
        ASSERT_LT(markLeft, markRight) << "row " << i << ": no marker";
        EXPECT_GE(markLeft, left - 1) << "row " << i << ": the dash starts before the sign";
        EXPECT_LE(markRight, right + 1) << "row " << i << ": the dash ends after the sign";
        EXPECT_GE(markRight - markLeft, (right - left) / 2) << "row " << i;
        // Since bottom is exclusive, a dash touching the sign from below has markTop equal to
        // bottom. Up to four lines further down is still accepted.
        EXPECT_GE(markTop, bottom) << "row " << i << ": the dash is not under the sign";
        EXPECT_LE(markTop, bottom + 4) << "row " << i << ": the dash is far below the sign";
        EXPECT_LE(markBottom - markTop, 4) << "row " << i << ": not a dash";
    }
}

TEST_F(LevelPaintingTest, YesAndNoHoverSequence) {
    FailLevelOne();
    const auto red = Pixels();
    EXPECT_EQ(gameState.view.playAgainHot, 0);

    Move(120, 120);
    EXPECT_EQ(gameState.view.playAgainHot, 1);
    const auto yesWhite = Pixels();
    EXPECT_NE(Area(yesWhite, yesButtonRect), Area(red, yesButtonRect));
    EXPECT_EQ(Area(yesWhite, noButtonRect), Area(red, noButtonRect));

    Move(125, 125);  // within Yes: nothing is drawn
    EXPECT_EQ(Pixels(), yesWhite);

    // Straight onto No: only No turns white; Yes stays white.
    Move(230, 120);
    EXPECT_EQ(gameState.view.playAgainHot, 2);
    EXPECT_EQ(Area(yesButtonRect), Area(yesWhite, yesButtonRect));
    EXPECT_NE(Area(noButtonRect), Area(red, noButtonRect));

    // Off both: both red again.
    Move(300, 250);
    EXPECT_EQ(gameState.view.playAgainHot, 0);
    EXPECT_EQ(Pixels(), red);
}

// The five results of a level in the order of the goals, then how many goals they meet and the
// colour the count is drawn in.
struct CountCase {
    int combo, singles, columns, moves, score;
    int met;
    plat::Colour colour;
};

TEST_F(LevelPaintingTest, GoalsCountAndItsColour) {
    EnterLevelMode();  // level 1: 10, 12, 2, 100, 1000
    const CountCase cases[] = {
        {10, 12, 2, 100, 1000, 5, kGreen},  // every goal exactly on its limit
        {10, 13, 2, 100, 1000, 4, kBlue},   // one single too many
        {10, 12, 2, 101, 999, 3, kBlue},   {9, 12, 1, 100, 999, 2, kRed},
        {0, 13, 0, 101, 0, 0, kRed},
    };
    for (const CountCase& c : cases) {
        // Writing the results directly tests each limit by itself. In the third case 101 moves
        // exceed 100 and 999 points fall short of 1000, so three of five goals remain met.
        LiveLevel().levelBestCombo = c.combo;
        LiveLevel().levelSingles = c.singles;
        LiveLevel().levelBestColumns = c.columns;
        LiveLevel().levelMoves = c.moves;
        LiveLevel().levelScore = c.score;
        EXPECT_EQ(CountGoalsMet(), c.met);
        EXPECT_EQ(GoalsMet(), c.met == 5 ? 1 : 0);
        DrawGoalsButton();
        // All cases draw over the same area, so allOfHue also fails when a count in an earlier
        // colour shows through.
        const LitColours lit = Lit(Area(kCountRect), c.colour);
        EXPECT_TRUE(lit.lit > 0 && lit.allOfHue && lit.full) << c.met;
    }
}

// From level 11 on, the expected score goal rises by 250 a level while the other goals stay fixed:
// level 40 is 29 steps after 11, giving 4500 + 29 * 250 = 11750. Level 10 stands apart with 3501
// points and 4 singles.
TEST(LevelGoals, TableAndFormula) {
    struct {
        int level;
        LevelGoals goals;
    } cases[] = {
        {1, {10, 12, 2, 100, 1000}}, {2, {12, 11, 2, 85, 1500}},  {5, {21, 7, 4, 60, 3000}},
        {9, {25, 5, 5, 50, 4250}},   {10, {25, 4, 6, 50, 3501}},  {11, {25, 5, 5, 50, 4500}},
        {12, {25, 5, 5, 50, 4750}},  {40, {25, 5, 5, 50, 11750}},
    };
    for (const auto& c : cases) {
        const LevelGoals g = GoalsForLevel(c.level);
        EXPECT_EQ(g.biggestCombo, c.goals.biggestCombo) << c.level;
        EXPECT_EQ(g.maxSingles, c.goals.maxSingles) << c.level;
        EXPECT_EQ(g.columnBonus, c.goals.columnBonus) << c.level;
        EXPECT_EQ(g.maxMoves, c.goals.maxMoves) << c.level;
        EXPECT_EQ(g.levelScore, c.goals.levelScore) << c.level;
    }
}

TEST(LevelSummaryMessage, FixedTextsAtTheMilestoneLevels) {
    // All five picks are tried because a milestone text must not depend on the pick, while at
    // other levels the pick selects one of several texts.
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(LevelSummaryMessage(1, 5, r), "You just completed level 5  :)");
        EXPECT_EQ(LevelSummaryMessage(1, 10, r), "Wow!  You just completed level 10  :)");
        EXPECT_EQ(LevelSummaryMessage(1, 20, r), "Send in your score for posting online!");
        EXPECT_EQ(LevelSummaryMessage(1, 25, r), "You are the Vortle Master!!  :)");
    }
    EXPECT_EQ(LevelSummaryMessage(1, 4, 5), "All goals satisfied!!  Off to the next level...");
    EXPECT_EQ(LevelSummaryMessage(-1, 1, 3), "All goals were satisfied, except one!");
    EXPECT_EQ(LevelSummaryMessage(-5, 1, 3), "Were you trying to lose that level??");
    EXPECT_EQ(LevelSummaryMessage(0, 1, 0), "Return to Game");
}

}  // namespace
