// libFuzzer target for the armour reader: any bytes must be read without a
// crash or an overrun, a text it accepts must give a payload that armours
// and reads back the same, and any bytes must armour and read back whole.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "armour/Armour.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto payload = DecodeArmour(text)) {
        if (payload->size() > kArmourMaxPayload)
            std::abort();
        const auto again = DecodeArmour(EncodeArmour(payload->data(), payload->size()));
        if (!again || *again != *payload)
            std::abort();
    }
    if (size <= kArmourMaxPayload) {
        const auto back = DecodeArmour(EncodeArmour(data, size));
        if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data)) {
            std::abort();
        }
    }
    return 0;
}
