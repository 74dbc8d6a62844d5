// The [mail] and [publisher] tables of vortle.toml, and how the transport
// is chosen when the file names none.

#include <unistd.h>

#include <string>

#include "MailFixture.h"
#include "app/Config.h"
#include "mail/MailSettings.h"
#include "storage/Publisher.h"

namespace {

// Runs each test against a real vortle.toml on disk, inside the fresh home that the base fixture
// makes. Since that fixture also resets the global settings, nothing applied by one test reaches
// the next.
class MailConfigTest : public MailTest {
  protected:
    // A second call in the same test replaces the whole file, so no key from an earlier text
    // remains.
    Config Load(const std::string& text, std::string* error) {
        const std::filesystem::path file = configHome / "vortle" / "vortle.toml";
        WriteFile(file, text);
        return LoadConfig(file, error);
    }
};

TEST_F(MailConfigTest, DefaultsWhenTheFileIsMissing) {
    std::string error;
    // Nothing has written the file, yet the error must stay empty: a missing configuration is a
    // normal state. The empty transport is what leaves the choice to ChosenTransport.
    const Config c = LoadConfig(configHome / "vortle" / "vortle.toml", &error);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(c.mail.transport, "");
    EXPECT_EQ(c.mail.smtpUrl, "smtp://localhost:25");
    EXPECT_EQ(c.mail.sendmailCommand, "/usr/sbin/sendmail");
    EXPECT_EQ(c.publisher.statsMailbox, "");
    EXPECT_EQ(c.publisher.scoreMailbox, "scores@vortle.example");
    EXPECT_EQ(c.publisher.fastDownloadUrl, "https://vortle.example/pc/vt_fast.exe");
    EXPECT_EQ(c.publisher.soundPackUrl, "https://vortle.example/pc/vt_pack1.exe");
    EXPECT_EQ(c.publisher.topScoresPageUrl, "https://vortle.example/scores/top_scores.htm");
    EXPECT_EQ(c.publisher.publisherSiteName, "vortle.example");
}

// The values with a default checked above all differ from it here, so a key that is skipped shows
// up as a failure.
TEST_F(MailConfigTest, EveryKeyIsReadAndApplied) {
    std::string error;
    const Config c = Load(R"([mail]
transport = "smtp"
from = "me@home.example"
smtp_url = "smtps://mail.example.net:465"
smtp_user = "me"
smtp_password_command = "pass show mail/me"
sendmail_command = "/usr/bin/msmtp -a work"

[publisher]
score_mailbox = "scores@pub.example"
stats_mailbox = "stats@pub.example"
site_url = "https://pub.example/"
site_name = "pub.example"
fast_download_url = "https://pub.example/pc/vt_fast.exe"
sound_pack_url = "https://pub.example/pc/vt_pack1.exe"
top_scores_page_url = "https://pub.example/scores/top_scores.htm"

[display]
scale = 2
)",
                          &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(c.displayScale, 2);
    // Until this call the values live only in c; the checks below read the globals that the mail
    // and publisher code share.
    ApplyConfig(c);
    EXPECT_EQ(mail::settings.transport, "smtp");
    EXPECT_EQ(mail::settings.from, "me@home.example");
    EXPECT_EQ(mail::settings.smtpUrl, "smtps://mail.example.net:465");
    EXPECT_EQ(mail::settings.smtpUser, "me");
    EXPECT_EQ(mail::settings.smtpPasswordCommand, "pass show mail/me");
    EXPECT_EQ(mail::settings.sendmailCommand, "/usr/bin/msmtp -a work");
    EXPECT_EQ(publisherSettings.scoreMailbox, "scores@pub.example");
    EXPECT_EQ(publisherSettings.statsMailbox, "stats@pub.example");
    EXPECT_EQ(publisherSettings.publisherSiteUrl, "https://pub.example/");
    EXPECT_EQ(publisherSettings.publisherSiteName, "pub.example");
    EXPECT_EQ(publisherSettings.fastDownloadUrl, "https://pub.example/pc/vt_fast.exe");
    EXPECT_EQ(publisherSettings.soundPackUrl, "https://pub.example/pc/vt_pack1.exe");
    EXPECT_EQ(publisherSettings.topScoresPageUrl, "https://pub.example/scores/top_scores.htm");
}

TEST_F(MailConfigTest, BadValuesKeepTheirDefaultsAndAreReported) {
    struct Case {
        const char* text;
        const char* reported;
    };
    // One case each for an unknown word, a number where a text is needed, and a key that is
    // refused outright.
    const Case cases[] = {
        {"[mail]\ntransport = \"pigeon\"\n", "[mail] transport must be"},
        {"[mail]\nsmtp_url = 25\n", "[mail] smtp_url must be a text"},
        {"[mail]\nsmtp_password = \"hunter2\"\n", "smtp_password is not read"},
    };
    for (const Case& c : cases) {
        std::string error;
        const Config config = Load(c.text, &error);
        EXPECT_NE(error.find(c.reported), std::string::npos) << error;
        // The third case puts this word in the file as a password; the report may name the key but
        // must not repeat its value.
        EXPECT_EQ(error.find("hunter2"), std::string::npos);
        EXPECT_EQ(config.mail.transport, "");
        EXPECT_EQ(config.mail.smtpUrl, "smtp://localhost:25");
    }
}

// The send refuses such an address and says why; the start says so too,
// without the password.
TEST_F(MailConfigTest, CredentialsInTheServerAddressAreReported) {
    std::string error;
    const Config config =
        Load("[mail]\nsmtp_url = \"smtp://alice:hunter2@mail.example:587\"\n", &error);
    EXPECT_NE(error.find("[mail] smtp_url holds a user name or a password"), std::string::npos)
        << error;
    EXPECT_NE(error.find("smtp_user"), std::string::npos) << error;
    EXPECT_NE(error.find("smtp_password_command"), std::string::npos) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    EXPECT_EQ(config.mail.smtpUrl, "smtp://alice:hunter2@mail.example:587");
}

TEST_F(MailConfigTest, TransportChosenByWhatIsInstalled) {
    mail::MailSettings s;
    // The added argument checks that the command is split before the program is looked for; no
    // file is called "sendmail -oi".
    s.sendmailCommand = WriteScript("sendmail", "exit 0\n").string() + " -oi";
    EXPECT_EQ(mail::ChosenTransport(s), "sendmail");
    // This path is never created, so the choice has to move on to xdg-email, found through the
    // private bin folder on PATH.
    s.sendmailCommand = (root / "no-sendmail").string();
    WriteScript("xdg-email", "exit 0\n");
    EXPECT_EQ(mail::ChosenTransport(s), "compose");
    ::setenv("PATH", (root / "empty").c_str(), 1);
    // PATH now names a folder that does not exist, which hides the fake xdg-email and also one the
    // system may have. With neither program in reach, smtp is what remains.
    EXPECT_EQ(mail::ChosenTransport(s), "smtp");
    // Both programs are still out of reach, so this answer can come only from the named transport,
    // which wins over the search.
    s.transport = "compose";
    EXPECT_EQ(mail::ChosenTransport(s), "compose");
}

TEST_F(MailConfigTest, SenderDefaultsToLoginAtHost) {
    mail::MailSettings s;
    const std::string from = mail::SenderAddress(s);
    // Zero-filled and passed one byte short, so the name stays terminated even if gethostname cuts
    // it off.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Without an '@', find gives npos and npos + 1 wraps to 0, so the whole address would be
    // compared with the host name and fail.
    EXPECT_EQ(from.substr(from.find('@') + 1), host);
    // An '@' at index 0 would mean an empty login name.
    EXPECT_GT(from.find('@'), 0u);
    s.from = "me@home.example";
    EXPECT_EQ(mail::SenderAddress(s), "me@home.example");
}

}  // namespace
