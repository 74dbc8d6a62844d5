#pragma once

#include <string_view>

// The rule every real transport applies to a recipient before it sends; the
// set-up screen checks the typed addresses with the same rule.

namespace mail {

// A plain mail address (local@domain, printable ASCII, none of the
// characters that would end a header field, an SMTP command or a program
// argument, and not starting with '-').
bool IsPlainAddress(std::string_view address);

}  // namespace mail
