#include "ScreensFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/GameState.h"
#include "presentation/Layout.h"
#include "presentation/Sprites.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

void ScreensTest::SetUp() {
    ModeTest::SetUp();
    mailSent = &mail::UseRecordingTransport();
    // The Online Scores button starts xdg-open: a stand-in that does
    // nothing keeps a real browser from opening.
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    const std::filesystem::path bin = home / "bin";
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nexit 0\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
    Start();
}

void ScreensTest::TearDown() {
    mail::SetTransport(nullptr);
    ::setenv("PATH", savedPath_.c_str(), 1);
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

::testing::AssertionResult ScreensTest::ShowsPiece(int x, int y, int colour) {
    // The middle of the spiral, which every frame covers opaquely and the
    // word after the piece does not reach.
    const plat::Rect middle{x + 6, y + 6, x + 20, y + 26};
    return Shows(middle, [&] { DrawFrameAt(x, y, colour, 1, 0); })
           << " for the piece at (" << x << "," << y << ") in colour " << colour;
}

std::vector<int> ScreensTest::SavedSettings() {
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::vector<int> values;
    int value = 0;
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

void ScreensTest::PutEntry(int list, int rank, std::string name, int score, int level) {
    TopScoreEntry& entry = list == kLevelScores ? levelList[rank] : practiceList[rank];
    entry.name = std::move(name);
    entry.score = score;
    entry.level = list == kLevelScores ? level : 0;
}
