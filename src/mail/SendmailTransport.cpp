// A sendmail-compatible program (sendmail, msmtp, postfix, exim) run with
// -t -i through an argument vector, the message on its standard input.

#include "mail/MailBackends.h"

namespace mail {

namespace {

struct ExitResult {
    int exitStatus;
    int result;
};
// The sysexits codes that say something the player can act on.
constexpr ExitResult kExitResults[] = {
    {0, 0},    // sent
    {67, 14},  // EX_NOUSER: unknown recipient
    {68, 14},  // EX_NOHOST: unknown recipient host
    {69, 23},  // EX_UNAVAILABLE: service unavailable
    {75, 23},  // EX_TEMPFAIL: try again later
    {77, 6},   // EX_NOPERM: permission denied
};

}  // namespace

int SendmailResult(int exitStatus) {
    for (const ExitResult& entry : kExitResults) {
        if (entry.exitStatus == exitStatus)
            return entry.result;
    }
    return 2;
}

Delivery SendmailTransport::Send(const Message& message) {
    std::string attachment;
    if (const int prepared = PrepareMessage(message, &attachment); prepared != 0)
        return prepared;
    std::vector<std::string> argv = SplitCommand(settings_.sendmailCommand);
    if (argv.empty())
        return 2;
    argv.push_back("-t");
    argv.push_back("-i");
    const std::string bytes =
        BuildMimeMessage(message, SenderAddress(settings_), attachment, MimeForm::kSendmail);
    if (bytes.empty())
        return 2;  // no mail module
    const plat::ProgramResult ran = RunBoundedProgram(argv, sendBounds.program, &bytes);
    if (ran.end == plat::ProgramEnd::TimedOut)
        return {2, "The mail program (" + argv.front() + ") did not finish within " +
                       Seconds(sendBounds.program) + " and was stopped."};
    return SendmailResult(ran.ExitStatus());
}

}  // namespace mail
