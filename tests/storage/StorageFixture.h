#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/HeadlessPlatform.h"

// A private home for each test: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME
// point into a fresh temporary folder, so the data folder starts empty and
// nothing reaches the real user's files. The game state and both top-score
// lists start from their start values.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path DataDir() const { return dataHome / "vortle"; }
    static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes);

    std::filesystem::path root;      // the temporary folder
    std::filesystem::path home;      // $HOME
    std::filesystem::path dataHome;  // $XDG_DATA_HOME
    std::filesystem::path configHome;
    std::unique_ptr<plat::HeadlessPlatform> platform;
};
