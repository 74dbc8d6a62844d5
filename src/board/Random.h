#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct Board;

// The game's own random numbers: splitmix64, written out here in exact 64-bit integer
// arithmetic so that the same seed gives the same numbers on every machine, compiler, library
// and build, in this version and in later ones. A change to Next, Below or DealBoard changes
// every numbered board: don't.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0) : state_(seed) {}

    void Seed(std::uint64_t seed) { state_ = seed; }

    // The next 64 random bits.
    std::uint64_t Next();

    // A number from 0 to n - 1 (n at least 1; 0 for n below 1): the high 32 bits of Next()
    // times n, shifted down by 32. Every value is equally likely when n is a power of two.
    int Below(int n);

  private:
    std::uint64_t state_;
};

// Board numbers run from 0 to kLastBoardNumber; every one deals its own board.
inline constexpr std::uint32_t kLastBoardNumber = 999999999;

// Deals board `number`: every field cell gets a colour 1 to 4, column by column (1 to 10), top
// row first, from a Random seeded with the number (exactly 100 draws of Below(4)); the border
// becomes 0. The move counters are left alone.
void DealBoard(::Board& b, std::uint32_t number);

// The board number a player typed: decimal digits only, blanks around them allowed, 0 to
// kLastBoardNumber. Anything else is no number.
std::optional<std::uint32_t> ParseBoardNumber(std::string_view text);

// The board number that fresh random bits (from the clock or the system's entropy) name.
std::uint32_t BoardNumberFrom(std::uint64_t bits);

// The two engines of a run, seeded at start-up from fresh bits. The game engine draws what
// decides a game apart from the deal: the computer seats' strategies and the seat colours. The
// cosmetic engine draws what only changes the look and the words: the deal animation's
// diagonal, the level summary's message, the chat suggestion, the mail texts. Neither is drawn
// from by a deal, and drawing a cosmetic number never changes a game.
Random& GameRandom();
Random& CosmeticRandom();
