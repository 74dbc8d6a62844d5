#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "mail/MailTransport.h"

// The part of the mail library that needs libcurl and GMime lives in a module
// of its own, vortle_mailkit, which is loaded the first time a mail is built
// or sent: the game starts without those libraries and the many they bring.
// Everything the module needs comes in its arguments; it keeps no settings.

namespace mail {

// Who sees the blind copies: an SMTP submission leaves the Bcc header out
// (the envelope carries those recipients) and uses CR LF line ends; a
// sendmail program run with -t reads the recipients from the headers, Bcc
// included (it strips that header), with the local line ends.
enum class MimeForm { kSmtp, kSendmail };

// One message handed to an SMTP server.
struct SmtpTransfer {
    std::string url;
    std::string user;           // empty: no authentication
    const char* password = "";  // with a user
    // STARTTLS or SMTPS, else the send fails. A user name or a password in
    // the URL requires it too, unless the server is on this machine.
    bool requireTls = false;
    std::string from;             // the envelope sender
    std::vector<std::string> to;  // the envelope recipients
    const std::string* bytes = nullptr;
    std::chrono::milliseconds connect{0};  // for the connection and the greeting
    std::chrono::milliseconds whole{0};    // for the whole transfer, every reply included
};

// How a transfer ended: libcurl's code, the server's last reply code and
// libcurl's error text. A transfer that ran out of its whole time ends as
// CURLE_OPERATION_TIMEDOUT with neither reply nor text.
struct SmtpOutcome {
    int curlCode = 0;
    long serverReply = 0;
    std::string errorText;
    bool answered = false;  // whether the server replied at all (its greeting)
};

struct MailKit {
    int abi;
    // The whole message (see BuildMimeMessage); the attachment's type and
    // subtype as its content type names them.
    std::string (*buildMime)(const Message& message, const std::string& from,
                             const std::string& attachmentBytes, const std::string& type,
                             const std::string& subtype, MimeForm form);
    SmtpOutcome (*transferSmtp)(const SmtpTransfer& transfer);
    bool (*isLoopbackUrl)(const std::string& url);
};

// Changes whenever MailKit or the types it passes change.
inline constexpr int kMailKitAbi = 3;

// The module, loaded on first use from beside the executable (the build
// tree) or from the install's library folder; nullptr, after one line on
// standard error, when it cannot be loaded.
const MailKit* LoadMailKit();

// Where the module is looked for, in this order, for an executable in
// exeDir: beside it, then in the install's lib/vortle/modules.
std::vector<std::filesystem::path> MailKitCandidates(const std::filesystem::path& exeDir);

}  // namespace mail

// The module's one entry point.
extern "C" const mail::MailKit* vortle_mailkit();
inline constexpr char kMailKitEntry[] = "vortle_mailkit";
