// A picture stretched onto the canvas: each target pixel takes the source
// pixel at the same proportion of the rectangles (no blending, alpha
// dropped), only inside the clip, and nothing outside the target.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Canvas.h"

namespace {

using namespace plat;

// The picture is saved as 7001.png and StretchBitmap is asked for it by this number, so the file
// name and the id must stay the same.
constexpr int kId = 7001;

class StretchBitmapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at once out of each other's directory,
        // which TearDown deletes whole.
        dir_ =
            std::filesystem::temp_directory_path() / ("vortle_stretch_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Every pixel differs, with an alpha that must not reach the canvas.
        for (int y = 0; y < picture_.height; ++y) {
            // With x up to 6 and y up to 4 the products reach 180 and 160 and stay within their
            // bytes; from x = 9 on, red would carry into the alpha.
            for (int x = 0; x < picture_.width; ++x)
                picture_.pixels.push_back(0x80000000u | uint32_t(x * 30) << 16 |
                                          uint32_t(y * 40) << 8 | uint32_t(x + y));
        }
        ASSERT_TRUE(WritePng(dir_ / (std::to_string(kId) + ".png"), picture_));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    Image picture_{7, 5, {}};
};

TEST_F(StretchBitmapTest, EachPixelTakesItsProportionalSourceInsideTheClip) {
    const struct {
        const char* name;
        Rect src, dst, clip;
    } cases[] = {
        {"same size", {0, 0, 7, 5}, {2, 3, 9, 8}, {0, 0, 20, 12}},
        {"enlarged", {0, 0, 7, 5}, {0, 0, 17, 11}, {0, 0, 20, 12}},
        {"shrunk, part of the source", {1, 1, 6, 5}, {4, 2, 7, 4}, {0, 0, 20, 12}},
        {"one short of the picture, as the title", {0, 0, 6, 4}, {1, 1, 19, 11}, {1, 1, 19, 11}},
        {"clipped on every side", {0, 0, 7, 5}, {-3, -2, 18, 14}, {2, 1, 15, 9}},
        {"entirely outside the clip", {0, 0, 7, 5}, {0, 0, 5, 5}, {10, 6, 20, 12}},
    };
    // No source pixel can equal this: its red is 0x12 = 18, and every red in the picture is a
    // multiple of 30.
    constexpr uint32_t kBackground = 0x123456;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 12);
        canvas.SetResourceDir(dir_);
        for (int i = 0; i < 20 * 12; ++i)
            canvas.MutablePixels()[i] = kBackground;
        canvas.SetClip(c.clip);
        canvas.StretchBitmap(kId, c.src, c.dst);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                uint32_t expected = kBackground;
                if (c.dst.Contains(Point{x, y}) && c.clip.Contains(Point{x, y})) {
                    // Multiplying before the integer division keeps the proportion: in "enlarged",
                    // x = 16 gives 16 * 7 / 17 = 6, the last source column. Inside the target the
                    // offset is never negative, so the division rounds down.
                    const int sx = c.src.left + (x - c.dst.left) * c.src.Width() / c.dst.Width();
                    const int sy = c.src.top + (y - c.dst.top) * c.src.Height() / c.dst.Height();
                    expected = picture_.pixels[sy * picture_.width + sx] & 0x00ffffff;
                }
                ASSERT_EQ(canvas.Pixels()[y * 20 + x], expected) << "at " << x << "," << y;
            }
        }
    }
}

}  // namespace
