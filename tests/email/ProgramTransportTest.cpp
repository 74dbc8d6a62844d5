// The sendmail and desktop-mail-program transports, with stand-in programs
// that record how they were called.

#include <algorithm>
#include <string>
#include <vector>

#include "MailFixture.h"
#include "SessionAccess.h"
#include "SmtpServer.h"
#include "email/EmailPlay.h"
#include "mail/Mail.h"
#include "mail/MailBackends.h"
#include "mail/MailSettings.h"
#include "mail/MailText.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/Publisher.h"

namespace {

namespace fs = std::filesystem;

// Undoes the scripts' printf '%s\0', which ends each argument with a NUL. The last NUL gives no
// extra part, as start then equals the size, while an empty argument between two others is kept:
// "a\0\0b\0" gives "a", "" and "b".
std::vector<std::string> SplitOnNul(const std::string& bytes) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\0', start);
        parts.push_back(bytes.substr(start, end - start));
        // A last piece without a NUL still counts. Going on from here would wrap npos + 1 to 0 and
        // scan the same bytes for ever.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Drops each carriage return, so a body built with CR LF line ends can be compared with text that
// went to a program with plain line feeds.
std::string LineFeeds(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

class SendmailTest : public MailTest {
  protected:
    void SetUp() override {
        MailTest::SetUp();
        // The third seat has type 2 and gets no mail: the summary test below expects just player1
        // and player2 as recipients.
        SeatPlayers({0, 0, 2});
        mail::settings.from = "sender@home.example";
    }
    // A stand-in sendmail that keeps its arguments and its input and exits
    // with the status.
    void FakeSendmail(int exitStatus) {
        // The script ends each argument with a NUL, so arguments with blanks or line feeds stay
        // whole. The options after the path, with their double blank, check that the command is
        // split into words and that no empty argument comes of it.
        mail::settings.sendmailCommand =
            WriteScript("fake-sendmail", "printf '%s\\0' \"$@\" > \"" + (root / "args").string() +
                                             "\"\ncat > \"" + (root / "stdin").string() +
                                             "\"\nexit " + std::to_string(exitStatus) + "\n")
                .string() +
            " -oi  -X /dev/null";
    }
};

TEST_F(SendmailTest, MessageGoesOnStandardInputWithTheBccHeader) {
    FakeSendmail(0);
    mail::settings.transport = "sendmail";
    publisherSettings.statsMailbox = "stats@publisher.example";
    LiveSeats().playerScore[1] = 10;
    ASSERT_EQ(ReportEmailMail(SendGameSummaryMail()), 1);
    // The transport puts its own -t and -i after the configured options. No address is among the
    // arguments: sendmail -t takes the recipients from the headers, which is why the Bcc line has
    // to be in the input.
    EXPECT_EQ(SplitOnNul(ReadFile(root / "args")),
              (std::vector<std::string>{"-oi", "-X", "/dev/null", "-t", "-i"}));
    const testmail::ParsedMail m = testmail::ParseMail(ReadFile(root / "stdin"));
    ASSERT_TRUE(m.parsed);
    EXPECT_EQ(m.from, "sender@home.example");
    EXPECT_EQ(m.to, (std::vector<std::string>{"player1@mail.example", "player2@mail.example"}));
    EXPECT_EQ(m.bcc, std::vector<std::string>{"stats@publisher.example"});
    EXPECT_EQ(m.subject, "QIRO Vortle Game Summary");
    EXPECT_EQ(m.body, LineFeeds(GameSummaryBody()));
}

struct ExitCase {
    int exitStatus;
    int result;
};
// SendmailTest is already a test fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SendmailExitTest : public SendmailTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SendmailExitTest, ExitStatusGivesTheResult) {
    FakeSendmail(GetParam().exitStatus);
    // Calls the transport directly, so the bare code is seen without a message box. FakeSendmail()
    // has to come first, since it sets the command in the settings passed here.
    EXPECT_EQ(mail::SendmailTransport(mail::settings).Send(NewGameMessage()).code,
              GetParam().result);
}

// Statuses 67 and 68 become 14 (Unknown Recipient), 69 and 75 become 23 (Network Failure), and 77
// becomes 6. Statuses 1 and 78 stand for those without a code of their own and give 2, the general
// failure.
INSTANTIATE_TEST_SUITE_P(Mail, SendmailExitTest,
                         ::testing::Values(ExitCase{0, 0}, ExitCase{67, 14}, ExitCase{68, 14},
                                           ExitCase{69, 23}, ExitCase{75, 23}, ExitCase{77, 6},
                                           ExitCase{1, 2}, ExitCase{78, 2}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return "Exit" + std::to_string(info.param.exitStatus);
                         });

TEST_F(SendmailTest, UnknownUserShowsTheUnknownRecipientBox) {
    FakeSendmail(67);
    mail::settings.transport = "sendmail";
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    ASSERT_EQ(platform->messages.size(), 1u);
    // rfind from position 0 can match at the very start or not at all, so this is a prefix test;
    // what follows in the box is left open.
    EXPECT_EQ(platform->messages[0].text.rfind("The QIRO Vortle Email Game could not be started.  "
                                               "Error Code 14: Unknown Recipient.",
                                               0),
              0u);
}

TEST_F(SendmailTest, AMissingProgramIsAGeneralFailure) {
    mail::settings.sendmailCommand = (root / "no-such-sendmail").string();
    EXPECT_EQ(mail::SendmailTransport(mail::settings).Send(NewGameMessage()).code, 2);
}

class ComposeTest : public MailTest {
  protected:
    void SetUp() override {
        MailTest::SetUp();
        SeatPlayers({0, 0});
        mail::settings.transport = "compose";
        // A working program is the default. A test that needs another exit status calls
        // FakeXdgEmail() again, which writes the script of the same name anew.
        FakeXdgEmail(0);
    }
    void FakeXdgEmail(int exitStatus) {
        WriteScript("xdg-email", "printf '%s\\0' \"$@\" > \"" + (root / "args").string() +
                                     "\"\nexit " + std::to_string(exitStatus) + "\n");
    }
    std::vector<std::string> Args() const { return SplitOnNul(ReadFile(root / "args")); }
    std::vector<fs::path> OutboxFolders() const {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(dataHome / "vortle" / "outbox"))
            folders.push_back(entry.path());
        // Directory order is unspecified. Sorted by name, the dated folders run from oldest to
        // newest, and "notes" comes last because letters sort after digits.
        std::sort(folders.begin(), folders.end());
        return folders;
    }
};

TEST_F(ComposeTest, HandsSubjectBodyAttachmentCopyAndRecipientsToXdgEmail) {
    // The turn file has to exist before the send, as the mail attaches its bytes.
    WriteFile(plat::Paths::EmailGameFile(), "turn bytes");
    LogMovesMade(5);
    ASSERT_EQ(ReportEmailMail(SendKeptYourMoveMail(2)), 1);
    const std::vector<std::string> args = Args();
    // One flag, three pairs of option and value, and one recipient make eight.
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(args[0], "--utf8");
    EXPECT_EQ(args[1], "--subject");
    EXPECT_EQ(args[2], "QIRO Vortle Email - It's your move :)");
    EXPECT_EQ(args[3], "--body");
    EXPECT_EQ(args[4].find('\r'), std::string::npos);
    EXPECT_NE(args[4].find("Are you winning??  Are you losing??  It all can change with one "
                           "move.\n\n"),
              std::string::npos);
    EXPECT_EQ(args[5], "--attach");
    EXPECT_EQ(args[7], "player2@mail.example");
    // The copy outlives the game: it sits in a folder of its own in the
    // outbox, not in the private turn file the next turn overwrites.
    const fs::path copy = args[6];
    EXPECT_EQ(copy.filename(), "turn.vtl");
    EXPECT_EQ(copy.parent_path().parent_path(), dataHome / "vortle" / "outbox");
    EXPECT_EQ(ReadFile(copy), "turn bytes");
}

TEST_F(ComposeTest, BlindCopyGoesAsBcc) {
    publisherSettings.statsMailbox = "stats@publisher.example";
    ASSERT_EQ(ReportEmailMail(SendGameSummaryMail()), 1);
    const std::vector<std::string> args = Args();
    ASSERT_GE(args.size(), 4u);
    // Counted from the end, so the options before --bcc do not matter here. The size check above
    // keeps end() - 4 inside the list.
    EXPECT_EQ(std::vector<std::string>(args.end() - 4, args.end()),
              (std::vector<std::string>{"--bcc", "stats@publisher.example", "player1@mail.example",
                                        "player2@mail.example"}));
    EXPECT_EQ(std::find(args.begin(), args.end(), "--attach"), args.end());
}

TEST_F(ComposeTest, OutboxKeepsTheNewestTwentyFolders) {
    const fs::path outbox = dataHome / "vortle" / "outbox";
    for (int i = 0; i < 25; ++i) {
        char name[32];
        // The zero-padded number makes the order by name the order by age.
        std::snprintf(name, sizeof name, "20200101-000000-%06d", i);
        WriteFile(outbox / name / "turn.vtl", "old");
    }
    // A folder with a name of another form is neither removed nor counted among the twenty.
    WriteFile(outbox / "notes" / "keep.txt", "not ours");
    WriteFile(plat::Paths::EmailGameFile(), "new turn");
    ASSERT_EQ(ReportEmailMail(SendKeptYourMoveMail(1)), 1);
    const std::vector<fs::path> folders = OutboxFolders();
    ASSERT_EQ(folders.size(), 21u);  // twenty of ours and the one that is not
    // The send adds a 26th dated folder. Twenty stay: the new one and the nineteen from 000006 to
    // 000024, so 000000 to 000005 are gone.
    EXPECT_EQ(folders.front().filename(), "20200101-000000-000006");
    EXPECT_EQ(folders.back().filename(), "notes");
    EXPECT_EQ(ReadFile(Args()[6]), "new turn");
    EXPECT_TRUE(fs::exists(Args()[6]));
}

TEST_F(ComposeTest, XdgEmailFailingIsAGeneralFailure) {
    FakeXdgEmail(3);
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_NE(platform->messages[0].text.find("Error Code 2: General Email Failure."),
              std::string::npos);
}

TEST_F(ComposeTest, XdgEmailMissingIsAGeneralFailure) {
    ::setenv("PATH", (root / "empty").c_str(), 1);
    EXPECT_EQ(mail::ComposeTransport().Send(NewGameMessage()).code, 2);
}

}  // namespace
