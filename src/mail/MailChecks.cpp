// The checks every real send makes, and the small helpers of the
// transports: none of them needs a mail library.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>

#include "mail/Address.h"
#include "mail/MailBackends.h"
#include "platform/System.h"
#include "storage/FileStore.h"

namespace mail {

int PrepareMessage(const Message& message, std::string* attachmentBytes) {
    if (message.recipients.empty())
        return 25;
    for (const Recipient& recipient : message.recipients) {
        if (!IsPlainAddress(recipient.address))
            return 25;
    }
    attachmentBytes->clear();
    if (message.attachmentPath.empty())
        return 0;
    std::error_code ec;
    const std::filesystem::file_status status =
        std::filesystem::status(message.AttachmentFile(), ec);
    if (!std::filesystem::exists(status))
        return 11;
    if (!std::filesystem::is_regular_file(status))
        return 12;
    std::optional<std::string> bytes = ReadWholeFile(message.AttachmentFile());
    if (!bytes)
        return 12;
    *attachmentBytes = std::move(*bytes);
    return 0;
}

std::vector<std::string> SplitCommand(const std::string& command) {
    std::vector<std::string> args;
    std::string current;
    for (const char c : command) {
        if (c == ' ' || c == '\t') {
            if (!current.empty())
                args.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        args.push_back(std::move(current));
    return args;
}

bool ProgramExists(const std::string& program) {
    return !plat::TheSystem().FindProgram(program).empty();
}

bool UrlHasCredentials(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start)
               .find('@') != std::string::npos;
}

std::string Seconds(std::chrono::milliseconds wait) {
    const long long seconds = (wait.count() + 999) / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace mail
