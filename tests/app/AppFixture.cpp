#include "AppFixture.h"

#include "board/GameState.h"
#include "presentation/platform/Paths.h"

void AppTest::SetUp() {
    ResetGameState();
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
}

void AppTest::TearDown() {
    app.reset();
    plat::SetPlatform(nullptr);
    platform.reset();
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

void AppTest::Move(int x, int y) { Window().OnMouseMove({x, y}); }

void AppTest::Key(int command) { Window().OnCommand(command); }
