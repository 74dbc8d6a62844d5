// The mailto: link of a mail that no mail program took: the recipients, the subject and the
// body percent-encoded, the line asking to attach the file at its end, and a long body cut short
// at a character so that the link stays within what the shell takes.

#include <gtest/gtest.h>

#include <string>

#include "mail/win32/MailtoLink.h"

namespace {

const std::string kEnd = "\r\n\r\nPlease attach the file turn.vtl that is shown in Explorer.\r\n";

// The decoded text of a link's body: the bytes of every %XX, the others as they are.
std::string DecodedBody(const std::string& link) {
    const std::size_t at = link.find("&body=");
    std::string out;
    for (std::size_t i = at + 6; i < link.size(); ++i) {
        if (link[i] == '%') {
            out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += link[i];
        }
    }
    return out;
}

TEST(MailtoLinkTest, AShortMailGoesWhole) {
    mail::Message m;
    m.recipients = {
        {"ann@example.org", false}, {"bob@example.org", false}, {"stats@example.org", true}};
    m.subject = "It's your move :)";
    m.body = "Hi, Ann!\r\n";
    EXPECT_EQ(mail::MailtoLink(m, "\r\nEnd."),
              "mailto:ann@example.org,bob@example.org?subject=It%27s%20your%20move%20%3A%29"
              "&bcc=stats@example.org&body=Hi%2C%20Ann%21%0D%0A%0D%0AEnd.");
}

struct LongBodyCase {
    const char* name;
    std::string piece;  // repeated to make the body
};

TEST(MailtoLinkTest, ALongBodyIsCutAtACharacterAndTheLastLineStays) {
    const LongBodyCase cases[] = {
        {"plain words", "Are you winning?? "},
        {"letters of two bytes", "\xc3\xa9t\xc3\xa9 "},
        {"letters of three bytes", "\xe2\x82\xac"},
    };
    for (const LongBodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        mail::Message m;
        m.recipients = {{"player1@example.org", false}};
        m.subject = "QIRO Vortle Email - It's your move :)";
        for (int i = 0; i < 300; ++i)
            m.body += c.piece;
        const std::string link = mail::MailtoLink(m, kEnd);
        EXPECT_LE(link.size(), mail::kMaxMailtoLink);
        // No more than one character more would have fitted.
        EXPECT_GT(link.size() + 9, mail::kMaxMailtoLink);
        const std::string body = DecodedBody(link);
        ASSERT_GE(body.size(), kEnd.size());
        EXPECT_EQ(body.substr(body.size() - kEnd.size()), kEnd);
        const std::string kept = body.substr(0, body.size() - kEnd.size());
        ASSERT_LT(kept.size(), m.body.size());
        EXPECT_EQ(m.body.compare(0, kept.size(), kept), 0);
        // The next byte starts a character: none is cut in two.
        EXPECT_NE(static_cast<unsigned char>(m.body[kept.size()]) & 0xC0, 0x80);
    }
}

}  // namespace
