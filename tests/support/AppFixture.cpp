/*
 * Runs the whole game inside a test and lets the test drive and watch it. SetUp prepares the home,
 * the game state and the platform, but the game itself exists only after Start, which the input
 * helpers rely on. Mouse and command helpers call the window's handlers directly, while named keys
 * go through the platform. Screen helpers copy the canvas so that shots can be compared or saved.
 */
#include "AppFixture.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ChildProcess.h"
#include "TemporaryFolder.h"
#include "board/Random.h"
#include "platform/Canvas.h"
#include "platform/Paths.h"
#include "state/GameState.h"

void AppTest::SetUp() {
    // Every test gets a home of its own, so that the files the game saves
    // neither come from nor reach the player's real folders: through the
    // environment on POSIX, through a recording system on Windows, whose
    // folders the shell names (%APPDATA% is home\AppData\Roaming).
    home = MakeTemporaryFolder("vortle-test");
    ASSERT_FALSE(home.empty());
#ifdef _WIN32
    system.PlaceFoldersUnder(home);
    plat::SetSystem(&system);
#else
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    std::filesystem::create_directories(home / "run");
#endif
    child::SetHome(home);

    ResetGameState();
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
}

void AppTest::TearDown() {
    // The game goes first, while its platform is still installed; the global pointer is then
    // cleared before the platform it points to is destroyed.
    app.reset();
    plat::SetPlatform(nullptr);
    platform.reset();
#ifdef _WIN32
    plat::SetSystem(nullptr);
#endif
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

void AppTest::Start(bool firstPaint) {
    app = std::make_unique<CVortleApp>();
    ASSERT_TRUE(app->InitInstance());
    if (firstPaint) {
        // The first paint must be pending, so its result is asserted; that of the second dispatch
        // is ignored.
        ASSERT_TRUE(platform->DispatchPendingErase());
        // The title hold asks for one more repaint at its end.
        platform->DispatchPendingErase();
    }
    // Drops what start-up recorded, so a test finds only what its own actions cause.
    platform->ClearRecords();
}

void AppTest::Click(int x, int y) {
    Window().OnLButtonDown({x, y});
    Window().OnLButtonUp({x, y});
}

void AppTest::Move(int x, int y) {
    Window().OnMouseMove({x, y});
}

void AppTest::SeedRandom(std::uint64_t seed) {
    GameRandom().Seed(seed);
    CosmeticRandom().Seed(seed);
    platform->nextFreshBits = seed;
}

void AppTest::Key(int command) {
    Window().OnCommand(command);
}

void AppTest::Press(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        const std::optional<plat::KeyStroke> key = plat::KeyFromName(name);
        // An unknown name ends the call here: keys before it have been pressed, later ones are
        // not.
        ASSERT_TRUE(key) << "no key is named " << name;
        platform->PressKey(*key);
    }
}

std::vector<uint32_t> AppTest::Pixels() const {
    const plat::Canvas& canvas = platform->GetCanvas();
    return {canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height()};
}

std::vector<uint32_t> AppTest::Area(const std::vector<uint32_t>& shot, plat::Rect r) {
    std::vector<uint32_t> out;
    // The right and bottom edges are excluded: left 10, right 12, top 20, bottom 21 gives two
    // pixels, x 10 and 11 of row 20.
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            out.push_back(shot[static_cast<size_t>(y) * plat::kWindowWidth + x]);
        }
    }
    return out;
}

void AppTest::SaveShot(const std::vector<uint32_t>& shot, const std::string& name) {
    const std::filesystem::path dir = VORTLE_SCREENS_DIR;
    std::filesystem::create_directories(dir);
    plat::Image image;
    image.width = plat::kWindowWidth;
    image.height = plat::kWindowHeight;
    for (uint32_t p : shot) {
        // Forces the top byte to full, so 0x00123456 is stored as 0xff123456.
        image.pixels.push_back(p | 0xff000000u);
    }
    EXPECT_TRUE(plat::WritePng(dir / (name + ".png"), image)) << name;
}
