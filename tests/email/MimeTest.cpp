// The message as it goes out, taken apart again with GMime; and the checks
// every real send makes before anything leaves the machine.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "MailFixture.h"
#include "SmtpServer.h"
#include "mail/MailBackends.h"

namespace {

using testmail::ParsedMail;
using testmail::ParseMail;

// Holds what mail handling tends to change: a line of over 400 characters invites wrapping, a
// leading dot is doubled and undoubled by SMTP, a line starting with "From " may be quoted in
// mailbox files, and the blank after the last CR LF may be trimmed. The SMTP-form tests compare it
// byte for byte.
const std::string kBody =
    "First line.\r\n\r\n" + std::string(400, 'v') +
    " a very long paragraph\r\n.a line with a leading dot\r\nFrom the start\r\n ";
// Bytes no text encoding would survive: NUL, CR LF, high bytes.
const std::string kAttachment = std::string("VTL\0\r\n\x80\xff end", 13);

// The second recipient is the blind one (flag true). Only PrepareMessage needs a real path;
// BuildMimeMessage is handed the attachment's bytes as an argument, so its tests pass a path such
// as "unused".
mail::Message MoveMessage(const std::filesystem::path& file) {
    return {{{"alice@mail.example", false}, {"stats@publisher.example", true}},
            "QIRO Vortle Email - It's your move :)",
            kBody,
            file.string(),
            "turn.vtl"};
}

class MimeTest : public MailTest {};

TEST_F(MimeTest, SmtpFormHasTheHeadersTheTextAndTheAttachmentButNoBcc) {
    const std::string bytes = mail::BuildMimeMessage(MoveMessage("unused"), "me@home.example",
                                                     kAttachment, mail::MimeForm::kSmtp);
    const ParsedMail m = ParseMail(bytes);
    ASSERT_TRUE(m.parsed);
    EXPECT_EQ(m.from, "me@home.example");
    EXPECT_EQ(m.to, std::vector<std::string>{"alice@mail.example"});
    EXPECT_TRUE(m.bcc.empty());
    // Searches the raw bytes rather than the parsed headers, so the blind address would show up
    // under whatever header it was written.
    EXPECT_EQ(bytes.find("stats@publisher.example"), std::string::npos);
    EXPECT_EQ(m.subject, "QIRO Vortle Email - It's your move :)");
    EXPECT_FALSE(m.date.empty());
    EXPECT_NE(m.messageId.find("@home.example"), std::string::npos);
    EXPECT_EQ(m.topType, "multipart/mixed");
    EXPECT_EQ(m.bodyType, "text/plain");
    EXPECT_EQ(m.bodyCharset, "utf-8");
    EXPECT_EQ(m.body, kBody);
    EXPECT_EQ(m.attachmentCount, 1);
    EXPECT_EQ(m.attachmentName, "turn.vtl");
    EXPECT_EQ(m.attachmentType, "application/x-vortle-email");
    EXPECT_EQ(m.attachmentEncoding, "base64");
    EXPECT_EQ(m.attachmentBytes, kAttachment);
}

TEST_F(MimeTest, SmtpFormLinesEndInCrLfAndStayShort) {
    const std::string bytes = mail::BuildMimeMessage(MoveMessage("unused"), "me@home.example",
                                                     kAttachment, mail::MimeForm::kSmtp);
    // Walks from line feed to line feed. end - start counts the carriage return but not the line
    // feed, so 998 leaves room for 997 characters of text. The check on end must stop the test:
    // npos + 1 wraps to 0 and the walk would start over.
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(bytes[end - 1], '\r') << "line at " << start;
        EXPECT_LE(end - start, 998u);
        start = end + 1;
    }
}

TEST_F(MimeTest, SendmailFormKeepsTheBccForSendmailToReadAndStrip) {
    const std::string bytes = mail::BuildMimeMessage(MoveMessage("unused"), "me@home.example",
                                                     kAttachment, mail::MimeForm::kSendmail);
    // No carriage return may appear anywhere, yet the attachment, which contains one, comes back
    // whole below because it travels encoded.
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    const ParsedMail m = ParseMail(bytes);
    EXPECT_EQ(m.to, std::vector<std::string>{"alice@mail.example"});
    EXPECT_EQ(m.bcc, std::vector<std::string>{"stats@publisher.example"});
    EXPECT_EQ(m.attachmentBytes, kAttachment);
}

TEST_F(MimeTest, WithoutAnAttachmentTheMessageIsOneTextPart) {
    mail::Message message = MoveMessage("");
    message.attachmentPath.clear();
    message.attachmentName.clear();
    const ParsedMail m =
        ParseMail(mail::BuildMimeMessage(message, "me@home.example", "", mail::MimeForm::kSmtp));
    EXPECT_EQ(m.topType, "text/plain");
    EXPECT_EQ(m.body, kBody);
    EXPECT_EQ(m.attachmentCount, 0);
}

TEST_F(MimeTest, TheScoresFileHasItsOwnType) {
    mail::Message message = MoveMessage("");
    // The path stays empty and there is still an attachment, so the name is what counts. turn.vtl
    // gave x-vortle-email above; scores.vsc gives x-vortle-scores.
    message.attachmentName = "scores.vsc";
    const ParsedMail m = ParseMail(
        mail::BuildMimeMessage(message, "me@home.example", "scores", mail::MimeForm::kSmtp));
    EXPECT_EQ(m.attachmentName, "scores.vsc");
    EXPECT_EQ(m.attachmentType, "application/x-vortle-scores");
}

TEST_F(MimeTest, AttachmentMissingOrUnreadable) {
    std::string bytes;
    const std::filesystem::path missing = root / "nothing.vtl";
    // 11 means the file is not there; 12 means something is there but cannot be read.
    EXPECT_EQ(mail::PrepareMessage(MoveMessage(missing), &bytes), 11);
    EXPECT_EQ(mail::PrepareMessage(MoveMessage(root), &bytes), 12);  // a folder
    const std::filesystem::path file = root / "turn.vtl";
    WriteFile(file, kAttachment);
    EXPECT_EQ(mail::PrepareMessage(MoveMessage(file), &bytes), 0);
    EXPECT_EQ(bytes, kAttachment);
    // Root can read a file whatever its mode, so the case without permissions runs only for other
    // users.
    if (::geteuid() != 0) {
        ::chmod(file.c_str(), 0);
        EXPECT_EQ(mail::PrepareMessage(MoveMessage(file), &bytes), 12);
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct AddressCase {
    const char* name;
    const char* address;
    bool plain;
};
// The refused addresses would change meaning further on: a leading dash reads as an option on a
// command line, a CR LF starts a new header or SMTP command, and a comma makes two recipients out
// of one.
const AddressCase kAddresses[] = {
    {"Plain", "alice@mail.example", true},
    {"PlusAndDots", "a.b+vortle@sub.mail.example", true},
    {"Empty", "", false},
    {"NoAt", "alice", false},
    {"TwoAts", "a@b@c.example", false},
    {"NothingBeforeAt", "@mail.example", false},
    {"NothingAfterAt", "alice@", false},
    {"LeadingDash", "--attach=/etc/passwd@x.example", false},
    {"Blank", "alice smith@mail.example", false},
    {"HeaderInjection", "a@b.example\r\nBcc: c@d.example", false},
    {"SmtpInjection", "a@b.example>\r\nRCPT TO:<c@d.example", false},
    {"AngleBrackets", "<a@b.example>", false},
    {"Comma", "a@b.example,c@d.example", false},
    {"NonAscii", "\xc3\xa9@b.example", false},
};

class AddressTest : public MailTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressTest, OnlyPlainAddressesAreMailed) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(mail::IsPlainAddress(c.address), c.plain);
    // One visible recipient and no attachment: the address is the only thing left that can fail,
    // and 25 is the result for it.
    mail::Message message{{{c.address, false}}, "s", "b", "", ""};
    std::string bytes;
    EXPECT_EQ(mail::PrepareMessage(message, &bytes), c.plain ? 0 : 25);
}

INSTANTIATE_TEST_SUITE_P(Mail, AddressTest, ::testing::ValuesIn(kAddresses),
                         [](const ::testing::TestParamInfo<AddressCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
