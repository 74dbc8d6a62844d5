#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "app/VortleApp.h"
#include "presentation/platform/Geometry.h"
#include "presentation/platform/HeadlessPlatform.h"

// A started game on the headless platform with the main menu showing, in a
// private home folder (so the top-scores and settings files of the test never
// reach the real user's), and with both top-scores lists empty.
class LevelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    CMainWindow& Window() { return *app->mainWindow(); }
    void Click(int x, int y);
    void Click(plat::Point p) { Click(p.x, p.y); }
    void Move(int x, int y);
    void Key(int command);

    // The main menu's Level Mode region.
    void EnterLevelMode();
    // The centre of a board cell.
    static plat::Point CellCentre(int column, int row);
    // A move: the first click selects the group of the piece at (column,
    // row), the second removes it.
    void PlayMove(int column, int row);
    void PlayMoves(const std::vector<std::pair<int, int>>& moves);

    // The whole screen as it is now.
    std::vector<uint32_t> Snapshot() const;
    // The pixels of one rectangle of a snapshot (or of the screen).
    static std::vector<uint32_t> Area(const std::vector<uint32_t>& shot, plat::Rect r);
    std::vector<uint32_t> Area(plat::Rect r) const { return Area(Snapshot(), r); }
    // Saves the screen as a PNG in the test's screenshot folder.
    void SaveScreen(const std::string& name) const;
    static void SaveShot(const std::vector<uint32_t>& shot, const std::string& name);

    std::filesystem::path root;
    std::unique_ptr<plat::HeadlessPlatform> platform;
    std::unique_ptr<CVortleApp> app;
};

// The distinct colours of the lit (non-black) pixels of an area.
struct LitColours {
    int lit = 0;
    bool allOfHue = true;  // every lit pixel is a darker shade of the colour
    bool full = false;     // at least one pixel has the colour itself
};
LitColours Lit(const std::vector<uint32_t>& area, plat::Colour colour);
