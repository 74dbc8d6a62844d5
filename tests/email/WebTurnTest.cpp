// The desktop's half of a turn handed between the desktop game and the
// browser edition (tests/web/email_test.js runs these with VORTLE_WEB_TURNS
// naming the folder the two halves share; without it they are skipped):
//   DesktopMakesATurnForThePage writes desktop-turn.vtl, the turn the desktop
//   game mails after its move;
//   DesktopOpensTheTurnFromThePage opens page/turn.vtl, the file the page
//   offered after its move (at the cell named in page/move.txt, with the chat
//   text in page/chat.txt and the name in page/name.txt), and plays on from it.

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "EmailFixture.h"
#include "email/GameFile.h"
#include "email/GameRecord.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WebTurnTest : public EmailTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("VORTLE_WEB_TURNS");
        if (!dir || !*dir)
            GTEST_SKIP() << "run by tests/web/email_test.js";
        shared = dir;
        EmailTest::SetUp();
    }
    // Opens a turn file as the desktop game does with an attachment's path,
    // through the name entry (Escape keeps the address), to the player's move.
    void Open(const std::filesystem::path& path) {
        StartWith(path);
        Paint();
        if (gameState.screenState == ScreenState::EmailNameEntry) {
            Key(plat::kCmdEscape);
            Paint();
        }
        ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
    }

    std::filesystem::path shared;
};

TEST_F(WebTurnTest, DesktopMakesATurnForThePage) {
    // Three players, seat 1 has moved; the desktop plays seat 2 and mails the
    // turn to seat 3, whose first move it is (the page asks for a name).
    Open(SaveGame(Game({0, 0, 0}, 1)));
    platform->chatAnswers.push_back({true, "From the desktop"});
    ClickCell(1, 10);
    ClickSend();
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(Recipients(0), std::vector<std::string>{Address(3)});
    const std::string& bytes = mails->sent[0].attachmentBytes;
    std::string reason;
    ASSERT_TRUE(ReadEmailGameText(bytes, &reason)) << reason;
    std::ofstream(shared / "desktop-turn.vtl", std::ios::binary) << bytes;
}

TEST_F(WebTurnTest, DesktopOpensTheTurnFromThePage) {
    const std::string sentBytes = ReadAll(shared / "desktop-turn.vtl");
    const std::string pageBytes = ReadAll(shared / "page" / "turn.vtl");
    std::string reason;
    const auto sent = ReadEmailGameText(sentBytes, &reason);
    const auto page = ReadEmailGameText(pageBytes, &reason);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(page) << reason;
    // The page writes the file as the desktop game does, byte for byte.
    EXPECT_EQ(EmailGameFileText(*page), pageBytes);

    // The game the desktop sent, with one more move: seat 3's, at the page's
    // cell, under the name typed in the page.
    int column = 0, row = 0;
    std::ifstream(shared / "page" / "move.txt") >> column >> row;
    ASSERT_EQ(page->movesMade, sent->movesMade + 1);
    for (int i = 0; i < sent->movesMade; ++i) {
        EXPECT_EQ(page->moveColumn[i], sent->moveColumn[i]) << i;
        EXPECT_EQ(page->moveRow[i], sent->moveRow[i]) << i;
        EXPECT_EQ(page->moveSeat[i], sent->moveSeat[i]) << i;
    }
    const int last = sent->movesMade;
    EXPECT_EQ(page->moveSeat[last], 3);
    EXPECT_EQ(page->moveColumn[last], column);
    EXPECT_EQ(page->moveRow[last], row);
    EXPECT_EQ(page->seatToMove, 1);
    EXPECT_EQ(page->seatName[3], ReadAll(shared / "page" / "name.txt"));
    EXPECT_EQ(page->chatText[3], ReadAll(shared / "page" / "chat.txt"));
    EXPECT_EQ(page->chatText[2], "From the desktop");

    // The desktop game opens it for seat 1 and plays on.
    const std::filesystem::path received = home / "turn.vtl";
    std::ofstream(received, std::ios::binary) << pageBytes;
    Open(received);
    EXPECT_EQ(gameState.email.emailSeatToMove, 1);
    platform->chatAnswers.push_back({false, ""});
    ClickCell(1, 10);
    ClickSend();
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(Recipients(0), std::vector<std::string>{Address(2)});
    const auto next = Attached(mails->sent[0]);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->movesMade, page->movesMade + 1);
    EXPECT_EQ(next->seatToMove, 2);
}

}  // namespace
