#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SessionAccess.h"
#include "StorageFixture.h"
#include "armour/Armour.h"
#include "state/GameState.h"
#include "storage/FileStore.h"
#include "storage/Integration.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

namespace {

using AtomicSaveTest = StorageTest;

// Saves the top scores over and over, each save with one number in every slot, and tells the
// parent of each finished save.
int SaveScoresForEver(child::ParentLink& parent, const std::vector<std::string>&) {
    for (int save = 1;; ++save) {
        for (int r = 1; r <= kTopScoreRanks; ++r) {
            levelList[r] = {"N" + std::to_string(save % 1000), save, save};
            practiceList[r] = {"M", 0, save};
        }
        SaveTopScores();
        if (!parent.Send(1))
            return 0;
    }
}
const child::RoleName kSaveScoresForEver("save-scores-for-ever", SaveScoresForEver);

// A child saves the top scores over and over. It is killed at a random moment; whatever is on
// disk then must still decode, and must be one whole save, not a mix.
TEST_F(AtomicSaveTest, KilledWhileSavingLeavesAWholeFile) {
    std::mt19937 rng(2024);
    ClearTopScores();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        child::Process saver("save-scores-for-ever");
        ASSERT_TRUE(saver.Started());
        const int saves = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < saves; ++i) {
            char done = 0;
            ASSERT_TRUE(saver.Receive(&done));
        }
        // A random amount of busy work, so that the kill lands anywhere in
        // the next save.
        volatile unsigned spin = 0;
        const unsigned spins = rng() % 200000;
        for (unsigned i = 0; i < spins; ++i)
            spin = spin + i;
        saver.Kill();
        saver.Wait();

        const auto payload = DecodeArmour(ReadFile(TopScoresPath()));
        ASSERT_TRUE(payload) << "the file no longer decodes";
        for (int r = 0; r <= kTopScoreRanks; ++r)
            levelList[r] = practiceList[r] = TopScoreEntry{};
        ParseTopScoresPayload(std::string(payload->begin(), payload->end()));
        const int save = levelList[1].score;
        EXPECT_GE(save, saves);
        for (int r = 1; r <= kTopScoreRanks; ++r) {
            EXPECT_EQ(levelList[r].score, save);
            EXPECT_EQ(practiceList[r].score, save);
        }
    }

    // A kill in mid-save can leave the save's temporary file behind (one
    // is planted here as well, so the check does not rest on chance); the
    // next start removes the game's own and nothing else.
    WriteFile(DataDir() / ".qv_ts.vsc.Ab12Cd", "half a save");
    WriteFile(DataDir() / ".vortle.vsc.x9Y8z7", "1\r\n");
    WriteFile(DataDir() / ".vt_ver.dat.QWERTY", "10");
    const char* kept[] = {".qv_ts.vsc.keep", ".qv_ts.vsc.Ab12Cd.old", "qv_ts.vsc.Ab12Cd",
                          ".other.vsc.Ab12Cd", "notes.txt"};
    for (const char* name : kept)
        WriteFile(DataDir() / name, "not ours");
    LoadSettings();
    LoadTopScores(kLevelScores);
    CheckIntegrationVersion();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    // The lock files of the locked updates stay, for the next update.
    expected.insert(expected.end(), {"qv_ts.vsc", "vortle.vsc", "vt_ver.dat", ".qv_ts.vsc.lock",
                                     ".vortle.vsc.lock"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// Every file the storage saves atomically has what a save cut short left
// (a temporary file named by its dead writer) removed when it is next loaded
// or registered, and what another instance is writing at that moment (named
// by a live writer) kept.
TEST_F(AtomicSaveTest, StaleTemporariesOfEveryFileGoAndThoseInFlightStay) {
    const child::LiveWriter live;
    const child::GoneWriter gone;
    const std::vector<std::filesystem::path> files = {
        DataDir() / "qv_ts.vsc",
        DataDir() / "vortle.vsc",
        DataDir() / "vt_ver.dat",
#ifndef _WIN32
        // The desktop's files (Windows keeps the file types in the registry).
        configHome / "mimeapps.list",
        dataHome / "applications" / "vortle.desktop",
        dataHome / "mime" / "packages" / "vortle.xml",
#endif
    };
    for (const std::filesystem::path& file : files) {
        WriteFile(child::TemporaryOf(file, gone.Pid()), "cut short");
        WriteFile(child::TemporaryOf(file, live.Pid()), "in flight");
    }
    LoadSettings();
    LoadTopScores(kLevelScores);
    SetUpSystemIntegration();
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_FALSE(std::filesystem::exists(child::TemporaryOf(file, gone.Pid())));
        EXPECT_EQ(ReadFile(child::TemporaryOf(file, live.Pid())), "in flight");
    }
}

// Saves a large file over and over.
int SaveBigFileForEver(child::ParentLink&, const std::vector<std::string>& words) {
    const std::string bytes(4 << 20, 'x');
    for (;;)
        SaveFileAtomically(words.at(0), bytes);
}
const child::RoleName kSaveBigFileForEver("save-big-file-for-ever", SaveBigFileForEver);

// A save names its temporary file by its own process, so that the sweep of
// another instance can tell it from one cut short: a child saves over and
// over, and the first temporary file seen in the folder carries its number.
TEST_F(AtomicSaveTest, ASaveNamesItsTemporaryFileByItsProcess) {
    const std::filesystem::path path = DataDir() / "big.dat";
    std::filesystem::create_directories(DataDir());
    child::Process writer("save-big-file-for-ever", {path.string()});
    ASSERT_TRUE(writer.Started());
    std::string seen;
    while (seen.empty() && writer.Running()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(DataDir(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".big.dat.", 0) == 0)
                seen = name;
        }
    }
    writer.Kill();
    EXPECT_EQ(seen.rfind(".big.dat." + std::to_string(writer.Id()) + ".", 0), 0u) << seen;
}

TEST_F(AtomicSaveTest, FailedSaveLeavesTheOldFileAndNoLitter) {
    const std::filesystem::path path = DataDir() / "some.dat";
    WriteFile(path, "old");
    EXPECT_TRUE(SaveFileAtomically(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");
    // A folder in the way of the rename: the old one stays, no temporary
    // file is left behind.
    const std::filesystem::path blocked = DataDir() / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(SaveFileAtomically(blocked, "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(DataDir())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2);  // some.dat and blocked
}

// Where the data folder cannot be made or written, the game runs on with the
// values in memory, without a message.
class UnwritableFolderTest : public StorageTest {
  protected:
    void RunWithoutFiles() {
        EXPECT_FALSE(LoadSettings());
        EXPECT_EQ(gameState.seats.playerCount, 4);
        EXPECT_EQ(gameState.seats.playerType[4], 3);
        LoadTopScores(kLevelScores);
        EXPECT_EQ(levelList[1].name, "NONE");
        MutableEntry().lastName = "Kept";
        LiveBoard().displayScore = 77;
        AddTopScore(kPracticeScores);
        EXPECT_EQ(practiceList[1].name, "Kept");
        EXPECT_EQ(PracticeLeaderName(), "Kept");
        MutableOptions().soundOn = 0;
        SaveSettings();
        EXPECT_EQ(gameState.options.soundOn, 0);
        EXPECT_EQ(CheckIntegrationVersion(), 1);
        SetUpSystemIntegration();
        EXPECT_TRUE(platform->messages.empty());
    }
};

TEST_F(UnwritableFolderTest, DataHomeIsAFile) {
    WriteFile(dataHome, "not a folder");
    RunWithoutFiles();
}

#ifndef _WIN32
// (Windows has no permission bits: a folder marked read-only can still be written.)
TEST_F(UnwritableFolderTest, DataFolderWithoutWritePermission) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    std::filesystem::create_directories(DataDir());
    std::filesystem::permissions(
        DataDir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    RunWithoutFiles();
    std::filesystem::permissions(DataDir(), std::filesystem::perms::owner_all);
}
#endif

}  // namespace
