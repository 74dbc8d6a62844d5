#pragma once

#include <string>

#include "mail/MailKit.h"

// The pieces of the mail module, each in the file named.

namespace mail {

// MimeMessage.cpp
std::string BuildMime(const Message& message, const std::string& from,
                      const std::string& attachmentBytes, const std::string& type,
                      const std::string& subtype, MimeForm form);
// SmtpTransfer.cpp
SmtpOutcome TransferSmtp(const SmtpTransfer& transfer);
bool IsLoopback(const std::string& url);

}  // namespace mail
