// The SMTP transport against a real mail server on this machine.

#include <chrono>
#include <string>
#include <vector>

#include "MailFixture.h"
#include "SessionAccess.h"
#include "SmtpServer.h"
#include "email/EmailPlay.h"
#include "mail/Mail.h"
#include "mail/MailBackends.h"
#include "mail/MailKit.h"
#include "mail/MailSettings.h"
#include "mail/MailText.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/Publisher.h"

namespace {

using testmail::SmtpServer;

// Exercises the game's mail sending over SMTP, from the Send calls down to the reply that comes
// back, against a local server that stores what it accepts. A test calls Serve first, which starts
// the server and points the mail settings at it, then changes settings or files and passes a send
// call to ReportEmailMail. That returns 1 for a mail sent and 0 for a failure. Deliveries are then
// read from server->Messages() and failures from ShownText. Table tests at the end check reply
// mapping, the loopback rule and module loading without a server.
class SmtpTest : public MailTest {
  protected:
    // The base fixture is set up first, so the values assigned here are the last ones written. The
    // recipients expected below, player1 and player3 without player2, go with this seating.
    void SetUp() override {
        MailTest::SetUp();
        mail::settings.transport = "smtp";
        mail::settings.from = "sender@home.example";
        SeatPlayers({0, 1, 0});
    }
    // Starts a server with the options and points the settings at it.
    SmtpServer& Serve() { return Serve(SmtpServer::Options()); }
    SmtpServer& Serve(SmtpServer::Options options) {
        server = std::make_unique<SmtpServer>(root / "smtp", std::move(options));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start is
        // recorded and the test carries on.
        EXPECT_TRUE(server->Start()) << server->Error();
        // Read after Start, because the URL contains the port and the port is 0 until the server
        // has one.
        mail::settings.smtpUrl = server->Url();
        return *server;
    }
    // Gives the newest box only. With no box it returns an empty string, so a text check fails
    // normally instead of calling back() on an empty vector.
    std::string ShownText() const {
        return platform->messages.empty() ? std::string() : platform->messages.back().text;
    }
    // Null until Serve runs. As a member of the derived fixture it is destroyed, and the server
    // stopped, before the MailTest part goes.
    std::unique_ptr<SmtpServer> server;
};

TEST_F(SmtpTest, SummaryArrivesWithTheBlindCopyOnlyInTheEnvelope) {
    Serve();
    publisherSettings.statsMailbox = "stats@publisher.example";
    LiveSeats().playerScore[1] = 300;
    LiveSeats().playerScore[3] = 120;
    ASSERT_EQ(ReportEmailMail(SendGameSummaryMail()), 1) << ShownText();
    EXPECT_TRUE(platform->messages.empty());
    const std::vector<SmtpServer::Received> received = server->Messages();
    // An ASSERT, because the lines after it index received[0], which an empty vector does not
    // have.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mailFrom, "sender@home.example");
    EXPECT_EQ(received[0].rcptTos,
              (std::vector<std::string>{"player1@mail.example", "player3@mail.example",
                                        "stats@publisher.example"}));
    // Searches the raw message, headers and body alike, so the address would be noticed in any
    // header. The m.bcc check below covers the Bcc header alone.
    EXPECT_EQ(received[0].data.find("stats@publisher.example"), std::string::npos);
    const testmail::ParsedMail m = testmail::ParseMail(received[0].data);
    EXPECT_EQ(m.from, "sender@home.example");
    EXPECT_EQ(m.to, (std::vector<std::string>{"player1@mail.example", "player3@mail.example"}));
    EXPECT_TRUE(m.bcc.empty());
    EXPECT_EQ(m.subject, "QIRO Vortle Game Summary");
    // The expected text is built from the same live scores, so this shows that the body survives
    // encoding and decoding, not that its wording is right.
    EXPECT_EQ(m.body, GameSummaryBody());
}

TEST_F(SmtpTest, YourMoveCarriesTheTurnFile) {
    Serve();
    // Leading dashes and CR LF line ends also occur in MIME's own framing, and the decoded
    // attachment must still match byte for byte.
    const std::string turn = "----- armoured game -----\r\nline two\r\n";
    WriteFile(plat::Paths::EmailGameFile(), turn);
    ASSERT_EQ(ReportEmailMail(SendKeptYourMoveMail(3)), 1) << ShownText();
    const std::vector<SmtpServer::Received> received = server->Messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].rcptTos, std::vector<std::string>{"player3@mail.example"});
    const testmail::ParsedMail m = testmail::ParseMail(received[0].data);
    EXPECT_EQ(m.attachmentName, "turn.vtl");
    EXPECT_EQ(m.attachmentType, "application/x-vortle-email");
    EXPECT_EQ(m.attachmentBytes, turn);
}

TEST_F(SmtpTest, ServerDownIsANetworkFailure) {
    Serve();
    // The settings keep the URL of the stopped server, so the send meets a port where this server
    // no longer listens.
    server->Stop();
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    // rfind with position 0 can match only at the start, so a result of 0 means the box begins
    // with this text; what follows it is left open.
    EXPECT_EQ(ShownText().rfind("The QIRO Vortle Email Game could not be started.  Error Code "
                                "23: Network Failure.",
                                0),
              0u)
        << ShownText();
}

TEST_F(SmtpTest, ARefusedRecipientIsAnUnknownRecipient) {
    SmtpServer::Options options;
    // One refused address fails the mail as a whole: the result is 0 and the server has stored
    // nothing, not even a copy for other recipients.
    options.refusedRecipients = {"player3@mail.example"};
    Serve(options);
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    EXPECT_EQ(ShownText().rfind("The QIRO Vortle Email Game could not be started.  Error Code "
                                "14: Unknown Recipient.",
                                0),
              0u)
        << ShownText();
    EXPECT_TRUE(server->Messages().empty());
}

TEST_F(SmtpTest, TooLargeForTheServer) {
    SmtpServer::Options options;
    // Must stay below the size of the new game mail, or the server would accept it. The 552 reply
    // is what becomes error 18.
    options.sizeLimit = 300;
    Serve(options);
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    EXPECT_NE(ShownText().find("Error Code 18: Text too long."), std::string::npos) << ShownText();
}

struct LogonCase {
    const char* name;
    const char* passwordScript;  // the password command's script
    // Serves both as the expected result of ReportEmailMail and as the number of messages the
    // server must hold.
    int sent;
};
// In the first script a missing --account argument makes the test command fail, so nothing is
// printed and the logon fails. With it, two lines come out and the password is "s3cret pass", with
// its space kept.
const LogonCase kLogons[] = {
    // Only the first line counts; the command gets its own arguments.
    {"RightPassword", "[ \"$1\" = --account ] && printf 's3cret pass\\nsecond line\\n'\n", 1},
    {"WrongPassword", "echo wrong\n", 0},
    {"CommandFails", "exit 1\n", 0},
    {"CommandPrintsNothing", "exit 0\n", 0},
};

class SmtpLogonTest : public SmtpTest, public ::testing::WithParamInterface<LogonCase> {};

TEST_P(SmtpLogonTest, PasswordFromTheCommand) {
    SmtpServer::Options options;
    options.user = "mailer";
    options.password = "s3cret pass";
    Serve(options);
    WriteScript("print-password", GetParam().passwordScript);
    mail::settings.smtpUser = "mailer";
    mail::settings.smtpPasswordCommand = "print-password --account vortle";
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), GetParam().sent) << ShownText();
    EXPECT_EQ(server->Messages().size(), static_cast<std::size_t>(GetParam().sent));
    if (GetParam().sent == 0) {
        EXPECT_NE(ShownText().find("Error Code 3: Mail Logon Failure."), std::string::npos)
            << ShownText();
        // Only the WrongPassword script prints this word; it guards against the command's output
        // appearing in the box.
        EXPECT_EQ(ShownText().find("wrong"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Mail, SmtpLogonTest, ::testing::ValuesIn(kLogons),
                         [](const ::testing::TestParamInfo<LogonCase>& info) {
                             // Becomes the last part of the test's name, so case names must be
                             // unique and made of letters and digits, as GoogleTest requires.
                             return std::string(info.param.name);
                         });

// A user name or a password in smtp_url is never sent: the send is refused
// with a box that says where they belong.
TEST_F(SmtpTest, CredentialsInTheServerAddressAreRefused) {
    // These are the credentials the server would accept, so the refusal has to come from the game
    // and not from a failed logon.
    SmtpServer::Options options;
    options.user = "alice";
    options.password = "pw";
    Serve(options);
    // This local string hides the fixture's server member, hence this->server in the rest of the
    // test.
    const std::string server = "127.0.0.1:" + std::to_string(this->server->Port());
    for (const std::string& url :
         {"smtp://alice:pw@" + server, "smtp://alice@" + server, "smtps://alice:pw@" + server,
          "smtp://alice;AUTH=PLAIN@" + server + "/"}) {
        SCOPED_TRACE(url);
        // ShownText returns the last box, so one left from the previous address would satisfy the
        // check even if this round showed none.
        platform->messages.clear();
        mail::settings.smtpUrl = url;
        EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
        EXPECT_EQ(ShownText(),
                  "The QIRO Vortle Email Game could not be started.  Error Code 3: Mail Logon "
                  "Failure.\n\nGo to " +
                      publisherSettings.publisherSiteName +
                      " for instructions to resolve this problem.\n\nThe mail server address "
                      "(smtp_url in vortle.toml) holds a user name or a password, which the game "
                      "does not send: give the user name as smtp_user and name a program that "
                      "prints the password in smtp_password_command.\n");
    }
    EXPECT_TRUE(this->server->Messages().empty());
}

// libcurl takes every name below "localhost" to this machine, where the
// game counts only "localhost" and 127.x.x.x as this machine: such a name
// stands for a server elsewhere, which must offer STARTTLS before a
// password goes to it. The test server offers none.
std::string ElsewhereUrl(const SmtpServer& server) {
    return "smtp://vortle-test.localhost:" + std::to_string(server.Port());
}

TEST_F(SmtpTest, APasswordForAServerWithoutStartTlsIsNotSent) {
    SmtpServer::Options options;
    options.user = "mailer";
    options.password = "s3cret pass";
    Serve(options);
    // The script prints the right password, so the failure can only come from the missing
    // encryption.
    WriteScript("print-password", "echo 's3cret pass'\n");
    mail::settings.smtpUrl = ElsewhereUrl(*server);
    mail::settings.smtpUser = "mailer";
    mail::settings.smtpPasswordCommand = "print-password";
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    EXPECT_EQ(ShownText().rfind("The QIRO Vortle Email Game could not be started.  Error Code 2: "
                                "General Email Failure.\n\nMake sure your mail program is set as "
                                "the Default Mail Program for Windows.",
                                0),
              0u)
        << ShownText();
    // Checked apart from the opening, because the text between the two names the publisher's site,
    // which is a setting.
    EXPECT_NE(ShownText().find("problem.\n\nThe mail server offers no STARTTLS, and the game "
                               "sends a password only over an encrypted connection (or to a server "
                               "on this machine): use a server that offers STARTTLS, or an "
                               "smtps:// address.\n"),
              std::string::npos)
        << ShownText();
    EXPECT_TRUE(server->Messages().empty());
}

// The mail module keeps the rule itself: a user name and password in the
// address it is handed go to a server elsewhere only over TLS.
TEST_F(SmtpTest, TheMailModuleSendsCredentialsFromTheAddressOnlyOverTls) {
    SmtpServer::Options options;
    options.user = "alice";
    options.password = "pw";
    Serve(options);
    // Calling the module directly bypasses the game's own refusal of credentials in smtp_url, so
    // the module's rule is tested alone.
    const mail::MailKit* kit = mail::LoadMailKit();
    ASSERT_NE(kit, nullptr);
    const std::string bytes = "Subject: x\r\n\r\nbody\r\n";
    mail::SmtpTransfer transfer;
    transfer.from = "sender@home.example";
    transfer.to = {"player1@mail.example"};
    // The transfer holds a pointer, so bytes must outlive both calls below.
    transfer.bytes = &bytes;
    transfer.connect = std::chrono::seconds(15);
    transfer.whole = std::chrono::seconds(60);
    transfer.url = "smtp://alice:pw@vortle-test.localhost:" + std::to_string(server->Port());
    EXPECT_EQ(kit->transferSmtp(transfer).curlCode, 64);  // CURLE_USE_SSL_FAILED
    EXPECT_TRUE(server->Messages().empty());
    // On this machine they may go in the clear.
    transfer.url = "smtp://alice:pw@127.0.0.1:" + std::to_string(server->Port());
    // Only the URL has changed since the refused attempt, so the host name alone makes the
    // difference.
    EXPECT_EQ(kit->transferSmtp(transfer).curlCode, 0);
    EXPECT_EQ(server->Messages().size(), 1u);
}

TEST_F(SmtpTest, AMissingAttachmentSendsNothing) {
    Serve();
    // A turn file already in place would let the send find its attachment, and the test would
    // prove nothing.
    ASSERT_FALSE(std::filesystem::exists(plat::Paths::EmailGameFile()));
    EXPECT_EQ(ReportEmailMail(SendKeptYourMoveMail(1)), 0);
    EXPECT_NE(ShownText().find("Error Code 11: Attachment Not Found."), std::string::npos)
        << ShownText();
    EXPECT_TRUE(server->Messages().empty());
}

TEST(SmtpResultTest, ServerRepliesAndTransferErrors) {
    struct Case {
        int curlCode;
        long reply;
        const char* error;
        int result;
    };
    // The curl code alone does not decide the result: code 55 gives 14 with reply 550, 18 with 552
    // and 2 with 553. Reply 552 gives 18 under code 8 as well. The results are the numbers shown
    // as "Error Code" in the box, with 0 for success.
    const Case cases[] = {
        {0, 250, "", 0},
        {7, 0, "Failed to connect", 23},               // CURLE_COULDNT_CONNECT
        {6, 0, "Could not resolve host", 23},          // CURLE_COULDNT_RESOLVE_HOST
        {28, 0, "Operation timed out", 23},            // CURLE_OPERATION_TIMEDOUT
        {67, 535, "Login denied", 3},                  // CURLE_LOGIN_DENIED
        {55, 550, "RCPT failed: 550", 14},             // CURLE_SEND_ERROR
        {55, 552, "MAIL failed: 552", 18},             // size refused at MAIL FROM
        {8, 552, "", 18},                              // CURLE_WEIRD_SERVER_REPLY after the data
        {55, 553, "MAIL failed: 553", 2},              // the sender refused
        {1, 0, "Protocol \"http\" not supported", 2},  // CURLE_UNSUPPORTED_PROTOCOL
    };
    for (const Case& c : cases)
        EXPECT_EQ(mail::SmtpResult(c.curlCode, c.reply, c.error), c.result) << c.error;
}

TEST(SmtpLoopbackTest, OnlyThisMachineMaySeeAPasswordWithoutTls) {
    struct Case {
        const char* url;
        bool loopback;
    };
    // The whole 127 block and ::1 count as this machine. 127.0.0.1.example.net starts with the
    // same digits but is a name that may lead anywhere, so comparing prefixes would not do. Text
    // that is no URL counts as remote, the stricter answer.
    const Case cases[] = {
        {"smtp://localhost:25", true},
        {"smtp://127.0.0.1:2525", true},
        {"smtp://127.8.9.10", true},
        {"smtp://[::1]:25", true},
        {"smtp://smtp.example.net:587", false},
        {"smtp://127.0.0.1.example.net:25", false},
        {"smtp://10.0.0.1:25", false},
        {"not a url", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mail::IsLoopbackUrl(c.url), c.loopback) << c.url;
}

// The libraries behind the mails come in a module of their own, which the
// game loads from beside itself (the build tree) or from the install's
// lib/vortle/modules.
TEST(MailKitTest, TheModuleLoadsOnFirstUseAndIsFoundWhereAnInstallPutsIt) {
    const mail::MailKit* kit = mail::LoadMailKit();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->abi, mail::kMailKitAbi);
    // A second call must return the same pointer, so callers share one loaded module.
    EXPECT_EQ(mail::LoadMailKit(), kit);
    // The order is part of the check: beside the program first, then the install's module folder.
    // Paths compare by their elements, so a result spelled /opt/game/bin/../lib would not be
    // equal.
    const std::vector<std::filesystem::path> expected = {
        "/opt/game/bin/libvortle_mailkit.so", "/opt/game/lib/vortle/modules/libvortle_mailkit.so"};
    EXPECT_EQ(mail::MailKitCandidates("/opt/game/bin"), expected);
}

}  // namespace
