#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// How a mail leaves the game: one interface, three real back ends (SMTP
// through libcurl, a sendmail-compatible program, the desktop's own mail
// program) and a recording fake for tests.

namespace mail {

struct Recipient {
    std::string address;
    bool blindCopy = false;
};

struct Message {
    std::vector<Recipient> recipients;
    std::string subject;
    std::string body;  // CR LF line ends
    // The file on disk and the name the recipient sees, in UTF-8; both empty: none.
    std::string attachmentPath;
    std::string attachmentName;

    // The attachment's file, read from its UTF-8 text (plat::PathFromText).
    std::filesystem::path AttachmentFile() const;
};

// The result codes of a send: 0 sent; 2 general failure; 3 logon refused;
// 6 access denied; 11 attachment missing; 12 attachment unreadable;
// 14 recipient refused; 18 message too large; 23 network failure;
// 25 an address that is not a plain mail address.
//
// How a send ended: the code, and for a failure whose code alone would
// mislead (a program that ran out of time ends as a "general failure"), a
// sentence that says what really happened.
struct Delivery {
    Delivery(int result = 0, std::string what = {}) : code(result), happened(std::move(what)) {}
    int code;
    std::string happened;
};

class Transport {
  public:
    virtual ~Transport() = default;
    // Code 0 sent, else a code of the failure table.
    virtual Delivery Send(const Message& message) = 0;
};

// Installs the transport every send uses from now on; nullptr goes back to
// the one the settings choose.
void SetTransport(std::unique_ptr<Transport> transport);

// Sends through the installed transport, or through the one the settings
// choose at this moment.
Delivery Deliver(const Message& message);

// Keeps every message (with the attachment's bytes as they were when it
// was sent) and answers with result.
class RecordingTransport : public Transport {
  public:
    struct Sent {
        Message message;
        std::string attachmentBytes;  // read at send time
    };
    std::vector<Sent> sent;
    int result = 0;
    std::string happened;  // with a failing result
    Delivery Send(const Message& message) override;
};

// Installs a fresh recording transport and returns it (tests).
RecordingTransport& UseRecordingTransport();

}  // namespace mail
