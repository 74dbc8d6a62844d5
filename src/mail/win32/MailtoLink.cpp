// The mail written out as a mailto: link, for the player's own mail program
// or webmail when no mail program answers Simple MAPI.

#include "mail/win32/MailtoLink.h"

namespace mail {

namespace {

// Text as a mailto: link carries it: every byte but the unreserved ones
// percent-encoded (UTF-8).
std::string LinkText(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~' || c == '@') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The length of the UTF-8 character that starts with byte c.
std::size_t CharacterLength(unsigned char c) {
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

}  // namespace

std::string MailtoLink(const Message& message, const std::string& endLine) {
    std::string to, bcc;
    for (const Recipient& r : message.recipients) {
        std::string& list = r.blindCopy ? bcc : to;
        list += (list.empty() ? "" : ",") + LinkText(r.address);
    }
    std::string link = "mailto:" + to + "?subject=" + LinkText(message.subject);
    if (!bcc.empty())
        link += "&bcc=" + bcc;
    link += "&body=";
    const std::string end = LinkText(endLine);
    const std::string& body = message.body;
    for (std::size_t i = 0; i < body.size();) {
        const std::size_t n = CharacterLength(static_cast<unsigned char>(body[i]));
        const std::string encoded = LinkText(body.substr(i, n));
        if (link.size() + encoded.size() + end.size() > kMaxMailtoLink)
            break;
        link += encoded;
        i += n;
    }
    return link + end;
}

}  // namespace mail
