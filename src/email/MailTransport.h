#pragma once

#include <memory>
#include <string>
#include <vector>

// How a built message leaves the machine: one interface, the real transports
// chosen by the settings, and a recording one for tests.
namespace mail {

struct Recipient {
    std::string address;
    bool blindCopy = false;
};

struct Message {
    std::vector<Recipient> recipients;
    std::string subject;
    std::string body;  // CR LF line ends
    // Both empty: no attachment.
    std::string attachmentPath;
    std::string attachmentName;
};

class Transport {
  public:
    virtual ~Transport() = default;
    // 0 sent, else the code of the failure table.
    virtual int Send(const Message& message) = 0;
};

// Installs the transport every mail goes through; nullptr goes back to the
// one the settings choose.
void SetTransport(std::unique_ptr<Transport> transport);

// Keeps every message instead of sending it and answers with `result`.
class RecordingTransport : public Transport {
  public:
    struct Sent {
        Message message;
        std::string attachmentBytes;  // read at send time
    };
    std::vector<Sent> sent;
    int result = 0;
    int Send(const Message& message) override;
};

// Installs a fresh recording transport and returns it (tests).
RecordingTransport& UseRecordingTransport();

}  // namespace mail
