// A game folder that is not the user's own and private (another user owns
// it, or others may write to it) is not used: whoever controls it could put
// another file in the place of one the game wrote. The runtime folder gives
// way to the data folder, said on standard error; a refused data folder
// leaves the game saving nothing.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "SessionAccess.h"
#include "StorageFixture.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "state/GameState.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

class FolderOwnerTest : public StorageTest {
  protected:
    void SetUp() override {
        StorageTest::SetUp();
        runtime = root / "run";
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        StorageTest::TearDown();
    }
    static bool CanGiveAway() { return ::geteuid() == 0; }
    // Makes a folder that belongs to another user, with the mode.
    static void ForeignFolder(const fs::path& dir, mode_t mode) {
        fs::create_directories(dir);
        ASSERT_EQ(::chown(dir.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chmod(dir.c_str(), mode), 0);
    }
    static mode_t ModeOf(const fs::path& dir) {
        struct stat info {};
        ::stat(dir.c_str(), &info);
        return info.st_mode & 07777;
    }

    fs::path runtime;
};

struct RuntimeCase {
    const char* what;
    std::function<void(const fs::path& runtimeFolder, const fs::path& root)> make;
};

TEST_F(FolderOwnerTest, AForeignRuntimeFolderGivesWayToTheDataFolder) {
    if (!CanGiveAway())
        GTEST_SKIP() << "giving a folder to another user needs the superuser";
    const RuntimeCase cases[] = {
        {"another user's, open to all",
         [](const fs::path& d, const fs::path&) { ForeignFolder(d, 0777); }},
        {"another user's, private to that user",
         [](const fs::path& d, const fs::path&) { ForeignFolder(d, 0700); }},
        {"a link to another user's folder",
         [](const fs::path& d, const fs::path& r) {
             ForeignFolder(r / "theirs", 0777);
             fs::create_directory_symlink(r / "theirs", d);
         }},
    };
    for (const RuntimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(runtime / "vortle", ec);
        fs::remove_all(root / "theirs", ec);
        c.make(runtime / "vortle", root);
        const mode_t before = ModeOf(runtime / "vortle");
        ::testing::internal::CaptureStderr();
        const fs::path file = plat::Paths::EmailGameFile();
        const fs::path again = plat::Paths::EmailGameFile();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(file, DataDir() / "email.vtl");
        EXPECT_EQ(again, file);
        // Left as it was: another user's folder is not the game's to mend.
        EXPECT_EQ(ModeOf(runtime / "vortle"), before);
        if (&c == &cases[0]) {
            // Said once in the run, naming the folder.
            EXPECT_NE(err.find((runtime / "vortle").string()), std::string::npos) << err;
            EXPECT_NE(err.find("data folder instead"), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        }
    }
}

TEST_F(FolderOwnerTest, AnOwnFolderOpenToOthersIsMadePrivateAndUsed) {
    fs::create_directories(runtime / "vortle");
    ASSERT_EQ(::chmod((runtime / "vortle").c_str(), 0777), 0);
    EXPECT_EQ(plat::Paths::EmailGameFile(), runtime / "vortle" / "email.vtl");
    EXPECT_EQ(ModeOf(runtime / "vortle"), 0700u);
    fs::create_directories(DataDir());
    ASSERT_EQ(::chmod(DataDir().c_str(), 0775), 0);
    EXPECT_EQ(plat::Paths::DataDir(), DataDir());
    EXPECT_EQ(ModeOf(DataDir()), 0700u);
    EXPECT_TRUE(plat::TheSystem().RefusedDataDir().empty());
}

TEST_F(FolderOwnerTest, AForeignDataFolderIsNotUsed) {
    if (!CanGiveAway())
        GTEST_SKIP() << "giving a folder to another user needs the superuser";
    for (const mode_t mode : {0777, 0755}) {
        SCOPED_TRACE(mode);
        std::error_code ec;
        fs::remove_all(DataDir(), ec);
        ForeignFolder(DataDir(), mode);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(plat::Paths::DataDir().empty());
        EXPECT_EQ(plat::TheSystem().RefusedDataDir(), DataDir());
        LoadSettings();
        LoadTopScores(kLevelScores);
        MutableEntry().lastName = "Ann";
        LiveBoard().displayScore = 540;
        AddTopScore(kPracticeScores);
        SaveSettings();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::is_empty(DataDir())) << "saved into another user's folder";
        EXPECT_EQ(practiceList[1].score, 540);  // the game runs on in memory
        if (mode == 0777) {
            // Said once, naming the folder.
            EXPECT_NE(err.find(DataDir().string() + " belongs to another user"), std::string::npos)
                << err;
            EXPECT_NE(err.find("nothing is saved"), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        }
    }
    // Once the folder is the user's again, it is used.
    ASSERT_EQ(::chown(DataDir().c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_EQ(plat::Paths::DataDir(), DataDir());
    EXPECT_TRUE(plat::TheSystem().RefusedDataDir().empty());
}

}  // namespace
