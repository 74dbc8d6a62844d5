#include "mail/Address.h"

namespace mail {

namespace {

// Characters that never appear in an address the game mails to.
constexpr std::string_view kUnsafeAddressChars = "<>()[],;:\"\\";

}  // namespace

bool IsPlainAddress(std::string_view address) {
    if (address.empty() || address.size() > 254 || address.front() == '-')
        return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || kUnsafeAddressChars.find(c) != std::string_view::npos)
            return false;
    }
    const std::size_t at = address.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
           address.find('@', at + 1) == std::string_view::npos;
}

}  // namespace mail
