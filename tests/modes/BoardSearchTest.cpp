// The best score found for a Practice board, played through the main window's handlers on the
// headless platform: the search runs there as the platform's idle work, one slice when the test
// says, so that what it finds is the same at every run; the tests of its thread ask the
// platform to refuse idle work, as the desktop windows do.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ModesFixture.h"
#include "board/Board.h"
#include "modes/BoardSearch.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/RecordingSystem.h"
#include "platform/System.h"
#include "presentation/Layout.h"
#include "presentation/ScorePanel.h"
#include "presentation/Sprites.h"
#include "session/GameSession.h"
#include "solver/Search.h"
#include "solver/SearchRunner.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/BestFound.h"
#include "storage/KeptGame.h"
#include "storage/Scores.h"

namespace board_search {
namespace {

constexpr plat::Point kPracticeRegion{370, 220};
constexpr plat::Colour kPanelOrange = plat::Rgb(255, 128, 0);

// The game `slices` slices of the search find on the board as dealt.
solver::FoundGame FoundAfter(std::uint32_t board, int slices) {
    GameSession dealt;
    dealt.Begin(ScoreMode::Practice, NumberedBoard(board));
    solver::Search search(dealt);
    for (int i = 0; i < slices; ++i) {
        search.Step(solver::kSliceWork);
    }
    return search.Best();
}

class BoardSearchTest : public ModeTest {
  protected:
    void EnterPracticeOn(std::uint32_t board) {
        platform->nextFreshBits = board;
        Click(kPracticeRegion);
        ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
        ASSERT_EQ(gameState.session.Origin(), NumberedBoard(board));
    }
    // Each move as a player makes it: a click selects the group, a second one takes it.
    void Play(const std::vector<Cell>& moves) {
        for (const Cell& cell : moves) {
            ClickCell(cell.column, cell.row);
            ClickCell(cell.column, cell.row);
        }
    }
    // The text of Ctrl+I's box after the command line and the attachment.
    std::string CtrlI() {
        platform->ClearRecords();
        Key(plat::kCmdCommandLine);
        EXPECT_EQ(platform->messages.size(), 1u);
        const std::string& text = platform->messages.back().text;
        return text.substr(text.find("Board "));
    }
    ::testing::AssertionResult SummaryShows(const std::string& best, const std::string& yours) {
        const plat::TextStyle style{panelFont, kPanelOrange, plat::BkMode::Transparent,
                                    plat::kBlack};
        const auto line = [&](plat::Rect rect, const std::string& text) {
            return Shows(rect, [&] { Screen().DrawText(text, rect, plat::kTextCenter, style); })
                   << " for \"" << text << "\"";
        };
        const ::testing::AssertionResult first = line(kSummaryBestLine, best);
        return first ? line(kSummaryScoreLine, yours) : first;
    }
    std::optional<int> OnDisk(std::uint32_t board) { return StoredBestFound(board); }
};

TEST(BestFoundTextTest, DigitsAreGroupedInThrees) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {4812, "4,812"},
        {81942, "81,942"},
        {-100, "-100"},
        {-1250, "-1,250"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(GroupedDigits(value), text);
    }
    EXPECT_EQ(BestFoundText(123456, 4812), "Best found for board 123456: 4,812");
}

struct Race {
    const char* name;
    int searchSlices;  // what the game's own search runs before the game ends
    int playerSlices;  // the player plays the game a search of this many slices finds
};

class SearchAgainstPlayerTest : public BoardSearchTest,
                                public ::testing::WithParamInterface<Race> {};

// The search's best game is a real game: played move by move through the live game it ends
// with the score the search reported. When the player plays a better game than the search
// found, the figure is the player's; when a worse one, the search's. Either way the summary,
// Ctrl+I and the data folder say the same figure.
TEST_P(SearchAgainstPlayerTest, TheFigureIsTheBetterGame) {
    constexpr std::uint32_t kBoard = 123456;
    const Race race = GetParam();
    Start();
    // Above the list: the game ends with the play-again prompt.
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        practiceList[r] = TopScoreEntry{"Ann", 0, 90000};
    }
    EnterPracticeOn(kBoard);
    const GameSession dealt = gameState.session;
    EXPECT_EQ(CtrlI(), "Board 123456\nBest found so far: none yet");
    EXPECT_EQ(platform->RunIdleWork(race.searchSlices), race.searchSlices);
    // The search played on its own copy.
    EXPECT_EQ(gameState.session, dealt);
    const solver::FoundGame searched = BestGameSoFar();
    ASSERT_FALSE(searched.moves.empty());
    EXPECT_EQ(searched, FoundAfter(kBoard, race.searchSlices));
    EXPECT_EQ(CtrlI(), "Board 123456\nBest found so far: " + GroupedDigits(searched.score));

    const solver::FoundGame played = FoundAfter(kBoard, race.playerSlices);
    Play(played.moves);
    ASSERT_FALSE(gameState.session.PiecesLeft());
    EXPECT_EQ(gameState.session.Position().displayScore, played.score);
    EXPECT_FALSE(BoardSearchRunning()) << "the search ends with the game";
    EXPECT_FALSE(platform->HasIdleWork());
    const int figure = std::max(searched.score, played.score);
    EXPECT_EQ(gameState.view.bestFound, figure);
    EXPECT_TRUE(SummaryShows("Best found for board 123456: " + GroupedDigits(figure),
                             "Your score: " + GroupedDigits(played.score)));
    EXPECT_EQ(CtrlI(), "Board 123456\nBest found for board 123456: " + GroupedDigits(figure));
    EXPECT_EQ(OnDisk(kBoard), figure);
    // The screen drawn again shows it again.
    ClearScreen();
    Window().OnEraseBkgnd();
    EXPECT_TRUE(SummaryShows("Best found for board 123456: " + GroupedDigits(figure),
                             "Your score: " + GroupedDigits(played.score)));
    SaveScreen(std::string("best-found-") + race.name);
}

INSTANTIATE_TEST_SUITE_P(Games, SearchAgainstPlayerTest,
                         ::testing::Values(Race{"search", 12, 12}, Race{"player-better", 1, 60},
                                           Race{"search-better", 60, 1}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// A figure kept by an earlier run counts from the start and only grows: a weaker game and a
// weaker search leave it as it was.
TEST_F(BoardSearchTest, TheDataFoldersFigureCountsAndOnlyGrows) {
    constexpr std::uint32_t kBoard = 77;
    const solver::FoundGame strong = FoundAfter(kBoard, 60);
    const solver::FoundGame weak = FoundAfter(kBoard, 1);
    ASSERT_GT(strong.score, weak.score);
    ASSERT_EQ(KeepBestFound(kBoard, strong.score), strong.score);
    Start();
    EnterPracticeOn(kBoard);
    EXPECT_EQ(CtrlI(), "Board 77\nBest found so far: " + GroupedDigits(strong.score));
    platform->RunIdleWork(1);
    EXPECT_EQ(CtrlI(), "Board 77\nBest found so far: " + GroupedDigits(strong.score));
    // Taken back and played again: the moves change nothing of the search's.
    Play({weak.moves[0]});
    Press({"u", "U"});
    Play({weak.moves.begin() + 1, weak.moves.end()});
    EXPECT_TRUE(SummaryShows("Best found for board 77: " + GroupedDigits(strong.score),
                             "Your score: " + GroupedDigits(weak.score)));
    EXPECT_EQ(OnDisk(kBoard), strong.score);
}

// A top score goes through the name entry first; the summary follows on the prompt.
TEST_F(BoardSearchTest, AfterTheNameEntryTheSummaryShows) {
    constexpr std::uint32_t kBoard = 5;
    Start();
    EnterPracticeOn(kBoard);
    platform->RunIdleWork(4);
    const solver::FoundGame found = BestGameSoFar();
    Play(found.moves);
    ASSERT_EQ(gameState.screenState, ScreenState::ScoreNameEntry);
    Key(plat::kCmdEnter);
    ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    const std::string score = GroupedDigits(found.score);
    EXPECT_TRUE(SummaryShows("Best found for board 5: " + score, "Your score: " + score));
}

// The search starts after the first frame, never before it: a board number on the command line
// deals its board before, and the search waits for the title to be on the screen.
TEST_F(BoardSearchTest, TheSearchStartsAfterTheFirstFrame) {
    const std::vector<std::string> arguments = plat::ProcessArguments();
    plat::SetProcessArguments({"/usr/games/vortle", "--board", "42"});
    Start(false);
    plat::SetProcessArguments(arguments);
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_EQ(platform->updates, 0);
    EXPECT_FALSE(platform->HasIdleWork());
    EXPECT_FALSE(BoardSearchRunning());
    // The first paint shows the title, and the search starts.
    ASSERT_TRUE(platform->DispatchPendingErase());
    EXPECT_GE(platform->updates, 1);
    EXPECT_EQ(SearchedBoard(), NumberedBoard(42));
    EXPECT_TRUE(platform->HasIdleWork());
    EXPECT_TRUE(BoardSearchRunning());
}

// On the desktop the search has a thread of its own, at a low priority: it is replaced when the
// board changes (a new deal, Ctrl+R, Ctrl+B, a game taken up at the next start) and stopped when
// the game leaves Practice or quits. The window asks a thread to stop without waiting for it, and
// joins every thread when it goes.
TEST_F(BoardSearchTest, TheThreadGoesWithItsBoard) {
    plat::RecordingSystem system;
    plat::SetSystem(&system);
    struct Restore {
        ~Restore() { plat::SetSystem(nullptr); }
    } restore;
    platform->runsIdleWork = false;
    Start();
    EnterPracticeOn(5);
    EXPECT_TRUE(BoardSearchRunning());
    EXPECT_FALSE(platform->HasIdleWork());
    EXPECT_EQ(BoardSearchThreads(), 1);

    struct Change {
        const char* what;
        std::function<void()> act;
        std::uint32_t board;
    };
    const Change changes[] = {
        {"Ctrl+R",
         [&] {
             platform->nextFreshBits = 6;
             Key(plat::kCmdRedeal);
         },
         6},
        {"Ctrl+B",
         [&] {
             platform->chatAnswers.push_back({true, "42"});
             Key(plat::kCmdBoardNumber);
         },
         42},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.act();
        EXPECT_EQ(SearchedBoard(), NumberedBoard(change.board));
        EXPECT_TRUE(BoardSearchRunning());
        // The new one, and the one before, asked to stop.
        EXPECT_EQ(BoardSearchThreads(), 2);
    }
    // The first thread was joined at the second change: it had lowered its priority first.
    EXPECT_GE(system.LoweredThreads(), 1);
    // A move is no new board: the same thread searches on.
    ClickCell(1, 10);
    ClickCell(1, 10);
    EXPECT_EQ(SearchedBoard(), NumberedBoard(42));
    Key(plat::kCmdEscape);
    EXPECT_FALSE(BoardSearchRunning());
    EXPECT_EQ(BoardSearchThreads(), 1);

    // The game in play kept, and taken up at the next start: searched from its board.
    platform->nextFreshBits = 7;
    Click(kPracticeRegion);
    ClickCell(1, 10);
    ClickCell(1, 10);
    app.reset();
    EXPECT_EQ(BoardSearchThreads(), 0) << "no search outlives the window";
    EXPECT_EQ(system.LoweredThreads(), 4);
    ResetGameState();
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
    platform->runsIdleWork = false;
    platform->yesNoAnswers.push_back(true);
    Start();
    ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    ASSERT_EQ(gameState.session.MovesPlayed(), 1u);
    EXPECT_EQ(SearchedBoard(), NumberedBoard(7));
    EXPECT_TRUE(BoardSearchRunning());

    Key(plat::kCmdQuit);
    EXPECT_FALSE(platform->WindowExists());
    EXPECT_FALSE(BoardSearchRunning());
    app.reset();
    EXPECT_EQ(BoardSearchThreads(), 0);
    EXPECT_EQ(system.LoweredThreads(), 5);
}

}  // namespace
}  // namespace board_search
