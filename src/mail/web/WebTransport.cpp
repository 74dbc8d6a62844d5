// Mail from a browser page: a page cannot send mail itself, so the player
// does. The attachment is offered as a download, the player's mail program
// opens through a mailto: link with the recipients, the subject and the
// body of the mail, and a "Copy" button puts the attachment's text on the
// clipboard for webmail. The page's dialog stays until the player closes it.

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "mail/MailBackends.h"

extern "C" {
// Suspends until the player has closed the hand-over dialog (Asyncify).
void web_offer_mail(const char* to, const char* bcc, const char* subject, const char* body,
                    const char* attachment, int attachmentSize, const char* attachmentName);
}

namespace mail {

namespace {

constexpr char kAttachLine[] = "\r\n\r\nPlease attach the file %s that your browser saved.\r\n";

class WebTransport : public Transport {
  public:
    Delivery Send(const Message& message) override {
        std::string attachment;
        if (const int prepared = PrepareMessage(message, &attachment); prepared != 0)
            return prepared;
        std::string to, bcc;
        for (const Recipient& r : message.recipients) {
            std::string& list = r.blindCopy ? bcc : to;
            list += (list.empty() ? "" : ",") + r.address;
        }
        std::string body = message.body;
        if (!message.attachmentName.empty()) {
            char line[256];
            std::snprintf(line, sizeof line, kAttachLine, message.attachmentName.c_str());
            body += line;
        }
        web_offer_mail(to.c_str(), bcc.c_str(), message.subject.c_str(), body.c_str(),
                       attachment.data(), static_cast<int>(attachment.size()),
                       message.attachmentName.c_str());
        return 0;
    }
};

}  // namespace

std::unique_ptr<Transport> TransportFor(const MailSettings&) {
    return std::make_unique<WebTransport>();
}

}  // namespace mail
