/*
 * Runs the game with recorders in place of the mail transport and the operating system, and gives
 * the screen tests ways to click into a screen and look at the result. The recorders sit behind
 * global hooks, so SetUp installs them before Start and TearDown takes them out again. Text is
 * checked by drawing the expected text and comparing, while a piece is found by searching the
 * shown pixels for one of its frames.
 */
#include "ScreensFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "presentation/Layout.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

void ScreensTest::SetUp() {
    ModeTest::SetUp();
    mailSent = &mail::UseRecordingTransport();
    plat::SetSystem(&system);
    Start();
}

// system is a member of this fixture and dies with it, so the hooks are cleared while it still
// exists; otherwise they would point to a destroyed object.
void ScreensTest::TearDown() {
    mail::SetTransport(nullptr);
    plat::SetSystem(nullptr);
    ModeTest::TearDown();
}

void ScreensTest::OpenFromMenu(int item) {
    const plat::Region& region = menuRegions[item];
    // The centre of the region's bounding box lies inside each menu region.
    int left = 10000, top = 10000, right = -1, bottom = -1;
    for (const plat::Point& p : region.Points()) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    const plat::Point centre{(left + right) / 2, (top + bottom) / 2};
    // An L-shaped region could have its box centre outside it; this check stops such a click from
    // landing on something else.
    ASSERT_TRUE(region.Contains(centre));
    Click(centre.x, centre.y);
}

::testing::AssertionResult ScreensTest::ShowsTextAs(std::string_view text, plat::Rect rect,
                                                    unsigned format, plat::FontHandle font,
                                                    plat::Colour colour) {
    return Shows(rect,
                 [&] {
                     Screen().DrawText(text, rect, format,
                                       {font, colour, plat::BkMode::Transparent, plat::kBlack});
                 })
           << " for \"" << text << "\"";
}

ScreensTest::FoundPiece ScreensTest::FindPiece(const std::vector<uint32_t>& shown,
                                               plat::Rect corners, int colour) {
    plat::Canvas& canvas = Screen();
    const int w = canvas.Width(), h = canvas.Height();
    // A frame matches where every one of its opaque pixels is shown as it is. The opaque
    // pixels are listed once per frame, so a place that does not match is usually left
    // after a single comparison.
    struct Opaque {
        int dx, dy;
        uint32_t rgb;
    };
    std::vector<Opaque> opaque;
    auto showsOpaquePart = [&](int x, int y) {
        for (const Opaque& o : opaque) {
            const int sx = x + o.dx, sy = y + o.dy;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h || shown[size_t(sy) * w + sx] != o.rgb)
                return false;
        }
        // Without this test a frame with no opaque pixel would have nothing to compare and would
        // match everywhere.
        return !opaque.empty();
    };
    for (int frame = 1; frame <= 42; ++frame) {
        // A colour of 0 tries 1 to 5 for each frame, while 3 tries just 3. The first match in
        // rising frame order is returned.
        for (int c = colour > 0 ? colour : 1; c <= (colour > 0 ? colour : 5); ++c) {
            const plat::Image* img = canvas.LoadIcon(FrameIconId(c, frame));
            if (!img)
                continue;
            opaque.clear();
            for (int j = 0; j < img->height; ++j) {
                for (int i = 0; i < img->width; ++i) {
                    const uint32_t p = img->pixels[size_t(j) * img->width + i];
                    // The top byte is alpha: 0xff3232ff is opaque and is kept as 0x3232ff to
                    // compare with the shown pixels, while 0x803232ff is left out.
                    if ((p >> 24) == 0xff)
                        opaque.push_back({i, j, p & 0xffffff});
                }
            }
            for (int y = corners.top; y < corners.bottom; ++y) {
                for (int x = corners.left; x < corners.right; ++x) {
                    if (showsOpaquePart(x, y))
                        return {img, c, frame, {x, y}};
                }
            }
        }
    }
    return {};
}

::testing::AssertionResult ScreensTest::ShowsPiece(int x, int y, int colour) {
    // The search leaves out right and bottom, hence the 25: x = 100 tries corners from 76 to 124,
    // which is 24 either way.
    const FoundPiece found = FindPiece(Pixels(), {x - 24, y - 24, x + 25, y + 25}, colour);
    if (found.image == nullptr) {
        return ::testing::AssertionFailure()
               << "no piece in colour " << colour << " near (" << x << "," << y << ")";
    }
    return ::testing::AssertionSuccess();
}

std::vector<int> ScreensTest::SavedSettings() {
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::vector<int> values;
    int value = 0;
    // Reading stops at the end or at the first thing that is not a number; a missing file gives an
    // empty list.
    while (in >> value) {
        values.push_back(value);
    }
    return values;
}

std::vector<std::string> ScreensTest::Sounds() const {
    std::vector<std::string> names;
    for (const auto& sound : platform->sounds) {
        names.push_back(sound.name);
    }
    return names;
}

// Changes the list in memory and leaves the file alone. rank is used as the index, with 1 for the
// top, and a Practice entry gets level 0 whatever was passed.
void ScreensTest::PutEntry(ScoreList list, int rank, std::string name, int score, int level) {
    TopScoreEntry& entry = list == kLevelScores ? levelList[rank] : practiceList[rank];
    entry.name = std::move(name);
    entry.score = score;
    entry.level = list == kLevelScores ? level : 0;
}
