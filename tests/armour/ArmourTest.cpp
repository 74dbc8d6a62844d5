/*
 * Checks the armour that turns bytes into text and back, from its fixed alphabet table down to the
 * bit helpers. In the round-trip and failure tests a payload is encoded, the text is often
 * altered, and DecodeArmour must then return either the exact bytes or nothing. Payloads mostly
 * come from engines with fixed seeds, so a failing case repeats on the next run. RowOfGroup works
 * out from the text alone which table row a character was taken from, which lets the change test
 * translate a swapped character into flipped block bits. The tests share no mutable state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "armour/Armour.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Serves as a set of 64 distinct characters. Its order carries no meaning: the value of a
// character is its position in the table row used for its group, never its position here.
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789()";

// Each byte takes the low eight bits of one draw, and the caller's engine moves on by one draw per
// byte. Adding a call or changing a length therefore changes every later payload from that engine.
Bytes RandomBytes(std::mt19937& rng, std::size_t length) {
    Bytes bytes(length);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// For an empty vector data() may be null, so the encoder has to accept a null pointer with length
// 0, which KnownPayloadGivesItsKnownText also checks directly.
std::string Encode(const Bytes& bytes) {
    return EncodeArmour(bytes.data(), bytes.size());
}

std::string WithoutLineFeeds(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// A line feed at the very end closes the last line and does not open an empty one: "ab\n" gives
// one line, "ab\ncd" gives two, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The row a group's character comes from: the checksum is the first 32 bits
// of the block, read back from the text's first six characters.
int RowOfGroup(std::size_t g, const std::string& text) {
    // Six characters carry 36 bits, so five bytes are needed although the checksum fills only
    // four. Character 5 covers bits 30 to 35: its two low bits finish the checksum and the other
    // four belong to what follows.
    std::uint8_t header[5] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string row = armourAlphabet[i];
        SetBits(header, 6 * i, 6, static_cast<std::uint32_t>(row.find(text[i])));
    }
    const std::uint32_t checksum = GetBits(header, 0, 32);
    // The first six groups use rows 0 to 5 whatever the checksum is. They have to, because the
    // checksum must be readable before it can choose the row of any later group.
    if (g < 6)
        return static_cast<int>(g);
    // The sum is done in 32-bit unsigned arithmetic, where overflow wraps. With group 8 and
    // checksum 256 the shift is 8 % 7 = 1, so the row is (8 + 128) % 133 = 3.
    const auto group = static_cast<std::uint32_t>(g);
    return static_cast<int>((group + (checksum >> (group % 7))) % 133);
}

TEST(ArmourTable, HoldsDistinctOrderingsOfTheSameSixtyFourCharacters) {
    std::string sorted = kAlphabet;
    std::sort(sorted.begin(), sorted.end());
    std::set<std::string> rows;
    for (int r = 0; r < kArmourRows; ++r) {
        std::string row = armourAlphabet[r];
        ASSERT_EQ(row.size(), 64u) << "row " << r;
        // The row goes into the set before it is sorted. After sorting, all rows are meant to be
        // equal, and the set could no longer show that their orderings differ.
        rows.insert(row);
        std::sort(row.begin(), row.end());
        EXPECT_EQ(row, sorted) << "row " << r;
    }
    EXPECT_EQ(rows.size(), 133u);
}

// The table and the layout are part of the file format: a text written
// today must read the same tomorrow.
constexpr char kVortleText[] = "6ZVM5pqa0pJ6DzjnUJpM";

// The block is eight header bytes plus the payload, at six bits a character: seven payload bytes
// give 120 bits and 20 characters, and an empty payload gives 64 bits, rounded up to 11. Unlike a
// round trip, this test also fails when encoder and decoder change together.
TEST(ArmourFormat, KnownPayloadGivesItsKnownText) {
    const std::string payload = "Vortle\n";
    const std::string text = EncodeArmour(payload.data(), payload.size());
    EXPECT_EQ(text, kVortleText);
    EXPECT_EQ(EncodeArmour(nullptr, 0), "Gzs0JWXgn)1");
    const auto decoded = DecodeArmour(kVortleText);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), payload);
}

struct LengthCase {
    std::size_t bytes;
    std::size_t characters;
    std::size_t lines;
    std::size_t lastLine;
};

TEST(ArmourFormat, TextLengthsAndLineBreaks) {
    // The characters are 8 * (bytes + 8) / 6 rounded up, and a line holds 78 of them. For 1268
    // bytes that is 10208 bits, so 1702 characters: 21 full lines and 64 left over. The 50-byte
    // case fills one line exactly and covers the line feed at the end of the text.
    const LengthCase cases[] = {{0, 11, 1, 11},
                                {1024, 1376, 18, 50},
                                {1268, 1702, 22, 64},
                                {50, 78, 1, 78},
                                {1, 12, 1, 12}};
    std::mt19937 rng(7);
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string text = Encode(RandomBytes(rng, c.bytes));
        EXPECT_EQ(WithoutLineFeeds(text).size(), c.characters);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_EQ(lines.size(), c.lines);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].size(), 78u);
        EXPECT_EQ(lines.back().size(), c.lastLine);
        // A text of a whole number of lines ends with its line feed.
        EXPECT_EQ(text.back() == '\n', c.characters % 78 == 0);
        EXPECT_EQ(text.find_first_not_of(kAlphabet + "\n"), std::string::npos);
    }
}

TEST(ArmourFormat, SamePayloadAlwaysGivesTheSameText) {
    std::mt19937 rng(11);
    const Bytes payload = RandomBytes(rng, 333);
    EXPECT_EQ(Encode(payload), Encode(payload));
}

TEST(ArmourRoundTrip, RandomPayloadsOfManyLengths) {
    std::mt19937 rng(1234);
    std::vector<std::size_t> lengths;
    // The short lengths run through every remainder modulo 4 and every amount of padding in the
    // last group. They also cross the first line break, since 50 bytes fill one line and 51 need a
    // second.
    for (std::size_t n = 0; n <= 80; ++n)
        lengths.push_back(n);
    for (std::size_t n : {255u, 1023u, 1024u, 1025u, 4099u, 51199u, 51200u})
        lengths.push_back(n);
    for (const std::size_t n : lengths) {
        const Bytes payload = RandomBytes(rng, n);
        const auto decoded = DecodeArmour(Encode(payload));
        ASSERT_TRUE(decoded) << n;
        EXPECT_EQ(*decoded, payload) << n;
    }
}

TEST(ArmourRoundTrip, SurvivesWhatMailProgramsDoToText) {
    std::mt19937 rng(99);
    const Bytes payload = RandomBytes(rng, 700);
    const std::string text = Encode(payload);
    const std::string flat = WithoutLineFeeds(text);

    std::vector<std::pair<std::string, std::string>> variants;
    variants.emplace_back("no line feeds", flat);
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    variants.emplace_back("CR LF", crlf);
    for (const std::size_t width : {1u, 7u, 64u, 76u, 200u}) {
        std::string wrapped;
        for (std::size_t i = 0; i < flat.size(); ++i) {
            if (i > 0 && i % width == 0)
                wrapped += "\r\n";
            wrapped += flat[i];
        }
        variants.emplace_back("rewrapped to " + std::to_string(width), wrapped + "\n");
    }
    // The blanks start before the first character, so the decoder has to skip them even while it
    // is still reading the checksum.
    std::string padded = "\t \r\n";
    for (const char c : text) {
        padded += c;
        if (rng() % 3 == 0)
            padded += " \t "[rng() % 3];
    }
    variants.emplace_back("blanks and tabs anywhere", padded + " \t\r\n");
    // The explicit length 5 cuts the literal before \x7f. That byte must stay out, because DEL
    // after the end makes decoding fail, as the next test checks.
    variants.emplace_back("trailing bytes of 32 or less or above 127",
                          text + std::string("\x01\x1f \x80\xff\x7f", 5).substr(0, 5));

    for (const auto& [what, variant] : variants) {
        const auto decoded = DecodeArmour(variant);
        ASSERT_TRUE(decoded) << what;
        EXPECT_EQ(*decoded, payload) << what;
    }
}

TEST(ArmourFailure, MissingExtraOrForeignCharacters) {
    std::mt19937 rng(5);
    // A payload of 100 bytes gives 144 characters, 145 with the line feed at index 78. So mid is
    // 72, inside the first line, and the text does not end in a line feed. At a length where
    // either position held a line feed, the two cases that drop a character would remove only
    // layout, and decoding would succeed.
    const Bytes payload = RandomBytes(rng, 100);
    const std::string text = Encode(payload);
    const std::size_t mid = text.size() / 2;
    const std::pair<const char*, std::string> cases[] = {
        {"empty text", ""},
        {"header only partly there", text.substr(0, 8)},
        {"one character missing", text.substr(0, mid) + text.substr(mid + 1)},
        {"last character missing", text.substr(0, text.size() - 1)},
        {"one extra alphabet character", text.substr(0, mid) + "Q" + text.substr(mid)},
        {"extra character after the end", text + "A"},
        {"extra parenthesis after the end", text + ")"},
        {"DEL after the end", text + "\x7f"},
        {"full stop in place of a character", text.substr(0, mid) + "." + text.substr(mid + 1)},
        {"hyphen added", text.substr(0, mid) + "-" + text.substr(mid)},
        {"NUL inside", text.substr(0, mid) + std::string(1, '\0') + text.substr(mid)},
        {"vertical tab inside", text.substr(0, mid) + "\v" + text.substr(mid)},
        {"byte above 127 inside", text.substr(0, mid) + "\xe9" + text.substr(mid)},
        {"byte above 127 in the header", "\xe9" + text},
    };
    // Position matters for some bytes. Control characters and bytes above 127 are tolerated after
    // the last character but refused among the characters. NUL is built with std::string(1, '\0')
    // because a plain literal would end at it and add nothing.
    for (const auto& [what, variant] : cases)
        EXPECT_FALSE(DecodeArmour(variant)) << what;
}

// The two lengths sit on either side of the limit, so an off-by-one in the comparison fails one of
// the checks. Only the result of the round trip is fixed here, not which of the two functions
// refuses.
TEST(ArmourFailure, LengthAboveTheLimit) {
    const Bytes atLimit(kArmourMaxPayload, 0x5a);
    EXPECT_TRUE(DecodeArmour(Encode(atLimit)));
    const Bytes aboveLimit(kArmourMaxPayload + 1, 0x5a);
    EXPECT_FALSE(DecodeArmour(Encode(aboveLimit)));
}

// Each group character in turn is replaced by every other character of the
// alphabet. The text must fail unless every changed bit lies outside the
// checksum: in the last L mod 4 payload bytes or in the padding of the last
// group. Then it decodes to exactly the changed bytes.
TEST(ArmourFailure, EveryChangeInsideTheChecksumIsCaught) {
    std::mt19937 rng(42);
    for (const std::size_t length : {20u, 21u, 22u, 23u}) {
        SCOPED_TRACE(length);
        const Bytes payload = RandomBytes(rng, length);
        // Without line feeds the index of a character is its group number, so group g holds block
        // bits 6 * g to 6 * g + 5.
        const std::string text = WithoutLineFeeds(Encode(payload));
        const std::size_t blockBits = 8 * (length + 8);
        // The checksum takes in the header and the whole four-byte words of the payload. Length 21
        // has 232 block bits, of which 224 are covered, so the last byte is open to change. Length
        // 20 is covered completely, yet its 38 characters carry 228 bits, which leaves four
        // padding bits.
        const std::size_t coveredBits = 8 * (8 + 4 * (length / 4));
        int accepted = 0;
        for (std::size_t g = 0; g < text.size(); ++g) {
            const std::size_t start = 6 * g;
            const std::string row = armourAlphabet[RowOfGroup(g, text)];
            const auto oldValue = static_cast<std::uint32_t>(row.find(text[g]));
            for (const char replacement : kAlphabet) {
                if (replacement == text[g])
                    continue;
                std::string changed = text;
                changed[g] = replacement;
                const auto decoded = DecodeArmour(changed);
                const auto value = static_cast<std::uint32_t>(row.find(replacement));
                // The lowest changed bit decides, since a single covered bit is enough to make
                // decoding fail. Skipping the unchanged character keeps the XOR above zero, and
                // __builtin_ctz is undefined for zero.
                const std::size_t firstChangedBit =
                    start + static_cast<std::size_t>(__builtin_ctz(value ^ oldValue));
                if (firstChangedBit < coveredBits) {
                    ASSERT_FALSE(decoded) << "group " << g << " -> " << replacement;
                    continue;
                }
                ASSERT_TRUE(decoded) << "group " << g << " -> " << replacement;
                ASSERT_EQ(decoded->size(), length);
                // The payload differs from the original in the changed bits
                // only; bits past the block are padding.
                std::vector<std::uint8_t> expected(8 + length);
                // Eight unused bytes stand in for the header, so the bit positions of the block
                // apply to this buffer unchanged.
                std::copy(payload.begin(), payload.end(), expected.begin() + 8);
                for (std::size_t j = 0; j < 6 && start + j < blockBits; ++j) {
                    if (((value ^ oldValue) >> j) & 1u) {
                        SetBits(expected.data(), start + j, 1,
                                GetBits(expected.data(), start + j, 1) ^ 1u);
                    }
                }
                EXPECT_TRUE(std::equal(decoded->begin(), decoded->end(), expected.begin() + 8))
                    << "group " << g << " -> " << replacement;
                ++accepted;
            }
        }
        // Some changes must be accepted exactly when there is room for them.
        EXPECT_EQ(accepted > 0, length % 4 != 0 || blockBits % 6 != 0);
    }
}

TEST(ArmourBits, GetAndSetAtAnyPosition) {
    std::uint8_t block[12] = {};
    // Bits are numbered from the lowest bit of byte 0 upwards. Written at bit 3, the low byte 0xEF
    // puts its five low bits into block[0], which becomes 0x78, and the field runs on into a fifth
    // byte.
    SetBits(block, 3, 32, 0xDEADBEEF);
    EXPECT_EQ(GetBits(block, 3, 32), 0xDEADBEEFu);
    EXPECT_EQ(block[0], 0xEF << 3 & 0xFF);
    EXPECT_EQ(GetBits(block, 0, 3), 0u);
    EXPECT_EQ(GetBits(block, 35, 8), 0u);

    // Writing leaves every other bit alone.
    std::uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // The field covers bits 6 to 11, the top two bits of byte 0 and the low four of byte 1.
    // Clearing it leaves 0x3F and 0xF0, which shows that both neighbours keep their bits.
    SetBits(ones, 6, 6, 0);
    EXPECT_EQ(ones[0], 0x3F);
    EXPECT_EQ(ones[1], 0xF0);
    EXPECT_EQ(ones[2], 0xFF);
    SetBits(ones, 6, 6, 0x2A);
    EXPECT_EQ(GetBits(ones, 6, 6), 0x2Au);
    EXPECT_EQ(GetBits(ones, 0, 6), 0x3Fu);
    EXPECT_EQ(GetBits(ones, 12, 20), 0xFFFFFu);
    // Only the low n bits of the value are written.
    std::uint8_t zero[2] = {};
    SetBits(zero, 4, 2, 0xFF);
    EXPECT_EQ(zero[0], 0x30);
    EXPECT_EQ(zero[1], 0);
}

}  // namespace
