#include <algorithm>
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

constexpr plat::Rect kMessageRect{30, 300, 570, 340};

// The current-value cell of summary row i (0..4), and the overall one.
plat::Rect CurrentCell(int i) {
    return {325, 140 + 32 * i, 425, 165 + 32 * i};
}
plat::Rect OverallCell(int i) {
    return {475, 140 + 32 * i, 575, 165 + 32 * i};
}

// What the summary page showed during the hold.
struct Hold {
    bool seen = false;
    ScreenState state = ScreenState::MainMenu;
    int goalsView = -1;
    int goalsMet = -1;
    int levelScore = 0;
    std::vector<uint32_t> screen;
};

class LevelFlowTest : public LevelTest {
  protected:
    // Records the screen during the six-second hold.
    void WatchHold() {
        platform->onSleep = [this](int ms) {
            if (ms != 6000)
                return;
            hold.seen = true;
            hold.state = gameState.screenState;
            hold.goalsView = gameState.view.summaryIsGoalsView;
            hold.goalsMet = CountGoalsMet();
            hold.levelScore = LiveLevel().levelScore;
            hold.screen = Pixels();
        };
    }

    // Which of the texts the message line of a screen shows (-1: none):
    // each is drawn again into the live canvas and compared.
    int MessageShown(const std::vector<uint32_t>& shot, const std::vector<std::string>& texts,
                     plat::FontHandle font, plat::Colour colour) {
        plat::Canvas& canvas = platform->GetCanvas();
        const auto want = Area(shot, kMessageRect);
        for (size_t i = 0; i < texts.size(); ++i) {
            canvas.FillRect(kMessageRect, plat::kBlack);
            canvas.DrawText(texts[i], kMessageRect, plat::kTextCenter,
                            {font, colour, plat::BkMode::Opaque, plat::kBlack});
            if (Area(kMessageRect) == want)
                return static_cast<int>(i);
        }
        return -1;
    }

    static std::vector<std::string> Row(int code, int level) {
        std::vector<std::string> texts;
        const int picks = code == 1 ? 5 : 4;
        for (int r = 1; r <= picks; ++r)
            texts.push_back(LevelSummaryMessage(code, level, r));
        return texts;
    }

    int Waits(int ms) const {
        return static_cast<int>(std::count(platform->waits.begin(), platform->waits.end(), ms));
    }

    Hold hold;
};

TEST_F(LevelFlowTest, ScriptedRunPassesLevelOneAndStartsLevelTwo) {
    EnterLevelMode();
    WatchHold();
    PlayMoves(kPassLevelOne);

    ASSERT_TRUE(hold.seen);
    EXPECT_EQ(hold.state, ScreenState::LevelSummary);
    EXPECT_EQ(hold.goalsView, 0);
    EXPECT_EQ(hold.goalsMet, 5);
    EXPECT_EQ(hold.levelScore, 1921);  // singles were taken: no doubling
    EXPECT_EQ(Waits(6000), 1);
    ASSERT_FALSE(platform->sounds.empty());
    EXPECT_TRUE(std::any_of(platform->sounds.begin(), platform->sounds.end(),
                            [](const auto& s) { return s.name == "cheers.wav" && !s.wait; }));
    SaveShot(hold.screen, "level-summary-passed");

    // Every current value met its goal: all blue. The run's best combo is
    // this level's, so the overall combo and column values are white.
    for (int i = 0; i < 5; ++i) {
        const LitColours current = Lit(Area(hold.screen, CurrentCell(i)), kBlue);
        EXPECT_GT(current.lit, 0) << i;
        EXPECT_TRUE(current.allOfHue && current.full) << i;
    }
    EXPECT_TRUE(Lit(Area(hold.screen, OverallCell(0)), kWhite).allOfHue);
    EXPECT_TRUE(Lit(Area(hold.screen, OverallCell(2)), kWhite).allOfHue);
    EXPECT_TRUE(Lit(Area(hold.screen, OverallCell(4)), kBlue).allOfHue);
    EXPECT_GE(MessageShown(hold.screen, Row(1, 1), mediumFont, kGreen), 0);

    // Level 2 follows at once.
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
    EXPECT_EQ(LiveLevel().levelNumber, 2);
    EXPECT_EQ(LiveLevel().goalBiggestCombo, 12);
    EXPECT_EQ(LiveLevel().goalLevelScore, 1500);
    EXPECT_EQ(LiveLevel().levelScore, 0);
    EXPECT_EQ(LiveLevel().levelMoves, 0);
    EXPECT_EQ(LiveLevel().runScore, 1921);
    EXPECT_EQ(LiveLevel().runMoves, 29);
    EXPECT_EQ(LiveLevel().runSingles, 3);
    EXPECT_EQ(LiveBoard().displayScore, 1921);
    EXPECT_NE(LiveBoard().board[1][1], 0);
    EXPECT_NE(LiveBoard().board[10][10], 0);
}

TEST_F(LevelFlowTest, HoldIsSixSecondsOfVirtualTimeAndInputWaitsForIt) {
    EnterLevelMode();
    WatchHold();
    const Moves allButLast(kPassLevelOne.begin(), kPassLevelOne.end() - 1);
    PlayMoves(allButLast);
    // A click on the Check button arrives while the summary shows.
    auto watch = platform->onSleep;
    platform->onSleep = [&](int ms) {
        watch(ms);
        if (ms == 6000) {
            platform->PostEvent([](plat::WindowHandler& w) {
                w.OnLButtonDown({450, 165});
                w.OnLButtonUp({450, 165});
            });
        }
    };
    platform->ClearRecords();
    const int64_t before = platform->NowMs();
    PlayMove(kPassLevelOne.back().first, kPassLevelOne.back().second);
    EXPECT_EQ(platform->NowMs() - before, platform->TotalWaitMs());
    EXPECT_EQ(Waits(6000), 1);
    EXPECT_GE(platform->TotalWaitMs(), 6000);
    EXPECT_EQ(LiveLevel().levelNumber, 2);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);

    // Handled afterwards, in the state current then: level 2's goals view.
    EXPECT_TRUE(platform->PeekAndDispatchOne());
    EXPECT_EQ(gameState.screenState, ScreenState::LevelSummary);
    EXPECT_TRUE(gameState.view.summaryIsGoalsView);
    EXPECT_EQ(LiveLevel().goalBiggestCombo, 12);
}

TEST_F(LevelFlowTest, OneMissedGoalEndsTheRunAtTheNameEntry) {
    EnterLevelMode();
    WatchHold();
    PlayMoves(kMissScoreOnLevelOne);

    ASSERT_TRUE(hold.seen);
    EXPECT_EQ(hold.goalsMet, 4);
    SaveShot(hold.screen, "level-summary-one-missed");
    // Only the score is red.
    for (int i = 0; i < 5; ++i) {
        const LitColours current = Lit(Area(hold.screen, CurrentCell(i)), i == 4 ? kRed : kBlue);
        EXPECT_TRUE(current.lit > 0 && current.allOfHue && current.full) << i;
    }
    EXPECT_GE(MessageShown(hold.screen, Row(-1, 1), smallFont, kRed), 0);
    EXPECT_TRUE(std::none_of(platform->sounds.begin(), platform->sounds.end(),
                             [](const auto& s) { return s.name == "cheers.wav"; }));

    // 847 beats the empty tenth place.
    EXPECT_EQ(gameState.screenState, ScreenState::ScoreNameEntry);
    EXPECT_TRUE(gameState.entry.textEntryActive);
    EXPECT_EQ(gameState.entry.lastName, "");
    EXPECT_EQ(LiveBoard().displayScore, 847);
    EXPECT_EQ(LiveLevel().levelNumber, 1);
}

TEST_F(LevelFlowTest, ScoreEqualToTheTenthEntryEndsWithThePlayAgainPrompt) {
    for (int r = 1; r <= kTopScoreRanks; ++r)
        levelList[r] = {"Ann", 3, 847 + 10 - r};
    EnterLevelMode();
    PlayMoves(kMissScoreOnLevelOne);

    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_FALSE(PiecesLeft(LiveBoard()));
    EXPECT_EQ(levelList[kTopScoreRanks].name, "Ann");  // the list is unchanged
    // The prompt shows: the red Yes and No words.
    EXPECT_GT(Lit(Area(yesButtonRect), kRed).lit, 0);
    EXPECT_GT(Lit(Area(noButtonRect), kRed).lit, 0);
    SaveScreen("level-run-over");
}

TEST_F(LevelFlowTest, FiveMissedGoalsOnLevelSix) {
    EnterLevelMode();
    StartLevel(6);
    WatchHold();
    // Columns of two alternating colours, the neighbours in the other two:
    // every piece is a single, taken from the top, right to left, so that
    // 100 singles in 100 moves empty the columns one at a time.
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            LiveBoard().board[c][r] = (c % 2 == 1 ? 1 : 3) + r % 2;
        }
    }
    for (int c = 10; c >= 1; --c) {
        for (int r = 1; r <= 10; ++r)
            PlayMove(c, r);
    }
    ASSERT_TRUE(hold.seen);
    EXPECT_EQ(hold.goalsMet, 0);
    SaveShot(hold.screen, "level-summary-five-missed");
    for (int i = 0; i < 5; ++i) {
        const LitColours current = Lit(Area(hold.screen, CurrentCell(i)), kRed);
        EXPECT_TRUE(current.lit > 0 && current.allOfHue && current.full) << i;
    }
    EXPECT_GE(MessageShown(hold.screen, Row(-5, 6), smallFont, kRed), 0);
    // A score below zero does not make the list.
    EXPECT_LT(LiveLevel().runScore, 0);
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
    EXPECT_FALSE(gameState.entry.textEntryActive);
}

TEST_F(LevelFlowTest, LevelWithoutSinglesDoublesItsScoreBeforeTheGoalsAreJudged) {
    EnterLevelMode();
    // Pairs everywhere, one column of ten, and a four-group that empties
    // columns 9 and 10 at once: 847 points with no single, too few for the
    // 1000-point goal until they double.
    const int odd[10] = {1, 1, 2, 2, 1, 1, 2, 2, 1, 1};
    const int even[10] = {3, 3, 4, 4, 3, 3, 4, 4, 3, 3};
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 10; ++r) {
            LiveBoard().board[c][r] = c == 1 ? 1 : c % 2 == 1 ? odd[r - 1] : even[r - 1];
        }
    }
    LiveBoard().board[10][9] = LiveBoard().board[10][10] = 1;
    WatchHold();
    Moves moves;
    for (int c : {10, 9}) {
        for (int r : {1, 3, 5, 7})
            moves.push_back({c, r});
    }
    moves.push_back({9, 9});
    for (int c = 8; c >= 2; --c) {
        for (int r : {1, 3, 5, 7, 9})
            moves.push_back({c, r});
    }
    moves.push_back({1, 1});
    PlayMoves(moves);

    ASSERT_TRUE(hold.seen);
    EXPECT_EQ(hold.levelScore, 2 * 847);
    EXPECT_EQ(hold.goalsMet, 5);
    EXPECT_EQ(LiveLevel().levelNumber, 2);
    EXPECT_EQ(LiveLevel().runScore, 2 * 847);
    EXPECT_EQ(LiveBoard().displayScore, 2 * 847);
    EXPECT_EQ(LiveLevel().runSingles, 0);
}

TEST_F(LevelFlowTest, YesAfterAFailedRunStartsANewRunAndNoLeaves) {
    for (int r = 1; r <= kTopScoreRanks; ++r)
        levelList[r] = {"Ann", 3, 5000};
    EnterLevelMode();
    PlayMoves(kMissScoreOnLevelOne);
    ASSERT_FALSE(PiecesLeft(LiveBoard()));
    Click(300, 300);  // neither button: nothing
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
    EXPECT_FALSE(PiecesLeft(LiveBoard()));

    Click(120, 120);  // Yes
    EXPECT_EQ(LiveLevel().levelNumber, 1);
    EXPECT_EQ(LiveLevel().runScore, 0);
    EXPECT_EQ(LiveBoard().displayScore, 0);
    EXPECT_EQ(LiveBoard().board[1][1], 4);  // layout 1 again
    EXPECT_EQ(gameState.view.gameButtonHot, 0);

    PlayMoves(kMissScoreOnLevelOne);
    Click(230, 120);  // No
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(LevelFlowTest, EscapeLeavesTheRunWithoutScoring) {
    EnterLevelMode();
    PlayMoves(Moves(kPassLevelOne.begin(), kPassLevelOne.begin() + 5));
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_EQ(levelList[1].score, 0);
}

}  // namespace
