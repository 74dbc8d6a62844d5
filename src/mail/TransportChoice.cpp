// The desktop's transports, as the settings choose them.

#include "mail/MailBackends.h"

namespace mail {

std::unique_ptr<Transport> TransportFor(const MailSettings& mailSettings) {
    const std::string name = ChosenTransport(mailSettings);
    if (name == "sendmail")
        return std::make_unique<SendmailTransport>(mailSettings);
    if (name == "compose")
        return std::make_unique<ComposeTransport>();
    return std::make_unique<SmtpTransport>(mailSettings);
}

}  // namespace mail
