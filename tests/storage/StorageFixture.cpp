/*
 * Sets up and clears away the surroundings of a storage test. SetUp redirects the home folders
 * first, then resets the global game state and score lists, and installs a headless platform last.
 * TearDown uninstalls that platform before destroying it, then deletes the folder tree.
 */
#include "StorageFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ChildProcess.h"
#include "TemporaryFolder.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/Scores.h"

void StorageTest::SetUp() {
    root = MakeTemporaryFolder("vortle-storage");
    ASSERT_FALSE(root.empty());
    home = root / "home";
    std::filesystem::create_directories(home);
    child::SetHome(home);
#ifdef _WIN32
    dataHome = configHome = home / "AppData" / "Roaming";
    system.PlaceFoldersUnder(home);
    plat::SetSystem(&system);
#else
    dataHome = home / ".local" / "share";
    configHome = home / ".config";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dataHome.string() + ":/usr/local/share:/usr/share").c_str(), 1);
    // Unset so that the desktop session the tests run in does not show through these variables.
    for (const char* variable :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
          "MATE_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS"}) {
        ::unsetenv(variable);
    }
#endif
    ResetGameState();
    for (int r = 0; r <= kTopScoreRanks; ++r) {
        levelList[r] = TopScoreEntry{};
        practiceList[r] = TopScoreEntry{};
    }
    platform = std::make_unique<plat::HeadlessPlatform>(plat::Paths::ResourceDir());
    plat::SetPlatform(platform.get());
}

void StorageTest::TearDown() {
    plat::SetPlatform(nullptr);
    platform.reset();
#ifdef _WIN32
    plat::SetSystem(nullptr);
#endif
    // Owner rights go back on the root in case a test took them away, and the error code keeps a
    // failed cleanup from throwing.
    std::error_code ec;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root, ec);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string StorageTest::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void StorageTest::WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes when this statement ends, so a following read finds the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}
