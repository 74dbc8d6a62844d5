// The page's own resources against the desktop's, through the page's canvas
// and text engine: every picture has the desktop's pixels, and the two faces,
// cut to the characters the game draws, draw every character they keep (alone,
// and Times in every pair of printable ASCII, for its kerning) as the whole
// faces draw it, at every size the game uses. A character cut away draws the
// face's missing-glyph box.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"

namespace {

const std::filesystem::path kDesktop = VORTLE_DESKTOP_RESOURCE_DIR;
const std::filesystem::path kPage = VORTLE_PAGE_RESOURCE_DIR;

// The code points of "U+0020-007E,U+00A0,...".
std::vector<unsigned> KeptCharacters() {
    std::vector<unsigned> kept;
    std::string ranges = VORTLE_CUT_UNICODES;
    for (size_t start = 0; start < ranges.size();) {
        size_t end = ranges.find(',', start);
        if (end == std::string::npos)
            end = ranges.size();
        unsigned first = 0, last = 0;
        const std::string range = ranges.substr(start, end - start);
        const int n = std::sscanf(range.c_str(), "U+%x-%x", &first, &last);
        EXPECT_GE(n, 1) << range;
        for (unsigned c = first; c <= (n == 2 ? last : first); ++c)
            kept.push_back(c);
        start = end + 1;
    }
    return kept;
}

std::string Utf8(unsigned c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// A canvas that draws with the faces of one resources folder.
struct FaceCanvas {
    explicit FaceCanvas(const std::filesystem::path& dir) : canvas(2400, 120) {
        canvas.SetFontFile(plat::FontFace::Vortle, dir / "vortle.ttf");
        canvas.SetFontFile(plat::FontFace::Times, dir / "times.ttf");
    }
    const uint32_t* Draw(const plat::FontSpec& spec, const std::string& text) {
        canvas.FillRect({0, 0, canvas.Width(), canvas.Height()}, plat::kBlack);
        plat::TextStyle style;
        style.font = canvas.CreateFont(spec);
        canvas.DrawText(text, {0, 0, canvas.Width(), canvas.Height()}, plat::kTextLeft, style);
        return canvas.Pixels();
    }
    plat::Canvas canvas;
};

bool SamePixels(FaceCanvas& whole, FaceCanvas& cut, const plat::FontSpec& spec,
                const std::string& text) {
    const size_t size = static_cast<size_t>(whole.canvas.Width()) * whole.canvas.Height();
    const uint32_t* a = whole.Draw(spec, text);
    const uint32_t* b = cut.Draw(spec, text);
    return std::equal(a, a + size, b);
}

// The fonts the game creates (presentation, screens, modes, versus), and each bold.
std::vector<plat::FontSpec> GameFonts() {
    std::vector<plat::FontSpec> fonts;
    for (const auto& [height, width] : std::vector<std::pair<int, int>>{
             {72, 24}, {60, 20}, {48, 16}, {36, 12}, {30, 10}, {24, 8}, {22, 8}}) {
        for (const int weight : {550, 700})
            fonts.push_back({height, width, weight, plat::FontFace::Vortle});
    }
    for (const int weight : {500, 700})
        fonts.push_back({0, 0, weight, plat::FontFace::Times});
    return fonts;
}

TEST(PageResourcesTest, EveryPictureHasTheDesktopsPixels) {
    plat::Canvas desktop(1, 1), page(1, 1);
    desktop.SetResourceDir(kDesktop);
    page.SetResourceDir(kPage);
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPage)) {
        if (entry.path().extension() != ".png")
            continue;
        // Pictures by their number, icons as iconNUMBER.
        const std::string stem = entry.path().stem().string();
        const bool icon = stem.starts_with("icon");
        const int id = std::stoi(icon ? stem.substr(4) : stem);
        const plat::Image* a = icon ? desktop.LoadIcon(id) : desktop.LoadImage(id);
        const plat::Image* b = icon ? page.LoadIcon(id) : page.LoadImage(id);
        ASSERT_TRUE(a && b) << stem;
        EXPECT_TRUE(a->width == b->width && a->height == b->height && a->pixels == b->pixels)
            << stem;
        ++pictures;
    }
    EXPECT_GT(pictures, 300);
}

TEST(PageResourcesTest, TheCutFacesDrawWhatTheyKeepAsTheWholeFaces) {
    FaceCanvas whole(kDesktop), cut(kPage);
    const std::vector<unsigned> kept = KeptCharacters();
    for (const plat::FontSpec& spec : GameFonts()) {
        // Lines of a few characters, each character once.
        for (size_t i = 0; i < kept.size(); i += 16) {
            std::string line;
            for (size_t j = i; j < kept.size() && j < i + 16; ++j)
                line += Utf8(kept[j]);
            EXPECT_TRUE(SamePixels(whole, cut, spec, line))
                << line << " (height " << spec.height << ", weight " << spec.weight << ")";
        }
    }
}

TEST(PageResourcesTest, TimesKeepsItsKerningInEveryPairOfPrintableAscii) {
    FaceCanvas whole(kDesktop), cut(kPage);
    const plat::FontSpec panel{0, 0, 500, plat::FontFace::Times};
    for (char first = ' '; first <= '~'; ++first) {
        // "xAxBxC...": every pair with first on either side.
        std::string line;
        for (char second = ' '; second <= '~'; ++second) {
            line += first;
            line += second;
        }
        EXPECT_TRUE(SamePixels(whole, cut, panel, line)) << "pairs of '" << first << "'";
    }
}

TEST(PageResourcesTest, ACharacterCutAwayDrawsTheMissingGlyphBox) {
    FaceCanvas whole(kDesktop), cut(kPage);
    for (const plat::FontSpec& spec : {plat::FontSpec{30, 10, 550, plat::FontFace::Vortle},
                                       plat::FontSpec{0, 0, 500, plat::FontFace::Times}}) {
        // U+E000 is in neither face: the whole face draws its box for it.
        const size_t size = static_cast<size_t>(whole.canvas.Width()) * whole.canvas.Height();
        const uint32_t* box = whole.Draw(spec, "a" + Utf8(0xE000) + "a");
        const std::vector<uint32_t> expected(box, box + size);
        const uint32_t* drawn = cut.Draw(spec, "a" + Utf8(0x0416) + "a");  // Cyrillic Zhe
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), drawn)) << spec.height;
    }
}

}  // namespace
