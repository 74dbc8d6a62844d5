// Word wrap on the canvas: a word wider than the line is broken between
// letters, every line fits, nothing is lost, and the work grows with the
// length of the text only.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Paths.h"

namespace {

using namespace plat;

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas_.SetResourceDir(Paths::ResourceDir());
        font_ = canvas_.CreateFont(FontSpec{16, 0, 400, FontFace::Times});
    }
    int Width(const std::string& text) { return canvas_.MeasureText(text, font_).x; }

    Canvas canvas_{8, 8};
    FontHandle font_ = 0;
};

// A path of thousands of characters without a blank, as a message quoting
// a file name can hold: this once took half a minute to wrap.
std::string LongPath(int length) {
    std::string path;
    const std::string parts[] = {"/home", "/player", "/Documents", "/vortle-games", "/ÄÖÜ"};
    for (int i = 0; static_cast<int>(path.size()) < length; ++i)
        path += parts[i % 5];
    return path;
}

TEST_F(TextLayoutTest, LongWordsBreakBetweenLettersAndEveryLineFits) {
    const int widest = Width("W");
    const struct {
        const char* name;
        std::string text;
        int width;
    } cases[] = {
        {"path of 4000 characters", LongPath(4000), 460},
        {"path of 20000 characters", LongPath(20000), 300},
        {"words, then a long one", "Cannot open " + LongPath(2000) + " now, sorry.", 200},
        {"narrower than a letter", "abcdef", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = canvas_.LayOutText(c.text, c.width, true, font_);
        ASSERT_FALSE(lines.empty());
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.size() > 2) {  // a lone letter is allowed to stick out
                EXPECT_LE(Width(line), c.width) << "line " << i << ": " << line;
            }
            joined += line;
        }
        std::string squeezed = c.text;
        squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, squeezed) << "letters lost or reordered";
        // Lines of a word broken between letters are filled: none ends more
        // than a letter or two short of the width (a path's line may end
        // earlier, at a folder separator).
        if (c.width > 3 * widest) {
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                if (lines[i].find(' ') == std::string::npos &&
                    lines[i + 1].find(' ') == std::string::npos && lines[i].back() != '/') {
                    EXPECT_GT(Width(lines[i]) + 2 * widest, c.width) << "line " << i;
                }
            }
        }
    }
}

// A path wider than the line breaks after a folder separator: a file's name
// stays whole where it fits a line, as in the box that names a kept turn.
TEST_F(TextLayoutTest, APathBreaksAfterAFolderSeparator) {
    const std::string name = "20261224T101530-0123456789abcdef-turn.vtl";
    const std::string folder = "/home/player-with-a-long-name/.local/share/vortle/unsent/";
    const std::vector<std::string> lines =
        canvas_.LayOutText("Your move has been kept in the file\n" + folder + name,
                           Width(folder) + Width("ab"), true, font_);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Your move has been kept in the file", folder, name}));
    // Where no separator fits, between letters, as before.
    const std::vector<std::string> parts = canvas_.LayOutText(name, Width(name) / 2, true, font_);
    ASSERT_GE(parts.size(), 2u);
    EXPECT_GT(Width(parts[0]) + 2 * Width("W"), Width(name) / 2);
}

TEST_F(TextLayoutTest, ShortTextAndLineFeedsKeepTheirLines) {
    EXPECT_EQ(canvas_.LayOutText("one two\nthree", 1000, true, font_),
              (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(canvas_.LayOutText("one two three", Width("one two") + 1, true, font_),
              (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(canvas_.LayOutText("abcdefgh", 10, false, font_),
              (std::vector<std::string>{"abcdefgh"}));
}

}  // namespace
