#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text armour: bytes turned into lines of letters, digits and
// parentheses, with a length and a 32-bit checksum, and back. A reader skips
// line breaks, tabs and blanks, so rewrapped text still decodes; any other
// change is caught by the length or the checksum. No I/O, no state.

inline constexpr int kArmourRows = 133;
inline constexpr int kArmourAlphabetSize = 64;
inline constexpr int kArmourLineLength = 78;
// The longest payload a reader accepts.
inline constexpr std::uint32_t kArmourMaxPayload = 51200;

// 133 distinct orderings of the same 64 characters; value v of row r is
// armourAlphabet[r][v].
extern const char armourAlphabet[kArmourRows][kArmourAlphabetSize + 1];

// The armoured text of `length` bytes: group characters with a line feed
// after every 78th. The string holds no NUL; c_str() gives the
// NUL-terminated text. Never fails.
std::string EncodeArmour(const void* data, std::size_t length);

// The payload of an armoured text, or nothing when the text is damaged. The
// text ends at its first NUL byte or at the end of the view.
std::optional<std::vector<std::uint8_t>> DecodeArmour(std::string_view text);

// The n-bit value (n from 1 to 32) at a bit position of a block, least
// significant bit first; bit b is bit (b mod 8) of byte (b div 8).
std::uint32_t GetBits(const std::uint8_t* block, std::size_t position, int n);
// Writes the low n bits of value at a bit position, leaving all other bits.
void SetBits(std::uint8_t* block, std::size_t position, int n, std::uint32_t value);
