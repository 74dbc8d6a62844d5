#include "LevelFixture.h"

#include <algorithm>
#include <cstdlib>

#include "board/GameState.h"
#include "board/ScreenState.h"
#include "presentation/platform/Paths.h"
#include "storage/Scores.h"

void LevelTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vortle-level-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    const auto home = root / "home";
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    ResetGameState();
    for (int r = 0; r <= kTopScoreRanks; ++r) {
        levelList[r] = TopScoreEntry{};
        practiceList[r] = TopScoreEntry{};
    }
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
    app = std::make_unique<CVortleApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(platform->DispatchPendingErase());
    platform->DispatchPendingErase();  // the title hold asks for one more
    ASSERT_EQ(gameState.screenState, MainMenu);
    platform->ClearRecords();
}

void LevelTest::TearDown() {
    app.reset();
    plat::SetPlatform(nullptr);
    platform.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void LevelTest::Click(int x, int y) {
    Window().OnLButtonDown({x, y});
    Window().OnLButtonUp({x, y});
}

void LevelTest::Move(int x, int y) {
    Window().OnMouseMove({x, y});
}

void LevelTest::Key(int command) {
    Window().OnCommand(command);
}

void LevelTest::EnterLevelMode() {
    Click(50, 120);
    ASSERT_EQ(gameState.screenState, LevelGame);
}

plat::Point LevelTest::CellCentre(int column, int row) {
    return {34 * column - 16, 34 * row - 16};
}

void LevelTest::PlayMove(int column, int row) {
    const plat::Point p = CellCentre(column, row);
    ASSERT_NE(gameState.board[column][row], 0) << column << "," << row;
    Click(p);
    ASSERT_GT(gameState.board[column][row], 4) << "not selected: " << column << "," << row;
    Click(p);
}

void LevelTest::PlayMoves(const std::vector<std::pair<int, int>>& moves) {
    for (const auto& [column, row] : moves) {
        PlayMove(column, row);
    }
}

std::vector<uint32_t> LevelTest::Snapshot() const {
    const plat::Canvas& canvas = platform->GetCanvas();
    return {canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height()};
}

std::vector<uint32_t> LevelTest::Area(const std::vector<uint32_t>& shot, plat::Rect r) {
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            out.push_back(shot[static_cast<size_t>(y) * plat::kWindowWidth + x]);
        }
    }
    return out;
}

void LevelTest::SaveScreen(const std::string& name) const {
    SaveShot(Snapshot(), name);
}

void LevelTest::SaveShot(const std::vector<uint32_t>& shot, const std::string& name) {
    const std::filesystem::path dir = VORTLE_SCREENS_DIR;
    std::filesystem::create_directories(dir);
    plat::Image image;
    image.width = plat::kWindowWidth;
    image.height = plat::kWindowHeight;
    for (uint32_t p : shot) {
        image.pixels.push_back(p | 0xff000000u);
    }
    plat::WritePng(dir / (name + ".png"), image);
}

LitColours Lit(const std::vector<uint32_t>& area, plat::Colour colour) {
    LitColours out;
    for (uint32_t p : area) {
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (r == 0 && g == 0 && b == 0) {
            continue;
        }
        ++out.lit;
        // A shade: each channel is the colour's channel scaled by one alpha
        // (anti-aliased edges), within rounding.
        const int maxChannel = std::max({colour.r, colour.g, colour.b});
        const int maxPixel = std::max({r, g, b});
        auto scaled = [&](int c) { return maxChannel == 0 ? 0 : c * maxPixel / maxChannel; };
        if (std::abs(r - scaled(colour.r)) > 2 || std::abs(g - scaled(colour.g)) > 2 ||
            std::abs(b - scaled(colour.b)) > 2) {
            out.allOfHue = false;
        }
        if (plat::Rgb(r, g, b) == colour) {
            out.full = true;
        }
    }
    return out;
}
