// The desktop's transports, as the settings choose them.

#include <pwd.h>
#include <unistd.h>

#include <climits>

#include "mail/MailBackends.h"

namespace mail {

namespace {

std::string LoginName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    return "vortle";
}

std::string HostName() {
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
        return "localhost";
    return host;
}

}  // namespace

std::string ChosenTransport(const MailSettings& mailSettings) {
    if (IsTransportName(mailSettings.transport))
        return mailSettings.transport;
    const std::vector<std::string> sendmail = SplitCommand(mailSettings.sendmailCommand);
    if (!sendmail.empty() && ProgramExists(sendmail.front()))
        return "sendmail";
    if (ProgramExists("xdg-email"))
        return "compose";
    return "smtp";
}

std::string SenderAddress(const MailSettings& mailSettings) {
    if (!mailSettings.from.empty())
        return mailSettings.from;
    return LoginName() + "@" + HostName();
}

std::unique_ptr<Transport> TransportFor(const MailSettings& mailSettings) {
    const std::string name = ChosenTransport(mailSettings);
    if (name == "sendmail")
        return std::make_unique<SendmailTransport>(mailSettings);
    if (name == "compose")
        return std::make_unique<ComposeTransport>();
    return std::make_unique<SmtpTransport>(mailSettings);
}

}  // namespace mail
