/*
 * Runs the main menu's idle demo on the test platform's clock and follows its lessons from 1 to 5
 * and round to 1 again. Each test starts on the main menu with the demo on, waits out the idle
 * time to bring up a lesson, and then steps the clock in quarter seconds until the menu is back.
 * The lessons have to be asked for in order, because each wait also checks that the one before it
 * was the last to run.
 */
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Replayer.h"
#include "VersusFixture.h"
#include "presentation/Cursor.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

constexpr plat::Rect kEscapeHintRect{2, 45, 348, 125};
// Long enough for any lesson, its glides and animations included.
constexpr int64_t kLongestLessonMs = 10 * 60 * 1000;

class DemoTest : public VersusTest {
  protected:
    // The idle waits below need both the demo option on and the main menu showing, so a test stops
    // here if either is missing.
    void SetUp() override {
        VersusTest::SetUp();
        Start();
        ASSERT_EQ(gameState.options.demoEnabled, 1);
        ASSERT_EQ(gameState.screenState, ScreenState::MainMenu);
    }

    // Lets the main menu sit idle for its 30 seconds: the next lesson starts exactly then.
    void IdleUntilTheNextLesson(int expectedLesson) {
        ASSERT_TRUE(platform->TimerRunning(IdleTimer));
        // The due time is read before the clock moves, because the timer may be set anew once it
        // fires.
        const int64_t due = platform->Timers().at(IdleTimer).dueMs;
        EXPECT_EQ(platform->Timers().at(IdleTimer).periodMs, 30000);
        // At most 30 seconds, not exactly: after a lesson, part of the idle time may already have
        // passed within the last 250 ms step.
        EXPECT_LE(due - platform->NowMs(), 30000) << "lesson " << expectedLesson;
        // Stops one millisecond short to show that the lesson has not changed yet; the last
        // millisecond then has to change it.
        platform->AdvanceTime(due - platform->NowMs() - 1);
        // The lesson before 1 is 5, which is also the number held before any lesson has run.
        EXPECT_EQ(gameState.demo.demoLesson, expectedLesson == 1 ? 5 : expectedLesson - 1);
        platform->AdvanceTime(1);
        EXPECT_EQ(gameState.demo.demoLesson, expectedLesson);
    }

    // Runs the lesson that shows now until the main menu is back.
    void RunToTheEnd() {
        // The time limit keeps a lesson that never ends from looping forever; the screen check
        // after the loop then fails.
        const int64_t start = platform->NowMs();
        while (gameState.screenState != ScreenState::MainMenu &&
               platform->NowMs() - start < kLongestLessonMs) {
            platform->AdvanceTime(250);
        }
        ASSERT_EQ(gameState.screenState, ScreenState::MainMenu);
        // The idle count began when the lesson ended, within the last step.
        ASSERT_TRUE(platform->TimerRunning(IdleTimer));
        // The timer was set at some moment of the last 250 ms step, so more than 29750 ms of its
        // 30000 must be left.
        EXPECT_GT(platform->Timers().at(IdleTimer).dueMs - platform->NowMs(), 30000 - 250);
        EXPECT_FALSE(platform->TimerRunning(DemoStepTimer));
    }
};

TEST_F(DemoTest, TheFiveLessonsFollowEachOtherAfterThirtyIdleSeconds) {
    IdleUntilTheNextLesson(1);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    RunToTheEnd();
    EXPECT_EQ(PiecesOnBoard(), 0) << "lesson 1 clears its board";
    EXPECT_EQ(gameState.demo.demoTick, 0);
    EXPECT_FALSE(platform->TimerRunning(DemoStepTimer));

    IdleUntilTheNextLesson(2);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    RunToTheEnd();
    EXPECT_EQ(PiecesOnBoard(), 0) << "lesson 2 clears its board";

    IdleUntilTheNextLesson(3);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    RunToTheEnd();
    EXPECT_EQ(PiecesOnBoard(), 15) << "lesson 3 leaves fifteen pieces";
    EXPECT_EQ(CurrentCursor(), plat::kArrowCursor);

    // The top-scores page, for 30 seconds.
    const int64_t lessonStart = platform->Timers().at(IdleTimer).dueMs;
    // The moment this lesson begins was taken from the idle timer beforehand, so that the end of
    // the page can be measured from it: a start at 100000 ms means an end at 130000 ms.
    IdleUntilTheNextLesson(4);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    ASSERT_TRUE(platform->TimerRunning(DemoEndTimer));
    const int64_t pageEnd = platform->Timers().at(DemoEndTimer).dueMs;
    EXPECT_EQ(pageEnd, lessonStart + 30000);
    // One millisecond before its end the page must still show, and the next one must bring the
    // menu back.
    platform->AdvanceTime(pageEnd - platform->NowMs() - 1);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    platform->AdvanceTime(1);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(platform->TimerRunning(DemoEndTimer));
    EXPECT_FALSE(platform->TimerRunning(BannerTimer));

    // The credits run inside the idle tick and end on the main menu.
    IdleUntilTheNextLesson(5);
    // The whole lesson has passed within the timer's tick, so the menu already shows again and
    // there is no end to wait for.
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(platform->TimerRunning(DemoStepTimer));

    // After the fifth lesson the count goes round to the first.
    IdleUntilTheNextLesson(1);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
}

// The three tutorial lessons play the moves of their replay files (tests/replays/lesson-N.txt),
// and their panels count each one as the file says.
TEST_F(DemoTest, EachTutorialLessonPlaysItsReplayFile) {
    for (int lesson = 1; lesson <= 3; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        std::ifstream in(std::string(VORTLE_REPLAYS_DIR) + "/lesson-" + std::to_string(lesson) +
                         ".txt");
        std::ostringstream text;
        text << in.rdbuf();
        const std::vector<LessonFileMove> file = LessonFileMoves(text.str());
        // A replay file that could not be read would leave nothing to compare with, so the test
        // stops before running the lesson.
        ASSERT_FALSE(file.empty());
        IdleUntilTheNextLesson(lesson);
        std::vector<std::string> figures;
        const int64_t start = platform->NowMs();
        while (gameState.screenState == ScreenState::Demo &&
               platform->NowMs() - start < kLongestLessonMs) {
            const std::size_t played = gameState.session.MovesPlayed();
            platform->AdvanceTime(250);
            // The figures are taken once for each step in which the move count grew. Two moves in
            // one step would give a single entry, and the size check after the loop would fail.
            if (gameState.session.MovesPlayed() > played) {
                figures.push_back(LessonFigures(gameState.session));
            }
        }
        // The log is read after the lesson has left the screen, so it must outlast the return to
        // the menu.
        const std::vector<LoggedMove>& log = gameState.session.Log();
        ASSERT_EQ(log.size(), file.size());
        // Checked before the loop, which uses one index for the log, the figures and the file.
        ASSERT_EQ(figures.size(), file.size());
        for (std::size_t i = 0; i < file.size(); ++i) {
            EXPECT_TRUE(log[i].cell == file[i].cell) << "move " << i + 1;
            EXPECT_EQ(figures[i], file[i].figures) << "move " << i + 1;
        }
    }
}

TEST_F(DemoTest, EscapeDuringLessonTwoAndThirtyIdleSecondsStartLessonThree) {
    IdleUntilTheNextLesson(1);
    RunToTheEnd();
    IdleUntilTheNextLesson(2);
    // Twenty steps of 250 ms are five seconds, and the check that follows makes sure the lesson is
    // still showing when Escape comes.
    platform->AdvanceTime(20 * 250);
    ASSERT_EQ(gameState.screenState, ScreenState::Demo);
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(platform->TimerRunning(DemoStepTimer));
    // A lesson cut short counts as shown: the next is 3, not 2 again, and its tick starts from 0.
    IdleUntilTheNextLesson(3);
    EXPECT_EQ(gameState.screenState, ScreenState::Demo);
    EXPECT_EQ(gameState.demo.demoTick, 0);
}

TEST_F(DemoTest, TheEscapeHintIsBlackOnTheFirstTickAndRedOnTheNextThree) {
    IdleUntilTheNextLesson(1);
    // Paints the expected hint through the same rectangle, font and flags for whichever colour is
    // asked, so only the colour is left to the caller.
    auto hint = [&](plat::Colour colour) {
        return Shows(kEscapeHintRect, [&] {
            Screen().DrawText("Press the Escape Key to Return to the Main Menu", kEscapeHintRect,
                              plat::kTextCenter | plat::kTextWordBreak,
                              {mediumFont, colour, plat::BkMode::Opaque, plat::kBlack});
        });
    };
    platform->AdvanceTime(250);
    EXPECT_EQ(gameState.demo.demoTick, 1);
    EXPECT_TRUE(IsBlack(kEscapeHintRect));
    for (int tick = 2; tick <= 4; ++tick) {
        platform->AdvanceTime(250);
        EXPECT_TRUE(hint(plat::Rgb(255, 0, 0))) << "tick " << tick;
    }
    // This is tick 5, the first after the three red ones.
    platform->AdvanceTime(250);
    EXPECT_TRUE(IsBlack(kEscapeHintRect));
}

TEST_F(DemoTest, WithTheDemoOffTheIdleTimerDoesNothing) {
    Key(plat::kCmdDemo);
    ASSERT_EQ(gameState.options.demoEnabled, 0);
    // Five minutes are ten idle periods of 30 seconds, yet the lesson number must keep its
    // starting value of 5.
    platform->AdvanceTime(5 * 60 * 1000);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_EQ(gameState.demo.demoLesson, 5);
}

}  // namespace
