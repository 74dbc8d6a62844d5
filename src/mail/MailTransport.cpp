// The transport seam: the one installed (a test's recorder), or the one the
// settings choose at the moment of each send.

#include "mail/MailTransport.h"

#include "mail/MailBackends.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "storage/FileStore.h"

namespace mail {

namespace {

// The holder is built on the first call, so SetTransport works even from another file's static
// initialiser. An empty pointer means that the settings choose.
std::unique_ptr<Transport>& Installed() {
    static std::unique_ptr<Transport> transport;
    return transport;
}

constexpr const char* kTransportNames[] = {"smtp", "sendmail", "compose"};

}  // namespace

// The previous transport is destroyed here, so a reference from an earlier UseRecordingTransport
// dangles afterwards.
void SetTransport(std::unique_ptr<Transport> transport) {
    Installed() = std::move(transport);
}

Delivery Deliver(const Message& message) {
    if (Installed())
        return Installed()->Send(message);
    return TransportFor(settings)->Send(message);
}

std::filesystem::path Message::AttachmentFile() const {
    return plat::PathFromText(attachmentPath);
}

Delivery RecordingTransport::Send(const Message& message) {
    Sent record{message, {}};
    if (!message.attachmentPath.empty()) {
        if (std::optional<std::string> bytes = ReadWholeFile(message.AttachmentFile()))
            record.attachmentBytes = std::move(*bytes);
    }
    sent.push_back(std::move(record));
    return {result, result == 0 ? std::string() : happened};
}

RecordingTransport& UseRecordingTransport() {
    auto recorder = std::make_unique<RecordingTransport>();
    // Taken before the move: ownership passes on, but the object keeps its address.
    RecordingTransport& ref = *recorder;
    SetTransport(std::move(recorder));
    return ref;
}

bool IsTransportName(const std::string& name) {
    for (const char* known : kTransportNames) {
        if (name == known)
            return true;
    }
    return false;
}

std::string ChosenTransport(const MailSettings& mailSettings) {
    // A name that is not in the table counts as unset, so "smpt" leads to the search below instead
    // of an error.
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
    return plat::TheSystem().LoginName() + "@" + plat::TheSystem().HostName();
}

}  // namespace mail
