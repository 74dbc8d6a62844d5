// The synthesised sound effects, checked as the game loads them: from the
// resources folder of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "SoundSynth.h"

namespace {

// Reads WAVE files back with a small strict parser and judges the sounds by measured numbers:
// length, peak, end samples, mean level and spectrum. ReadWav turns a path into a Wav, and the
// tests that measure a sound first assert that its error text is empty. Spectrum feeds
// SpectralCentroid and FinalPitch, which use BinHz to turn bin numbers into hertz. AllSounds lists
// file names and length limits, and serves both the per-file tests and the comparison with the
// synthesiser's output.
struct Wav {
    std::string error;  // empty when the file is a valid 16-bit PCM mono WAVE
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    // Needs a sampleRate set by a successful read, because it divides by it: 11025 samples at
    // 22050 give 0.5.
    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
    int Peak() const {
        int peak = 0;
        for (std::int16_t s : samples) {
            // Widened to int before abs, since -32768 has no positive 16-bit counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }
};

// Works from the highest byte down, so bytes 44 AC (hex) give AC44, which is 44100. The cast to
// unsigned char keeps bytes of 80 and above from sign-extending over the upper bits. The caller
// must make sure that at + size lies within bytes.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

// Stops at the first problem with its reason in error, or at the first data chunk, so whatever
// follows that chunk is not examined. sampleRate may already be set when a later chunk fails.
Wav ReadWav(const std::string& path) {
    Wav wav;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        wav.error = "missing";
        return wav;
    }
    const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        wav.error = "not RIFF/WAVE";
        return wav;
    }
    // The RIFF size leaves out its own tag and size field, 8 bytes: a 60-byte file must say 52.
    if (LittleEndian(b, 4, 4) != b.size() - 8) {
        wav.error = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = LittleEndian(b, at + 4, 4);
        const std::size_t body = at + 8;
        // Checked before any of the body is read; the reads below rely on it.
        if (body + size > b.size()) {
            wav.error = "chunk " + id + " runs past the end";
            return wav;
        }
        if (id == "fmt ") {
            // The last field read, the bit depth, ends at offset 14 + 2 = 16.
            if (size < 16) {
                wav.error = "short fmt chunk";
                return wav;
            }
            const auto rate = LittleEndian(b, body + 4, 4);
            // Besides format 1 (PCM), one channel and 16 bits, the derived fields must agree: 2
            // bytes per frame and rate * 2 bytes per second, so 44100 for a rate of 22050.
            if (LittleEndian(b, body, 2) != 1 || LittleEndian(b, body + 2, 2) != 1 ||
                LittleEndian(b, body + 14, 2) != 16 || LittleEndian(b, body + 12, 2) != 2 ||
                LittleEndian(b, body + 8, 4) != rate * 2) {
                wav.error = "not 16-bit PCM mono";
                return wav;
            }
            if (rate != 22050 && rate != 44100) {
                wav.error = "rate " + std::to_string(rate);
                return wav;
            }
            wav.sampleRate = static_cast<int>(rate);
            haveFormat = true;
        } else if (id == "data") {
            // The format must come first, as the samples mean nothing without it. An odd size
            // would leave half a sample at the end.
            if (!haveFormat || size % 2 != 0) {
                wav.error = "bad data chunk";
                return wav;
            }
            for (std::size_t i = 0; i < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(LittleEndian(b, body + i, 2)));
            }
            return wav;
        }
        // Chunks are padded to an even length that the size field does not count: a body of 5
        // bytes advances by 6.
        at = body + size + size % 2;
    }
    wav.error = "no data chunk";
    return wav;
}

std::string PathOf(const std::string& name) {
    return std::string(VORTLE_RESOURCE_DIR) + "/" + name;
}

// Magnitudes of the spectrum of samples [from, from + n), Hann-windowed when asked;
// n is rounded up to a power of two with zeros.
std::vector<double> Spectrum(const std::vector<std::int16_t>& s, std::size_t from, std::size_t n,
                             bool window) {
    // The radix-2 transform below needs a power of two: 5000 becomes 8192, while 4096 stays.
    std::size_t size = 1;
    while (size < n) {
        size <<= 1;
    }
    std::vector<std::complex<double>> a(size);
    for (std::size_t i = 0; i < n && from + i < s.size(); ++i) {
        double w = window ? 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1)) : 1.0;
        a[i] = w * s[from + i];
    }
    // j tracks i with its bits reversed, by adding one from the top bit downwards. For size 8, i =
    // 1 gives j = 4 and i = 3 gives j = 6. Swapping when i < j exchanges each pair once; without
    // that test the second visit would undo the first.
    for (std::size_t i = 1, j = 0; i < size; ++i) {  // bit reversal
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Each pass joins neighbouring transforms of len / 2 into one of len, in place, so u and v are
    // taken before either slot is overwritten.
    for (std::size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / len);
        for (std::size_t i = 0; i < size; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t j = 0; j < len / 2; ++j, w *= step) {
                const auto u = a[i + j];
                const auto v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
            }
        }
    }
    // The input is real, so the upper half of the spectrum mirrors the lower and is dropped.
    std::vector<double> mag(size / 2);
    for (std::size_t i = 0; i < mag.size(); ++i) {
        mag[i] = std::abs(a[i]);
    }
    return mag;
}

// mag holds half the transform, hence the factor 2: 2048 magnitudes at 22050 Hz give bins about
// 5.4 Hz wide.
double BinHz(const Wav& w, const std::vector<double>& mag) {
    return static_cast<double>(w.sampleRate) / (2.0 * static_cast<double>(mag.size()));
}

// Brightness: the magnitude-weighted mean frequency of the whole sound.
double SpectralCentroid(const Wav& w) {
    const auto mag = Spectrum(w.samples, 0, w.samples.size(), false);
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t i = 0; i < mag.size(); ++i) {
        weighted += static_cast<double>(i) * mag[i];
        total += mag[i];
    }
    return weighted / total * BinHz(w, mag);
}

// The strongest frequency of the ringing end of the sound, just before its fade-out.
double FinalPitch(const Wav& w) {
    const std::size_t n = 4096;
    // The sound must hold at least fade + n samples or the start index below would wrap: at 22050
    // Hz that is 1323 + 4096 = 5419, about a quarter of a second.
    const std::size_t fade = static_cast<std::size_t>(0.06 * w.sampleRate);
    const auto mag = Spectrum(w.samples, w.samples.size() - fade - n, n, true);
    const auto top = std::max_element(mag.begin(), mag.end()) - mag.begin();
    return static_cast<double>(top) * BinHz(w, mag);
}

struct Expected {
    std::string name;
    double maxSeconds;
};

// Five named sounds plus seven combos in two sets make 19. The synthesiser test compares its count
// with this list, so a new sound has to be added here too.
std::vector<Expected> AllSounds() {
    std::vector<Expected> all{{"start.wav", 1.5},
                              {"exit.wav", 1.5},
                              {"cheers.wav", 1.5},
                              {"cheers2.wav", 1.5},
                              {"boos.wav", 1.5}};
    for (const char* set : {"a", "b"}) {
        for (int k = 1; k <= 7; ++k) {
            all.push_back({"combo" + std::to_string(k) + set + ".wav", 0.6});
        }
    }
    return all;
}

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// Expected.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

class EverySound : public testing::TestWithParam<Expected> {};

TEST_P(EverySound, IsShortCleanPcmThatStartsAndEndsInSilence) {
    const Expected& e = GetParam();
    const Wav w = ReadWav(PathOf(e.name));
    ASSERT_EQ(w.error, "") << e.name;
    EXPECT_GT(w.Seconds(), 0.1);
    EXPECT_LT(w.Seconds(), e.maxSeconds);
    // Clear of full scale (no clipping) yet plainly audible.
    EXPECT_LT(w.Peak(), 0.95 * 32767);
    EXPECT_GT(w.Peak(), 0.2 * 32767);
    // Faded at both ends, so playing or cutting it never clicks.
    EXPECT_LE(std::abs(w.samples.front()), 100);
    EXPECT_LE(std::abs(w.samples.back()), 100);
    double sum = 0.0;
    for (std::int16_t s : w.samples) {
        sum += s;
    }
    EXPECT_LT(std::abs(sum / static_cast<double>(w.samples.size())), 0.01 * 32767) << "DC offset";
}

INSTANTIATE_TEST_SUITE_P(Resources, EverySound, testing::ValuesIn(AllSounds()),
                         [](const testing::TestParamInfo<Expected>& info) {
                             // Test names may not contain a dot, so "cheers2.wav" becomes
                             // "cheers2".
                             std::string id = info.param.name.substr(0, info.param.name.find('.'));
                             return id;
                         });

TEST(ComboSounds, BrightSetGrowsLongerAndEndsHigherWithTheGroup) {
    double lastSeconds = 0.0;
    double lastPitch = 0.0;
    for (int k = 1; k <= 7; ++k) {
        const Wav w = ReadWav(PathOf("combo" + std::to_string(k) + "a.wav"));
        ASSERT_EQ(w.error, "") << k;
        const double pitch = FinalPitch(w);
        EXPECT_GT(w.Seconds(), lastSeconds) << "combo" << k << "a";
        // at least a semitone above the smaller group's final note
        EXPECT_GT(pitch, lastPitch * 1.05) << "combo" << k << "a";
        lastSeconds = w.Seconds();
        lastPitch = pitch;
    }
}

// Each pair is (darker, brighter): the first must sound lower and softer.
TEST(DarkSounds, AreLowerAndSofterThanTheirBrightTwins) {
    std::vector<std::pair<std::string, std::string>> pairs{{"boos.wav", "cheers.wav"},
                                                           {"boos.wav", "cheers2.wav"}};
    for (int k = 1; k <= 7; ++k) {
        pairs.push_back(
            {"combo" + std::to_string(k) + "b.wav", "combo" + std::to_string(k) + "a.wav"});
    }
    for (const auto& [darkName, brightName] : pairs) {
        const Wav dark = ReadWav(PathOf(darkName));
        const Wav bright = ReadWav(PathOf(brightName));
        ASSERT_EQ(dark.error, "") << darkName;
        ASSERT_EQ(bright.error, "") << brightName;
        // Centroids are in hertz, so sounds of different lengths compare directly: against a
        // bright 2000 Hz the dark one must stay below 1400 Hz.
        EXPECT_LT(SpectralCentroid(dark), 0.7 * SpectralCentroid(bright)) << darkName;
        // Peaks are compared for the combos alone; boos.wav is judged by its centroid.
        if (darkName.starts_with("combo")) {
            EXPECT_LT(dark.Peak(), bright.Peak()) << darkName;
        }
    }
}

// The synthesiser is seeded: every run gives the same samples, and the files in the
// build are exactly what it makes.
TEST(SoundSynth, IsReproducibleAndMatchesTheBuiltFiles) {
    const auto first = vortle::sound::SynthesiseAllSounds();
    const auto second = vortle::sound::SynthesiseAllSounds();
    const auto expected = AllSounds();
    ASSERT_EQ(first.size(), expected.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Matched by name, so the synthesiser's order need not follow the list, whereas its two
        // runs are compared index by index.
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const Expected& e) {
            return e.name == first[i].fileName;
        })) << first[i].fileName;
        EXPECT_EQ(first[i].samples, second[i].samples) << first[i].fileName;
        const Wav onDisk = ReadWav(PathOf(first[i].fileName));
        EXPECT_EQ(onDisk.sampleRate, vortle::sound::kSampleRate);
        EXPECT_EQ(onDisk.samples, first[i].samples) << first[i].fileName;
    }
}

TEST(SoundSynth, WrittenWavReadsBackUnchanged) {
    const std::string path = testing::TempDir() + "/vortle_sound_roundtrip.wav";
    // Covers both 16-bit limits and -1, whose bytes are all ones, so a slip in sign or byte order
    // would show.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32767, -32768, 1234, 0};
    ASSERT_TRUE(vortle::sound::WriteWav(path, samples, 22050));
    const Wav w = ReadWav(path);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.sampleRate, 22050);
    EXPECT_EQ(w.samples, samples);
    std::remove(path.c_str());
    EXPECT_FALSE(vortle::sound::WriteWav("/nonexistent-folder/x.wav", samples, 22050));
}

}  // namespace
