// A mail being sent holds neither the window nor the player: the transport
// works on a thread of its own (here one that waits until the test lets it
// go), the window shows the busy cursor and drops the player's input, the
// result comes when the send ends, and the close button waits for it.

#include <condition_variable>
#include <mutex>

#include "EmailFixture.h"
#include "mail/MailTransport.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

// A transport that holds every send until the test releases it.
class HeldTransport : public mail::Transport {
  public:
    mail::Delivery Send(const mail::Message&) override {
        std::unique_lock<std::mutex> lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        return result_;
    }
    bool Started() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return started_ > 0;
    }
    void Release(int result) {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        result_ = result;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    bool released_ = false;
    int result_ = 0;
};

class BusySendTest : public EmailTest {
  protected:
    void SetUp() override {
        EmailTest::SetUp();
        auto held = std::make_unique<HeldTransport>();
        transport = held.get();
        mail::SetTransport(std::move(held));
    }
    // Opens a two-player game whose local player moves next and selects the
    // bottom-left group.
    void OpenAndSelect() {
        StartWith(SaveGame(Game({0, 0}, 2)));
        Paint();
        ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
        platform->chatAnswers.push_back({false, ""});
        ClickCell(1, 10);
        platform->ClearRecords();
    }
    HeldTransport* transport = nullptr;
};

TEST_F(BusySendTest, TheWindowStaysLiveAndIgnoresThePlayerUntilTheMoveIsSent) {
    OpenAndSelect();
    int roundsSeen = 0;
    int64_t clockAtSend = -1;
    platform->onBusy = [&](int) {
        if (!transport->Started())
            return;  // the worker is on its way
        ++roundsSeen;
        if (roundsSeen == 1) {
            EXPECT_EQ(platform->cursor, plat::kBusyCursor);
            EXPECT_TRUE(platform->messages.empty());
            clockAtSend = platform->NowMs();
            // The player clicks the board and presses Escape meanwhile.
            platform->PostEvent([](plat::WindowHandler& w) { w.OnLButtonUp({18, 324}); });
            platform->PostEvent([](plat::WindowHandler& w) { w.OnCommand(plat::kCmdEscape); });
        } else if (roundsSeen == 3) {
            EXPECT_TRUE(platform->messages.empty());
            EXPECT_EQ(platform->NowMs(), clockAtSend);  // waiting takes no virtual time
            transport->Release(0);
        }
    };
    ClickSend();
    platform->onBusy = nullptr;

    EXPECT_GE(roundsSeen, 3);
    EXPECT_EQ(platform->busyRuns, 1);
    EXPECT_EQ(platform->droppedEvents, 2);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "You have successfully completed your move.  Press Escape to go to the Main Menu");
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
    EXPECT_NE(platform->cursor, plat::kBusyCursor);
}

TEST_F(BusySendTest, TheCloseButtonWaitsForTheSendThenQuits) {
    OpenAndSelect();
    bool closedDuringSend = false;
    platform->onBusy = [&](int) {
        if (!transport->Started())
            return;
        if (!closedDuringSend) {
            platform->RequestClose();
            closedDuringSend = true;
            EXPECT_TRUE(platform->WindowExists());  // nothing asked, nothing closed yet
            return;
        }
        EXPECT_TRUE(platform->WindowExists());
        transport->Release(23);
    };
    ClickSend();
    platform->onBusy = nullptr;

    EXPECT_TRUE(closedDuringSend);
    EXPECT_FALSE(platform->WindowExists());
    // The failed move is where the player can find it.
    EXPECT_EQ(UnsentFiles().size(), 1u);
}

}  // namespace
