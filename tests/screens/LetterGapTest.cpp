// The spinning pieces that stand for a left-out letter O ("T  p  Sc  res",
// "  ptions", "  N", "  FF", the animated credits) sit in the gap the two
// blanks leave in the text as the shipped font renders it: no piece pixel
// lies on a lettering pixel, and each piece is centred in its gap within 2
// pixels, across between the neighbouring letters (where a word space or the
// line's start or end meets the blanks, as far as the letter O would stand
// there: the letter's height from the blanks' far edge) and up and down where
// the letter O would stand. The pieces of ON and OFF, which have the room, are
// nearly as high as the letter.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "presentation/Layout.h"
#include "presentation/Sprites.h"
#include "screens/Credits.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

struct GapCase {
    std::string name;
    int menuItem;             // the main-menu item that opens the screen
    std::string text;         // as drawn
    plat::Rect rect;          // where it is drawn
    unsigned format;          // alignment
    plat::FontSpec font;      // its font
    size_t blanks;            // index of the first of the two blanks
    const char* letter;       // the letter the piece stands for
    bool letterHigh = false;  // the piece is at least three quarters of the letter's height
};

constexpr plat::FontSpec kLarge{48, 16, 550, plat::FontFace::Vortle};
constexpr plat::FontSpec kMedium{36, 12, 550, plat::FontFace::Vortle};
constexpr plat::FontSpec kOptionsTitle{60, 20, 550, plat::FontFace::Vortle};

// The two O of the top-scores title.
GapCase TopScoresO(const char* name, size_t blanks) {
    return {
        name, kMenuTopScores, "T  p  Sc  res", {60, 0, 535, 45}, plat::kTextCenter, kLarge, blanks,
        "o"};
}

const GapCase kCases[] = {
    TopScoresO("TopScoresFirstO", 1),
    TopScoresO("TopScoresSecondO", 8),
    {"OptionsTitle",
     kMenuOptions,
     "  ptions",
     {60, 2, 535, 75},
     plat::kTextCenter,
     kOptionsTitle,
     0,
     "O"},
    {"SoundOn", kMenuOptions, "  N", {335, 73, 380, 110}, plat::kTextLeft, kMedium, 0, "O", true},
    {"SoundOff", kMenuOptions, "  FF", {449, 72, 500, 109}, plat::kTextLeft, kMedium, 0, "O", true},
    {"CreditsOn",
     kMenuOptions,
     "  N",
     {335, 118, 380, 165},
     plat::kTextLeft,
     kMedium,
     0,
     "O",
     true},
    {"CreditsOff",
     kMenuOptions,
     "  FF",
     {449, 117, 500, 164},
     plat::kTextLeft,
     kMedium,
     0,
     "O",
     true},
    {"DemoOn", kMenuOptions, "  N", {335, 163, 380, 210}, plat::kTextLeft, kMedium, 0, "O", true},
    {"DemoOff", kMenuOptions, "  FF", {449, 162, 500, 209}, plat::kTextLeft, kMedium, 0, "O", true},
};

void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.name;
}

// Checks the piece of one pair of blanks on a screen as shown.
class GapChecker : public ScreensTest {
  protected:
    // The lettering pixels of a text drawn alone on a black screen.
    std::vector<bool> Ink(const std::string& text, plat::Rect rect, unsigned format,
                          plat::FontHandle font) {
        Screen().FillRect({0, 0, Screen().Width(), Screen().Height()}, plat::kBlack);
        Screen().DrawText(text, rect, format, {font, plat::Rgb(255, 255, 255)});
        const std::vector<uint32_t> px = Pixels();
        std::vector<bool> ink(px.size());
        for (size_t i = 0; i < px.size(); ++i)
            ink[i] = px[i] != 0;
        return ink;
    }
    int W() { return Screen().Width(); }

    ::testing::AssertionResult PieceInGap(const std::vector<uint32_t>& shown,
                                          const std::string& text, plat::Rect rect, unsigned format,
                                          plat::FontHandle font, size_t blanks, const char* letter,
                                          bool letterHigh = false) {
        rect.bottom = std::min(rect.bottom, Screen().Height());
        // Where the line starts and where the blanks lie, as the text is laid out.
        const int lineWidth = Screen().MeasureText(text, font).x;
        int lineLeft = rect.left;
        if (format & plat::kTextCenter)
            lineLeft = rect.left + (rect.Width() - lineWidth) / 2;
        else if (format & plat::kTextRight)
            lineLeft = rect.right - lineWidth;
        const int blanksLeft = lineLeft + Screen().MeasureText(text.substr(0, blanks), font).x;
        const int blanksRight = lineLeft + Screen().MeasureText(text.substr(0, blanks + 2), font).x;
        const int blanksMiddle = (blanksLeft + blanksRight) / 2;

        // Where the letter O would stand, up and down: its ink drawn alone at
        // the line's top.
        const std::vector<bool> oInk =
            Ink(letter, {0, rect.top, W(), rect.bottom}, plat::kTextLeft, font);
        int oTop = rect.bottom, oBottom = rect.top;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = 0; x < W(); ++x) {
                if (oInk[size_t(y) * W() + x]) {
                    oTop = std::min(oTop, y);
                    oBottom = std::max(oBottom, y + 1);
                }
            }
        }
        if (oTop >= oBottom)
            return ::testing::AssertionFailure() << "no letter " << letter;

        // The gap: the columns free of lettering around the blanks, up to the
        // letter's height beyond the blanks' far edge where a word space or the
        // line's end meets them.
        const std::vector<bool> ink = Ink(text, rect, format, font);
        auto columnInked = [&](int x) {
            for (int y = rect.top; y < rect.bottom; ++y) {
                if (ink[size_t(y) * W() + x])
                    return true;
            }
            return false;
        };
        if (columnInked(blanksMiddle))
            return ::testing::AssertionFailure() << "the blanks are not blank";
        const bool letterBefore = blanks > 0 && text[blanks - 1] != ' ';
        const bool letterAfter = blanks + 2 < text.size() && text[blanks + 2] != ' ';
        const int oHeight = oBottom - oTop;
        const int leftEnd = letterBefore ? lineLeft : std::min(blanksLeft, blanksRight - oHeight);
        const int rightEnd = letterAfter ? rect.right : std::max(blanksRight, blanksLeft + oHeight);
        int gapLeft = blanksMiddle, gapRight = blanksMiddle;
        while (gapLeft > std::max(0, leftEnd) && !columnInked(gapLeft - 1))
            --gapLeft;
        while (gapRight < std::min(W(), rightEnd) && !columnInked(gapRight))
            ++gapRight;

        // The piece: the largest frame of any colour shown near the gap and
        // the letter's rows.
        const FoundPiece piece =
            FindPiece(shown, {gapLeft - 48, oTop - 32, gapRight + 16, oBottom});
        if (piece.image == nullptr)
            return ::testing::AssertionFailure() << "no piece near the gap";
        int left = W(), right = -1, top = Screen().Height(), bottom = -1, onLetters = 0;
        for (int j = 0; j < piece.image->height; ++j) {
            for (int i = 0; i < piece.image->width; ++i) {
                if ((piece.image->pixels[size_t(j) * piece.image->width + i] >> 24) == 0)
                    continue;
                const int x = piece.at.x + i, y = piece.at.y + j;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
                if (x >= 0 && y >= 0 && x < W() && y < Screen().Height())
                    onLetters += ink[size_t(y) * W() + x] ? 1 : 0;
            }
        }
        if (letterHigh && (bottom - top) * 4 < oHeight * 3) {
            return ::testing::AssertionFailure()
                   << "the piece is " << bottom - top << " pixels high, the letter " << oHeight;
        }
        const double pieceX = (left + right) / 2.0, pieceY = (top + bottom) / 2.0;
        const double gapX = (gapLeft + gapRight) / 2.0, gapY = (oTop + oBottom) / 2.0;
        if (onLetters > 0 || std::abs(pieceX - gapX) > 2.0 || std::abs(pieceY - gapY) > 2.0) {
            return ::testing::AssertionFailure()
                   << onLetters << " piece pixels on lettering; piece columns " << left << ".."
                   << right << " in the gap " << gapLeft << ".." << gapRight << ", rows " << top
                   << ".." << bottom << " for the letter's " << oTop << ".." << oBottom;
        }
        return ::testing::AssertionSuccess();
    }
};

class LetterGapTest : public GapChecker, public ::testing::WithParamInterface<GapCase> {};

TEST_P(LetterGapTest, PieceSitsInTheGapOfTheBlanks) {
    const GapCase& c = GetParam();
    OpenFromMenu(c.menuItem);
    const std::vector<uint32_t> shown = Pixels();
    EXPECT_TRUE(PieceInGap(shown, c.text, c.rect, c.format, Screen().CreateFont(c.font), c.blanks,
                           c.letter, c.letterHigh));
}

INSTANTIATE_TEST_SUITE_P(Lines, LetterGapTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// Every piece of every animated credit page, as the page shows it once its
// pieces have spun into place.
TEST_F(GapChecker, CreditPiecesSitInTheGapsOfTheirBlanks) {
    MutableOptions().creditsAnimated = 2;
    constexpr plat::Rect kRoleRect{20, 135, 575, 180};
    constexpr plat::Rect kNamesRect{20, 190, 575, 375};
    std::vector<std::vector<uint32_t>> pages;
    platform->onSleep = [&](int ms) {
        if (ms >= 1500)  // a page's own wait, after its pieces
            pages.push_back(Pixels());
    };
    OpenFromMenu(kMenuCredits);
    platform->onSleep = nullptr;
    ASSERT_EQ(pages.size(), size_t(kCreditPages));
    const int lineHeight = Screen().MeasureText("Ag", largeFont).y;
    int checked = 0;
    for (int page = 0; page < kCreditPages; ++page) {
        const CreditPage text = CreditPageText(page, true);
        std::vector<std::pair<std::string, plat::Rect>> lines = {{text.roleLine, kRoleRect}};
        std::istringstream names(text.names);
        std::string line;
        for (int k = 0; std::getline(names, line); ++k)
            lines.push_back({line,
                             {kNamesRect.left, kNamesRect.top + k * lineHeight, kNamesRect.right,
                              kNamesRect.top + (k + 1) * lineHeight}});
        for (const auto& [drawn, rect] : lines) {
            for (size_t at = drawn.find("  "); at != std::string::npos;
                 at = drawn.find("  ", at + 2)) {
                // A capital O begins a word.
                const char* letter = at == 0 || drawn[at - 1] == ' ' ? "O" : "o";
                EXPECT_TRUE(
                    PieceInGap(pages[page], drawn, rect, plat::kTextCenter, largeFont, at, letter))
                    << "page " << page << ", \"" << drawn << "\" at " << at;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
