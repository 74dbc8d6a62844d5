// The top-scores and settings files found damaged when the game starts: the
// damaged file is kept beside the new one (the newest few copies), standard
// error says so, and the game runs on empty lists or the values it could read.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "armour/Armour.h"
#include "platform/Paths.h"
#include "presentation/Layout.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/FileStore.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The damaged copies beside a file, oldest first.
std::vector<fs::path> CopiesOf(const fs::path& path) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        if (entry.path().filename().string().rfind(path.filename().string() + ".damaged-", 0) == 0)
            copies.push_back(entry.path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// A top-scores file with a Practice leader, as the game writes it.
std::string GoodScoresFile() {
    for (int r = 1; r <= kTopScoreRanks; ++r)
        practiceList[r] = {"Kim", 0, 900 - r};
    std::string payload = TopScoresPayload();
    std::string file = WithCrLf(EncodeArmour(payload.data(), payload.size()));
    file += '\0';
    return file;
}

struct Damage {
    const char* name;
    // The damaged file made from a good one; `at` is a byte a flipped bit
    // may hit.
    std::string (*from)(const std::string& good, size_t at);
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

const Damage kDamages[] = {
    {"OneBitFlipped",
     [](const std::string& good, size_t at) {
         std::string bytes = good;
         bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
         return bytes;
     }},
    {"CutShort", [](const std::string& good, size_t) { return good.substr(0, good.size() / 3); }},
    {"Empty", [](const std::string&, size_t) { return std::string(); }},
};

class SettingsSaveTest : public AppTest {
  protected:
    // The options screen is left by its Return button: the settings are saved.
    void VisitOptions() {
        for (int y = 0; y < 350; y += 2) {
            for (int x = 0; x < 600; x += 2) {
                if (MenuItemAt({x, y}) == kMenuOptions) {
                    Click(x, y);
                    ASSERT_EQ(gameState.screenState, ScreenState::Options);
                    Click(300, 310);
                    ASSERT_EQ(gameState.screenState, ScreenState::MainMenu);
                    return;
                }
            }
        }
        FAIL() << "no options item on the main menu";
    }
};

class DamagedFilesTest : public SettingsSaveTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFilesTest, TopScoresAreKeptAsideAndTheGameStartsWithEmptyLists) {
    const fs::path path = plat::Paths::DataFile("qv_ts.vsc");
    const std::string damaged = GetParam().from(GoodScoresFile(), 200);
    WriteBytes(path, damaged);
    ::testing::internal::CaptureStderr();
    Start();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(gameState.screenState, ScreenState::MainMenu);
    EXPECT_EQ(practiceList[1].name, "NONE");
    const auto copies = CopiesOf(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), damaged);
    EXPECT_NE(err.find(path.string() + " is damaged"), std::string::npos) << err;
    EXPECT_NE(err.find(copies[0].string()), std::string::npos) << err;
    // The new file holds the empty lists.
    const auto payload = DecodeArmour(ReadBytes(path));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->size(), 1024u);
}

TEST_P(DamagedFilesTest, SettingsAreKeptAsideWhenTheyAreWrittenAgain) {
    const fs::path path = plat::Paths::DataFile("vortle.vsc");
    // The bit that turns the "1" of the second line into a "q".
    const std::string file = GetParam().from("0\r\n1\r\n1\r\n0\r\n3\r\n0\r\n0\r\n2\r\n-1\r\n", 3);
    WriteBytes(path, file);
    Start();
    // Read, not yet written over.
    EXPECT_EQ(ReadBytes(path), file);
    EXPECT_TRUE(CopiesOf(path).empty());

    ::testing::internal::CaptureStderr();
    VisitOptions();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto copies = CopiesOf(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), file);
    EXPECT_NE(err.find(path.string() + " is damaged"), std::string::npos) << err;
    std::string saved = ReadBytes(path);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 9) << saved;
    // Saved again: nothing more is kept aside.
    VisitOptions();
    EXPECT_EQ(CopiesOf(path).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFilesTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A good file with something after it, beyond the 1 MB any file of the
// game is read up to: damaged like the others, and kept aside.
TEST_F(AppTest, TopScoresOverOneMegabyteAreKeptAside) {
    const fs::path path = plat::Paths::DataFile("qv_ts.vsc");
    std::string file = GoodScoresFile();
    file += std::string((1 << 20) + 1 - file.size(), 'x');
    WriteBytes(path, file);
    ::testing::internal::CaptureStderr();
    Start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(practiceList[1].name, "NONE");
    const auto copies = CopiesOf(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), file);
    EXPECT_NE(err.find(path.string() + " is damaged"), std::string::npos) << err;
    EXPECT_TRUE(DecodeArmour(ReadBytes(path)));
}

// A settings file cut short: the numbers it lacks take their defaults, so
// that the file written at the next save is whole and the start after that
// finds nothing wrong with it.
TEST_F(SettingsSaveTest, ShortSettingsTakeTheDefaultsForWhatIsMissing) {
    const fs::path path = plat::Paths::DataFile("vortle.vsc");
    WriteBytes(path, "0 1");
    Start();
    ::testing::internal::CaptureStderr();
    VisitOptions();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(path), "0\r\n1\r\n1\r\n0\r\n4\r\n0\r\n1\r\n2\r\n3\r\n");
    ASSERT_EQ(CopiesOf(path).size(), 1u);

    app.reset();
    ResetGameState();
    ::testing::internal::CaptureStderr();
    Start();
    VisitOptions();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
    EXPECT_EQ(CopiesOf(path).size(), 1u);
    EXPECT_EQ(gameState.seats.playerCount, 4);
    EXPECT_EQ(gameState.options.soundOn, 0);
}

TEST_F(AppTest, OnlyTheNewestDamagedCopiesAreKept) {
    const fs::path path = plat::Paths::DataFile("qv_ts.vsc");
    std::vector<std::string> damaged;
    for (int start = 0; start < kDamagedCopiesKept + 2; ++start) {
        damaged.push_back("not a scores file " + std::to_string(start));
        WriteBytes(path, damaged.back());
        ::testing::internal::CaptureStderr();
        app.reset();
        ResetGameState();
        Start();
        ::testing::internal::GetCapturedStderr();
    }
    const auto copies = CopiesOf(path);
    ASSERT_EQ(copies.size(), static_cast<size_t>(kDamagedCopiesKept));
    for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(ReadBytes(copies[i]), damaged[damaged.size() - kDamagedCopiesKept + i]);
}

// A good file is neither copied nor reported.
TEST_F(AppTest, GoodFilesAreNotKeptAside) {
    const fs::path scores = plat::Paths::DataFile("qv_ts.vsc");
    WriteBytes(scores, GoodScoresFile());
    ::testing::internal::CaptureStderr();
    Start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(practiceList[1].name, "Kim");
    EXPECT_TRUE(CopiesOf(scores).empty());
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
}

}  // namespace
