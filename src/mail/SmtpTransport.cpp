// Mail submission over SMTP or SMTPS: the password, the message and what the
// transfer's end means.

// Only libcurl's result codes are read here: the transfer itself is in the
// mail module (kit/SmtpTransfer.cpp).
#include <curl/curl.h>

#include "mail/MailBackends.h"

namespace mail {

namespace {

// A server reply meaning the message is larger than the server takes.
constexpr long kTooLargeReply = 552;

// Transfer results that mean the server could not be reached or stopped
// answering.
constexpr CURLcode kNetworkFailures[] = {
    CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_CONNECT,
    CURLE_OPERATION_TIMEDOUT,    CURLE_SEND_ERROR,           CURLE_RECV_ERROR,
    CURLE_GOT_NOTHING,           CURLE_SSL_CONNECT_ERROR,
};
constexpr CURLcode kLogonFailures[] = {CURLE_LOGIN_DENIED, CURLE_AUTH_ERROR};

template <std::size_t N>
bool OneOf(const CURLcode (&codes)[N], CURLcode code) {
    for (const CURLcode c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

// Runs the password command and keeps its first output line; false when it
// could not run, failed, ran out of time (timedOut) or gave nothing.
bool FetchPassword(const std::string& command, OutputBuffer* password, bool* timedOut) {
    const std::vector<std::string> argv = SplitCommand(command);
    if (argv.empty())
        return false;
    const plat::ProgramResult ran = RunBoundedProgram(argv, sendBounds.program, nullptr, password);
    *timedOut = ran.end == plat::ProgramEnd::TimedOut;
    if (ran.ExitStatus() != 0)
        return false;
    password->KeepFirstLine();
    return password->Size() > 0;
}

// What the player is told beside the code when the transfer's end alone
// would mislead: a refused STARTTLS reads as a general failure, a silent
// server as any network failure.
std::string WhatHappened(const SmtpOutcome& outcome, const SmtpTransfer& transfer) {
    const auto code = static_cast<CURLcode>(outcome.curlCode);
    if (code == CURLE_USE_SSL_FAILED && transfer.requireTls)
        return "The mail server offers no STARTTLS, and the game sends a password only over an "
               "encrypted connection (or to a server on this machine): use a server that offers "
               "STARTTLS, or an smtps:// address.";
    if (code == CURLE_OPERATION_TIMEDOUT && !outcome.answered)
        return "The mail server never answered: nothing came from it within " +
               Seconds(transfer.connect) + ".";
    if (code == CURLE_OPERATION_TIMEDOUT)
        return "The mail server stopped answering, and the send was given up after " +
               Seconds(transfer.whole) + ".";
    return {};
}

}  // namespace

bool IsLoopbackUrl(const std::string& url) {
    const MailKit* kit = LoadMailKit();
    return kit && kit->isLoopbackUrl(url);
}

int SmtpResult(int curlCode, long serverReply, std::string_view errorText) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK)
        return 0;
    if (OneOf(kLogonFailures, code))
        return 3;
    if (errorText.rfind("RCPT failed", 0) == 0)
        return 14;
    if (serverReply == kTooLargeReply)
        return 18;
    // A refusal of the sender or of the message itself comes back as a
    // send error too, but with a reply from the server.
    if (errorText.rfind("MAIL failed", 0) == 0 || errorText.rfind("DATA failed", 0) == 0)
        return 2;
    if (OneOf(kNetworkFailures, code))
        return 23;
    return 2;
}

Delivery SmtpTransport::Send(const Message& message) {
    // A user name or a password in the address would reach the server past
    // the game's handling of them (a password is never stored).
    if (UrlHasCredentials(settings_.smtpUrl))
        return {3,
                "The mail server address (smtp_url in vortle.toml) holds a user name or a "
                "password, which the game does not send: give the user name as smtp_user and name "
                "a program that prints the password in smtp_password_command."};
    std::string attachment;
    if (const int prepared = PrepareMessage(message, &attachment); prepared != 0)
        return prepared;
    const std::string from = SenderAddress(settings_);
    const std::string bytes = BuildMimeMessage(message, from, attachment, MimeForm::kSmtp);

    OutputBuffer password;
    const bool authenticate = !settings_.smtpUser.empty();
    bool timedOut = false;
    if (authenticate && !settings_.smtpPasswordCommand.empty() &&
        !FetchPassword(settings_.smtpPasswordCommand, &password, &timedOut)) {
        if (timedOut)
            return {3, "The password program (smtp_password_command) did not answer within " +
                           Seconds(sendBounds.program) +
                           " and was stopped: no password went to "
                           "the mail server."};
        return 3;
    }

    const MailKit* kit = LoadMailKit();
    if (!kit || bytes.empty())
        return 2;
    SmtpTransfer transfer;
    transfer.url = settings_.smtpUrl;
    if (authenticate) {
        transfer.user = settings_.smtpUser;
        transfer.password = password.CString();
    }
    // Credentials never cross the network in the clear: with a user name,
    // STARTTLS is required unless the server is on this machine.
    transfer.requireTls = authenticate && !kit->isLoopbackUrl(settings_.smtpUrl);
    transfer.from = from;
    for (const Recipient& recipient : message.recipients)
        transfer.to.push_back(recipient.address);
    transfer.bytes = &bytes;
    const SendBounds bounds = sendBounds;
    transfer.connect = bounds.connect;
    transfer.whole = bounds.whole;
    const SmtpOutcome outcome = kit->transferSmtp(transfer);
    return {SmtpResult(outcome.curlCode, outcome.serverReply, outcome.errorText),
            WhatHappened(outcome, transfer)};
}

}  // namespace mail
