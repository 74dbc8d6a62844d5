/*
 * Produces repeatable random numbers and deals numbered boards from them. DealBoard seeds its own
 * Random, so the two shared engines neither affect a deal nor advance during one.
 */
#include "board/Random.h"

#include "board/Board.h"

// The constant is added before mixing, so a seed of 0 works too; the sums and products wrap at 64
// bits.
std::uint64_t Random::Next() {
    // splitmix64 (Steele, Lea and Flood): a Weyl sequence through a fixed mixing function.
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Below(int n) {
    // This path draws nothing, so the sequence doesn't advance.
    if (n <= 1) {
        return 0;
    }
    const std::uint64_t high = Next() >> 32;
    // For n = 4 the result is the top two bits: a high half of 0xC0000000 gives 3.
    return static_cast<int>((high * static_cast<std::uint64_t>(n)) >> 32);
}

void DealBoard(Board& b, std::uint32_t number) {
    Random random(number);
    for (int column = 0; column <= kBoardSize + 1; ++column) {
        for (int row = 0; row <= kBoardSize + 1; ++row) {
            const bool border =
                column == 0 || column == kBoardSize + 1 || row == 0 || row == kBoardSize + 1;
            // Border cells draw no number, which keeps the loop order and the draws in step.
            b.board[column][row] = border ? 0 : random.Below(4) + 1;
        }
    }
}

std::optional<std::uint32_t> ParseBoardNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps value far from overflow however long the text is;
        // leading zeros pass, so "007" is 7.
        if (value > kLastBoardNumber) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t BoardNumberFrom(std::uint64_t bits) {
    return static_cast<std::uint32_t>(bits % (std::uint64_t{kLastBoardNumber} + 1));
}

Random& GameRandom() {
    static Random engine;
    return engine;
}

Random& CosmeticRandom() {
    static Random engine(1);
    return engine;
}
