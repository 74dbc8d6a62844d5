// A game file that cannot be opened, and a turn file that cannot be
// written, as the player meets them: a message box says what happened and
// where, and a move that could not be saved stays on the screen to be sent
// again.

#include <filesystem>
#include <fstream>
#include <ostream>

#include "EmailFixture.h"
#include "board/Board.h"
#include "email/GameFile.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

namespace fs = std::filesystem;

class GameFileFaultTest : public EmailTest {
  protected:
    void SetUp() override {
        EmailTest::SetUp();
        auto keeping = std::make_unique<KeepingPlatform>(plat::Paths::ResourceDir());
        keeper = keeping.get();
        plat::SetPlatform(keeping.get());
        platform = std::move(keeping);
    }
    KeepingPlatform* keeper = nullptr;
};

struct OpenCase {
    const char* name;
    // The file to name (made in the home) and the argument naming it.
    std::string (*argument)(const fs::path& home);
    const char* reason;  // the message's last paragraph
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class UnopenedFileTest : public GameFileFaultTest,
                         public ::testing::WithParamInterface<OpenCase> {};

TEST_P(UnopenedFileTest, TheReasonIsShownAndTheGameStartsAtTheMenu) {
    const std::string argument = GetParam().argument(home);
    plat::SetProcessArguments({"/usr/games/vortle", argument});
    ::testing::internal::CaptureStderr();
    Start(false);
    Paint();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    ASSERT_EQ(keeper->shown.size(), 1u);
    EXPECT_EQ(keeper->shown[0].text, "This e-mail game file could not be opened:\n" + argument +
                                         "\n\n" + GetParam().reason);
    EXPECT_EQ(keeper->shown[0].caption, "QIRO Vortle Email");
    EXPECT_NE(err.find(argument), std::string::npos) << err;
}

std::string GoodFileAt(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << EmailGameFileText(EmailTest::Game({0, 0}, 1));
    return path.string();
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnopenedFileTest,
    ::testing::Values(
        OpenCase{"PathOver119Characters",
                 [](const fs::path& home) {
                     return GoodFileAt(home / std::string(120, 'd') / "turn.vtl");
                 },
                 "Its path is longer than 119 characters."},
        OpenCase{"DoubleQuoteInTheName",
                 [](const fs::path& home) { return GoodFileAt(home / "my \"turn\".vtl"); },
                 "Its name holds a double quote."},
        OpenCase{"Damaged",
                 [](const fs::path& home) {
                     const fs::path path = home / "turn.vtl";
                     std::ofstream(path, std::ios::binary) << "Hello, this is no game file.\n";
                     return path.string();
                 },
                 "It is damaged: the armoured text does not decode."},
        OpenCase{"Missing", [](const fs::path& home) { return (home / "gone.vtl").string(); },
                 "There is no such file."}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn file that cannot be written: the move is not lost, nothing is
// mailed, and once the obstacle is gone Send works.
TEST_F(GameFileFaultTest, AMoveThatCannotBeSavedStaysOnTheTurn) {
    StartWith(SaveGame(Game({0, 0}, 2)));
    Paint();
    ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
    // A folder where the file goes: the save cannot put the file there.
    const fs::path file = plat::Paths::EmailGameFile();
    fs::create_directories(file / "in the way");
    platform->chatAnswers.push_back({true, "first try"});
    ClickCell(1, 10);
    ::testing::internal::CaptureStderr();
    ClickSend();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(mails->sent.empty());
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "Your move could not be saved, so nothing was mailed.\n\nThe game file could not be "
              "written to " +
                  file.string() +
                  ": Is a directory.\n\nFree some space there, or make the folder writable, and "
                  "try again.");
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    // Still the turn, the group still selected, the send picture there.
    EXPECT_EQ(gameState.screenState, ScreenState::EmailTurn);
    EXPECT_EQ(gameState.email.emailMovesMade, 2);
    EXPECT_EQ(LiveBoard().board[1][10], 3 + 4);
    EXPECT_EQ(gameState.view.sendButtonHot, 1);

    fs::remove_all(file);
    platform->chatAnswers.push_back({true, "second try"});
    ClickSend();
    ASSERT_EQ(mails->sent.size(), 1u);
    const auto sent = Attached(mails->sent[0]);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->movesMade, 3);
    EXPECT_EQ(sent->chatText[1], "second try");
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
}

}  // namespace
