// The spinning pieces that stand for a left-out letter O ("T  p  Sc  res",
// "  ptions", "  N", "  FF") sit in the gap the two blanks leave in the text
// as the shipped font renders it: no piece pixel lies on a lettering pixel,
// and each piece is centred in its gap within 2 pixels, across between the
// neighbouring letters and up and down where the letter O would stand.

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/Layout.h"
#include "presentation/Sprites.h"

namespace {

struct GapCase {
    std::string name;
    int menuItem;         // the main-menu item that opens the screen
    std::string text;     // as drawn
    plat::Rect rect;      // where it is drawn
    unsigned format;      // alignment
    plat::FontSpec font;  // its font
    size_t blanks;        // index of the first of the two blanks
    const char* letter;   // the letter the piece stands for
};

constexpr plat::FontSpec kLarge{48, 16, 550, plat::FontFace::Vortle};
constexpr plat::FontSpec kMedium{36, 12, 550, plat::FontFace::Vortle};
constexpr plat::FontSpec kOptionsTitle{60, 20, 550, plat::FontFace::Vortle};

const GapCase kCases[] = {
    {"TopScoresFirstO",
     kMenuTopScores,
     "T  p  Sc  res",
     {60, 0, 535, 45},
     plat::kTextCenter,
     kLarge,
     1,
     "o"},
    {"TopScoresSecondO",
     kMenuTopScores,
     "T  p  Sc  res",
     {60, 0, 535, 45},
     plat::kTextCenter,
     kLarge,
     8,
     "o"},
    {"OptionsTitle",
     kMenuOptions,
     "  ptions",
     {60, 2, 535, 75},
     plat::kTextCenter,
     kOptionsTitle,
     0,
     "O"},
    {"SoundOn", kMenuOptions, "  N", {335, 73, 380, 110}, plat::kTextLeft, kMedium, 0, "O"},
    {"SoundOff", kMenuOptions, "  FF", {449, 72, 500, 109}, plat::kTextLeft, kMedium, 0, "O"},
    {"CreditsOn", kMenuOptions, "  N", {335, 118, 380, 165}, plat::kTextLeft, kMedium, 0, "O"},
    {"CreditsOff", kMenuOptions, "  FF", {449, 117, 500, 164}, plat::kTextLeft, kMedium, 0, "O"},
    {"DemoOn", kMenuOptions, "  N", {335, 163, 380, 210}, plat::kTextLeft, kMedium, 0, "O"},
    {"DemoOff", kMenuOptions, "  FF", {449, 162, 500, 209}, plat::kTextLeft, kMedium, 0, "O"},
};

void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.name;
}

class LetterGapTest : public ScreensTest, public ::testing::WithParamInterface<GapCase> {
  protected:
    // The lettering pixels of a text drawn alone on a black screen.
    std::vector<bool> Ink(const std::string& text, plat::Rect rect, unsigned format,
                          plat::FontHandle font) {
        Screen().FillRect({0, 0, Screen().Width(), Screen().Height()}, plat::kBlack);
        Screen().DrawText(text, rect, format, {font, plat::Rgb(255, 255, 255)});
        std::vector<bool> ink(Pixels().size());
        const std::vector<uint32_t> px = Pixels();
        for (size_t i = 0; i < px.size(); ++i)
            ink[i] = px[i] != 0;
        return ink;
    }
    int W() { return Screen().Width(); }
};

TEST_P(LetterGapTest, PieceSitsInTheGapOfTheBlanks) {
    const GapCase& c = GetParam();
    OpenFromMenu(c.menuItem);
    const std::vector<uint32_t> shown = Pixels();
    const plat::FontHandle font = Screen().CreateFont(c.font);

    // Where the line starts and where the blanks lie, as the text is laid out.
    const int lineWidth = Screen().MeasureText(c.text, font).x;
    int lineLeft = c.rect.left;
    if (c.format & plat::kTextCenter)
        lineLeft = c.rect.left + (c.rect.Width() - lineWidth) / 2;
    else if (c.format & plat::kTextRight)
        lineLeft = c.rect.right - lineWidth;
    const int blanksLeft = lineLeft + Screen().MeasureText(c.text.substr(0, c.blanks), font).x;
    const int blanksRight = lineLeft + Screen().MeasureText(c.text.substr(0, c.blanks + 2), font).x;
    const int blanksMiddle = (blanksLeft + blanksRight) / 2;

    // The gap: the columns free of lettering around the blanks (a line that
    // starts with the blanks begins its gap where the line begins).
    const std::vector<bool> ink = Ink(c.text, c.rect, c.format, font);
    auto columnInked = [&](int x) {
        for (int y = c.rect.top; y < c.rect.bottom; ++y) {
            if (ink[size_t(y) * W() + x])
                return true;
        }
        return false;
    };
    ASSERT_FALSE(columnInked(blanksMiddle)) << "the blanks are not blank";
    int gapLeft = blanksMiddle, gapRight = blanksMiddle;
    while (gapLeft > lineLeft && !columnInked(gapLeft - 1))
        --gapLeft;
    while (gapRight < c.rect.right && !columnInked(gapRight))
        ++gapRight;
    ASSERT_LT(gapRight, c.rect.right) << "no letter after the blanks";

    // Where the letter O would stand, up and down: its ink drawn alone at
    // the line's top.
    const std::vector<bool> oInk =
        Ink(c.letter, {0, c.rect.top, W(), c.rect.bottom}, plat::kTextLeft, font);
    int oTop = c.rect.bottom, oBottom = c.rect.top;
    for (int y = c.rect.top; y < c.rect.bottom; ++y) {
        for (int x = 0; x < W(); ++x) {
            if (oInk[size_t(y) * W() + x]) {
                oTop = std::min(oTop, y);
                oBottom = std::max(oBottom, y + 1);
            }
        }
    }
    ASSERT_LT(oTop, oBottom);

    // The piece: the largest frame of any colour shown near the gap and the
    // letter's rows.
    const FoundPiece piece = FindPiece(shown, {gapLeft - 48, oTop - 32, gapRight + 16, oBottom});
    ASSERT_NE(piece.image, nullptr) << "no piece near the gap";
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
            onLetters += ink[size_t(y) * W() + x] ? 1 : 0;
        }
    }
    const double pieceX = (left + right) / 2.0, pieceY = (top + bottom) / 2.0;
    const double gapX = (gapLeft + gapRight) / 2.0, gapY = (oTop + oBottom) / 2.0;
    EXPECT_EQ(onLetters, 0) << "piece pixels on lettering";
    EXPECT_NEAR(pieceX, gapX, 2.0)
        << "piece columns " << left << ".." << right << ", gap " << gapLeft << ".." << gapRight;
    EXPECT_NEAR(pieceY, gapY, 2.0) << "piece rows " << top << ".." << bottom << ", the letter "
                                   << c.letter << " " << oTop << ".." << oBottom;
}

INSTANTIATE_TEST_SUITE_P(Lines, LetterGapTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
