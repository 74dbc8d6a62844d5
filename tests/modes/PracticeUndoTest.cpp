// Undo in Practice and boards by their number, played through the main window's handlers on
// the headless platform.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "ModesFixture.h"
#include "app/VortleApp.h"
#include "board/Board.h"
#include "board/Random.h"
#include "modes/Practice.h"
#include "platform/Paths.h"
#include "presentation/Layout.h"
#include "presentation/ScorePanel.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

namespace practice_undo {
namespace {

constexpr plat::Point kPracticeRegion{370, 220};
constexpr plat::Point kYes{120, 120};
constexpr plat::Colour kPanelOrange = plat::Rgb(255, 128, 0);
// The right end of the score line, where the note stands, and the score before it.
constexpr plat::Rect kNoteArea{520, 318, 596, 338};
constexpr plat::Rect kScoreText{378, 318, 520, 338};

// Every move different: a pair, a single (it costs), a column-emptying group, a big group.
const std::vector<std::string> kMixed = {
    "3344", "3324", "1122", "1122", "4123",
};

void FillPracticeList(int tenth) {
    for (int r = 1; r <= kTopScoreRanks; ++r) {
        practiceList[r] = TopScoreEntry{"Ann", 0, tenth + 1000 * (kTopScoreRanks - r)};
    }
}

std::vector<std::string> PracticeListNow() {
    std::vector<std::string> list;
    for (const TopScoreEntry& e : practiceList) {
        list.push_back(e.name + " " + std::to_string(e.score));
    }
    return list;
}

// The board as the player sees it: the field and the counters the panel shows.
struct Seen {
    std::vector<std::string> rows;
    int score = 0;
    int singles = 0;
    int lastColumn = 0;
    bool operator==(const Seen&) const = default;
};

Seen SeenNow() {
    return {BoardRows(), LiveBoard().displayScore, LiveBoard().displaySingles,
            LiveBoard().lastColumn};
}

class PracticeUndoTest : public ModeTest {
  protected:
    void TearDown() override {
        plat::SetProcessCommandLine("");
        ModeTest::TearDown();
    }
    void EnterPractice() {
        Start();
        Click(kPracticeRegion);
        ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
        platform->ClearRecords();
    }
    void Take(int column, int row) {
        ClickCell(column, row);
        ClickCell(column, row);
    }
    void Repaint() {
        platform->RedrawWindow(plat::kRedrawErase);
        ASSERT_TRUE(platform->DispatchPendingErase());
    }
    ::testing::AssertionResult NoteShows() {
        return Shows(kNoteArea, [this] {
            const plat::TextStyle style{panelFont, kPanelOrange, plat::BkMode::Transparent,
                                        plat::kBlack};
            Screen().DrawText(kUndoUsedNote, kPracticeNoteRect, plat::kTextRight, style);
        });
    }
    ::testing::AssertionResult ScoreShows(int score) {
        return ShowsText(" Your Score: " + std::to_string(score), kScoreText, panelFont,
                         kPanelOrange);
    }
    bool Dealt(std::uint32_t number) {
        Board expected;
        DealBoard(expected, number);
        for (int column = 1; column <= kBoardSize; ++column) {
            for (int row = 1; row <= kBoardSize; ++row) {
                if (LiveBoard().board[column][row] != expected.board[column][row]) {
                    return false;
                }
            }
        }
        return gameState.session.Origin().number == number;
    }
};

// After each of several moves, U or Backspace (in turn) gives back exactly the board, score,
// singles and panel of before that move, down to the deal.
TEST_F(PracticeUndoTest, EachUndoRestoresTheBoardScoreAndSinglesOfBeforeThatMove) {
    EnterPractice();
    UseBoard(kMixed);
    const plat::Point moves[] = {{1, 10}, {4, 6}, {1, 7}, {1, 10}, {1, 10}};
    std::vector<Seen> before;
    for (const plat::Point& m : moves) {
        before.push_back(SeenNow());
        Take(m.x, m.y);
        ASSERT_NE(SeenNow(), before.back()) << m.x << "," << m.y;
    }
    ASSERT_EQ(LiveBoard().displaySingles, 1) << "the board has a single among the moves";
    platform->ClearRecords();
    const char* keys[] = {"u", "Backspace"};
    for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i) {
        Press(keys[i % 2]);
        EXPECT_EQ(SeenNow(), before[i]) << "after undoing move " << i + 1;
        EXPECT_EQ(LiveBoard().selectionSize, 0);
        EXPECT_EQ(LiveBoard().selectionColumns, 0);
        EXPECT_TRUE(ScoreShows(before[i].score)) << i;
        EXPECT_TRUE(ShowsText(" Current Combo: 0: 0", kComboLine, panelFont, kPanelOrange)) << i;
    }
    // Nothing left to take back: the board stays as dealt.
    Press("u");
    EXPECT_EQ(SeenNow(), before.front());
    // The pieces came back without an animation: no wait at all.
    EXPECT_EQ(platform->TotalWaitMs(), 0);
}

TEST_F(PracticeUndoTest, UndoDropsASelectionAndDrawsTheBoardAsAfterADeal) {
    EnterPractice();
    UseBoard(kMixed);
    const std::vector<std::string> dealt = BoardRows();
    Take(1, 10);
    ClickCell(4, 6);  // a group selected, not yet taken
    ASSERT_GT(LiveBoard().selectionSize, 0);
    platform->ClearRecords();
    Press("u");
    EXPECT_EQ(BoardRows(), dealt);
    EXPECT_EQ(LiveBoard().selectionSize, 0);
    EXPECT_TRUE(platform->waits.empty()) << "the pieces reappear at once";
    EXPECT_TRUE(platform->sounds.empty());
    const auto drawn = Pixels();
    UseBoard(kMixed);  // the same board painted afresh
    EXPECT_TRUE(Area(drawn, {0, 0, 342, 342}) == Area({0, 0, 342, 342}));
}

// The note appears with the first undo, in the panel's font and colour at the end of the
// score line; it stays through moves and a repaint and goes with the next board.
TEST_F(PracticeUndoTest, TheNoteShowsFromTheFirstUndoUntilTheNextBoard) {
    EnterPractice();
    UseBoard(kMixed);
    Take(1, 10);
    EXPECT_TRUE(IsBlack(kNoteArea));
    Press("Backspace");
    EXPECT_TRUE(NoteShows());
    EXPECT_TRUE(ScoreShows(0));
    EXPECT_TRUE(IsBlack({590, 318, plat::kClientRect.right, 338})) << "a margin before the edge";
    Take(1, 10);
    EXPECT_TRUE(NoteShows()) << "after a move";
    Repaint();
    EXPECT_TRUE(NoteShows()) << "after a repaint";
    Key(plat::kCmdRedeal);
    EXPECT_FALSE(gameState.session.UndoUsed());
    EXPECT_TRUE(IsBlack(kNoteArea)) << "a new board";
}

// A top score made after an undo ends with the score and the prompt, not the name entry,
// and leaves the list as it was.
TEST_F(PracticeUndoTest, AGameWithUndoEndsWithoutTheTopScoreEntry) {
    EnterPractice();
    FillPracticeList(0);
    const auto listBefore = PracticeListNow();
    UseBoard(std::vector<std::string>(10, "1111122222"));
    Take(1, 10);
    Press("u");
    Take(1, 10);
    Take(1, 10);
    EXPECT_FALSE(PiecesLeft(LiveBoard()));
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_FALSE(gameState.entry.textEntryActive);
    const int score = LiveBoard().displayScore;
    EXPECT_GT(score, practiceList[kTopScoreRanks].score) << "a top score but for the undo";
    EXPECT_TRUE(ScoreShows(LiveBoard().displayScore));
    EXPECT_TRUE(NoteShows());
    EXPECT_EQ(PracticeListNow(), listBefore);
    // Over is over: nothing more to take back.
    Press("u");
    EXPECT_FALSE(PiecesLeft(LiveBoard()));
    // The same game without undo goes to the name entry.
    Click(kYes);
    UseBoard(std::vector<std::string>(10, "1111122222"));
    Take(1, 10);
    Take(1, 10);
    EXPECT_EQ(LiveBoard().displayScore, score);
    EXPECT_EQ(gameState.screenState, ScreenState::ScoreNameEntry);
}

// Undo and redo by their keys on board 4711, step by step as a replay file reads (the figures
// are those of tests/replays/practice-4711-redo.txt, played through the session alone): after
// each step the score, the singles, the pieces left and how many moves can be played again.
// Shift with U or Backspace plays the moves taken back again, as often as there were undos,
// until a new move replaces them.
TEST_F(PracticeUndoTest, RedoPlaysTheMovesTakenBackAgainUntilANewMove) {
    struct Row {
        const char* step;  // "take C R", or the name of a key
        int score, singles, pieces, redoable;
    };
    const Row rows[] = {
        {"take 2 7", 116, 0, 94, 0},
        {"take 3 5", 336, 0, 86, 0},
        {"take 5 5", 236, 1, 85, 0},
        {"take 5 7", 136, 2, 84, 0},
        {"take 1 6", 356, 2, 76, 0},
        {"take 7 2", 472, 2, 70, 0},
        {"u", 356, 2, 76, 1},
        {"Backspace", 136, 2, 84, 2},
        {"u", 236, 1, 85, 3},
        {"U", 136, 2, 84, 2},
        {"Shift+Backspace", 356, 2, 76, 1},
        {"U", 472, 2, 70, 0},
        {"U", 472, 2, 70, 0},  // nothing left to play again
        {"u", 356, 2, 76, 1},
        {"u", 136, 2, 84, 2},
        {"take 1 6", 356, 2, 76, 0},  // a move: what was taken back is gone
        {"U", 356, 2, 76, 0},
        {"take 7 2", 472, 2, 70, 0},
        {"take 7 4", 588, 2, 64, 0},
        {"take 8 6", 704, 2, 58, 0},
        {"take 1 5", 780, 2, 53, 0},
        {"take 4 9", 856, 2, 48, 0},
        {"Backspace", 780, 2, 53, 1},
        {"Shift+Backspace", 856, 2, 48, 0},
    };
    Start();
    platform->nextFreshBits = 4711;
    Click(kPracticeRegion);
    ASSERT_TRUE(Dealt(4711));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        int column = 0, cellRow = 0;
        if (std::sscanf(row.step, "take %d %d", &column, &cellRow) == 2) {
            Take(column, cellRow);
        } else {
            Press(row.step);
        }
        EXPECT_EQ(LiveBoard().displayScore, row.score);
        EXPECT_EQ(LiveBoard().displaySingles, row.singles);
        EXPECT_EQ(LiveBoard().colourCount[1] + LiveBoard().colourCount[2] +
                      LiveBoard().colourCount[3] + LiveBoard().colourCount[4],
                  row.pieces);
        EXPECT_EQ(gameState.session.Log().size() - gameState.session.MovesPlayed(),
                  static_cast<std::size_t>(row.redoable));
        EXPECT_TRUE(ScoreShows(row.score));
    }
    EXPECT_TRUE(gameState.session.UndoUsed());
    EXPECT_TRUE(NoteShows());
}

// A move played again is the move taken back: its pieces go at once and the panel counts its
// group, as after the move itself. A game whose moves were taken back and all played again
// still enters no top-score list.
TEST_F(PracticeUndoTest, AGameWithAMoveTakenBackAndPlayedAgainEntersNoList) {
    EnterPractice();
    FillPracticeList(0);
    const auto listBefore = PracticeListNow();
    UseBoard(std::vector<std::string>(10, "1111122222"));
    Take(1, 10);
    const Seen afterMove = SeenNow();
    const Board shown = LiveBoard();
    Press("u");
    platform->ClearRecords();
    Press("U");
    EXPECT_EQ(SeenNow(), afterMove);
    EXPECT_EQ(LiveBoard().selectionSize, shown.selectionSize);
    EXPECT_TRUE(ShowsText(" Current Combo: 50: 9796", kComboLine, panelFont, kPanelOrange));
    EXPECT_TRUE(platform->waits.empty()) << "no animation";
    EXPECT_TRUE(platform->sounds.empty());
    Take(1, 10);
    EXPECT_FALSE(PiecesLeft(LiveBoard()));
    EXPECT_GT(LiveBoard().displayScore, practiceList[kTopScoreRanks].score);
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_FALSE(gameState.entry.textEntryActive);
    EXPECT_EQ(PracticeListNow(), listBefore);
    // Over is over: nothing is played again after the end.
    Press("u");
    Press("U");
    EXPECT_FALSE(PiecesLeft(LiveBoard()));
}

// Level Mode has no undo or redo: U and Backspace, with Shift or without, leave the board and
// the score as they are.
TEST_F(PracticeUndoTest, LevelModeHasNoUndo) {
    Start();
    Click(50, 120);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
    UseBoard(kMixed);
    Take(1, 10);
    const Seen after = SeenNow();
    for (const char* key : {"u", "Backspace", "U", "Shift+Backspace"}) {
        Press(key);
        EXPECT_EQ(SeenNow(), after) << key;
    }
    EXPECT_FALSE(gameState.session.UndoUsed());
}

TEST_F(PracticeUndoTest, EveryPracticeDealComesFromANumber) {
    Start();
    platform->nextFreshBits = 1234;
    Click(kPracticeRegion);
    EXPECT_TRUE(Dealt(1234));
    Key(plat::kCmdRedeal);
    EXPECT_TRUE(Dealt(1235));
    // Bits beyond the last number wrap into the range.
    platform->nextFreshBits = std::uint64_t{kLastBoardNumber} + 8;
    Key(plat::kCmdRedeal);
    EXPECT_TRUE(Dealt(7));
}

TEST_F(PracticeUndoTest, CtrlIShowsTheBoardNumberOnThePracticeScreenOnly) {
    Start();
    Key(plat::kCmdCommandLine);
    ASSERT_EQ(platform->messages.size(), 2u) << "the command line and the attachment";
    platform->ClearRecords();
    platform->nextFreshBits = 4711;
    Click(kPracticeRegion);
    Key(plat::kCmdCommandLine);
    ASSERT_EQ(platform->messages.size(), 1u) << "all of it in one box";
    EXPECT_EQ(platform->messages[0].text,
              plat::ProcessCommandLine() +
                  "\n\nNo Attachment!\n\nBoard 4711\nBest found so far: none yet");
    EXPECT_EQ(platform->messages[0].caption, "Vortle Command Line");
    platform->ClearRecords();
    const std::string commandLine = plat::ProcessCommandLine();
    plat::SetProcessCommandLine(R"("/usr/games/vortle" "/tmp/turn.vtl")");
    Key(plat::kCmdCommandLine);
    plat::SetProcessCommandLine(commandLine);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "\"/usr/games/vortle\" \"/tmp/turn.vtl\"\n\n"
              "Attachment: /tmp/turn.vtl\n\nBoard 4711\nBest found so far: none yet");
}

struct TypedNumber {
    const char* typed;
    std::optional<std::uint32_t> number;
};

class BoardNumberTest : public PracticeUndoTest,
                        public ::testing::WithParamInterface<TypedNumber> {};

// Ctrl+B from the main menu and from a Practice game in play: a board number deals that board
// as a new game; anything else is refused in a message box and nothing changes.
TEST_P(BoardNumberTest, CtrlBDealsTheTypedBoardOrRefusesIt) {
    for (bool fromPractice : {false, true}) {
        SCOPED_TRACE(fromPractice ? "from a Practice game" : "from the main menu");
        TearDown();
        SetUp();
        if (fromPractice) {
            EnterPractice();
            UseBoard(kMixed);
            Take(1, 10);
            Press("u");
            ASSERT_TRUE(gameState.session.UndoUsed());
        } else {
            Start();
        }
        const ScreenState screen = gameState.screenState;
        const Board board = LiveBoard();
        platform->chatAnswers.push_back({true, GetParam().typed});
        Key(plat::kCmdBoardNumber);
        ASSERT_EQ(platform->chatPrompts.size(), 1u);
        EXPECT_EQ(platform->chatPrompts[0], kBoardNumberPrompt);
        // Declining a board number sends no chat message: the button says Cancel.
        EXPECT_EQ(platform->chatCancelLabels, std::vector<std::string>{"Cancel"});
        if (GetParam().number) {
            EXPECT_TRUE(platform->messages.empty());
            EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
            EXPECT_TRUE(Dealt(*GetParam().number));
            EXPECT_EQ(LiveBoard().displayScore, 0);
            EXPECT_FALSE(gameState.session.UndoUsed());
            EXPECT_TRUE(gameState.session.Log().empty());
            EXPECT_TRUE(ScoreShows(0));
            EXPECT_TRUE(IsBlack(kNoteArea));
        } else {
            ASSERT_EQ(platform->messages.size(), 1u);
            EXPECT_EQ(platform->messages[0].text, BadBoardNumberText(GetParam().typed));
            EXPECT_EQ(platform->messages[0].caption, kBoardNumberCaption);
            EXPECT_EQ(gameState.screenState, screen);
            EXPECT_TRUE(LiveBoard() == board);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, BoardNumberTest,
    ::testing::Values(TypedNumber{"42", 42}, TypedNumber{" 7 ", 7}, TypedNumber{"0", 0},
                      TypedNumber{"000123", 123}, TypedNumber{"999999999", 999999999},
                      TypedNumber{"1000000000", std::nullopt},
                      TypedNumber{"99999999999999999999", std::nullopt},
                      TypedNumber{"", std::nullopt}, TypedNumber{"-1", std::nullopt},
                      TypedNumber{"+5", std::nullopt}, TypedNumber{"4 2", std::nullopt},
                      TypedNumber{"12x", std::nullopt}, TypedNumber{"board", std::nullopt}));

TEST_F(PracticeUndoTest, CtrlBCancelledOrOnAnotherScreenChangesNothing) {
    EnterPractice();
    const Board board = LiveBoard();
    platform->chatAnswers.push_back({false, "42"});
    Key(plat::kCmdBoardNumber);
    EXPECT_EQ(platform->chatPrompts.size(), 1u);
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_TRUE(LiveBoard() == board);
    // A Level game is not left for a Practice board.
    Key(plat::kCmdEscape);
    Click(50, 120);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
    platform->ClearRecords();
    platform->chatAnswers.push_back({true, "42"});
    Key(plat::kCmdBoardNumber);
    EXPECT_TRUE(platform->chatPrompts.empty());
    EXPECT_EQ(gameState.screenState, ScreenState::LevelGame);
}

TEST_F(PracticeUndoTest, BoardOptionStartsStraightIntoAPracticeGameOnThatBoard) {
    plat::SetProcessArguments({"/usr/games/vortle", "--board", "42"});
    Start();
    EXPECT_EQ(gameState.screenState, ScreenState::PracticeGame);
    EXPECT_TRUE(Dealt(42));
    EXPECT_TRUE(platform->messages.empty()) << "no game file was looked for";
    EXPECT_TRUE(ScoreShows(0));
    // The board shows as dealt: the same pixels as board 42 dealt from the menu (each drawn
    // again at rest, as the deal animation grows a diagonal of the cosmetic engine's choice).
    Repaint();
    const auto shown = Pixels();
    TearDown();
    SetUp();
    Start();
    platform->chatAnswers.push_back({true, "42"});
    Key(plat::kCmdBoardNumber);
    Repaint();
    EXPECT_TRUE(Pixels() == shown);
    // It plays as any Practice game.
    const Seen dealt = SeenNow();
    Take(1, 10);
    Press("u");
    EXPECT_EQ(SeenNow(), dealt);
}

TEST(BoardArgumentTest, OnlyExactlyBoardAndANumber) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::uint32_t> number;
    };
    const Case cases[] = {
        {{"vortle", "--board", "42"}, 42},
        {{"vortle", "--board", "0"}, 0},
        {{"vortle", "--board"}, std::nullopt},
        {{"vortle", "--board", "x"}, std::nullopt},
        {{"vortle", "--board", "1000000000"}, std::nullopt},
        {{"vortle", "--board", "1", "2"}, std::nullopt},
        {{"vortle", "/tmp/turn.vtl"}, std::nullopt},
        {{"vortle"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardArgument(c.args), c.number) << c.args.size();
    }
}

}  // namespace
}  // namespace practice_undo
