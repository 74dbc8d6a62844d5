// The game's sound effects, synthesised from scratch: mallet arpeggios for the
// removed groups, a crowd that cheers or boos, a fanfare for the title and a
// falling chime for the goodbye. Everything is seeded, so every build writes
// byte-identical files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vortle::sound {

inline constexpr int kSampleRate = 44100;

struct SoundClip {
    std::string fileName;               // "combo3a.wav", ...
    std::vector<std::int16_t> samples;  // mono, kSampleRate
};

// Every sound the game plays, in a fixed order.
std::vector<SoundClip> SynthesiseAllSounds();

// Writes a 16-bit PCM mono RIFF/WAVE file. Returns false when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace vortle::sound
