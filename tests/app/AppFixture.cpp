#include "AppFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/GameState.h"
#include "presentation/platform/Paths.h"

void AppTest::SetUp() {
    // Every test gets a home of its own, so that the files the game saves
    // neither come from nor reach the player's real folders.
    std::string pattern = (std::filesystem::temp_directory_path() / "vortle-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    std::filesystem::create_directories(home / "run");

    ResetGameState();
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
}

void AppTest::TearDown() {
    app.reset();
    plat::SetPlatform(nullptr);
    platform.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

void AppTest::Start(bool firstPaint) {
    app = std::make_unique<CVortleApp>();
    ASSERT_TRUE(app->InitInstance());
    if (firstPaint) {
        ASSERT_TRUE(platform->DispatchPendingErase());
        // The title hold asks for one more repaint at its end.
        platform->DispatchPendingErase();
    }
    platform->ClearRecords();
}

void AppTest::Click(int x, int y) {
    Window().OnLButtonDown({x, y});
    Window().OnLButtonUp({x, y});
}

void AppTest::Move(int x, int y) {
    Window().OnMouseMove({x, y});
}

void AppTest::Key(int command) {
    Window().OnCommand(command);
}
