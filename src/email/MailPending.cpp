// A stand-in for the mail layer: builds each message's recipients, subject
// and attachment and hands it to the current transport. Without a transport
// installed every send fails with the general failure code.

#include <string>
#include <utility>

#include "board/GameState.h"
#include "email/Mail.h"
#include "email/MailTransport.h"
#include "presentation/platform/Paths.h"
#include "presentation/platform/Platform.h"
#include "storage/FileStore.h"
#include "storage/Scores.h"

namespace mail {

namespace {

// Turns the game's mail requests into messages and reports how they went. The public send
// functions each fill a Message and pass it through SendOrReport to the one transport held by
// Current(). Transports answer 0 for success while the game's functions answer 1, and SendOrReport
// converts between the two. Until SetTransport or UseRecordingTransport swaps the held transport,
// every message is refused with code 2.
class NoTransport : public Transport {
  public:
    int Send(const Message&) override { return 2; }
};

// The static is built on first use, so it does not depend on the order in which other globals are
// initialised.
std::unique_ptr<Transport>& Current() {
    static std::unique_ptr<Transport> transport = std::make_unique<NoTransport>();
    return transport;
}

}  // namespace

void SetTransport(std::unique_ptr<Transport> transport) {
    // A null pointer becomes a NoTransport, so the slot is never empty and SendOrReport can
    // dereference it unchecked.
    Current() = transport ? std::move(transport) : std::make_unique<NoTransport>();
}

int RecordingTransport::Send(const Message& message) {
    Sent record{message, {}};
    if (!message.attachmentPath.empty()) {
        // Read now because the file may change after the send. If the read fails, the message is
        // still recorded, with empty attachmentBytes.
        if (auto bytes = ReadWholeFile(message.attachmentPath)) {
            record.attachmentBytes = std::move(*bytes);
        }
    }
    sent.push_back(std::move(record));
    return result;
}

RecordingTransport& UseRecordingTransport() {
    auto transport = std::make_unique<RecordingTransport>();
    // Taken before the move, which hands over the pointer but leaves the object in place. The
    // reference dies when another transport is installed.
    RecordingTransport& recording = *transport;
    Current() = std::move(transport);
    return recording;
}

// 1 when the current transport took the message, else 0 after the message box.
static int SendOrReport(const Message& message, const std::string& failurePrefix,
                        const char* caption) {
    // For example, a transport answering 2 makes the box end in "Error Code 2" and the caller gets
    // 0.
    const int result = Current()->Send(message);
    if (result == 0) {
        return 1;
    }
    plat::ThePlatform().MessageBox(failurePrefix + std::to_string(result), caption);
    return 0;
}

static void AddHumanSeats(Message& message) {
    for (int seat = 1; seat <= 4; ++seat) {
        // Type 0 marks a human seat; index 0 of the seat arrays is unused, so the loop starts at
        // 1.
        if (gameState.playerType[seat] == 0) {
            message.recipients.push_back({gameState.emailAddress[seat], false});
        }
    }
}

}  // namespace mail

int SendNewGameMail() {
    mail::Message message;
    mail::AddHumanSeats(message);
    message.subject = "New QIRO Vortle Email Game";
    message.body = "A QIRO Vortle Email Challenge has been made.\r\n";
    return mail::SendOrReport(message,
                              "The QIRO Vortle Email Game could not be started.  Error Code ",
                              "QIRO Vortle Email");
}

int SendYourMoveMail(int seat) {
    mail::Message message;
    // Guards the array index: a seat outside 1..4 adds no recipient.
    if (seat >= 1 && seat <= 4) {
        message.recipients.push_back({gameState.emailAddress[seat], false});
    }
    message.subject = "QIRO Vortle Email - It's your move :)";
    message.body = "It's your turn in an email game of QIRO Vortle!!\r\n";
    message.attachmentPath = plat::Paths::EmailGameFile().string();
    message.attachmentName = "turn.vtl";
    return mail::SendOrReport(message, "The Vortle email move could not be sent.  Error Code ",
                              "QIRO Vortle Email");
}

int SendGameSummaryMail() {
    mail::Message message;
    mail::AddHumanSeats(message);
    message.subject = "QIRO Vortle Game Summary";
    message.body = "This QIRO Vortle Email Challenge has been completed.\r\n";
    return mail::SendOrReport(message,
                              "The QIRO Vortle Email Game could not be started.  Error Code ",
                              "QIRO Vortle Email");
}

int SendScoresMail() {
    mail::Message message;
    message.subject = "QIRO Vortle High Scores";
    message.body = "Here are my top scores in Practice Mode and Level Mode.\r\n";
    message.attachmentPath = TopScoresPath().string();
    message.attachmentName = "scores.vsc";
    // SendOrReport has already shown the failure box, so this path returns without a second one.
    if (mail::SendOrReport(message, "Your scores could not be submitted online.  Error Code ",
                           "QIRO Vortle High Scores") == 0) {
        return 0;
    }
    plat::ThePlatform().MessageBox(
        "Your scores have been successfully submitted for posting online!",
        "QIRO Vortle High Scores");
    return 1;
}
