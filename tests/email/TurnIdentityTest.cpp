// An e-mail game does not fork: each game has an identity and each turn its
// number in the file, this home remembers the last turn it sent of each
// game, and a turn played here already (or replaced by a later one) is not
// played again. A turn for another player than the configured sender is
// played only when the player says so. The chat of the move that ends the
// others' part of the game reaches them in the summary.

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstring>
#include <fstream>
#include <ostream>

#include "ChildProcess.h"
#include "EmailFixture.h"
#include "email/EmailPlay.h"
#include "email/GameFile.h"
#include "email/TurnLog.h"
#include "mail/Mail.h"
#include "mail/MailSettings.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

constexpr std::uint64_t kGameId = 0x0123456789abcdefULL;

class TurnIdentityTest : public EmailTest {
  protected:
    void SetUp() override {
        EmailTest::SetUp();
        UseKeepingPlatform();
    }
    void TearDown() override {
        mail::settings.from.clear();
        EmailTest::TearDown();
    }
    void UseKeepingPlatform() {
        auto keeping = std::make_unique<KeepingPlatform>(plat::Paths::ResourceDir());
        keeper = keeping.get();
        plat::SetPlatform(keeping.get());
        platform = std::move(keeping);
    }
    // Another start of the game in this home, with its own message record.
    void Restart() {
        NewProcess();
        UseKeepingPlatform();
    }
    // A game of two humans after two moves, seat 1 to move, as turn `turn`.
    static EmailGameRecord Turn(std::uint32_t turn, std::uint64_t id = kGameId) {
        EmailGameRecord game = Game({0, 0}, 2);
        game.gameId = id;
        game.turnNumber = turn;
        return game;
    }
    // Starts the game with the file; returns the screen it came to.
    ScreenState OpenFile(const std::filesystem::path& path) {
        StartWith(path);
        Paint();
        if (gameState.screenState == ScreenState::EmailNameEntry) {
            Key(plat::kCmdEscape);
            Paint();
        }
        return gameState.screenState;
    }
    void MoveAndSend() {
        platform->chatAnswers.push_back({false, ""});
        ClickCell(1, 10);
        ClickSend();
    }

    KeepingPlatform* keeper = nullptr;
};

// ---- The record ----

TEST_F(TurnIdentityTest, IdentityAndTurnSitInTheSpareEndOfTheFirstAddress) {
    EmailGameRecord game = Turn(7);
    game.emailAddress[1] = std::string(39, 'a') + "@example.org";  // 51 bytes, the longest
    const auto old = PackEmailGameRecord(Turn(0, 0));
    const auto b = PackEmailGameRecord(game);
    ASSERT_EQ(b.size(), 1268u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4])), game.emailAddress[1]);
    EXPECT_EQ(b[4 + 51], 0);
    const std::uint8_t id[8] = {0xef, 0xcd, 0xab, 0x89, 0x67, 0x45, 0x23, 0x01};
    EXPECT_EQ(0, std::memcmp(&b[56], id, 8));
    EXPECT_EQ(b[64] | b[65] << 8 | b[66] << 16 | b[67] << 24, 7);
    // A file of an older build has zeros there; every other byte of the
    // record is where it was.
    for (size_t i = 56; i < 68; ++i) {
        EXPECT_EQ(old[i], 0) << i;
    }
    const auto shortAddress = PackEmailGameRecord(Turn(7));
    for (size_t i = 0; i < b.size(); ++i) {
        if (i < 56 || i >= 68) {
            ASSERT_EQ(shortAddress[i], old[i]) << i;
        }
    }

    std::string reason;
    const auto back = UnpackEmailGameRecord(b, &reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(back->gameId, kGameId);
    EXPECT_EQ(back->turnNumber, 7u);
    EXPECT_EQ(back->emailAddress[1], game.emailAddress[1]);
    const auto legacy = UnpackEmailGameRecord(old, &reason);
    ASSERT_TRUE(legacy) << reason;
    EXPECT_EQ(legacy->gameId, 0u);
    EXPECT_EQ(legacy->turnNumber, 0u);
}

// ---- Turns played or replaced here ----

struct TurnCase {
    const char* name;
    std::uint32_t fileTurn;
    std::uint32_t sentHere;  // 0: none of this game
    std::uint64_t gameId;
    const char* refusal;  // the message's first line; nullptr: the turn opens
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnNumberTest : public TurnIdentityTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnNumberTest, OpensOnlyTurnsNotPlayedHere) {
    const TurnCase& c = GetParam();
    if (c.sentHere != 0) {
        NoteTurnSent(kGameId, c.sentHere);
    }
    NoteTurnSent(0x5555, 40);  // another game
    ::testing::internal::CaptureStderr();
    const ScreenState screen = OpenFile(SaveGame(Turn(c.fileTurn, c.gameId)));
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (!c.refusal) {
        EXPECT_EQ(screen, ScreenState::EmailTurn);
        EXPECT_TRUE(keeper->shown.empty());
        return;
    }
    EXPECT_EQ(screen, ScreenState::MainMenu);
    ASSERT_EQ(keeper->shown.size(), 1u);
    EXPECT_EQ(keeper->shown[0].text,
              std::string(c.refusal) + "\n\nThis file holds turn " + std::to_string(c.fileTurn) +
                  " of the game of player1@example.org, player2@example.org (game "
                  "0123456789abcdef), and this home has sent turn " +
                  std::to_string(c.sentHere) +
                  " of it already.\n\nNothing has been played or mailed. Open the newest turn "
                  "you received to go on.");
    EXPECT_NE(err.find("not opened"), std::string::npos) << err;
    EXPECT_TRUE(mails->sent.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnNumberTest,
    ::testing::Values(TurnCase{"NothingSentHere", 3, 0, kGameId, nullptr},
                      TurnCase{"TheTurnSentFromHere", 3, 3, kGameId, nullptr},
                      TurnCase{"ALaterTurn", 5, 4, kGameId, nullptr},
                      TurnCase{"PlayedHere", 3, 4, kGameId,
                               "Turn 3 of this game has already been played here."},
                      TurnCase{"AnOlderTurn", 2, 4, kGameId, "Turn 2 of this game is an old one."},
                      TurnCase{"FromAnOlderBuild", 0, 0, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The fork the players met: the same turn file opened again after its move
// was sent, to play another move.
TEST_F(TurnIdentityTest, ATurnOpenedAgainAfterItsMoveWasSentIsRefused) {
    const std::filesystem::path path = SaveGame(Turn(3));
    ASSERT_EQ(OpenFile(path), ScreenState::EmailTurn);
    MoveAndSend();
    ASSERT_EQ(mails->sent.size(), 1u);
    const auto sent = Attached(mails->sent[0]);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->gameId, kGameId);
    EXPECT_EQ(sent->turnNumber, 4u);
    EXPECT_EQ(LastTurnSent(kGameId), 4u);

    Restart();
    EXPECT_EQ(OpenFile(path), ScreenState::MainMenu);
    ASSERT_EQ(keeper->shown.size(), 1u);
    EXPECT_EQ(keeper->shown[0].text.rfind("Turn 3 of this game has already been played here.", 0),
              0u);
    EXPECT_EQ(mails->sent.size(), 1u);

    // The turn that went out opens here (both players share this home).
    std::ofstream(home / "next.vtl", std::ios::binary) << mails->sent[0].attachmentBytes;
    Restart();
    EXPECT_EQ(OpenFile(home / "next.vtl"), ScreenState::EmailTurn);
    EXPECT_EQ(gameState.email.emailSeatToMove, 2);
}

// A game from an older build gets its identity when it is next handed on.
TEST_F(TurnIdentityTest, AGameFromAnOlderBuildIsGivenAnIdentity) {
    ASSERT_EQ(OpenFile(SaveGame(Turn(0, 0))), ScreenState::EmailTurn);
    MoveAndSend();
    ASSERT_EQ(mails->sent.size(), 1u);
    const auto sent = Attached(mails->sent[0]);
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->gameId, 0u);
    EXPECT_EQ(sent->turnNumber, 1u);
    EXPECT_EQ(LastTurnSent(sent->gameId), 1u);
}

// The creator's first turn carries a new identity as turn 1, and opens in
// his home when he plays the first seat himself.
TEST_F(TurnIdentityTest, ANewGameStartsAtTurnOneAndItsFirstTurnOpensHere) {
    Start();
    OpenEmailSetupScreen();
    for (const auto& [label, address] : {std::pair{plat::Point{100, 170}, "ann@example.org"},
                                         std::pair{plat::Point{100, 205}, "bob@example.org"}}) {
        Click(label.x, label.y);
        Type(address);
        Key(plat::kCmdEnter);
    }
    Click(kStartGame.x, kStartGame.y);
    ASSERT_EQ(mails->sent.size(), 2u);
    const auto first = Attached(mails->sent[1]);
    ASSERT_TRUE(first);
    EXPECT_NE(first->gameId, 0u);
    EXPECT_EQ(first->turnNumber, 1u);
    EXPECT_EQ(LastTurnSent(first->gameId), 1u);

    std::ofstream(home / "first.vtl", std::ios::binary) << mails->sent[1].attachmentBytes;
    Restart();
    EXPECT_EQ(OpenFile(home / "first.vtl"), ScreenState::EmailTurn);
}

// Once the game has ended here, none of its turns is played here again.
TEST_F(TurnIdentityTest, AFinishedGameIsNotPlayedAgain) {
    // One colour: the first move empties the board.
    EmailGameRecord game = Game({0, 0}, 0, {}, "1111111111");
    game.gameId = kGameId;
    game.turnNumber = 1;
    const std::filesystem::path path = SaveGame(game);
    ASSERT_EQ(OpenFile(path), ScreenState::EmailTurn);
    MoveAndSend();
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(mails->sent[0].message.subject, "QIRO Vortle Game Summary");
    Restart();
    EXPECT_EQ(OpenFile(path), ScreenState::MainMenu);
    EXPECT_EQ(mails->sent.size(), 1u);
}

TEST_F(TurnIdentityTest, TheLogKeepsTheGamesSentToMostRecently) {
    for (std::uint64_t game = 1; game <= kTurnLogGames + 1; ++game) {
        NoteTurnSent(game, static_cast<std::uint32_t>(game));
    }
    NoteTurnSent(50, 3);  // a lower number changes nothing
    EXPECT_FALSE(LastTurnSent(1));
    EXPECT_EQ(LastTurnSent(2), 2u);
    EXPECT_EQ(LastTurnSent(50), 50u);
    EXPECT_EQ(LastTurnSent(kTurnLogGames + 1), static_cast<std::uint32_t>(kTurnLogGames + 1));
    int lines = 0;
    {
        // Closed before the next note: Windows replaces no file that is open.
        std::ifstream in(TurnLogPath());
        for (std::string line; std::getline(in, line);) {
            ++lines;
        }
    }
    EXPECT_EQ(lines, kTurnLogGames);

    // A damaged line is dropped, the others still count.
    std::ofstream(TurnLogPath(), std::ios::app) << "zz not a line\n";
    EXPECT_EQ(LastTurnSent(2), 2u);
    NoteTurnSent(7777, 1);
    EXPECT_EQ(LastTurnSent(7777), 1u);
}

// Notes the first turn of kTurnsNoted games from the first one's number on.
constexpr std::uint64_t kTurnsNoted = 40;
void NoteTurns(std::uint64_t first) {
    for (std::uint64_t game = first; game < first + kTurnsNoted; ++game) {
        NoteTurnSent(game, 1);
    }
}
int OtherGameNotingTurns(child::ParentLink& parent, const std::vector<std::string>& words) {
    const std::uint64_t first = std::stoull(words.at(0));
    return child::RunSteps(parent, {[first] { NoteTurns(first); }});
}
const child::RoleName kOtherGameNotingTurns("other-game-noting-turns", OtherGameNotingTurns);

// Two games in one home noting their turns at the same moment: every note
// arrives.
TEST_F(TurnIdentityTest, TwoGamesNotingAtOnceLoseNoTurn) {
    constexpr std::uint64_t kEach = kTurnsNoted;
    const auto note = NoteTurns;
    OtherGame other("other-game-noting-turns", {"1000"});
    ASSERT_TRUE(other.Go());
    note(2000);
    ASSERT_TRUE(other.Done());
    ASSERT_TRUE(other.Finish());
    for (const std::uint64_t first : {1000u, 2000u}) {
        for (std::uint64_t game = first; game < first + kEach; ++game) {
            EXPECT_EQ(LastTurnSent(game), 1u) << game;
        }
    }
}

// A record that is there but cannot be read: the home cannot know whether
// it played the turn already, so the turn is not played, and a box says why.
struct UnreadableRecordCase {
    const char* name;
    void (*make)(const std::filesystem::path& record);
    const char* problem;
};

void PrintTo(const UnreadableRecordCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableRecordTest : public TurnIdentityTest,
                             public ::testing::WithParamInterface<UnreadableRecordCase> {};

TEST_P(UnreadableRecordTest, TheTurnIsNotPlayed) {
    const UnreadableRecordCase& c = GetParam();
#ifndef _WIN32
    if (std::string(c.name) == "Mode000" && ::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
#endif
    NoteTurnSent(kGameId, 2);
    c.make(TurnLogPath());
    const std::filesystem::path path = SaveGame(Turn(3));
    ::testing::internal::CaptureStderr();
    const ScreenState screen = OpenFile(path);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen, ScreenState::MainMenu);
    ASSERT_EQ(keeper->shown.size(), 1u);
    EXPECT_EQ(keeper->shown[0].text,
              "This e-mail game file could not be opened:\n" + path.string() +
                  "\n\nThis home's record of the turns it sent, " + TurnLogPath().string() +
                  ", cannot be used: " + c.problem +
                  ".\n\nWithout it the game cannot tell whether this turn has been played here "
                  "already, so it is not played. Make that file readable (or move it away) and "
                  "open the turn again.");
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
    EXPECT_TRUE(mails->sent.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, UnreadableRecordTest,
    ::testing::Values(UnreadableRecordCase{"Mode000",
                                           [](const std::filesystem::path& p) {
                                               std::filesystem::permissions(
                                                   p, std::filesystem::perms::none);
                                           },
                                           "it cannot be read (Permission denied)"},
                      UnreadableRecordCase{"LoopOfLinks",
                                           [](const std::filesystem::path& p) {
                                               std::filesystem::remove(p);
                                               std::filesystem::create_symlink(p.filename(), p);
                                           },
                                           "it cannot be read (Too many levels of symbolic links)"},
                      UnreadableRecordCase{"AFolder",
                                           [](const std::filesystem::path& p) {
                                               std::filesystem::remove(p);
                                               std::filesystem::create_directories(p / "inside");
                                           },
                                           "it is not a regular file of at most 1 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

// A move made here whose mail failed is kept, and noted as sent: the turn
// received is not played again (a second move would split the game), and
// the box says where the kept move is.
TEST_F(TurnIdentityTest, TheTurnOfAMoveKeptUnsentPointsToTheKeptFile) {
    const std::filesystem::path path = SaveGame(Turn(3));
    ASSERT_EQ(OpenFile(path), ScreenState::EmailTurn);
    mails->result = 23;
    ::testing::internal::CaptureStderr();
    MoveAndSend();
    ::testing::internal::GetCapturedStderr();
    const std::vector<std::filesystem::path> kept = UnsentFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(LastTurnSent(kGameId), 4u);

    Restart();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(OpenFile(path), ScreenState::MainMenu);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(keeper->shown.size(), 1u);
    const std::string& text = keeper->shown[0].text;
    EXPECT_EQ(text.rfind("Turn 3 of this game has already been played here.", 0), 0u) << text;
    EXPECT_NE(text.find("\n\nThe move made here has not been mailed yet: it is kept in the file\n" +
                        kept[0].string() +
                        "\n\nOpen that file with QIRO Vortle to try sending it again."),
              std::string::npos)
        << text;
    EXPECT_EQ(mails->sent.size(), 1u);

    // The kept file does go out again.
    mails->result = 0;
    Restart();
    StartWith(kept[0]);
    Paint();
    EXPECT_EQ(mails->sent.size(), 2u);
    EXPECT_TRUE(UnsentFiles().empty());
}

// ---- A turn for another player ----

struct SenderCase {
    const char* name;
    std::string from;  // the configured sender
    bool asked;
    bool answer;
    ScreenState screen;
};

void PrintTo(const SenderCase& c, std::ostream* os) {
    *os << c.name;
}

class SeatAddressTest : public TurnIdentityTest,
                        public ::testing::WithParamInterface<SenderCase> {};

TEST_P(SeatAddressTest, AnotherPlayersTurnIsPlayedOnlyWhenThePlayerSaysSo) {
    const SenderCase& c = GetParam();
    mail::settings.from = c.from;
    platform->yesNoAnswers.push_back(c.answer);
    const ScreenState screen = OpenFile(SaveGame(Turn(3)));
    EXPECT_EQ(screen, c.screen);
    if (c.asked) {
        ASSERT_EQ(keeper->shown.size(), 1u);
        EXPECT_EQ(keeper->shown[0].text,
                  "This turn is for Player 1, player1@example.org, but your mail address is " +
                      c.from + ".\n\nDo you want to play it anyway?");
    } else {
        EXPECT_TRUE(keeper->shown.empty());
    }
    EXPECT_TRUE(mails->sent.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Senders, SeatAddressTest,
    ::testing::Values(
        SenderCase{"NoneConfigured", "", false, false, ScreenState::EmailTurn},
        SenderCase{"TheSeatsOwn", "player1@example.org", false, false, ScreenState::EmailTurn},
        SenderCase{"TheSeatsOwnInCapitals", "Player1@EXAMPLE.org", false, false,
                   ScreenState::EmailTurn},
        SenderCase{"AnotherDeclined", "player2@example.org", true, false, ScreenState::MainMenu},
        SenderCase{"AnotherPlayedAnyway", "player2@example.org", true, true,
                   ScreenState::EmailTurn}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn of this home's own kept in unsent/ is for the next player: opening
// it asks nothing.
TEST_F(TurnIdentityTest, AnUnsentTurnOfThisHomeAsksNothing) {
    mail::settings.from = "player2@example.org";
    std::filesystem::create_directories(UnsentTurnFolder());
    const std::filesystem::path kept = UnsentTurnFolder() / "20260101-000000-000000.vtl";
    std::ofstream(kept, std::ios::binary) << EmailGameFileText(Turn(3));
    StartWith(kept);
    Paint();
    EXPECT_TRUE(keeper->shown.empty() ||
                keeper->shown[0].text.rfind("This turn is for Player", 0) == std::string::npos);
    EXPECT_NE(gameState.screenState, ScreenState::MainMenu);
}

// ---- The last chat ----

struct LastChatCase {
    const char* name;
    std::vector<int> types;
    std::string columns;
};

void PrintTo(const LastChatCase& c, std::ostream* os) {
    *os << c.name;
}

class LastChatTest : public TurnIdentityTest, public ::testing::WithParamInterface<LastChatCase> {};

// The chat typed with the move that ends the other humans' part of the game
// reaches them in the summary.
TEST_P(LastChatTest, TheSummaryCarriesIt) {
    EmailGameRecord game = Game(GetParam().types, 0, {}, GetParam().columns);
    game.seatName[1] = "Ann";
    ASSERT_EQ(OpenFile(SaveGame(game)), ScreenState::EmailTurn);
    platform->chatAnswers.push_back({true, "Good game, all!"});
    int turns = 0;
    while (gameState.screenState == ScreenState::EmailTurn && turns < 60) {
        int column = 1;
        while (column < 10 && LiveBoard().board[column][10] == 0) {
            ++column;
        }
        ClickCell(column, 10);
        ClickSend();
        ++turns;
    }
    EXPECT_EQ(platform->chatPrompts.size(), 1u);
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(mails->sent[0].message.subject, "QIRO Vortle Game Summary");
    EXPECT_NE(
        mails->sent[0].message.body.find("\r\nThe last message, from Ann: Good game, all!\r\n"),
        std::string::npos)
        << mails->sent[0].message.body;
}

INSTANTIATE_TEST_SUITE_P(Moves, LastChatTest,
                         ::testing::Values(
                             // Seat 1's move knocks seat 2 out; he plays the rest alone.
                             LastChatCase{"TheMoveLeavesHimAlone", {0, 0}, "2111111111"},
                             // Seat 1's move knocks seat 2 out; he plays on against the computer.
                             LastChatCase{
                                 "TheMoveKnocksTheOtherHumanOut", {0, 0, 2}, "2131341341"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
