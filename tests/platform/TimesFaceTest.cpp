// The "Times" face of the score panel and the boxes is Liberation Serif, taken by its file,
// whatever the machine's font configuration calls Times: this test runs where fontconfig
// calls Comfortaa Times (times_elsewhere.conf), and the game must still draw Liberation Serif.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Paths.h"

namespace {

using namespace plat;

// A line of panel text drawn with the Times face of a canvas, white on black.
std::vector<uint32_t> Drawn(Canvas& canvas) {
    const FontHandle font = canvas.CreateFont(FontSpec{0, 0, 500, FontFace::Times});
    canvas.FillRect({0, 0, canvas.Width(), canvas.Height()}, kBlack);
    canvas.DrawText(" Current Combo: 12: 524", {0, 0, canvas.Width(), canvas.Height()}, kTextLeft,
                    {font, Rgb(255, 255, 255)});
    return {canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height()};
}

// The same line with the Times face taken from a file.
std::vector<uint32_t> DrawnWith(const char* file) {
    Canvas canvas(240, 24);
    canvas.SetResourceDir(Paths::ResourceDir());
    canvas.SetFontFile(FontFace::Times, file);
    return Drawn(canvas);
}

TEST(TimesFaceTest, IsLiberationSerifWhateverFontconfigCallsTimes) {
    ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr) << "run with times_elsewhere.conf";
    Canvas game(240, 24);
    game.SetResourceDir(Paths::ResourceDir());
    const std::vector<uint32_t> shown = Drawn(game);
    EXPECT_TRUE(shown == DrawnWith(VORTLE_LIBERATION_SERIF));
    // The two faces tell apart, so that the comparison above means something.
    EXPECT_FALSE(shown == DrawnWith(VORTLE_COMFORTAA));
}

}  // namespace
