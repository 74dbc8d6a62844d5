#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/HeadlessPlatform.h"
#ifdef _WIN32
#include "platform/RecordingSystem.h"
#endif

// A private home for each test in a fresh temporary folder, so the data folder starts empty and
// nothing reaches the real user's files: on POSIX HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point
// into it; on Windows, whose folders the shell names, a recording system over the real one
// places them there (%APPDATA% is home\AppData\Roaming). The game state and both top-score lists
// start from their start values.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path DataDir() const { return dataHome / kDataFolder; }
    static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes);

    // The data folder's name in the folder of the users' data.
#ifdef _WIN32
    static constexpr const char* kDataFolder = "Vortle";
#else
    static constexpr const char* kDataFolder = "vortle";
#endif

    std::filesystem::path root;      // the temporary folder
    std::filesystem::path home;      // $HOME, the profile on Windows
    std::filesystem::path dataHome;  // $XDG_DATA_HOME, %APPDATA% on Windows
    std::filesystem::path configHome;
    std::unique_ptr<plat::HeadlessPlatform> platform;
#ifdef _WIN32
    plat::RecordingSystem system;
#endif
};
