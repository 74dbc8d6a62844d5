#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainWindow.h"
#include "app/VortleApp.h"
#include "platform/Geometry.h"
#include "platform/HeadlessPlatform.h"
#ifdef _WIN32
#include "platform/RecordingSystem.h"
#endif

// A started game on the headless platform: the window is up and the title
// hold has passed, so the main menu shows, unless a test asks to stop
// before the first paint.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Brings the game up; with firstPaint the pending first paint (title
    // and main menu) runs too.
    void Start(bool firstPaint = true);
    CMainWindow& Window() { return *app->mainWindow(); }

    void Click(int x, int y);
    void Click(plat::Point p) { Click(p.x, p.y); }
    void Move(int x, int y);
    void Key(int command);
    // Presses keys by the names a browser gives them ("ArrowLeft", " ",
    // "Enter", "Shift+Tab", "y"), each as the desktop back end delivers it.
    void Press(std::initializer_list<std::string_view> names);
    void Press(std::string_view name) { Press({name}); }

    // One seed for every random draw that follows: the game engine, the cosmetic engine and
    // the fresh deals (boards seed, seed + 1, ...).
    void SeedRandom(std::uint64_t seed);

    // The whole window as it is now, one pixel a value, row by row.
    std::vector<uint32_t> Pixels() const;
    // The pixels of one rectangle of a shot.
    static std::vector<uint32_t> Area(const std::vector<uint32_t>& shot, plat::Rect r);
    std::vector<uint32_t> Area(plat::Rect r) const { return Area(Pixels(), r); }
    // Saves the window, or a shot of it, as a PNG in the build's screenshot
    // folder, for a person to look at.
    void SaveScreen(const std::string& name) const { SaveShot(Pixels(), name); }
    static void SaveShot(const std::vector<uint32_t>& shot, const std::string& name);

    std::filesystem::path home;  // a fresh temporary home for each test
    std::unique_ptr<plat::HeadlessPlatform> platform;
    std::unique_ptr<CVortleApp> app;
#ifdef _WIN32
    plat::RecordingSystem system;
#endif
};
