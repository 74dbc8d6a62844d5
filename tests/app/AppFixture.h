#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/MainWindow.h"
#include "app/VortleApp.h"
#include "presentation/platform/HeadlessPlatform.h"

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
    void Move(int x, int y);
    void Key(int command);

    std::filesystem::path home;  // a fresh temporary home for each test
    std::unique_ptr<plat::HeadlessPlatform> platform;
    std::unique_ptr<CVortleApp> app;
};
