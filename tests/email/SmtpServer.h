#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testmail {

// A real SMTP server for tests (aiosmtpd under /usr/bin/python3) on
// 127.0.0.1 and a free port. Every message it accepts lands as a file in
// the message folder. Start waits until the server accepts connections;
// the destructor stops it.
class SmtpServer {
  public:
    struct Options {
        // With a user, AUTH is required and only this user and password pass.
        std::string user;
        std::string password;
        // Recipients the server refuses at RCPT with 550.
        std::vector<std::string> refusedRecipients;
        // Largest message in bytes (else 32 MiB); a larger one gets 552.
        long sizeLimit = 0;
        // Where every session stops being answered: "greeting", "mail"
        // (after MAIL FROM) or "data" (after the message's final "."); empty:
        // never.
        std::string stall;
    };
    struct Received {
        std::string mailFrom;              // the envelope sender
        std::vector<std::string> rcptTos;  // the envelope recipients
        std::string data;                  // the message as received (CR LF)
        std::filesystem::path file;        // where it is stored
    };

    // The folder is created when missing; it holds the messages and the
    // server's own log (server.log).
    explicit SmtpServer(std::filesystem::path folder);
    SmtpServer(std::filesystem::path folder, Options options);
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    // Starts the server; false (with Error()) when it does not come up.
    bool Start();
    // Stops it; the messages stay. Safe to call twice.
    void Stop();

    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }
    // "smtp://127.0.0.1:<port>"
    std::string Url() const;
    const std::filesystem::path& MessageDir() const { return folder_; }
    // Every message received so far, in arrival order.
    std::vector<Received> Messages() const;
    const std::string& Error() const { return error_; }

  private:
    std::filesystem::path folder_;
    Options options_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

// A mail taken apart with GMime.
struct ParsedMail {
    bool parsed = false;
    std::string from;  // the From address
    std::vector<std::string> to;
    std::vector<std::string> bcc;  // as in the Bcc header, when there is one
    std::string subject;
    std::string date;       // the Date header
    std::string messageId;  // without the angle brackets
    std::string topType;    // "multipart/mixed" or "text/plain"
    std::string bodyType;   // the text part: "text/plain"
    std::string bodyCharset;
    std::string body;  // the text part, decoded
    int attachmentCount = 0;
    std::string attachmentName;
    std::string attachmentType;
    std::string attachmentEncoding;  // "base64"
    std::string attachmentBytes;     // decoded
};
ParsedMail ParseMail(const std::string& bytes);

}  // namespace testmail
