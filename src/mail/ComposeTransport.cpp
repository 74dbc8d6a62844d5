// The desktop's own mail program, reached through xdg-email: the player
// sees the mail in a compose window and sends it from there.

#include <algorithm>
#include <optional>
#include <system_error>

#include "mail/MailBackends.h"
#include "platform/Paths.h"
#include "storage/FileStore.h"

namespace mail {

namespace fs = std::filesystem;

namespace {

bool IsStampName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// A new folder of its own in the outbox, named by the time.
std::optional<fs::path> NewOutboxFolder() {
    const fs::path outbox = OutboxDir();
    const std::string stamp = TimeStampName();
    std::error_code ec;
    fs::create_directories(outbox, ec);
    for (int n = 0; n < 100; ++n) {
        const fs::path folder = outbox / (n == 0 ? stamp : stamp + "-" + std::to_string(n));
        if (fs::create_directory(folder, ec))
            return folder;
        if (ec)
            return std::nullopt;
    }
    return std::nullopt;
}

// Keeps the newest folders of the outbox; the names sort in time order.
void PruneOutbox() {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(OutboxDir(), ec)) {
        if (entry.is_directory(ec) && !entry.is_symlink(ec) &&
            IsStampName(entry.path().filename().string()))
            folders.push_back(entry.path());
    }
    // What copies cut short left behind in the folders kept.
    for (const fs::path& folder : folders)
        RemoveStaleTemporariesIn(folder);
    if (folders.size() <= static_cast<std::size_t>(kOutboxKept))
        return;
    std::sort(folders.begin(), folders.end());
    for (std::size_t i = 0; i + kOutboxKept < folders.size(); ++i)
        fs::remove_all(folders[i], ec);
}

std::string WithLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

}  // namespace

fs::path OutboxDir() {
    return plat::Paths::DataDir() / "outbox";
}

Delivery ComposeTransport::Send(const Message& message) {
    std::string attachment;
    if (const int prepared = PrepareMessage(message, &attachment); prepared != 0)
        return prepared;
    std::vector<std::string> argv = {"xdg-email",     "--utf8", "--subject",
                                     message.subject, "--body", WithLineFeeds(message.body)};
    if (!message.attachmentPath.empty()) {
        // The mail program may attach the file long after the game has
        // ended, so it gets a copy that stays.
        const std::optional<fs::path> folder = NewOutboxFolder();
        const fs::path name = fs::path(message.attachmentName).filename();
        if (!folder || name.empty() || !SaveFileAtomically(*folder / name, attachment))
            return 2;
        PruneOutbox();
        argv.push_back("--attach");
        argv.push_back((*folder / name).string());
    }
    for (const Recipient& recipient : message.recipients) {
        if (recipient.blindCopy) {
            argv.push_back("--bcc");
            argv.push_back(recipient.address);
        }
    }
    for (const Recipient& recipient : message.recipients) {
        if (!recipient.blindCopy)
            argv.push_back(recipient.address);
    }
    const plat::ProgramResult ran = RunBoundedProgram(argv, sendBounds.program);
    if (ran.end == plat::ProgramEnd::TimedOut)
        return {2, "The desktop's mail program (xdg-email) did not finish within " +
                       Seconds(sendBounds.program) + " and was stopped."};
    return ran.ExitStatus() == 0 ? 0 : 2;
}

}  // namespace mail
