// The game in play kept after each move and offered at the next start, and redo in Practice,
// played through the main window's handlers on the headless platform. A start in the same home
// after the game was dropped as it stood (no Quit, nothing run at its end) stands for a game that
// was killed; tests/app/real_kill_test.sh kills the real game with SIGKILL.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "armour/Armour.h"
#include "modes/Resume.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/KeptGame.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

// A record as text, for the failures' messages.
void PrintTo(const KeptGameRecord& kept, std::ostream* out) {
    const SessionRecord& r = kept.session;
    *out << "mode " << static_cast<int>(r.mode) << " origin " << static_cast<int>(r.origin.source)
         << ":" << r.origin.number << " level " << r.levelStart.levelNumber << " run "
         << r.levelStart.runScore << "/" << r.levelStart.runMoves << " start " << r.startScore
         << "/" << r.startSingles << " undo " << r.undoUsed << " combo " << kept.comboShown
         << " played " << r.played << " of";
    for (const LoggedMove& m : r.log) {
        *out << " " << m.cell.column << "," << m.cell.row << "@" << m.seat;
    }
}

namespace resume_test {
namespace {

constexpr plat::Point kPracticeRegion{370, 220};
constexpr plat::Point kPlayAgainYes{120, 120};

std::optional<std::string> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The record the kept game's file holds now, or nothing.
std::optional<KeptGameRecord> KeptRecord() {
    const std::optional<std::string> bytes = FileBytes(KeptGamePath());
    if (!bytes) {
        return std::nullopt;
    }
    return ParseKeptGame(*bytes).record;
}

// The damaged copies beside the kept game's file.
std::vector<std::filesystem::path> DamagedCopies() {
    std::vector<std::filesystem::path> copies;
    const std::string prefix = KeptGamePath().filename().string() + ".damaged-";
    for (const auto& entry : std::filesystem::directory_iterator(KeptGamePath().parent_path())) {
        if (entry.path().filename().string().starts_with(prefix)) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

// What the player sees of the game in play and can take back of it.
struct Stood {
    ScreenState screen = ScreenState::MainMenu;
    KeptGameRecord record;
    std::vector<std::string> rows;
    int score = 0, singles = 0, lastColumn = 0, selection = 0, selectionColumns = 0;
    LevelRun level;

    bool operator==(const Stood&) const = default;
};

Stood StoodNow() {
    const Board& b = gameState.session.Position();
    return {gameState.screenState,
            KeptRecordOf(gameState.session),
            BoardRows(),
            b.displayScore,
            b.displaySingles,
            b.lastColumn,
            b.selectionSize,
            b.selectionColumns,
            gameState.session.Level()};
}

// One step of play: the group at the bottom-left cell taken (always a piece while any is
// left), or a key pressed.
struct Step {
    enum { Take, Key } what;
    const char* key = "";
};
constexpr Step kTake{Step::Take};
constexpr Step kUndo{Step::Key, "u"};
constexpr Step kRedo{Step::Key, "U"};

class ResumeTest : public LevelTest {
  protected:
    void EnterPractice() {
        Click(kPracticeRegion);
        ASSERT_EQ(gameState.screenState, ScreenState::PracticeGame);
    }
    void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.what == Step::Take) {
                ClickCell(1, 10);
                ClickCell(1, 10);
            } else {
                Press(step.key);
            }
        }
    }
    // The game dropped as it stands, as a kill leaves it, and started again in the same home;
    // the box of a kept game is answered `answer`. The boxes shown stay recorded.
    void StartAgain(bool answer) {
        app.reset();
        plat::SetPlatform(nullptr);
        platform.reset();
        ResetGameState();
        platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
        plat::SetPlatform(platform.get());
        platform->yesNoAnswers.push_back(answer);
        app = std::make_unique<CVortleApp>();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_TRUE(platform->DispatchPendingErase());
        platform->DispatchPendingErase();
    }
    ::testing::AssertionResult AskedOnce(const std::string& question) {
        if (platform->messages.size() != 1) {
            return ::testing::AssertionFailure() << platform->messages.size() << " boxes";
        }
        if (platform->messages[0].text != question ||
            platform->messages[0].caption != kContinueCaption) {
            return ::testing::AssertionFailure()
                   << platform->messages[0].caption << ": " << platform->messages[0].text;
        }
        return ::testing::AssertionSuccess();
    }
};

struct KeptCase {
    const char* name;
    bool level;
    bool passLevelOne;  // Level Mode: level 1 passed first, the run carried into level 2
    std::vector<Step> steps;
    const char* question;
};

class KeptGameTest : public ResumeTest, public ::testing::WithParamInterface<KeptCase> {};

// Killed after any move, the game comes back at the next start as it stood: the box names it,
// Yes takes it up with the board, the score, the panel and the screen as they were (every
// pixel), and every move of it can be taken back and played again as before.
TEST_P(KeptGameTest, ComesBackAsItStood) {
    const KeptCase& c = GetParam();
    platform->nextFreshBits = 123456;
    if (c.level) {
        EnterLevelMode();
        if (c.passLevelOne) {
            PlayMoves(kPassLevelOne);
            ASSERT_EQ(gameState.session.Level().levelNumber, 2);
        }
    } else {
        EnterPractice();
    }
    Play(c.steps);
    const Stood before = StoodNow();
    // The screen as the player sees it, its board at rest (a fresh deal's diagonal of growing
    // pieces, which the cosmetic engine chooses, drawn at rest too).
    platform->RedrawWindow(plat::kRedrawErase);
    ASSERT_TRUE(platform->DispatchPendingErase());
    const std::vector<uint32_t> shown = Pixels();
    const GameSession played = gameState.session;
    ASSERT_EQ(KeptRecord(), before.record) << "kept after the last step";

    StartAgain(true);
    EXPECT_TRUE(AskedOnce(c.question));
    EXPECT_EQ(StoodNow(), before);
    EXPECT_TRUE(gameState.session.Log() == played.Log());
    if (Pixels() != shown) {
        SaveShot(shown, std::string("resume-before-") + c.name);
        SaveScreen(std::string("resume-after-") + c.name);
        ADD_FAILURE() << "the screen differs (shots saved)";
    }
    EXPECT_FALSE(platform->TimerRunning(IdleTimer)) << "the demo does not start over the game";
    if (c.level) {
        // Level Mode takes nothing back; it plays on, kept after each move.
        Play({kTake});
        EXPECT_EQ(gameState.session.Level().levelMoves, before.level.levelMoves + 1);
        EXPECT_EQ(KeptRecord(), KeptRecordOf(gameState.session));
        return;
    }
    // The moves taken back can be played again, then every move taken back, as in the game
    // before the kill.
    GameSession expected = played;
    while (expected.Redo()) {
        Press("U");
        EXPECT_EQ(KeptRecordOf(gameState.session), KeptRecordOf(expected));
        EXPECT_EQ(BoardRows(), StoodNow().rows);
    }
    while (expected.Undo()) {
        Press("u");
        EXPECT_EQ(KeptRecordOf(gameState.session), KeptRecordOf(expected));
    }
    EXPECT_EQ(gameState.session.MovesPlayed(), 0u);
    EXPECT_EQ(KeptRecord(), KeptRecordOf(gameState.session));
}

INSTANTIATE_TEST_SUITE_P(
    Games, KeptGameTest,
    ::testing::Values(
        KeptCase{"PracticeFresh", false, false, {}, "Continue your Practice game on board 123456?"},
        KeptCase{"PracticeOneMove",
                 false,
                 false,
                 {kTake},
                 "Continue your Practice game on board 123456?"},
        KeptCase{"PracticeManyMoves", false, false, std::vector<Step>(9, kTake),
                 "Continue your Practice game on board 123456?"},
        KeptCase{"PracticeAfterAnUndo",
                 false,
                 false,
                 {kTake, kTake, kTake, kTake, kUndo},
                 "Continue your Practice game on board 123456?"},
        KeptCase{"PracticeUndosAndARedo",
                 false,
                 false,
                 {kTake, kTake, kTake, kTake, kTake, kUndo, kUndo, kUndo, kRedo},
                 "Continue your Practice game on board 123456?"},
        KeptCase{"LevelOneMidLevel",
                 true,
                 false,
                 {kTake, kTake, kTake, kTake},
                 "Continue your Level Mode game at level 1?"},
        KeptCase{"LevelTwoMidLevel",
                 true,
                 true,
                 {kTake, kTake, kTake},
                 "Continue your Level Mode game at level 2?"}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// No (which Escape answers) discards the kept game: the main menu stays, and the next start
// offers nothing.
TEST_F(ResumeTest, DecliningDiscardsTheKeptGame) {
    EnterPractice();
    Play({kTake, kTake});
    ASSERT_TRUE(KeptRecord());
    const std::uint32_t board = gameState.session.Origin().number;
    StartAgain(false);
    EXPECT_TRUE(AskedOnce("Continue your Practice game on board " + std::to_string(board) + "?"));
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(std::filesystem::exists(KeptGamePath()));
    StartAgain(true);
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

// A game that ends or is left is no longer kept; a new board replaces it; a passed level is
// kept as the next one from the moment the summary shows.
TEST_F(ResumeTest, WhatEndsOrReplacesTheKeptGame) {
    struct Case {
        const char* name;
        std::function<void()> play;
        bool kept;  // a game is kept afterwards: the one in play
    };
    const std::vector<std::string> oneColour(10, "1111111111");
    const Case cases[] = {
        {"a Practice game played out",
         [&] {
             EnterPractice();
             UseBoard(oneColour);
             Play({kTake});
         },
         false},
        {"a Practice game left with Escape",
         [&] {
             EnterPractice();
             Play({kTake});
             Key(plat::kCmdEscape);
         },
         false},
        {"a new board (Ctrl+R)",
         [&] {
             EnterPractice();
             Play({kTake, kTake});
             Key(plat::kCmdRedeal);
         },
         true},
        {"another game after the end (Yes)",
         [&] {
             EnterPractice();
             UseBoard(oneColour);
             Play({kTake});
             Key(plat::kCmdEnter);  // the top score's name
             Click(kPlayAgainYes);
             ASSERT_TRUE(gameState.session.PiecesLeft());
         },
         true},
        {"a level left with Escape",
         [&] {
             EnterLevelMode();
             Play({kTake});
             Key(plat::kCmdEscape);
         },
         false},
        {"a failed level",
         [&] {
             EnterLevelMode();
             UseBoard({"12"});
             Play({kTake, kTake});
             ASSERT_FALSE(gameState.session.PiecesLeft());
         },
         false},
        {"a new run (Yes after a failed level)",
         [&] {
             EnterLevelMode();
             UseBoard({"12"});
             Play({kTake, kTake});
             Click(kPlayAgainYes);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.play();
        if (c.kept) {
            EXPECT_EQ(KeptRecord(), KeptRecordOf(gameState.session));
            EXPECT_TRUE(gameState.session.Log().empty());
        } else {
            EXPECT_FALSE(std::filesystem::exists(KeptGamePath()));
        }
    }
}

TEST_F(ResumeTest, APassedLevelIsKeptAsTheNextOneDuringTheSummary) {
    std::optional<KeptGameRecord> duringHold;
    platform->onSleep = [&](int ms) {
        if (ms == 6000) {
            duringHold = KeptRecord();
        }
    };
    EnterLevelMode();
    PlayMoves(kPassLevelOne);
    ASSERT_TRUE(duringHold);
    EXPECT_EQ(duringHold->session.levelStart.levelNumber, 2);
    EXPECT_TRUE(duringHold->session.log.empty());
    EXPECT_EQ(duringHold->session.levelStart.runScore, 1921);
    EXPECT_EQ(duringHold->session.levelStart.runMoves, 29);
    EXPECT_EQ(duringHold->session.startScore, 1921);
    // The level that followed is the one that was kept.
    EXPECT_EQ(*duringHold, KeptRecordOf(gameState.session));
    EXPECT_EQ(KeptRecord(), KeptRecordOf(gameState.session));
}

// Only the one-player games are kept: a versus, e-mail or lesson session writes nothing.
TEST_F(ResumeTest, OnlyPracticeAndLevelGamesAreKept) {
    for (ScoreMode mode : {ScoreMode::Versus, ScoreMode::Email, ScoreMode::Lesson}) {
        GameSession session;
        session.Begin(mode, NumberedBoard(9));
        KeepGame(session);
        EXPECT_FALSE(std::filesystem::exists(KeptGamePath())) << static_cast<int>(mode);
    }
}

struct DamagedCase {
    const char* name;
    // The file's bytes, made from a good kept game's.
    std::string (*spoil)(const std::string& good);
};

std::string Armoured(const std::string& text) {
    return EncodeArmour(text.data(), text.size()) + "\n";
}
std::string Payload(const std::string& file) {
    const auto payload = DecodeArmour(file);
    return payload ? std::string(payload->begin(), payload->end()) : std::string();
}
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
// A kept Practice game on a given field: its bottom row, then the moves, the last `taken` of
// them taken back.
std::string GivenGame(const std::string& bottomRow, const std::vector<Cell>& moves,
                      std::size_t taken = 0) {
    Board b;
    for (int column = 1; column <= 10; ++column) {
        b.board[column][10] = bottomRow[static_cast<std::size_t>(column - 1)] - '0';
    }
    KeptGameRecord kept;
    SessionRecord& r = kept.session;
    r.origin = GivenBoard(b);
    for (const Cell& cell : moves) {
        r.log.push_back({cell, 0});
    }
    r.played = r.log.size() - taken;
    return KeptGameBytes(kept);
}

class DamagedKeptGameTest : public ResumeTest, public ::testing::WithParamInterface<DamagedCase> {};

// A kept game that is damaged or foreign is moved aside, as a damaged scores file is, and the
// game starts at the main menu without a box; the other files stay as they were, and the next
// game is kept again.
TEST_P(DamagedKeptGameTest, IsMovedAsideAndTheGameStartsNormally) {
    EnterPractice();
    Play({kTake, kTake});
    const std::string good = *FileBytes(KeptGamePath());
    Key(plat::kCmdEscape);
    const std::optional<std::string> scores = FileBytes(TopScoresPath());
    const std::optional<std::string> settings = FileBytes(SettingsPath());
    ASSERT_TRUE(scores && settings);
    const std::string bad = GetParam().spoil(good);
    WriteFile(KeptGamePath(), bad);

    StartAgain(true);
    EXPECT_TRUE(platform->messages.empty()) << platform->messages[0].text;
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_FALSE(std::filesystem::exists(KeptGamePath()));
    const std::vector<std::filesystem::path> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(FileBytes(copies[0]), bad) << "kept aside as it was";
    EXPECT_EQ(FileBytes(TopScoresPath()), scores);
    EXPECT_EQ(FileBytes(SettingsPath()), settings);
    EnterPractice();
    Play({kTake});
    EXPECT_EQ(KeptRecord(), KeptRecordOf(gameState.session));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedKeptGameTest,
    ::testing::Values(
        DamagedCase{"OneCharacterChanged",
                    [](const std::string& good) {
                        std::string bad = good;
                        char& c = bad[bad.size() / 2];
                        c = c == 'A' ? 'B' : 'A';
                        return bad;
                    }},
        DamagedCase{"CutShort",
                    [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        DamagedCase{"Empty", [](const std::string&) { return std::string(); }},
        DamagedCase{"ANewerVersion",
                    [](const std::string& good) {
                        return Armoured(Replaced(Payload(good), "version 1", "version 2"));
                    }},
        DamagedCase{"NotAKeptGame",
                    [](const std::string&) { return Armoured("vortle top scores\n"); }},
        DamagedCase{"AnUnknownMode",
                    [](const std::string& good) {
                        return Armoured(Replaced(Payload(good), "mode practice", "mode versus"));
                    }},
        DamagedCase{"AMoveOnAnEmptyCell",
                    [](const std::string&) {
                        return GivenGame("1122334411", {{1, 10}, {5, 9}});
                    }},
        DamagedCase{"AMoveTakenBackOnAnEmptyCell",
                    [](const std::string&) {
                        return GivenGame("1122334411", {{1, 10}, {5, 9}}, 1);
                    }},
        DamagedCase{"AGameThatIsOver",
                    [](const std::string&) {
                        return GivenGame("1111111111", {{1, 10}});
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A folder where the kept game goes is left alone: the game starts normally and plays on, its
// game not kept.
TEST_F(ResumeTest, AFolderInThePlaceOfTheKeptGameIsLeftAlone) {
    std::filesystem::create_directories(KeptGamePath());
    StartAgain(true);
    EXPECT_TRUE(platform->messages.empty());
    EnterPractice();
    Play({kTake});
    EXPECT_TRUE(std::filesystem::is_directory(KeptGamePath()));
    EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
}  // namespace resume_test
