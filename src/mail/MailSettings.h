#pragma once

#include <chrono>
#include <string>

// How the game sends mail: the [mail] table of vortle.toml.

namespace mail {

struct MailSettings {
    // "smtp", "sendmail" or "compose"; empty: chosen by what is installed.
    std::string transport;
    // The sender's address; empty: the login name at the host name.
    std::string from;
    // smtp:// (STARTTLS when the server offers it) or smtps://.
    std::string smtpUrl = "smtp://localhost:25";
    // Empty: no authentication.
    std::string smtpUser;
    // A program and its arguments, separated by blanks (no shell), whose
    // first output line is the password. The password is never stored.
    std::string smtpPasswordCommand;
    // The sendmail-compatible program, possibly with arguments of its own.
    std::string sendmailCommand = "/usr/sbin/sendmail";
};

// The one copy the transports read; start-up fills it from the configuration.
inline MailSettings settings;

// How long a send may wait. Not configurable: tests shorten them.
struct SendBounds {
    // For the SMTP server to accept the connection and greet.
    std::chrono::milliseconds connect{15000};
    // For the whole SMTP send, every reply of the server included.
    std::chrono::milliseconds whole{60000};
    // For each program a send waits for: the password command, the sendmail
    // program, xdg-email. Then it and every process it started are killed.
    std::chrono::milliseconds program{60000};
};
inline SendBounds sendBounds;

// The transport names the settings accept.
bool IsTransportName(const std::string& name);

// The transport a send uses: the configured one, else "sendmail" when the
// sendmail program exists, else "compose" when xdg-email is on PATH, else
// "smtp".
std::string ChosenTransport(const MailSettings& mailSettings);

// Whether a mail server address carries a user name or a password
// (smtp://user:password@host): the game never sends those.
bool UrlHasCredentials(const std::string& url);

// The configured sender, or the login name at the host name.
std::string SenderAddress(const MailSettings& mailSettings);

}  // namespace mail
