// The e-mail set-up screen and a turn played by keys only.

#include <string>
#include <string_view>
#include <vector>

#include "EmailFixture.h"
#include "presentation/KeyFocus.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

class EmailKeysTest : public EmailTest {
  protected:
    void OpenByKeys(int item) {
        for (int i = 0; i < kMenuItemCount && gameState.view.hotItem != item; ++i) {
            Press("Tab");
        }
        ASSERT_EQ(gameState.view.hotItem, item);
        Press("Enter");
    }
    // Opens a received game as the player to move, past the name entry.
    void OpenTurn(const EmailGameRecord& game) {
        StartWith(SaveGame(game));
        Paint();
        if (gameState.screenState == ScreenState::EmailNameEntry) {
            Type("Ann");
            Press("Enter");
            Paint();
        }
        ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
    }
};

TEST_F(EmailKeysTest, TheSetUpScreenIsFilledInAndStartedByKeys) {
    Start();
    OpenByKeys(kMenuEmail);
    ASSERT_EQ(gameState.screenState, ScreenState::EmailSetup);
    // Reading order: the human digits, the computer digits, the address
    // labels that apply, Start Game, Exit.
    Press("Tab");
    ASSERT_TRUE(KeyFrameShown());
    EXPECT_EQ(KeyFrameInner(), (plat::Rect{340, 75, 380, 110}));  // humans "2"
    Press({"Tab", "Tab", "Tab", "Tab"});
    EXPECT_EQ(KeyFrameInner(), (plat::Rect{420, 115, 460, 150}));  // computers "1"
    Press("Enter");
    EXPECT_EQ(gameState.email.cpuCount, 1);
    EXPECT_TRUE(KeyFrameShown()) << "the frame stays on the digit";

    Press({"Tab", "Tab"});  // past computers "2" to "Email Address 1:", lit as by the pointer
    EXPECT_FALSE(KeyFrameShown());
    EXPECT_EQ(gameState.view.setupHot, 3);
    Press("Enter");
    ASSERT_TRUE(gameState.entry.textEntryActive);
    // While the address is typed, the keys of play are text.
    Press({"a", "n", "n"});
    Type("@example.org");
    Press("Enter");
    EXPECT_EQ(gameState.email.emailAddress[1], "ann@example.org");
    EXPECT_FALSE(gameState.entry.textEntryActive);
    Press({"ArrowDown", "Enter"});
    EXPECT_EQ(gameState.view.setupHot, 4);
    Type("bob@example.org");
    Press({"Enter", "Tab"});
    EXPECT_EQ(gameState.view.setupHot, 2);  // Start Game: the labels 3 and 4 do not apply
    Press("Enter");

    ASSERT_EQ(mails->sent.size(), 2u);
    EXPECT_EQ(gameState.seats.playerCount, 3);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(EmailKeysTest, ATurnIsSelectedAndSentByKeys) {
    const std::string_view sends[] = {"Enter", "s"};
    for (const std::string_view send : sends) {
        if (send != sends[0]) {
            NewProcess();
        }
        OpenTurn(Game({0, 0}, 2));
        platform->chatAnswers.push_back({true, "Your move!"});
        mails->sent.clear();
        Press({"ArrowUp", " "});  // the bottom-left group
        EXPECT_EQ(LiveBoard().selectionSize, 10) << send;
        EXPECT_EQ(gameState.view.sendButtonHot, 1) << send;
        Press(" ");  // Space on the group again does not send
        EXPECT_TRUE(mails->sent.empty()) << send;
        Press(send);
        ASSERT_EQ(mails->sent.size(), 1u) << send;
        EXPECT_EQ(Attached(mails->sent[0])->movesMade, 3) << send;
        EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent) << send;
    }
}

}  // namespace
