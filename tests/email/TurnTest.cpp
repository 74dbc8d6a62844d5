#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "ChildProcess.h"
#include "EmailFixture.h"
#include "board/Board.h"
#include "board/Scoring.h"
#include "email/EmailPlay.h"
#include "email/GameFile.h"
#include "email/TurnLog.h"
#include "mail/Mail.h"
#include "platform/Paths.h"
#include "presentation/Cursor.h"
#include "presentation/GameButtons.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/FileStore.h"

namespace {

constexpr plat::Rect kNameRect{250, 285, 550, 330};

// Records what the replay had reached whenever a message box came up.
class WatchingPlatform : public plat::HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    void MessageBox(std::string_view text, std::string_view caption) override {
        replayAt.push_back(ReplayedMoves());
        HeadlessPlatform::MessageBox(text, caption);
        if (onMessage) {
            onMessage();
        }
    }
    std::vector<int> replayAt;
    std::function<void()> onMessage;
};

class TurnTest : public EmailTest {
  protected:
    void SetUp() override {
        EmailTest::SetUp();
        auto watching = std::make_unique<WatchingPlatform>(plat::Paths::ResourceDir());
        watcher = watching.get();
        plat::SetPlatform(watching.get());
        platform = std::move(watching);
    }
    // Opens the game as the player to move and goes through the name entry
    // with Escape when it comes.
    void Open(const EmailGameRecord& game) {
        StartWith(SaveGame(game));
        Paint();
        if (gameState.screenState == ScreenState::EmailNameEntry) {
            Key(plat::kCmdEscape);
            Paint();
        }
        ASSERT_EQ(gameState.screenState, ScreenState::EmailTurn);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : platform->messages) {
            out.push_back(m.text);
        }
        return out;
    }
    // Selects the group at a cell and confirms it with the Send picture.
    void Move(int column, int row) {
        ClickCell(column, row);
        ClickSend();
    }

    WatchingPlatform* watcher = nullptr;
};

TEST_F(TurnTest, ANewPlayerTypesHisName) {
    const EmailGameRecord game = Game({0, 0}, 1);
    StartWith(SaveGame(game));
    Paint();
    ASSERT_EQ(gameState.screenState, ScreenState::EmailNameEntry);
    EXPECT_EQ(gameState.entry.textEntryPurpose, 17);
    EXPECT_TRUE(
        ShowsText("Enter your name: ", {20, 285, 250, 330}, mediumFont, plat::Rgb(255, 255, 255)));
    Type("Bea the Brave of Vortle");  // longer than a name may be
    EXPECT_TRUE(ShowsText("Bea the Brave of", kNameRect, mediumFont, plat::Rgb(255, 255, 255)));
    // A repaint shows the name typed so far.
    Window().OnEraseBkgnd();
    EXPECT_TRUE(ShowsText("Bea the Brave of", kNameRect, mediumFont, plat::Rgb(255, 255, 255)));
    Key(plat::kCmdEnter);
    EXPECT_EQ(gameState.email.seatName[2], "Bea the Brave of");
    EXPECT_EQ(gameState.screenState, ScreenState::EmailTurn);
    EXPECT_FALSE(gameState.entry.textEntryActive);
}

TEST_F(TurnTest, EscapeAtTheNameEntryKeepsTheAddress) {
    Open(Game({0, 0}, 1));
    EXPECT_EQ(gameState.email.seatName[2], Address(2));
    EXPECT_EQ(CurrentCursor(), 144);
}

TEST_F(TurnTest, EachPlayersChatComesBeforeHisReplayedMove) {
    const EmailGameRecord game = Game({0, 0, 0}, 2, {"from one", "from two", "from three"});
    Open(game);
    // Seat 3's own message is not shown to himself.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"from one", "from two"}));
    EXPECT_EQ(watcher->replayAt, (std::vector<int>{0, 1}));
    EXPECT_EQ(platform->messages[0].caption, "Message from " + Address(1));
    EXPECT_EQ(ReplayedMoves(), 2);
    // Each took a group of ten of its own colour.
    int ownComboSounds = 0;
    for (const auto& sound : platform->sounds) {
        ownComboSounds += sound.name == "combo5a.wav";
    }
    EXPECT_EQ(ownComboSounds, 2);
    // The pointer glided onto each replayed piece.
    const plat::Point target{platform->clientOrigin.x - 1 + 34 - 16,
                             platform->clientOrigin.y - 1 + 340 - 16};
    ASSERT_FALSE(platform->cursorMoves.empty());
    EXPECT_EQ(platform->cursorMoves.back().x, target.x);
    EXPECT_EQ(platform->cursorMoves.back().y, target.y);
    EXPECT_EQ(LiveSeats().playerScore[1], 2 * GroupScore(10) + ColumnBonus(1));
    EXPECT_EQ(LiveSeats().playerScore[2], 2 * GroupScore(10) + ColumnBonus(1));
    EXPECT_EQ(LiveBoard().board[9][10], 0);
    EXPECT_EQ(LiveBoard().board[8][10], 2);
    EXPECT_EQ(CurrentCursor(), 146);
}

TEST_F(TurnTest, KnockedOutPlayersChatIsNotShown) {
    // Colour 1 is only in the third column: seat 3's move knocks seat 1 out.
    const EmailGameRecord game = Game({0, 0, 0}, 3, {"gone", "mine", "third"}, "2413243243");
    ASSERT_EQ(game.seatToMove, 2);
    Open(game);
    EXPECT_EQ(Messages(), std::vector<std::string>{"third"});
    EXPECT_EQ(LiveBoard().colourCount[1], 0);
}

TEST_F(TurnTest, OnlyTheSendPictureConfirmsAMove) {
    Open(Game({0, 0}, 2));
    platform->chatAnswers.push_back({true, "Your move!"});
    platform->ClearRecords();

    ClickCell(1, 10);
    EXPECT_EQ(LiveBoard().selectionSize, 10);
    EXPECT_EQ(gameState.view.sendButtonHot, 1);
    ClickCell(1, 10);  // the group again
    EXPECT_EQ(LiveBoard().board[1][10], 3 + 4);
    EXPECT_TRUE(mails->sent.empty());

    ClickSend();
    EXPECT_EQ(LiveBoard().board[1][10], 4);
    EXPECT_EQ(gameState.view.sendButtonHot, 0);
    EXPECT_EQ(platform->chatPrompts,
              std::vector<std::string>{"Enter the message you would like to send:"});
    EXPECT_EQ(platform->chatCancelLabels, std::vector<std::string>{"Do not send a chat message"});
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(Recipients(0), std::vector<std::string>{Address(2)});
    const auto sent = Attached(mails->sent[0]);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->movesMade, 3);
    EXPECT_EQ(sent->moveColumn[2], 1);
    EXPECT_EQ(sent->moveRow[2], 10);
    EXPECT_EQ(sent->moveSeat[2], 1);
    EXPECT_EQ(sent->lastMoveIndex[1], 2);
    EXPECT_EQ(sent->seatToMove, 2);
    EXPECT_EQ(sent->chatText[1], "Your move!");
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "You have successfully completed your move.  Press Escape to go to "
                              "the Main Menu"});
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
    // Without computers the panel shows the mover again.
    EXPECT_EQ(gameState.email.emailSeatToMove, 1);
    EXPECT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    EXPECT_EQ(CurrentCursor(), plat::kArrowCursor);
}

// A move's files (the game file, its kept copy, the record of the turns
// sent) have what saves of them cut short left removed as they are written,
// and what another instance is writing at that moment kept.
TEST_F(TurnTest, AMoveRemovesWhatSavesCutShortLeftAndKeepsThoseInFlight) {
    Open(Game({0, 0}, 2));
    platform->chatAnswers.push_back({false, ""});
    const child::LiveWriter live;
    const child::GoneWriter gone;
    const std::filesystem::path files[] = {plat::Paths::EmailGameFile(), TurnLogPath(),
                                           UnsentTurnFolder() / "20270101-000000-000000-turn.vtl"};
    for (const std::filesystem::path& file : files) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(child::TemporaryOf(file, gone.Pid())) << "cut short";
        std::ofstream(child::TemporaryOf(file, live.Pid())) << "in flight";
    }
    Move(1, 10);
    ASSERT_EQ(mails->sent.size(), 1u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_FALSE(std::filesystem::exists(child::TemporaryOf(file, gone.Pid())));
        EXPECT_EQ(ReadWholeFile(child::TemporaryOf(file, live.Pid())), "in flight");
    }
}

TEST_F(TurnTest, ComputersAfterTheMoverMoveBeforeTheMail) {
    // Colours 1 to 3 in three columns each: nobody is knocked out on the way.
    Open(Game({0, 3, 0}, 3, {}, "1231231234"));
    ASSERT_EQ(gameState.email.emailSeatToMove, 1);
    platform->chatAnswers.push_back({false, ""});
    Move(1, 10);
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(Recipients(0), std::vector<std::string>{Address(3)});
    const auto sent = Attached(mails->sent[0]);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->movesMade, 5);
    EXPECT_EQ(sent->moveSeat[3], 1);
    EXPECT_EQ(sent->moveSeat[4], 2);
    EXPECT_EQ(sent->lastMoveIndex[2], 4);
    EXPECT_EQ(sent->seatToMove, 3);
    EXPECT_EQ(sent->chatText[1], "NONE");
    EXPECT_EQ(gameState.email.lastMoverSeat, 2);
}

TEST_F(TurnTest, AFailedMoveMailKeepsTheTurnFileUnsent) {
    Open(Game({0, 0}, 2));
    platform->chatAnswers.push_back({false, ""});
    platform->ClearRecords();
    mails->result = 23;
    ::testing::internal::CaptureStderr();
    Move(1, 10);
    const std::string err = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(mails->sent.size(), 1u);
    const auto kept = UnsentFiles();
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, mails->sent[0].attachmentBytes);
    EXPECT_NE(err.find(kept[0].string()), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    // The mail's own, then the turn's, then where the move is kept.
    ASSERT_EQ(platform->messages.size(), 3u);
    EXPECT_EQ(platform->messages[1].text,
              "Your Vortle Email move could not be sent.  Please make sure your default email "
              "program has been configured properly and try again.");
    EXPECT_EQ(platform->messages[2].text,
              "Your move has been kept in the file\n" + kept[0].string() +
                  "\n\nOpen that file with QIRO Vortle to try sending the move again.");
    EXPECT_EQ(platform->messages[2].caption, "QIRO Vortle Email");
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
}

// Opening the kept file sends the move again, to the player it was for, and
// takes it out of the unsent folder once it has gone; a send that fails again
// keeps it there.
TEST_F(TurnTest, OpeningAnUnsentTurnSendsItAgain) {
    Open(Game({0, 0}, 2));
    platform->chatAnswers.push_back({false, ""});
    mails->result = 23;
    ::testing::internal::CaptureStderr();
    Move(1, 10);
    ASSERT_EQ(UnsentFiles().size(), 1u);
    const std::filesystem::path kept = UnsentFiles()[0];
    const std::string bytes = mails->sent[0].attachmentBytes;

    // Started from the kept file while the mail still fails: it stays kept.
    NewProcess();
    StartWith(kept);
    Paint();
    ASSERT_EQ(mails->sent.size(), 2u);
    EXPECT_EQ(mails->sent[1].attachmentBytes, bytes);
    ASSERT_EQ(UnsentFiles().size(), 1u);
    const std::filesystem::path keptAgain = UnsentFiles()[0];
    ASSERT_GE(platform->messages.size(), 3u);
    EXPECT_EQ(platform->messages.back().text,
              "Your move has been kept in the file\n" + keptAgain.string() +
                  "\n\nOpen that file with QIRO Vortle to try sending the move again.");

    // And once the mail goes.
    NewProcess();
    platform->ClearRecords();
    mails->result = 0;
    StartWith(keptAgain);
    Paint();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(mails->sent.size(), 3u);
    EXPECT_EQ(mails->sent[2].attachmentBytes, bytes);
    EXPECT_EQ(Recipients(2),
              std::vector<std::string>{mails->sent[0].message.recipients[0].address});
    EXPECT_TRUE(UnsentFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "You have successfully completed your move.  Press Escape to go to the Main Menu");
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
    EXPECT_TRUE(platform->chatPrompts.empty());  // no move was played again
}

TEST_F(TurnTest, TheLastHumanPlaysOutAndTheSummaryEndsTheGame) {
    // Colour 2 is only in the first column: seat 1's first move knocks seat 2 out.
    Open(Game({0, 0, 2}, 0, {}, "2131341341"));
    platform->chatAnswers.push_back({true, "bye"});
    platform->ClearRecords();
    int turns = 0;
    while (gameState.screenState == ScreenState::EmailTurn && turns < 60) {
        int column = 1;
        while (column < 10 && LiveBoard().board[column][10] == 0) {
            ++column;
        }
        Move(column, 10);
        ++turns;
    }
    const std::string notice =
        "Since you are the last human player remaining, please complete each of your turns "
        "until the game is finished.";
    const std::string completed =
        "This email game has been completed.  The final game summary and Vortle Awards will come "
        "via email";
    const auto shown = Messages();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), notice), 1) << turns;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), completed);
    // The chat was offered for the first move only, while two humans were in.
    EXPECT_EQ(platform->chatPrompts.size(), 1u);
    ASSERT_EQ(mails->sent.size(), 1u);
    EXPECT_EQ(mails->sent[0].message.subject, "QIRO Vortle Game Summary");
    EXPECT_EQ(Recipients(0), (std::vector<std::string>{Address(1), Address(2)}));
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

TEST_F(TurnTest, ClicksDuringTheReplayAreIgnored) {
    // The chat message boxes have no owner: a click on a piece while one shows
    // reaches the window at once.
    watcher->onMessage = [this] { Window().OnLButtonUp(CellCentre(1, 10)); };
    Open(Game({0, 0, 0}, 2, {"a", "b"}));
    watcher->onMessage = nullptr;
    EXPECT_EQ(platform->messages.size(), 2u);
    EXPECT_EQ(SelectedValue(LiveBoard()), 0);
    EXPECT_EQ(gameState.view.sendButtonHot, 0);
    EXPECT_EQ(LiveBoard().board[1][10], 3);
}

// Once the other players' moves are replayed, the panel is the player's own: nothing selected,
// not the last replayed group shown as the player's current combo.
TEST_F(TurnTest, AfterTheReplayThePanelShowsNoComboOfThePlayers) {
    Open(Game({0, 0}, 2));
    EXPECT_EQ(gameState.session.Position().selectionSize, 0);
    EXPECT_EQ(gameState.session.Position().selectionColumns, 0);
    const int p = gameState.seats.seatColour[gameState.email.emailSeatToMove];
    const plat::Colour colours[5] = {plat::kBlack, plat::Rgb(255, 128, 0), plat::Rgb(128, 128, 255),
                                     plat::Rgb(255, 0, 255), plat::Rgb(0, 255, 0)};
    ASSERT_TRUE(p >= 1 && p <= 4);
    Window().OnEraseBkgnd();
    EXPECT_TRUE(ShowsText("Current Combo: 0: 0", {378, 299, 610, 319}, panelFont, colours[p]));
}

TEST_F(TurnTest, RepaintsShowTheTurnAndTheSentMove) {
    Open(Game({0, 0}, 2));
    ClickCell(1, 10);
    Window().OnEraseBkgnd();
    EXPECT_TRUE(Shows({410, 51, 532, 160}, [] { DrawSendButton(1); }));
    platform->chatAnswers.push_back({false, ""});
    ClickSend();
    Window().OnEraseBkgnd();
    EXPECT_EQ(gameState.screenState, ScreenState::EmailMoveSent);
    EXPECT_TRUE(IsBlack({410, 62, 532, 160}));
    ClickCell(1, 10);  // clicks do nothing once the move is sent
    EXPECT_EQ(mails->sent.size(), 1u);
    Key(plat::kCmdEscape);
    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
}

}  // namespace
