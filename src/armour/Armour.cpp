/*
 * Turns bytes into lines of printable characters that survive being mailed, and back again. A
 * block is a checksum word, a length word and the payload; the checksum is added to every whole
 * word after it, and the block is then cut into 6-bit groups, each written as a character from one
 * of several alphabet rows. EncodeArmour and DecodeArmour must agree on RowOf, GroupCount and the
 * bit order, so a change to one of these makes existing texts unreadable. Decoding refuses a text
 * whose characters, length or checksum do not fit.
 */
#include "armour/Armour.h"

#include <algorithm>
#include <array>

namespace {

// Two 4-byte words: the checksum at offset 0 and the payload length at offset 4.
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kHeaderBits = 64;
constexpr std::size_t kChecksumBits = 32;
constexpr std::size_t kGroupBits = 6;

// Position of each character in each row, -1 for a character not in it.
struct ReverseTable {
    std::array<std::array<std::int8_t, 256>, kArmourRows> value;
    ReverseTable() {
        for (auto& row : value)
            row.fill(-1);
        for (int r = 0; r < kArmourRows; ++r) {
            for (int v = 0; v < kArmourAlphabetSize; ++v) {
                // The characters within one row must all differ, as a repeated one would keep only
                // its last position. The same character may stand for different values in
                // different rows.
                value[r][static_cast<unsigned char>(armourAlphabet[r][v])] =
                    static_cast<std::int8_t>(v);
            }
        }
    }
};

const ReverseTable& Reverse() {
    static const ReverseTable table;
    return table;
}

std::uint32_t ReadWord(const std::uint8_t* p) {
    // Built byte by byte, lowest first, so the text is the same on every machine and the pointer
    // needs no alignment.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteWord(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

// Groups of a block that carries `length` payload bytes.
std::size_t GroupCount(std::size_t length) {
    // Rounds up, so leftover bits get a group of their own: an empty payload is 64 bits and (64 +
    // 5) / 6 gives 11 groups, while 10 bytes make 144 bits and exactly 24.
    return (8 * (length + kHeaderBytes) + kGroupBits - 1) / kGroupBits;
}

int RowOf(std::size_t group, std::uint32_t checksum) {
    // Groups 0 to 5 start below bit 32 and carry the checksum itself, so their row can depend only
    // on the position; the decoder does not know the checksum yet.
    if (group * kGroupBits < kChecksumBits)
        return static_cast<int>(group % kArmourRows);
    const std::uint32_t g = static_cast<std::uint32_t>(group);
    // From group 6 on the checksum helps choose the row. With checksum 640, group 6 gives 6 + (640
    // >> 6) = 16, taken modulo the number of rows. Overflow wraps alike on both sides.
    const std::uint32_t mixed = g + (checksum >> (g % 7));
    return static_cast<int>(mixed % kArmourRows);
}

// The words the checksum covers: from offset 4, every 4 bytes that lie
// wholly inside the block (the length word and the whole payload words).
std::uint32_t CoveredSum(const std::uint8_t* block, std::size_t blockBytes) {
    std::uint32_t sum = 0;
    // Must run over the same words as AddToCovered. A 6-byte payload makes a 14-byte block: the
    // words at 4 and 8 are covered, the last two bytes are not.
    for (std::size_t offset = 4; offset + 4 <= blockBytes; offset += 4)
        sum += ReadWord(block + offset);
    return sum;
}

void AddToCovered(std::uint8_t* block, std::size_t blockBytes, std::uint32_t amount) {
    for (std::size_t offset = 4; offset + 4 <= blockBytes; offset += 4) {
        WriteWord(block + offset, ReadWord(block + offset) + amount);
    }
}

bool IsSkipped(unsigned char c) {
    return c == '\r' || c == '\n' || c == '\t' || c == ' ';
}

// Hands out the group characters of a text in order; 0 once the text ends.
class GroupReader {
  public:
    explicit GroupReader(std::string_view text) : text_(text) {}
    unsigned char Next() {
        // Line breaks and blanks may be added or moved on the way without changing the result.
        while (pos_ < text_.size() && IsSkipped(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ >= text_.size())
            return 0;
        return static_cast<unsigned char>(text_[pos_++]);
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// Bits count from the lowest bit of each byte, and the first one read becomes the lowest of the
// result. Bytes C0 05 (hex) read at position 6 for 6 bits give 11 from the first byte and 0101
// from the second, so 3 + (5 << 2) = 23. At most 32 bits fit.
std::uint32_t GetBits(const std::uint8_t* block, std::size_t position, int n) {
    std::uint32_t value = 0;
    for (int j = 0; j < n; ++j) {
        const std::size_t bit = position + static_cast<std::size_t>(j);
        value |= static_cast<std::uint32_t>((block[bit / 8] >> (bit % 8)) & 1u) << j;
    }
    return value;
}

void SetBits(std::uint8_t* block, std::size_t position, int n, std::uint32_t value) {
    for (int j = 0; j < n; ++j) {
        const std::size_t bit = position + static_cast<std::size_t>(j);
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        if ((value >> j) & 1u) {
            block[bit / 8] |= mask;
        } else {
            // Clears as well as sets, so the old content of the n bits does not matter; bits
            // outside them stay as they were.
            block[bit / 8] &= static_cast<std::uint8_t>(~mask);
        }
    }
}

// data may be null when length is 0. Keep length within kArmourMaxPayload, as DecodeArmour refuses
// more.
std::string EncodeArmour(const void* data, std::size_t length) {
    const std::size_t blockBytes = length + kHeaderBytes;
    std::vector<std::uint8_t> block(blockBytes, 0);
    WriteWord(block.data() + 4, static_cast<std::uint32_t>(length));
    if (length > 0) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        std::copy(bytes, bytes + length, block.begin() + kHeaderBytes);
    }
    // The order matters: the sum is taken over the plain words, stored outside the covered range,
    // and only then added to them. A 4-byte payload holding the word 1 has words 4 and 1, checksum
    // 5, and becomes 9 and 6.
    const std::uint32_t checksum = CoveredSum(block.data(), blockBytes);
    WriteWord(block.data(), checksum);
    AddToCovered(block.data(), blockBytes, checksum);

    const std::size_t totalBits = 8 * blockBytes;
    const std::size_t groups = GroupCount(length);
    std::string text;
    text.reserve(groups + groups / kArmourLineLength + 1);
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t start = g * kGroupBits;
        // The last group may be short: 2 payload bytes make 80 bits, so group 13 starts at 78 and
        // holds only 2.
        const int bits = static_cast<int>(std::min(kGroupBits, totalBits - start));
        const std::uint32_t v = GetBits(block.data(), start, bits);
        text += armourAlphabet[RowOf(g, checksum)][v];
        if ((g + 1) % kArmourLineLength == 0)
            text += '\n';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> DecodeArmour(std::string_view text) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    std::size_t count = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Counts the characters that can be groups; the blanks GroupReader skips all lie below 33.
        if (c >= 33 && c <= 127)
            ++count;
    }
    const ReverseTable& reverse = Reverse();

    // The header: groups 0 to 10 cover the checksum and the length word.
    std::uint8_t header[12] = {};
    GroupReader headerReader(text);
    std::uint32_t checksum = 0;
    for (std::size_t g = 0; g * kGroupBits < kHeaderBits; ++g) {
        // Six groups have filled 36 bits, so the 32 bits of the checksum are complete, just in
        // time for RowOf to need them for group 6.
        if (g * kGroupBits == 36)
            checksum = ReadWord(header);
        const int v = reverse.value[RowOf(g, checksum)][headerReader.Next()];
        if (v < 0)
            return std::nullopt;
        // Group 10 writes bits 60 to 65, two past the 8 header bytes, which is why the buffer is
        // larger.
        SetBits(header, g * kGroupBits, kGroupBits, static_cast<std::uint32_t>(v));
    }
    checksum = ReadWord(header);
    // The length word was masked with the checksum too; the subtraction wraps modulo 2^32 and
    // gives it back.
    const std::uint32_t length = ReadWord(header + 4) - checksum;
    if (length > kArmourMaxPayload)
        return std::nullopt;
    const std::size_t groups = GroupCount(length);
    // The text must hold exactly the groups its length calls for. Together with the size limit
    // this is settled before the block is allocated.
    if (groups != count)
        return std::nullopt;

    const std::size_t blockBytes = length + kHeaderBytes;
    const std::size_t totalBits = 8 * blockBytes;
    std::vector<std::uint8_t> block(blockBytes, 0);
    // Starts again from the first character, so the header groups are decoded a second time into
    // the full block.
    GroupReader reader(text);
    for (std::size_t g = 0; g < groups; ++g) {
        const int v = reverse.value[RowOf(g, checksum)][reader.Next()];
        if (v < 0)
            return std::nullopt;
        const std::size_t start = g * kGroupBits;
        const int bits = static_cast<int>(std::min(kGroupBits, totalBits - start));
        SetBits(block.data(), start, bits, static_cast<std::uint32_t>(v));
    }
    const std::uint32_t stored = ReadWord(block.data());
    // Adding 0 - stored subtracts the checksum from each covered word. In the example above 9 and
    // 6 become 4 and 1 again, and their sum 5 matches the stored word.
    AddToCovered(block.data(), blockBytes, 0u - stored);
    if (CoveredSum(block.data(), blockBytes) != stored)
        return std::nullopt;
    return std::vector<std::uint8_t>(block.begin() + kHeaderBytes, block.end());
}
