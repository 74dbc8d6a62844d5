// The five resting pieces (orange, blue, purple, green and the white piece of
// a selected group) can be told apart by lightness alone and under each
// common colour-vision deficiency. Everything is computed from the painted
// pictures:
//  - lightness: the mean CIELAB L* of the lit pixels of each piece;
//  - colour: the mean colour of the lit pixels (averaged as light, in linear
//    RGB), seen with normal vision and through the full-severity protanopia,
//    deuteranopia and tritanopia matrices of Machado, Oliveira and Fernandes
//    (2009), applied in linear RGB; two pieces differ by their CIEDE2000
//    distance.
// The table of figures is printed, so a change of the artwork shows what it
// does to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Canvas.h"
#include "platform/Paths.h"
#include "presentation/Sprites.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Lab {
    double L, a, b;
};
using Rgb = std::array<double, 3>;  // linear, 0..1
using Matrix = std::array<Rgb, 3>;

double ToLinear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(const Rgb& rgb) {
    // Linear sRGB to XYZ (D65), then to CIELAB.
    const double r = std::clamp(rgb[0], 0.0, 1.0), g = std::clamp(rgb[1], 0.0, 1.0),
                 b = std::clamp(rgb[2], 0.0, 1.0);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (kL = kC = kH = 1), after Sharma, Wu and Dalal (2005).
double DeltaE2000(const Lab& p, const Lab& q) {
    auto deg = [](double r) { return r * 180.0 / kPi; };
    auto rad = [](double d) { return d * kPi / 180.0; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cBar = (c1 + c2) / 2;
    const double c7 = std::pow(cBar, 7);
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double a, double b) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a1, p.b), h2 = hue(a2, q.b);
    const double dL = q.L - p.L, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cpBar = (cp1 + cp2) / 2;
    double hBar = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cp7 = std::pow(cpBar, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (lBar - 50) * (lBar - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpBar, sh = 1 + 0.015 * cpBar * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

struct Vision {
    const char* name;
    Matrix m;
};

// Machado, Oliveira and Fernandes (2009), severity 1.0.
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

Rgb Apply(const Matrix& m, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2];
    return out;
}

struct PieceFigures {
    std::string name;
    double meanL = 0;  // mean L* of the lit pixels
    Rgb meanLinear{};  // mean colour of the lit pixels, linear RGB
    int lit = 0;
};

// A pixel of the resting picture is lit when any channel is above this.
constexpr int kLitThreshold = 24;

PieceFigures Measure(const std::string& name, int id) {
    plat::Image img;
    EXPECT_TRUE(plat::ReadPng(plat::Paths::ResourceDir() / (std::to_string(id) + ".png"), img))
        << id;
    PieceFigures f;
    f.name = name;
    for (uint32_t p : img.pixels) {
        const int r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
        if (std::max({r, g, b}) <= kLitThreshold)
            continue;
        const Rgb lin{ToLinear(r), ToLinear(g), ToLinear(b)};
        f.meanL += ToLab(lin).L;
        for (int i = 0; i < 3; ++i)
            f.meanLinear[i] += lin[i];
        ++f.lit;
    }
    if (f.lit > 0) {
        f.meanL /= f.lit;
        for (double& c : f.meanLinear)
            c /= f.lit;
    }
    return f;
}

std::array<PieceFigures, 5> AllPieces() {
    return {Measure("orange", kOrangePiece), Measure("blue", kBluePiece),
            Measure("purple", kPurplePiece), Measure("green", kGreenPiece),
            Measure("white", kSelectedPiece)};
}

constexpr double kMinLightnessGap = 10;
constexpr double kMinColourDistance = 15;

TEST(ColourDifference, MatchesPublishedCiede2000Pairs) {
    // Pairs 1, 7 and 17 of the test data of Sharma, Wu and Dalal.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

TEST(ColourDifference, SimulatedDeficienciesKeepGreyAndConfuseTheirAxis) {
    // Each matrix leaves white white; deuteranopia makes red and green alike.
    for (const Vision& v : kVisions) {
        const Rgb w = Apply(v.m, {1, 1, 1});
        for (double c : w)
            EXPECT_NEAR(c, 1.0, 1e-3) << v.name;
    }
    const Rgb red = Apply(kVisions[2].m, {1, 0, 0}), green = Apply(kVisions[2].m, {0, 1, 0});
    EXPECT_LT(DeltaE2000(ToLab(red), ToLab(green)),
              DeltaE2000(ToLab({1, 0, 0}), ToLab({0, 1, 0})) / 2);
}

TEST(PieceColours, EveryPairDiffersInLightnessAndUnderEachVision) {
    const auto pieces = AllPieces();
    std::string table = "piece    lit  L*     mean sRGB\n";
    char line[160];
    for (const PieceFigures& p : pieces) {
        auto srgb = [](double c) {
            c = std::clamp(c, 0.0, 1.0);
            return int(std::lround(
                255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055)));
        };
        std::snprintf(line, sizeof line, "%-8s %4d %5.1f  (%3d,%3d,%3d)\n", p.name.c_str(), p.lit,
                      p.meanL, srgb(p.meanLinear[0]), srgb(p.meanLinear[1]), srgb(p.meanLinear[2]));
        table += line;
    }
    table += "pair            dL*   dE00 normal  protan  deutan  tritan\n";
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const double dL = std::abs(pieces[i].meanL - pieces[j].meanL);
            EXPECT_GE(dL, kMinLightnessGap) << pieces[i].name << " / " << pieces[j].name;
            std::snprintf(line, sizeof line, "%-7s %-7s %5.1f ", pieces[i].name.c_str(),
                          pieces[j].name.c_str(), dL);
            table += line;
            for (const Vision& v : kVisions) {
                const double d = DeltaE2000(ToLab(Apply(v.m, pieces[i].meanLinear)),
                                            ToLab(Apply(v.m, pieces[j].meanLinear)));
                EXPECT_GE(d, kMinColourDistance)
                    << pieces[i].name << " / " << pieces[j].name << " under " << v.name;
                std::snprintf(line, sizeof line, " %7.1f", d);
                table += line;
            }
            table += "\n";
        }
    }
    std::printf("%s", table.c_str());
    for (const PieceFigures& p : pieces)
        EXPECT_GT(p.lit, 300) << p.name << ": a piece fills most of its 32x32 picture";
}

}  // namespace

namespace {

// The number of bright arms a piece shows on a ring around its centre. The
// ring's lightness is sampled, smoothed over a few degrees (an arm is wider
// than that, a pixel step is not), and every rise clearly above the ring's
// mean after a fall clearly below it counts as one arm.
int ArmsOnRing(const plat::Image& img, double radius) {
    constexpr int kSamples = 360, kWindow = 8;
    constexpr double kMargin = 4;
    std::array<double, kSamples> grey{};
    for (int i = 0; i < kSamples; ++i) {
        const double a = 2 * kPi * i / kSamples;
        const int x = int(std::floor(16 + radius * std::cos(a)));
        const int y = int(std::floor(16 + radius * std::sin(a)));
        const uint32_t p = img.pixels[size_t(y) * img.width + x];
        grey[i] = ToLab({ToLinear(p >> 16 & 0xff), ToLinear(p >> 8 & 0xff), ToLinear(p & 0xff)}).L;
    }
    std::array<double, kSamples> smooth{};
    double mean = 0;
    for (int i = 0; i < kSamples; ++i) {
        for (int k = -kWindow; k <= kWindow; ++k)
            smooth[i] += grey[(i + k + kSamples) % kSamples] / (2 * kWindow + 1);
        mean += smooth[i] / kSamples;
    }
    int start = 0;
    while (start < kSamples && smooth[start] >= mean - kMargin)
        ++start;
    int runs = 0;
    bool bright = false;
    for (int k = 0; k < kSamples; ++k) {
        const double g = smooth[(start + k) % kSamples];
        if (!bright && g > mean + kMargin) {
            bright = true;
            ++runs;
        } else if (bright && g < mean - kMargin) {
            bright = false;
        }
    }
    return runs;
}

TEST(PieceShapes, EachPieceShowsItsOwnNumberOfArms) {
    const std::pair<int, int> pieces[] = {{kOrangePiece, 1},
                                          {kBluePiece, 2},
                                          {kPurplePiece, 3},
                                          {kGreenPiece, 4},
                                          {kSelectedPiece, 6}};
    for (const auto& [id, arms] : pieces) {
        plat::Image img;
        ASSERT_TRUE(plat::ReadPng(plat::Paths::ResourceDir() / (std::to_string(id) + ".png"), img));
        for (double radius : {6.0, 8.5, 11.0}) {
            EXPECT_EQ(ArmsOnRing(img, radius), arms) << "piece " << id << " at radius " << radius;
        }
    }
}

}  // namespace
