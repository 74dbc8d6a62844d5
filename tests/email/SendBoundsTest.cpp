// Every wait of a send has a bound: a mail server that stops answering at
// any point, and a password, sendmail or xdg-email program that never ends
// (with a child of its own), end the send within its time, and nothing the
// game started outlives it. The bounds are shortened here; the turn of a
// "your move" mail is kept where it survives before the send starts.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MailFixture.h"
#include "Processes.h"
#include "SmtpServer.h"
#include "mail/Mail.h"
#include "mail/MailBackends.h"
#include "mail/MailSettings.h"
#include "mail/MailText.h"
#include "mail/MailTransport.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Far below what an unbounded wait takes (libcurl's own reply limit is
// minutes; a stuck program is for ever), far above the bounds set here.
constexpr auto kEndedInTime = std::chrono::seconds(20);

class SendBoundsTest : public MailTest {
  protected:
    void SetUp() override {
        MailTest::SetUp();
        SeatPlayers({0, 0});
        mail::settings.from = "sender@home.example";
        mail::sendBounds.connect = milliseconds(1000);
        mail::sendBounds.whole = milliseconds(1500);
        mail::sendBounds.program = milliseconds(1000);
    }
    void TearDown() override {
        mail::sendBounds = mail::SendBounds{};
        MailTest::TearDown();
    }
    // Sends the "your move" mail to seat 2 with a turn file in place; returns
    // what happened and how long it took.
    mail::SendResult SendMove(Clock::duration* took) {
        WriteFile(plat::Paths::EmailGameFile(), "turn bytes");
        const Clock::time_point start = Clock::now();
        mail::SendResult result = SendKeptYourMoveMail(2);
        *took = Clock::now() - start;
        return result;
    }
    std::vector<fs::path> Unsent() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(UnsentTurnFolder(), ec))
            files.push_back(entry.path());
        return files;
    }
    // Waits until a killed process, named by its number, is gone.
    static bool EndsSoon(const std::string& pidText) {
        return ProcessEndsSoon(static_cast<pid_t>(std::stol(pidText)));
    }
};

struct Stall {
    const char* at;        // where the server stops answering
    const char* happened;  // the line the failure's box ends with
};
const Stall kStalls[] = {
    {"greeting", "The mail server never answered: nothing came from it within 1 second."},
    {"mail", "The mail server stopped answering, and the send was given up after 2 seconds."},
    {"data", "The mail server stopped answering, and the send was given up after 2 seconds."},
};

class StalledServerTest : public SendBoundsTest, public ::testing::WithParamInterface<Stall> {};

TEST_P(StalledServerTest, TheSendEndsAsANetworkFailureAndTheTurnIsKept) {
    testmail::SmtpServer::Options options;
    options.stall = GetParam().at;
    testmail::SmtpServer server(root / "smtp", options);
    ASSERT_TRUE(server.Start()) << server.Error();
    mail::settings.transport = "smtp";
    mail::settings.smtpUrl = server.Url();

    Clock::duration took{};
    const mail::SendResult result = SendMove(&took);
    EXPECT_EQ(result.code, 23) << result.text;
    // The box keeps its text, then says what happened.
    EXPECT_EQ(result.text.rfind("The Vortle email move could not be sent.  Error Code 23: Network "
                                "Failure.",
                                0),
              0u)
        << result.text;
    EXPECT_EQ(result.text.substr(result.text.size() - std::strlen(GetParam().happened) - 2),
              "\n" + std::string(GetParam().happened) + "\n")
        << result.text;
    // The whole send's bound holds, whatever the server stopped answering.
    EXPECT_LT(took, mail::sendBounds.whole + milliseconds(1500));
    EXPECT_GE(took, milliseconds(900));  // it did wait for the server
    const std::vector<fs::path> kept = Unsent();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(result.keptTurnFile, kept[0]);
    EXPECT_EQ(ReadFile(kept[0]), "turn bytes");
}

INSTANTIATE_TEST_SUITE_P(Mail, StalledServerTest, ::testing::ValuesIn(kStalls),
                         [](const ::testing::TestParamInfo<Stall>& info) {
                             return std::string(info.param.at);
                         });

struct StuckProgram {
    const char* name;
    const char* transport;
    int result;
    const char* fixedText;  // the code's text of the failure table
    const char* happened;   // the line the box ends with; %s: the program
};
const StuckProgram kStuckPrograms[] = {
    {"Sendmail", "sendmail", 2, ": General Email Failure.",
     "The mail program (%s) did not finish within 1 second and was stopped."},
    {"PasswordCommand", "smtp", 3, ": Mail Logon Failure.",
     "The password program (smtp_password_command) did not answer within 1 second and was "
     "stopped: no password went to the mail server."},
    {"XdgEmail", "compose", 2, ": General Email Failure.",
     "The desktop's mail program (xdg-email) did not finish within 1 second and was stopped."},
};

class StuckProgramTest : public SendBoundsTest,
                         public ::testing::WithParamInterface<StuckProgram> {};

// The program starts a child that would run for ever too, then never ends.
TEST_P(StuckProgramTest, IsEndedWithItsChildrenAndTheSendFails) {
    const StuckProgram& p = GetParam();
    const fs::path pids = root / "pids";
    const std::string body = "sleep 1000 &\necho $! >> '" + pids.string() + "'\necho $$ >> '" +
                             pids.string() + "'\nexec sleep 1000\n";
    mail::settings.transport = p.transport;
    mail::settings.sendmailCommand = WriteScript("stuck-sendmail", body).string();
    mail::settings.smtpUser = "mailer";
    mail::settings.smtpPasswordCommand = WriteScript("stuck-password", body).string();
    mail::settings.smtpUrl = "smtp://127.0.0.1:9";  // never reached
    WriteScript("xdg-email", body);

    Clock::duration took{};
    const mail::SendResult result = SendMove(&took);
    EXPECT_EQ(result.code, p.result) << result.text;
    EXPECT_NE(result.text.find(p.fixedText), std::string::npos) << result.text;
    char happened[512];
    std::snprintf(happened, sizeof happened, p.happened, mail::settings.sendmailCommand.c_str());
    EXPECT_EQ(result.text.substr(result.text.size() - std::strlen(happened) - 2),
              "\n" + std::string(happened) + "\n")
        << result.text;
    EXPECT_LT(took, kEndedInTime);
    std::ifstream in(pids);
    std::string pid;
    int count = 0;
    while (std::getline(in, pid)) {
        ++count;
        EXPECT_TRUE(EndsSoon(pid)) << "process " << pid << " outlived the send";
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Unsent().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Mail, StuckProgramTest, ::testing::ValuesIn(kStuckPrograms),
                         [](const ::testing::TestParamInfo<StuckProgram>& info) {
                             return std::string(info.param.name);
                         });

// A password program that prints far more than a password: the first line
// is taken, the rest read and dropped, and the send goes on.
TEST_F(SendBoundsTest, ALongPasswordOutputIsReadToItsEnd) {
    testmail::SmtpServer::Options options;
    options.user = "mailer";
    options.password = "s3cret pass";
    testmail::SmtpServer server(root / "smtp", options);
    ASSERT_TRUE(server.Start()) << server.Error();
    mail::settings.transport = "smtp";
    mail::settings.smtpUrl = server.Url();
    mail::settings.smtpUser = "mailer";
    mail::settings.smtpPasswordCommand =
        WriteScript("chatty-password",
                    "printf 's3cret pass\\n'\nhead -c 20000 /dev/zero | tr '\\0' x\n")
            .string();
    mail::sendBounds.program = std::chrono::seconds(20);  // a slow machine is not a stuck program
    const mail::SendResult result = SendNewGameMail();
    EXPECT_TRUE(result.Sent()) << result.text;
    EXPECT_EQ(server.Messages().size(), 1u);
}

TEST_F(SendBoundsTest, ProgramOutputIsCappedAndItsFirstLineKept) {
    mail::OutputBuffer out;
    const plat::ProgramResult run = mail::RunBoundedProgram(
        {"sh", "-c", "printf 'first\\r\\nsecond\\n'; head -c 20000 /dev/zero | tr '\\0' y"},
        milliseconds(5000), nullptr, &out);
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_EQ(out.Size(), mail::OutputBuffer::kCapacity);
    out.KeepFirstLine();
    EXPECT_EQ(std::string(out.CString()), "first");
}

// Watches the unsent folder at the moment the mail goes out.
class WatchingTransport : public mail::RecordingTransport {
  public:
    mail::Delivery Send(const mail::Message& message) override {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(UnsentTurnFolder(), ec))
            keptDuringSend.push_back(MailTest::ReadFile(entry.path()));
        return RecordingTransport::Send(message);
    }
    std::vector<std::string> keptDuringSend;
};

TEST_F(SendBoundsTest, TheTurnIsKeptBeforeTheSendAndDroppedOnceSent) {
    auto watching = std::make_unique<WatchingTransport>();
    WatchingTransport& transport = *watching;
    mail::SetTransport(std::move(watching));
    Clock::duration took{};
    const mail::SendResult result = SendMove(&took);
    ASSERT_TRUE(result.Sent());
    EXPECT_EQ(transport.keptDuringSend, std::vector<std::string>{"turn bytes"});
    EXPECT_TRUE(Unsent().empty());
    EXPECT_TRUE(result.keptTurnFile.empty());
}

}  // namespace
