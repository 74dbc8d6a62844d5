// A settings file with a sound value other than 0 or 1: sound counts as on
// only for 1, the same for every sound, the options screen and Ctrl+S.

#include <algorithm>
#include <fstream>
#include <string>

#include "AppFixture.h"
#include "platform/Platform.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

constexpr plat::Point kSoundOn{350, 85};
constexpr plat::Point kSoundOff{460, 85};

class SoundValueTest : public AppTest, public ::testing::WithParamInterface<int> {
  protected:
    void ClickMenu(int item) {
        int left = 10000, top = 10000, right = -1, bottom = -1;
        for (const plat::Point& p : menuRegions[item].Points()) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        Click((left + right) / 2, (top + bottom) / 2);
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& sound : platform->sounds)
            names.push_back(sound.name);
        return names;
    }
};

TEST_P(SoundValueTest, CountsAsOffEverywhere) {
    const int value = GetParam();
    std::filesystem::create_directories(home / "data" / "vortle");
    std::ofstream(home / "data" / "vortle" / "vortle.vsc", std::ios::binary)
        << value << "\r\n2\r\n1\r\n0\r\n4\r\n0\r\n1\r\n2\r\n3\r\n";

    // The title is silent.
    Start(false);
    EXPECT_EQ(gameState.options.soundOn, value);
    ASSERT_TRUE(platform->DispatchPendingErase());
    platform->DispatchPendingErase();
    EXPECT_EQ(Sounds(), std::vector<std::string>{});

    // So are the empty top-scores lists.
    ClickMenu(kMenuTopScores);
    ASSERT_EQ(gameState.screenState, ScreenState::TopScores);
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    Key(plat::kCmdEscape);

    // The options screen: OFF is chosen, so ON switches it on; OFF then
    // switches it off again.
    ClickMenu(kMenuOptions);
    ASSERT_EQ(gameState.screenState, ScreenState::Options);
    Click(kSoundOff.x, kSoundOff.y);
    EXPECT_EQ(gameState.options.soundOn, value) << "OFF is already chosen";
    Click(kSoundOn.x, kSoundOn.y);
    EXPECT_EQ(gameState.options.soundOn, 1);
    Click(kSoundOff.x, kSoundOff.y);
    EXPECT_EQ(gameState.options.soundOn, 0);

    // Ctrl+S switches the odd value on.
    MutableOptions().soundOn = value;
    Key(plat::kCmdSound);
    EXPECT_EQ(gameState.options.soundOn, 1);

    // Quitting is silent and at once.
    MutableOptions().soundOn = value;
    platform->ClearRecords();
    Key(plat::kCmdQuit);
    EXPECT_EQ(Sounds(), std::vector<std::string>{});
    EXPECT_FALSE(platform->WindowExists());
}

INSTANTIATE_TEST_SUITE_P(OddValues, SoundValueTest, ::testing::Values(7, -1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param < 0 ? "Minus" + std::to_string(-info.param)
                                                   : "Value" + std::to_string(info.param);
                         });

}  // namespace
