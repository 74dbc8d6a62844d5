// A game file that cannot be opened, and a turn file, its kept copy or the
// record of the turns sent that cannot be written, as the player meets them:
// a message box says what happened and where, and a move that could not be
// saved is not mailed but stays on the screen to be sent again.

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "EmailFixture.h"
#include "board/Board.h"
#include "email/GameFile.h"
#include "email/TurnLog.h"
#include "mail/Mail.h"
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

// A good game whose seat holds an address the mail transports refuse: the
// set-up screen would not have taken it.
std::string FileWithAddress(const fs::path& home, int seat, const std::string& address) {
    EmailGameRecord game = EmailTest::Game({0, 0}, 1);
    game.emailAddress[seat] = game.seatName[seat] = address;
    const fs::path path = home / "turn.vtl";
    std::ofstream(path, std::ios::binary) << EmailGameFileText(game);
    return path.string();
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UnopenedFileTest,
    ::testing::Values(
        OpenCase{"Parenthesis",
                 [](const fs::path& home) { return FileWithAddress(home, 2, "bob(x@example.org"); },
                 "The mail address of Player 2 in it is not one the game can mail to (the set-up "
                 "screen would refuse it), so no move of this turn could be handed on."},
        OpenCase{"Semicolon",
                 [](const fs::path& home) { return FileWithAddress(home, 1, "ann;x@example.org"); },
                 "The mail address of Player 1 in it is not one the game can mail to (the set-up "
                 "screen would refuse it), so no move of this turn could be handed on."},
        OpenCase{"LeadingDash",
                 [](const fs::path& home) { return FileWithAddress(home, 2, "-bob@example.org"); },
                 "The mail address of Player 2 in it is not one the game can mail to (the set-up "
                 "screen would refuse it), so no move of this turn could be handed on."}),
    [](const auto& info) { return std::string(info.param.name); });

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

// A file name holding terminal controls (clear the screen, set the window's
// title, ring the bell, a C1 control sequence introducer) reaches standard
// error with each of them written out, not sent to the terminal.
TEST_F(GameFileFaultTest, AHostileFileNameIsPrintedEscaped) {
    const std::string name = "turn\x1b[2J\x1b]0;owned\a\xc2\x9b\x9b\x7f.vtl";
    // The name's bytes as the command line carries them (UTF-8), after the home's path (a
    // path made of them would read them in another code page on Windows).
    const std::string argument = (home / "").string() + name;
    plat::SetProcessArguments({"/usr/games/vortle", argument});
    ::testing::internal::CaptureStderr();
    Start(false);
    Paint();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((home / "turn\\x1b[2J\\x1b]0;owned\\x07\\xc2\\x9b\\x9b\\x7f.vtl").string()),
              std::string::npos)
        << err;
    for (const char control : {'\x1b', '\a', '\x7f', '\x9b'})
        EXPECT_EQ(err.find(control), std::string::npos) << static_cast<int>(control);
    // The box, which no terminal shows, names the file as it is.
    ASSERT_EQ(keeper->shown.size(), 1u);
    EXPECT_NE(keeper->shown[0].text.find(argument), std::string::npos);
}

// Every file under the folder, for a check that nothing was left behind.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec))
            files.push_back(entry.path());
    }
    return files;
}

// What stands in the way of a file a send needs, and the words that name
// the file in the message.
struct SendObstacle {
    const char* name;
    fs::path (*blocked)();  // made a folder, or a file where a folder goes
    bool folder;
    const char* what;
    fs::path (*where)();
    const char* why;
};

void PrintTo(const SendObstacle& c, std::ostream* os) {
    *os << c.name;
}

class SendObstacleTest : public GameFileFaultTest,
                         public ::testing::WithParamInterface<SendObstacle> {};

// The move is made, but its turn file, its copy in the unsent folder or its
// note in the record cannot be written: the move is not lost, nothing is
// mailed (without the copy or the note, a mail could go out twice: the
// received turn opened again would be played again), and once the obstacle
// is gone Send works.
TEST_P(SendObstacleTest, NothingIsMailedAndTheMoveStaysOnTheTurn) {
    const SendObstacle& c = GetParam();
    StartWith(SaveGame(Game({0, 0}, 2)));
    Paint();
    ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
    const fs::path blocked = c.blocked();
    if (c.folder) {
        fs::create_directories(blocked / "in the way");
    } else {
        fs::create_directories(blocked.parent_path());
        std::ofstream(blocked) << "in the way";
    }
    const std::vector<fs::path> before = FilesUnder(home);
    platform->chatAnswers.push_back({true, "first try"});
    ClickCell(1, 10);
    ::testing::internal::CaptureStderr();
    ClickSend();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(mails->sent.empty());
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "Your move could not be saved, so nothing was mailed.\n\n" + std::string(c.what) +
                  " could not be written to " + c.where().string() + ": " + c.why +
                  ".\n\nFree some space there, or make the folder writable, and try again.");
    EXPECT_NE(err.find(c.where().string()), std::string::npos) << err;
    EXPECT_EQ(gameState.screenState, ScreenState::EmailTurn);
    EXPECT_EQ(LoggedMoves(), 2);
    EXPECT_EQ(LiveBoard().board[1][10], 3 + 4);
    EXPECT_EQ(gameState.view.sendButtonHot, 1);
    // Neither the turn file nor a copy of it is left behind.
    EXPECT_EQ(FilesUnder(home), before);
    EXPECT_FALSE(fs::is_regular_file(plat::Paths::EmailGameFile()));

    fs::remove_all(blocked);
    platform->chatAnswers.push_back({true, "second try"});
    ClickSend();
    ASSERT_EQ(mails->sent.size(), 1u);
    const auto sent = Attached(mails->sent[0]);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->movesMade, 3);
    EXPECT_EQ(sent->chatText[1], "second try");
    EXPECT_EQ(LastTurnSent(sent->gameId), sent->turnNumber);
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SendObstacleTest,
    ::testing::Values(SendObstacle{"TurnFile", plat::Paths::EmailGameFile, true, "The game file",
                                   plat::Paths::EmailGameFile, "Is a directory"},
                      SendObstacle{"UnsentFolder", UnsentTurnFolder, false,
                                   "Its copy in the unsent folder", UnsentTurnFolder,
                                   "Not a directory"},
                      SendObstacle{"RecordOfTheTurnsSent",
                                   [] { return plat::Paths::DataFile(".sent_turns.txt.lock"); },
                                   true, "The record of the turns sent from this home", TurnLogPath,
                                   "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// (Mounting a small file system on a folder takes Linux's mount namespaces.)
// The data folder full, the runtime folder not: a real file system of a few
// kilobytes on the data folder, filled up. Nothing is mailed, and no file of
// no bytes is left anywhere.
TEST_F(GameFileFaultTest, AFullDataFolderMailsNothingAndLeavesNoEmptyFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system takes the superuser";
    // A mount namespace of this test process's own, its mounts private, so
    // that the file system mounted here is seen nowhere else.
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0)
        << std::strerror(errno);
    const fs::path data = plat::Paths::DataDir();
    ASSERT_EQ(::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k,mode=0700"), 0)
        << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{data};
    {
        std::ofstream filler(data / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    StartWith(SaveGame(Game({0, 0}, 2)));
    Paint();
    ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
    platform->chatAnswers.push_back({false, ""});
    ClickCell(1, 10);
    ::testing::internal::CaptureStderr();
    ClickSend();
    ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(mails->sent.empty());
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_NE(
        platform->messages[0].text.find("could not be written to " + UnsentTurnFolder().string() +
                                        ": No space left on device."),
        std::string::npos)
        << platform->messages[0].text;
    EXPECT_EQ(gameState.screenState, ScreenState::EmailTurn);
    for (const fs::path& file : FilesUnder(home)) {
        if (file.filename() != "filler" && file.extension() != ".lock") {
            EXPECT_GT(fs::file_size(file), 0u) << file;
        }
    }
    EXPECT_FALSE(fs::exists(plat::Paths::EmailGameFile()));

    // Room again: the move goes. (Lock files are empty by their nature.)
    fs::remove(data / "filler");
    ClickSend();
    EXPECT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
}
#endif

}  // namespace
