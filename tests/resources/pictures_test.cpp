// The pictures the build paints: every id a screen loads is there with its
// size, and the pieces, cursors and buttons keep the properties the screens
// rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "presentation/Sprites.h"

namespace {

// Each file is read once per run, however many tests ask for it. The references returned stay
// valid while more pictures are loaded, because a std::map does not move its elements; several
// tests hold two at once.
const plat::Image& Picture(const std::string& name) {
    static std::map<std::string, plat::Image> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        plat::Image image;
        plat::ReadPng(plat::Paths::ResourceDir() / (name + ".png"), image);
        it = cache.emplace(name, std::move(image)).first;
    }
    return it->second;
}
const plat::Image& Picture(int id) {
    return Picture(std::to_string(id));
}

// Pixels are stored row by row with alpha in the top byte. The coordinates are not checked, so
// callers must stay inside the picture.
uint32_t Alpha(const plat::Image& img, int x, int y) {
    return img.pixels[size_t(y) * img.width + x] >> 24;
}
int MaxChannel(uint32_t p) {
    return std::max({int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)});
}
// Counts pixels that are at least half opaque; fainter ones, such as soft edges, do not count.
int VisiblePixels(const plat::Image& img) {
    int n = 0;
    for (uint32_t p : img.pixels)
        n += (p >> 24) >= 128;
    return n;
}

struct Size {
    int w, h;
};

// Every picture some screen loads, with its size.
std::map<std::string, Size> LoadedPictures() {
    // The key is the file name without its ending, so an id entered twice still makes one entry.
    // The count in the test below relies on that.
    std::map<std::string, Size> table;
    auto icon = [&](int id) { table[std::to_string(id)] = {32, 32}; };
    for (int id : {31235, 130, 245, 242, 31238, 31236, 215, 31632, 249})
        icon(id);
    for (int colour = 1; colour <= 5; ++colour) {
        for (int frame = 1; frame <= 52; ++frame)
            icon(FrameIconId(colour, frame));
    }
    for (int id : kPlayAnotherGameTiles)
        icon(id);
    // Each word is made of four tiles, which gives 16 entries for the two words in two colours.
    for (const int* word : {kYesRedTiles, kYesWhiteTiles, kNoRedTiles, kNoWhiteTiles}) {
        for (int k = 0; k < 4; ++k)
            icon(word[k]);
    }
    // The Level heading tiles share their numbers with two bitmaps.
    for (const char* name : {"icon195", "icon194", "icon193"})
        table[name] = {32, 32};
    for (int id : {143, 144, 146, 147, 148})
        icon(id);
    const std::vector<std::pair<std::vector<int>, Size>> bitmaps = {
        {{201, 203}, {76, 67}},
        {{171, 172}, {85, 58}},
        {{158, 159}, {89, 69}},
        {{160, 161}, {101, 65}},
        {{166, 167}, {98, 31}},
        {{173, 174}, {68, 59}},
        {{175, 176}, {80, 56}},
        {{164, 165}, {23, 24}},
        {{162, 163}, {59, 30}},
        {{200, 205}, {600, 350}},
        {{206}, {111, 123}},
        {{207, 208}, {87, 27}},
        {{210, 211, 212}, {122, 109}},
        {{178, 181, 182, 183, 192, 188, 189, 190, 196, 197, 198, 199, 185, 193, 186, 194},
         {96, 96}},
    };
    for (const auto& [ids, size] : bitmaps) {
        for (int id : ids)
            table[std::to_string(id)] = size;
    }
    return table;
}

TEST(Pictures, EveryLoadedPictureExistsWithItsSize) {
    const auto table = LoadedPictures();
    // The terms follow the order of the groups in LoadedPictures and add up to 357. Two groups
    // sharing an id would make the table smaller, so this also catches a clash; adding a picture
    // there means changing the sum here.
    EXPECT_EQ(table.size(), 5u * 52 + 9 + 22 + 16 + 3 + 5 + 42);
    for (const auto& [name, size] : table) {
        const plat::Image& img = Picture(name);
        EXPECT_EQ(img.width, size.w) << name;
        EXPECT_EQ(img.height, size.h) << name;
    }
}

// Every frame of every family has a picture of its own (their sizes are checked
// above); colours beyond the five families draw the white one, and frames
// outside 1..52 draw nothing.
TEST(Pictures, FrameFamiliesUseDistinctPictures) {
    // Colour 9 stands for the numbers beyond the five families, and 5 is the white one.
    for (int frame = 1; frame <= 52; ++frame) {
        EXPECT_EQ(FrameIconId(9, frame), FrameIconId(5, frame)) << frame;
    }
    EXPECT_EQ(FrameIconId(0, 1), 0);
    EXPECT_EQ(FrameIconId(1, 0), 0);
    EXPECT_EQ(FrameIconId(1, 53), 0);
    // No id serves twice, and 31283 is none of them.
    std::map<int, int> seen;
    // The map's keys are the ids handed out, so its size reaches 260 only if no two frames share
    // one.
    for (int colour = 1; colour <= 5; ++colour) {
        for (int frame = 1; frame <= 52; ++frame)
            ++seen[FrameIconId(colour, frame)];
    }
    EXPECT_EQ(seen.size(), 5u * 52);
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_EQ(seen.count(31283), 0u);
}

TEST(Pictures, FramesShrinkToASpeckThenVanish) {
    for (int colour = 1; colour <= 5; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        // A frame has 32 * 32 = 1024 pixels, so the first one must cover roughly half to three
        // quarters of its square.
        const int first = VisiblePixels(Picture(FrameIconId(colour, 1)));
        EXPECT_GT(first, 500);
        EXPECT_LT(first, 750);
        int previous = first;
        for (int frame = 2; frame <= 42; ++frame) {
            const plat::Image& img = Picture(FrameIconId(colour, frame));
            const int visible = VisiblePixels(img);
            // Each frame is compared with the one before it, with two pixels of slack for edges
            // that happen to round up. After the loop, previous holds frame 42, the speck, which
            // must still show between 1 and 29 pixels.
            EXPECT_LE(visible, previous + 2) << "frame " << frame;
            previous = visible;
            EXPECT_EQ(Alpha(img, 0, 0), 0u) << "frame " << frame;  // transparent ground
        }
        EXPECT_GT(previous, 0);
        EXPECT_LT(previous, 30);
        for (int frame = 43; frame <= 52; ++frame) {
            EXPECT_EQ(VisiblePixels(Picture(FrameIconId(colour, frame))), 0) << frame;
            // VisiblePixels passes over anything less than half opaque, so each alpha is also
            // checked to be exactly zero.
            for (uint32_t p : Picture(FrameIconId(colour, frame)).pixels)
                ASSERT_EQ(p >> 24, 0u);
        }
    }
}

TEST(Pictures, RestingPiecesAreOpaqueAndMatchTheirFirstFrame) {
    // The 0 in front is never used; it lets the colours 1 to 5 serve as the index.
    const int pieces[6] = {0, 31235, 130, 245, 242, 31238};
    for (int colour = 1; colour <= 5; ++colour) {
        const plat::Image& piece = Picture(pieces[colour]);
        const plat::Image& frame = Picture(FrameIconId(colour, 1));
        for (size_t i = 0; i < piece.pixels.size(); ++i) {
            ASSERT_EQ(piece.pixels[i] >> 24, 0xffu) << pieces[colour];
            // Only the frame's fully opaque pixels are compared. Where it is partly transparent,
            // its colour still has to be blended with the ground, while the resting piece already
            // has the ground painted in.
            if ((frame.pixels[i] >> 24) == 0xff) {
                ASSERT_EQ(piece.pixels[i], frame.pixels[i]) << pieces[colour];
            }
        }
    }
    for (uint32_t p : Picture(blackTile).pixels)
        ASSERT_EQ(p, 0xff000000u);
    for (uint32_t p : Picture(249).pixels)
        ASSERT_EQ(p, 0xffffffffu);
}

// Players who cannot tell the colours apart still see different pieces: the
// brightness patterns of any two colours are far from alike.
TEST(Pictures, ColoursDifferInShapeToo) {
    // Only these four are compared with each other; the fifth family, white, is left out.
    const int pieces[4] = {31235, 130, 245, 242};
    std::vector<std::vector<double>> shapes;
    for (int id : pieces) {
        const plat::Image& img = Picture(id);
        std::vector<double> lum;
        double mean = 0;
        for (uint32_t p : img.pixels) {
            // Weighted by how bright each channel looks to the eye, with green counting most and
            // blue least.
            lum.push_back(0.3 * (p >> 16 & 0xff) + 0.59 * (p >> 8 & 0xff) + 0.11 * (p & 0xff));
            mean += lum.back();
        }
        mean /= double(lum.size());
        double norm = 0;
        // Taking away the mean and dividing by the norm removes overall brightness and contrast.
        // The sum of products below is then the correlation: 1 for the same pattern, even if one
        // piece is simply darker, and near 0 for unrelated ones.
        for (double& v : lum) {
            v -= mean;
            norm += v * v;
        }
        for (double& v : lum)
            v /= std::sqrt(norm);
        shapes.push_back(lum);
    }
    for (int a = 0; a < 4; ++a) {
        // Starting at a + 1 compares each of the six pairs once and no piece with itself, which
        // would give 1.
        for (int b = a + 1; b < 4; ++b) {
            double correlation = 0;
            for (size_t i = 0; i < shapes[a].size(); ++i)
                correlation += shapes[a][i] * shapes[b][i];
            EXPECT_LT(correlation, 0.85) << pieces[a] << " and " << pieces[b];
        }
    }
}

TEST(Pictures, CursorsPointWithTheirHotSpot) {
    for (int id : {143, 144, 146, 147, 148}) {
        const plat::Image& img = Picture(id);
        // The arrow's tip is at (6, 7), and it must be at least half opaque.
        EXPECT_GE(Alpha(img, 6, 7), 128u) << id;
        // Nothing of the arrow above or left of its tip (the outline may
        // reach one pixel further).
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Leaves row 6 and column 5 free for the outline, one pixel beyond the tip each
                // way. An alpha up to 40 is let through as a faint edge.
                if (y < 6 || x < 5) {
                    ASSERT_LE(Alpha(img, x, y), 40u) << id << " at " << x << "," << y;
                }
            }
        }
    }
}

// What the player sees of a main-menu item lies inside the item's click
// region, and fills most of it.
struct MenuItem {
    // The ids of the item's two pictures. The rectangle is where they are drawn, in canvas
    // coordinates, and the region lists the corners of the click area without repeating the first.
    int normal, highlighted;
    plat::Rect rect;
    std::vector<plat::Point> region;
};

class MenuPictureTest : public ::testing::TestWithParam<MenuItem> {};

TEST_P(MenuPictureTest, ShownPartMatchesTheClickRegion) {
    const MenuItem item = GetParam();
    std::vector<plat::Point> polygon = item.region;
    // The polygon is closed by repeating its first corner, on a copy, so that item.region keeps
    // the corners as listed.
    polygon.push_back(polygon.front());
    const plat::Region region(polygon);
    for (int id : {item.normal, item.highlighted}) {
        const plat::Image& img = Picture(id);
        ASSERT_GT(img.width, 0) << id;
        // Starts inside out, so that the first lit pixel sets all four sides.
        plat::Rect ink{1000, 1000, -1, -1};
        // Only the part that fits the rectangle is shown: picture 162 is 59x30 but its rectangle
        // is 56x29, so three columns and one row are cut off and must not be judged.
        for (int y = 0; y < std::min(img.height, item.rect.Height()); ++y) {
            for (int x = 0; x < std::min(img.width, item.rect.Width()); ++x) {
                // A pixel whose brightest channel is below 24 is taken as the dark ground and may
                // lie outside the region.
                if (MaxChannel(img.pixels[size_t(y) * img.width + x]) < 24)
                    continue;
                const plat::Point p{item.rect.left + x, item.rect.top + y};
                EXPECT_TRUE(region.Contains(p)) << id << " shows " << p.x << "," << p.y;
                // The right and bottom sides are exclusive, hence the + 1.
                ink = {std::min(ink.left, p.x), std::min(ink.top, p.y),
                       std::max(ink.right, p.x + 1), std::max(ink.bottom, p.y + 1)};
            }
        }
        int left = 1000, top = 1000, right = 0, bottom = 0;
        for (plat::Point p : item.region) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        // A region may reach beyond the rectangle, where nothing is drawn. For picture 158 the
        // right side goes from 282 to 280 and the bottom from 247 to 246, leaving 81 * 57 = 4617,
        // of which the box of lit pixels must exceed three quarters, 3462.75.
        right = std::min(right, item.rect.right);
        bottom = std::min(bottom, item.rect.bottom);
        const double shown = double(ink.Width()) * ink.Height();
        const double clickable = double(right - left) * (bottom - top);
        EXPECT_GT(shown / clickable, 0.75) << id;
    }
}

// Each case is named after its normal picture, such as Picture201, so these ids must differ from
// one another.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, MenuPictureTest,
    ::testing::Values(
        MenuItem{201, 203, {11, 87, 85, 152}, {{13, 90}, {85, 90}, {85, 150}, {13, 150}}},
        MenuItem{171, 172, {103, 139, 188, 197}, {{104, 140}, {188, 140}, {188, 195}, {113, 195}}},
        MenuItem{158, 159, {197, 184, 280, 246}, {{199, 189}, {282, 189}, {282, 247}, {199, 247}}},
        MenuItem{160, 161, {321, 186, 418, 249}, {{324, 189}, {418, 189}, {418, 247}, {324, 247}}},
        MenuItem{166, 167, {425, 139, 523, 168}, {{424, 139}, {522, 139}, {522, 168}, {424, 168}}},
        MenuItem{173, 174, {34, 229, 102, 287}, {{35, 232}, {102, 229}, {102, 285}, {35, 285}}},
        MenuItem{175, 176, {482, 229, 560, 285}, {{484, 232}, {560, 229}, {560, 285}, {484, 285}}},
        MenuItem{164, 165, {328, 22, 350, 45}, {{329, 22}, {350, 22}, {350, 43}, {329, 43}}},
        MenuItem{162, 163, {530, 91, 586, 120}, {{531, 91}, {587, 91}, {587, 117}, {531, 117}}}),
    [](const auto& info) { return "Picture" + std::to_string(info.param.normal); });

// The box of a picture's lit pixels inside an area.
plat::Rect InkBox(const plat::Image& img, plat::Rect area) {
    // If nothing in the area is lit, right stays -1, which the goals test uses to check for an
    // empty area. The area must lie inside the picture, as nothing here clips it.
    plat::Rect ink{1000, 1000, -1, -1};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t p = img.pixels[size_t(y) * img.width + x];
            if ((p >> 24) > 64 && MaxChannel(p) > 60) {
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
        }
    }
    return ink;
}

// Yes and No are drawn 2x2 at (105,100) and (213,103); their click areas are
// (105,110)-(169,146) and (213,110)-(277,146).
TEST(Pictures, YesAndNoSitInTheirClickAreas) {
    // The second value is the top of the click area measured from the top of the tiles: 110 - 100
    // = 10 for Yes and 110 - 103 = 7 for No.
    const std::pair<const int*, int> words[] = {
        {kYesRedTiles, 10}, {kYesWhiteTiles, 10}, {kNoRedTiles, 7}, {kNoWhiteTiles, 7}};
    for (const auto& [tiles, clickTop] : words) {
        plat::Image word{64, 64, std::vector<uint32_t>(64 * 64)};
        for (int k = 0; k < 4; ++k) {
            const plat::Image& tile = Picture(tiles[k]);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // Tiles run left to right, then down: k / 2 is the row and k % 2 the column.
                    // Pixel (5, 3) of tile 2 lands in row 35, at index 35 * 64 + 5 = 2245.
                    word.pixels[size_t(y + 32 * (k / 2)) * 64 + x + 32 * (k % 2)] =
                        tile.pixels[size_t(y) * 32 + x];
                }
            }
        }
        const plat::Rect ink = InkBox(word, {0, 0, 64, 64});
        // The click areas are 36 high, and one pixel of slack is allowed at each end: for Yes, the
        // lit rows must lie between 9 and 47.
        EXPECT_GE(ink.top, clickTop - 1) << tiles[0];
        EXPECT_LE(ink.bottom, clickTop + 36 + 1) << tiles[0];
        EXPECT_GT(ink.Width(), 30) << tiles[0];
    }
}

TEST(Pictures, GoalsPictureCarriesTheCheckButtonWhereItIsClicked) {
    const plat::Image& goals = Picture(206);
    const plat::Image& check = Picture(207);
    // The button sits at (12, 94) inside the goals picture. Alpha is masked out, so only the
    // colours have to agree.
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 86; ++x) {
            ASSERT_EQ(goals.pixels[size_t(y + 94) * goals.width + x + 12] & 0xffffff,
                      check.pixels[size_t(y) * check.width + x] & 0xffffff)
                << x << "," << y;
        }
    }
    // The count is written over (405,110)-(515,140): keep it clear.
    EXPECT_EQ(InkBox(goals, {0, 50, 110, 80}).right, -1);
}

TEST(Pictures, SendPicturesDifferOnlyOnTheSendButton) {
    const plat::Image& normal = Picture(210);
    const plat::Image& hot = Picture(211);
    const plat::Rect send{14, 70, 108, 106};  // sendButtonRect inside the picture
    int changed = 0;
    for (int y = 0; y < 109; ++y) {
        for (int x = 0; x < 122; ++x) {
            const size_t i = size_t(y) * 122 + x;
            // Compares the whole value, so a change in alpha alone counts as a difference too.
            if (normal.pixels[i] != hot.pixels[i]) {
                ++changed;
                EXPECT_TRUE(send.Contains({x, y})) << x << "," << y;
            }
        }
    }
    // Without a lower bound, two identical pictures would pass, and the button would show no
    // highlight.
    EXPECT_GT(changed, 100);
    for (uint32_t p : Picture(212).pixels)
        ASSERT_EQ(p & 0xffffff, 0u);
}

}  // namespace
