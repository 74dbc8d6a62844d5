#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mail/Address.h"
#include "mail/MailKit.h"
#include "mail/MailSettings.h"
#include "mail/MailTransport.h"
#include "platform/System.h"

// The pieces behind the mail transports: the checks every real send makes,
// the MIME message, and the three back ends.

namespace mail {

// What every real transport checks first: each recipient a plain address
// (else 25), the attachment present (else 11) and readable (else 12). Fills
// attachmentBytes; 0 when the message may go.
int PrepareMessage(const Message& message, std::string* attachmentBytes);

// The whole message: From, To, Bcc (sendmail form only), Subject, Date,
// Message-ID, a UTF-8 text part, and the attachment in base64. Built by the
// mail module; empty when that cannot be loaded.
std::string BuildMimeMessage(const Message& message, const std::string& from,
                             const std::string& attachmentBytes, MimeForm form);

// Splits a configured command on blanks into an argument vector.
std::vector<std::string> SplitCommand(const std::string& command);

// What a program printed: at most kCapacity bytes, the rest is read and
// dropped. The bytes never move and are wiped when the buffer goes, so it
// may hold a secret.
class OutputBuffer {
  public:
    static constexpr std::size_t kCapacity = 4096;
    OutputBuffer() = default;
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Append(const char* bytes, std::size_t count);
    // Ends the text at its first line end; what followed is wiped.
    void KeepFirstLine();
    // The text, always followed by a NUL.
    const char* CString() const { return bytes_.data(); }
    std::size_t Size() const { return length_; }

  private:
    std::array<char, kCapacity + 1> bytes_{};
    std::size_t length_ = 0;
};

// Runs a program found on PATH with an argument vector (never a shell) and
// waits for it at most `limit` (plat::System::RunProgram: then it and
// everything it started are ended). With input, those bytes are its standard
// input (else an empty input); with output, its standard output goes there.
plat::ProgramResult RunBoundedProgram(const std::vector<std::string>& argv,
                                      std::chrono::milliseconds limit,
                                      const std::string* input = nullptr,
                                      OutputBuffer* output = nullptr);

// Whether a program (a path, or a name looked up on PATH) can be run.
bool ProgramExists(const std::string& program);

// The transport the settings choose.
std::unique_ptr<Transport> TransportFor(const MailSettings& mailSettings);

// A transport that works from a copy of the mail settings.
class ConfiguredTransport : public Transport {
  public:
    explicit ConfiguredTransport(MailSettings mailSettings) : settings_(std::move(mailSettings)) {}

  protected:
    MailSettings settings_;
};

class SmtpTransport : public ConfiguredTransport {
  public:
    using ConfiguredTransport::ConfiguredTransport;
    Delivery Send(const Message& message) override;
};

// Whether a mail server address names this machine (localhost, 127.x.x.x,
// [::1]): only there may a password travel without TLS.
bool IsLoopbackUrl(const std::string& url);

// The result code for a finished libcurl SMTP transfer: its CURLcode, the
// server's last reply code and libcurl's error text.
int SmtpResult(int curlCode, long serverReply, std::string_view errorText);

// A wait of a send as the player reads it: "1 second", "60 seconds".
std::string Seconds(std::chrono::milliseconds wait);

class SendmailTransport : public ConfiguredTransport {
  public:
    using ConfiguredTransport::ConfiguredTransport;
    Delivery Send(const Message& message) override;
};

// The result code for a sendmail exit status (-1: not started or killed).
int SendmailResult(int exitStatus);

// Hands the mail to the desktop's mail program with xdg-email. The
// attachment is first copied to a folder of its own in the outbox, which
// keeps the newest kOutboxKept folders.
class ComposeTransport : public Transport {
  public:
    Delivery Send(const Message& message) override;
};

inline constexpr int kOutboxKept = 20;
// $XDG_DATA_HOME/vortle/outbox
std::filesystem::path OutboxDir();

}  // namespace mail
