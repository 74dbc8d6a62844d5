#pragma once

#include <cstddef>
#include <string>

#include "mail/MailTransport.h"

namespace mail {

// The longest mailto: link handed to the shell. The shell puts the link into
// the mail program's command, and Wine's shell overruns its buffer of 1024
// characters there (and crashes the game): the link leaves room for the
// command around it.
inline constexpr std::size_t kMaxMailtoLink = 900;

// The mail as a mailto: link: its recipients (blind copies as bcc), its
// subject and its body followed by endLine, each percent-encoded (UTF-8).
// A body too long for kMaxMailtoLink is cut short at a character, before
// endLine, which is always there whole.
std::string MailtoLink(const Message& message, const std::string& endLine);

}  // namespace mail
