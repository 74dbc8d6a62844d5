#include "SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>

namespace vortle::sound {
namespace {

constexpr double kRate = kSampleRate;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer MakeBuffer(double seconds) {
    return Buffer(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

std::size_t ToSample(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
}

// Samples available from `start` to the end of `out`, at most `wanted`.
std::size_t Room(const Buffer& out, std::size_t start, std::size_t wanted) {
    return start >= out.size() ? 0 : std::min(wanted, out.size() - start);
}

double Lerp(double a, double b, double x) {
    return a + (b - a) * x;
}

// Raised cosine from 0 to 1 for x in [0, 1]; clamps outside.
double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * x);
}

double Semitones(double base, double semis) {
    return base * std::exp2(semis / 12.0);
}

// splitmix64: tiny and identical everywhere, unlike the standard distributions.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Range(double lo, double hi) { return Lerp(lo, hi, Uniform()); }
    double Noise() { return 2.0 * Uniform() - 1.0; }

  private:
    std::uint64_t state_;
};

// Second-order filter from the usual audio cookbook, transposed direct form II.
class Biquad {
  public:
    void BandPass(double freq, double q) {  // 0 dB at the centre
        double w = kTwoPi * ClampFreq(freq) / kRate;
        double alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        Set(alpha / a0, 0.0, -alpha / a0, -2.0 * std::cos(w) / a0, (1.0 - alpha) / a0);
    }
    void LowPass(double freq, double q) {
        double w = kTwoPi * ClampFreq(freq) / kRate;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        double a0 = 1.0 + alpha;
        Set((1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0,
            (1.0 - alpha) / a0);
    }
    double Process(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    static double ClampFreq(double f) { return std::clamp(f, 20.0, 0.45 * kRate); }
    void Set(double b0, double b1, double b2, double a1, double a2) {
        b0_ = b0, b1_ = b1, b2_ = b2, a1_ = a1, a2_ = a2;
    }
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

// Sawtooth with polyBLEP corners, so that high voices do not alias.
class Saw {
  public:
    explicit Saw(double phase) : phase_(phase) {}
    double Next(double freq) {
        double dt = freq / kRate;
        double v = 2.0 * phase_ - 1.0 - Blep(phase_, dt);
        phase_ += dt;
        if (phase_ >= 1.0) {
            phase_ -= 1.0;
        }
        return v;
    }

  private:
    static double Blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double phase_;
};

// ---------------------------------------------------------------- mallets and bells

struct Partial {
    double ratio;  // to the fundamental
    double amp;
    double decay;  // time constant, seconds
};

constexpr std::array<Partial, 4> kMarimba{{
    {1.0, 1.0, 0.17},
    {2.0, 0.10, 0.12},
    {3.98, 0.30, 0.06},
    {9.8, 0.10, 0.02},
}};
constexpr std::array<Partial, 4> kFeltMallet{{
    {1.0, 1.0, 0.20},
    {1.004, 0.45, 0.20},  // a slightly detuned twin makes it warmer
    {2.0, 0.10, 0.09},
    {3.0, 0.03, 0.05},
}};
constexpr std::array<Partial, 5> kBell{{
    {1.0, 1.0, 0.32},
    {2.0, 0.35, 0.22},
    {2.76, 0.28, 0.14},
    {5.40, 0.12, 0.07},
    {8.93, 0.05, 0.035},
}};
constexpr std::array<Partial, 3> kGlockenspiel{{
    {1.0, 1.0, 0.30},
    {2.76, 0.25, 0.08},
    {5.40, 0.10, 0.04},
}};

void AddMallet(Buffer& out, double onset, double freq, double amp,
               std::span<const Partial> partials, double attack) {
    std::size_t start = ToSample(onset);
    std::size_t attackSamples = ToSample(attack);
    for (const Partial& p : partials) {
        double f = freq * p.ratio;
        if (f >= 0.45 * kRate) {
            continue;
        }
        // r^i * sin(w * i), by the damped two-term recursion.
        double w = kTwoPi * f / kRate;
        double r = std::exp(-1.0 / (p.decay * kRate));
        double c = 2.0 * r * std::cos(w);
        double r2 = r * r;
        double y0 = 0.0;
        double y1 = r * std::sin(w);
        std::size_t n = Room(out, start, ToSample(7.0 * p.decay));
        for (std::size_t i = 0; i < n; ++i) {
            double env = i < attackSamples ? Smooth(static_cast<double>(i) / attackSamples) : 1.0;
            out[start + i] += amp * p.amp * env * y0;
            double y2 = c * y1 - r2 * y0;
            y0 = y1;
            y1 = y2;
        }
    }
}

// ---------------------------------------------------------------- voices

struct Vowel {
    double f1, f2, f3;
};

struct Voice {
    double onset, duration;
    double f0;
    double rise;     // pitch factor reached at a fifth of the way ("woo" lift)
    double fall;     // pitch factor at the end
    Vowel from, to;  // formants glide from one vowel to the other
    double breath;   // share of noise in the source, 0 voiced .. 1 whispered
    double amp;
};

// One shouting voice: a sawtooth (plus breath noise) through three formant filters.
void AddVoice(Buffer& out, Rng& rng, const Voice& v) {
    Saw saw(rng.Uniform());
    std::array<Biquad, 3> formants;
    constexpr std::array<double, 3> kQ{5.0, 8.0, 10.0};
    constexpr std::array<double, 3> kGain{1.0, 0.8, 0.45};
    double vibRate = rng.Range(4.5, 6.5);
    double vibPhase = rng.Range(0.0, kTwoPi);
    double attack = std::min(0.07, 0.25 * v.duration);
    double release = std::min(0.2, 0.4 * v.duration);

    double pitch = v.f0;
    std::size_t start = ToSample(v.onset);
    std::size_t total = ToSample(v.duration);
    std::size_t n = Room(out, start, total);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = static_cast<double>(i) / static_cast<double>(total);
        if (i % 32 == 0) {  // pitch and vowel change slowly: update them every 32 samples
            double contour = x < 0.2 ? Lerp(1.0, v.rise, Smooth(x / 0.2))
                                     : Lerp(v.rise, v.fall, Smooth((x - 0.2) / 0.8));
            double vibrato =
                1.0 + 0.012 * std::sin(kTwoPi * vibRate * t + vibPhase) * Smooth(t / 0.2);
            pitch = v.f0 * contour * vibrato;
            double g = Smooth(x / 0.45);
            formants[0].BandPass(Lerp(v.from.f1, v.to.f1, g), kQ[0]);
            formants[1].BandPass(Lerp(v.from.f2, v.to.f2, g), kQ[1]);
            formants[2].BandPass(Lerp(v.from.f3, v.to.f3, g), kQ[2]);
        }
        double src = (1.0 - v.breath) * saw.Next(pitch) + v.breath * 1.7 * rng.Noise();
        double y = 0.0;
        for (std::size_t k = 0; k < formants.size(); ++k) {
            y += kGain[k] * formants[k].Process(src);
        }
        double env = v.amp;
        if (t < attack) {
            env *= Smooth(t / attack);
        }
        if (v.duration - t < release) {
            env *= Smooth((v.duration - t) / release);
        }
        out[start + i] += env * y;
    }
}

constexpr Vowel kW{260.0, 620.0, 2200.0};
constexpr Vowel kOo{320.0, 800.0, 2350.0};
constexpr Vowel kOh{450.0, 850.0, 2500.0};
constexpr Vowel kEe{300.0, 2200.0, 2900.0};
constexpr Vowel kEh{550.0, 1800.0, 2550.0};
constexpr Vowel kAh{750.0, 1200.0, 2550.0};

// A cheering voice: "woo", "yeah" or "hey", with the pitch lifting at the start.
Voice CheerVoice(Rng& rng, double earliest, double latest) {
    Voice v{};
    v.onset = rng.Range(earliest, latest);
    v.duration = rng.Range(0.45, 0.95);
    bool high = rng.Uniform() < 0.55;
    v.f0 = high ? rng.Range(280.0, 480.0) : rng.Range(160.0, 280.0);
    v.rise = rng.Range(1.15, 1.5);
    v.fall = rng.Range(0.8, 0.95);
    double pick = rng.Uniform();
    if (pick < 0.45) {
        v.from = kW;
        v.to = rng.Uniform() < 0.5 ? kOo : kOh;
    } else if (pick < 0.8) {
        v.from = kEe;
        v.to = kAh;
    } else {
        v.from = kEh;
        v.to = kAh;
    }
    v.breath = rng.Range(0.15, 0.4);
    v.amp = rng.Range(0.5, 1.0);
    return v;
}

Voice BooVoice(Rng& rng) {
    Voice v{};
    v.onset = rng.Range(0.0, 0.22);
    v.duration = rng.Range(0.8, 1.15);
    v.f0 = rng.Uniform() < 0.75 ? rng.Range(90.0, 160.0) : rng.Range(170.0, 230.0);
    v.rise = rng.Range(1.02, 1.08);
    v.fall = rng.Range(0.78, 0.9);
    v.from = Vowel{220.0, 600.0, 2200.0};  // lips closed on the "b"
    v.to = Vowel{rng.Range(300.0, 340.0), rng.Range(700.0, 820.0), 2300.0};
    v.breath = rng.Range(0.1, 0.3);
    v.amp = rng.Range(0.6, 1.0);
    return v;
}

// Many people clapping: each clapper claps at a rate of its own, every clap a short
// burst of noise coloured by the shape of that clapper's hands.
void AddClapping(Buffer& out, Rng& rng, int clappers, double from, double to, double amp) {
    for (int c = 0; c < clappers; ++c) {
        double period = rng.Range(0.16, 0.24);
        double centre = rng.Range(900.0, 2400.0);
        double q = rng.Range(0.9, 1.6);
        double gain = amp * rng.Range(0.5, 1.0);
        for (double t = from + rng.Range(0.0, period); t < to;
             t += period + rng.Range(-0.012, 0.012)) {
            Biquad hands;
            hands.BandPass(centre, q);
            double decay = rng.Range(0.005, 0.011);
            std::size_t start = ToSample(t);
            std::size_t n = Room(out, start, ToSample(0.06));
            for (std::size_t i = 0; i < n; ++i) {
                double s = static_cast<double>(i) / kRate;
                double env = s < 0.0008 ? s / 0.0008 : std::exp(-(s - 0.0008) / decay);
                out[start + i] += gain * env * hands.Process(rng.Noise());
            }
        }
    }
}

// A two-finger whistle: up to a bright peak and gliding down again.
void AddWhistle(Buffer& out, Rng& rng, double onset, double amp) {
    double duration = 0.55;
    double phase = 0.0;
    std::size_t start = ToSample(onset);
    std::size_t n = Room(out, start, ToSample(duration));
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = t < 0.14 ? Lerp(1900.0, 2900.0, Smooth(t / 0.14))
                            : Lerp(2900.0, 1700.0, Smooth((t - 0.14) / (duration - 0.14)));
        f *= 1.0 + 0.01 * std::sin(kTwoPi * 7.0 * t);
        phase += kTwoPi * f / kRate;
        double env = Smooth(t / 0.03) * Smooth((duration - t) / 0.12);
        out[start + i] += amp * env * (std::sin(phase) + 0.08 * rng.Noise());
    }
}

// ---------------------------------------------------------------- brass and whoosh

void AddBrass(Buffer& out, double onset, double duration, double freq, double amp) {
    Saw a(0.0);
    Saw b(0.37);
    Biquad lowPass;
    std::size_t start = ToSample(onset);
    std::size_t n = Room(out, start, ToSample(duration));
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = Smooth(t / 0.025) * Lerp(1.0, 0.8, Smooth((t - 0.03) / 0.1)) *
                     Smooth((duration - t) / 0.07);
        if (i % 16 == 0) {
            double blare = Smooth(t / 0.03) * Lerp(1.0, 0.55, Smooth((t - 0.03) / 0.15));
            lowPass.LowPass(std::min(freq * (1.5 + 5.5 * blare), 9000.0), 0.8);
        }
        double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * Smooth((t - 0.15) / 0.2);
        double f = freq * vibrato;
        double s = 0.5 * (a.Next(f * 1.0023) + b.Next(f / 1.0023));
        out[start + i] += amp * env * lowPass.Process(s);
    }
}

void AddWhoosh(Buffer& out, Rng& rng, double onset, double duration, double fromHz, double toHz,
               double amp) {
    Biquad band;
    std::size_t start = ToSample(onset);
    std::size_t n = Room(out, start, ToSample(duration));
    for (std::size_t i = 0; i < n; ++i) {
        double x = static_cast<double>(i) / static_cast<double>(n);
        if (i % 16 == 0) {
            band.BandPass(fromHz * std::pow(toHz / fromHz, x), 1.3);
        }
        double env = std::pow(std::sin(kPi * x), 2.0) * Lerp(0.6, 1.0, x);
        out[start + i] += amp * env * band.Process(rng.Noise());
    }
}

// ---------------------------------------------------------------- finishing

// Removes any offset, fades both ends so that nothing clicks, scales to `peak`
// (a share of full scale) and rounds to 16 bits.
std::vector<std::int16_t> Finish(Buffer buf, double peak, double fadeIn, double fadeOut) {
    double prevIn = 0.0;
    double prevOut = 0.0;
    for (double& s : buf) {
        double y = s - prevIn + 0.9975 * prevOut;
        prevIn = s;
        prevOut = y;
        s = y;
    }
    std::size_t n = buf.size();
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double left = static_cast<double>(n - 1 - i) / kRate;
        buf[i] *= Smooth(t / fadeIn) * Smooth(left / fadeOut);
    }
    double top = 0.0;
    for (double s : buf) {
        top = std::max(top, std::abs(s));
    }
    double scale = top > 0.0 ? peak * 32767.0 / top : 0.0;
    std::vector<std::int16_t> pcm(n);
    for (std::size_t i = 0; i < n; ++i) {
        pcm[i] =
            static_cast<std::int16_t>(std::clamp(std::lround(buf[i] * scale), -32767L, 32767L));
    }
    return pcm;
}

// ---------------------------------------------------------------- the sounds

// Combo k (1 to 7) for own-colour groups: a run of k marimba notes up the major
// pentatonic scale of A, each run starting and ending higher than the one before
// and landing on a note of the home chord.
std::vector<std::int16_t> BrightCombo(int k) {
    constexpr std::array<double, 11> kPentatonic{0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    constexpr std::array<int, 7> kTopIndex{0, 2, 3, 5, 7, 8, 10};  // A4 C#5 E5 A5 C#6 E6 A6
    constexpr double kBase = 440.0;
    constexpr double kStep = 0.05;
    Buffer buf = MakeBuffer(0.26 + 0.05 * (k - 1));
    const int first = kTopIndex[static_cast<std::size_t>(k - 1)] - (k - 1);
    for (int i = 0; i < k; ++i) {
        double f = Semitones(kBase, kPentatonic[static_cast<std::size_t>(first + i)]);
        bool last = i == k - 1;
        AddMallet(buf, i * kStep, f, last ? 1.0 : 0.8, kMarimba, 0.0015);
        if (last && k >= 4) {  // bigger groups land on a fuller note
            AddMallet(buf, i * kStep, f / 2.0, 0.35, kMarimba, 0.0015);
        }
        if (last && k >= 6) {  // and the biggest sparkle
            AddMallet(buf, i * kStep + 0.01, f * 2.0, 0.12, kGlockenspiel, 0.001);
        }
    }
    return Finish(std::move(buf), 0.62, 0.002, 0.06);
}

// The other colour's combos: the same gesture an octave lower, in minor, with a
// felt mallet and a slower, softer strike.
std::vector<std::int16_t> DarkCombo(int k) {
    constexpr std::array<double, 7> kMinor{0, 3, 7, 12, 15, 19, 24};
    constexpr double kBase = 220.0;
    constexpr double kStep = 0.05;
    Buffer buf = MakeBuffer(0.26 + 0.05 * (k - 1));
    for (int i = 0; i < k; ++i) {
        double f = Semitones(kBase, kMinor[static_cast<std::size_t>(i)]);
        AddMallet(buf, i * kStep, f, i == k - 1 ? 1.0 : 0.8, kFeltMallet, 0.006);
    }
    return Finish(std::move(buf), 0.45, 0.004, 0.06);
}

std::vector<std::int16_t> Cheers(std::uint64_t seed, int voices, bool whistle) {
    Rng rng(seed);
    Buffer buf = MakeBuffer(1.4);
    for (int i = 0; i < voices; ++i) {  // the shouting front rows
        AddVoice(buf, rng, CheerVoice(rng, 0.0, 0.3));
    }
    for (int i = 0; i < voices / 3; ++i) {  // a second wave of whoops
        AddVoice(buf, rng, CheerVoice(rng, 0.35, 0.6));
    }
    for (int i = 0; i < voices; ++i) {  // the crowd further back: breathy and soft
        Voice v = CheerVoice(rng, 0.0, 0.5);
        v.breath = rng.Range(0.6, 0.9);
        v.amp *= 0.5;
        AddVoice(buf, rng, v);
    }
    AddClapping(buf, rng, 16, 0.05, 1.4, 2.0);
    if (whistle) {
        AddWhistle(buf, rng, 0.12, 0.15);
        AddWhistle(buf, rng, 0.75, 0.12);
    }
    return Finish(std::move(buf), 0.7, 0.01, 0.35);
}

std::vector<std::int16_t> Boos() {
    Rng rng(0xB005);
    Buffer buf = MakeBuffer(1.35);
    for (int i = 0; i < 22; ++i) {
        AddVoice(buf, rng, BooVoice(rng));
    }
    for (int i = 0; i < 12; ++i) {
        Voice v = BooVoice(rng);
        v.breath = rng.Range(0.6, 0.85);
        v.amp *= 0.4;
        AddVoice(buf, rng, v);
    }
    Biquad muffle;  // a crowd at a distance: take the edge off
    muffle.LowPass(2000.0, 0.7);
    for (double& s : buf) {
        s = muffle.Process(s);
    }
    return Finish(std::move(buf), 0.7, 0.02, 0.3);
}

// Title: a swelling whoosh into a brass call C-E-G and a held C major chord.
std::vector<std::int16_t> Start() {
    Rng rng(0x57A27);
    Buffer buf = MakeBuffer(1.25);
    AddWhoosh(buf, rng, 0.0, 0.42, 300.0, 6000.0, 0.9);
    constexpr double kC5 = 523.25;
    AddBrass(buf, 0.18, 0.09, kC5, 0.5);
    AddBrass(buf, 0.27, 0.09, Semitones(kC5, 4), 0.5);
    AddBrass(buf, 0.36, 0.09, Semitones(kC5, 7), 0.5);
    for (double semis : {0.0, 4.0, 7.0, 12.0}) {
        AddBrass(buf, 0.45, 0.78, Semitones(kC5, semis), 0.4);
    }
    AddMallet(buf, 0.45, Semitones(kC5, 24), 0.3, kGlockenspiel, 0.001);
    AddMallet(buf, 0.51, Semitones(kC5, 31), 0.2, kGlockenspiel, 0.001);
    return Finish(std::move(buf), 0.7, 0.005, 0.12);
}

// Goodbye: four bell strokes falling down the C major chord.
std::vector<std::int16_t> Exit() {
    Buffer buf = MakeBuffer(0.95);
    constexpr double kC5 = 523.25;
    constexpr std::array<double, 4> kNotes{16, 12, 7, 0};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        AddMallet(buf, 0.12 * static_cast<double>(i), Semitones(kC5, kNotes[i]),
                  1.0 - 0.08 * static_cast<double>(i), kBell, 0.002);
    }
    return Finish(std::move(buf), 0.6, 0.002, 0.15);
}

}  // namespace

std::vector<SoundClip> SynthesiseAllSounds() {
    std::vector<SoundClip> clips;
    clips.push_back({"start.wav", Start()});
    clips.push_back({"exit.wav", Exit()});
    clips.push_back({"cheers.wav", Cheers(0xC4EE25, 36, false)});
    clips.push_back({"cheers2.wav", Cheers(0xC4EE252, 44, true)});
    clips.push_back({"boos.wav", Boos()});
    for (int k = 1; k <= 7; ++k) {
        clips.push_back({"combo" + std::to_string(k) + "a.wav", BrightCombo(k)});
    }
    for (int k = 1; k <= 7; ++k) {
        clips.push_back({"combo" + std::to_string(k) + "b.wav", DarkCombo(k)});
    }
    return clips;
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<unsigned char> bytes;
    auto put = [&bytes](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);        // chunk size
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(rate, 4);      // samples per second
    put(rate * 2, 4);  // bytes per second
    put(2, 2);         // block align
    put(16, 2);        // bits per sample
    tag("data");
    put(dataSize, 4);
    for (std::int16_t s : samples) {
        put(static_cast<std::uint16_t>(s), 2);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace vortle::sound
