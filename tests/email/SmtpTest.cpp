// The SMTP transport against a real mail server on this machine.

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

using testmail::SmtpServer;

class SmtpTest : public MailTest {
  protected:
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
        EXPECT_TRUE(server->Start()) << server->Error();
        mail::settings.smtpUrl = server->Url();
        return *server;
    }
    std::string ShownText() const {
        return platform->messages.empty() ? std::string() : platform->messages.back().text;
    }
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
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mailFrom, "sender@home.example");
    EXPECT_EQ(received[0].rcptTos,
              (std::vector<std::string>{"player1@mail.example", "player3@mail.example",
                                        "stats@publisher.example"}));
    EXPECT_EQ(received[0].data.find("stats@publisher.example"), std::string::npos);
    const testmail::ParsedMail m = testmail::ParseMail(received[0].data);
    EXPECT_EQ(m.from, "sender@home.example");
    EXPECT_EQ(m.to, (std::vector<std::string>{"player1@mail.example", "player3@mail.example"}));
    EXPECT_TRUE(m.bcc.empty());
    EXPECT_EQ(m.subject, "QIRO Vortle Game Summary");
    EXPECT_EQ(m.body, GameSummaryBody());
}

TEST_F(SmtpTest, YourMoveCarriesTheTurnFile) {
    Serve();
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
    server->Stop();
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    EXPECT_EQ(ShownText().rfind("The QIRO Vortle Email Game could not be started.  Error Code "
                                "23: Network Failure.",
                                0),
              0u)
        << ShownText();
}

TEST_F(SmtpTest, ARefusedRecipientIsAnUnknownRecipient) {
    SmtpServer::Options options;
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
    options.sizeLimit = 300;
    Serve(options);
    EXPECT_EQ(ReportEmailMail(SendNewGameMail()), 0);
    EXPECT_NE(ShownText().find("Error Code 18: Text too long."), std::string::npos) << ShownText();
}

struct LogonCase {
    const char* name;
    const char* passwordScript;  // the password command's script
    int sent;
};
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
        EXPECT_EQ(ShownText().find("wrong"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Mail, SmtpLogonTest, ::testing::ValuesIn(kLogons),
                         [](const ::testing::TestParamInfo<LogonCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SmtpTest, AMissingAttachmentSendsNothing) {
    Serve();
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
    EXPECT_EQ(mail::LoadMailKit(), kit);
    const std::vector<std::filesystem::path> expected = {
        "/opt/game/bin/libvortle_mailkit.so", "/opt/game/lib/vortle/modules/libvortle_mailkit.so"};
    EXPECT_EQ(mail::MailKitCandidates("/opt/game/bin"), expected);
}

}  // namespace
