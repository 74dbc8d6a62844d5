// Files that someone else put where the game keeps its own: pipes, links to
// devices, folders, files far too large. Reading them must neither hang nor
// swell; they count as damaged. (On Windows no pipe or device can lie in a
// folder: there the intruders are the large file, the folder and a device's
// name.)

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "SessionAccess.h"
#include "StorageFixture.h"
#include "armour/Armour.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/FileStore.h"
#include "storage/Integration.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

namespace {

namespace fs = std::filesystem;

using HostileFilesTest = StorageTest;

// Runs body in a child process that is stopped after a few seconds: a
// reader that blocks in open() or reads for ever fails here instead of
// stalling the test. (On Windows, where nothing in a folder can block a
// reader, body runs in the test.)
bool FinishesInTime(const std::function<void()>& body) {
#ifdef _WIN32
    body();
    return true;
#else
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        body();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

struct Intruder {
    const char* name;
    void (*make)(const fs::path& path);
    bool replaceable;  // a save can rename a new file over it
};

const Intruder kIntruders[] = {
#ifndef _WIN32
    {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
    {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
    {"link to /dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); },
     true},
#endif
    {"two megabytes", [](const fs::path& p) { std::ofstream(p) << std::string(2 << 20, '1'); },
     true},
    {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, false},
};

struct GameFile {
    const char* name;
    fs::path (*path)();
    std::function<void()> load;
    // What the file holds after the game replaced the intruder.
    std::function<void(const std::string&)> check;
};

const GameFile kGameFiles[] = {
    {"top scores", TopScoresPath, [] { LoadTopScores(kLevelScores); },
     [](const std::string& bytes) {
         const auto payload = DecodeArmour(bytes);
         ASSERT_TRUE(payload);
         EXPECT_EQ(payload->size(), 1024u);
     }},
    {"settings", SettingsPath, [] { LoadSettings(); },
     [](const std::string& bytes) {
         EXPECT_EQ(bytes, "1\r\n2\r\n1\r\n0\r\n4\r\n0\r\n1\r\n2\r\n3\r\n");
     }},
    {"version marker", [] { return plat::Paths::DataDir() / "vt_ver.dat"; },
     [] { CheckIntegrationVersion(); }, [](const std::string& bytes) { EXPECT_EQ(bytes, "103"); }},
};

TEST_F(HostileFilesTest, IntrudersAreDamagedFilesAndGetReplaced) {
    for (const GameFile& file : kGameFiles) {
        for (const Intruder& intruder : kIntruders) {
            SCOPED_TRACE(std::string(file.name) + ", " + intruder.name);
            const fs::path path = file.path();
            fs::remove_all(path);
            intruder.make(path);
            EXPECT_TRUE(FinishesInTime(file.load)) << "the reader hung or died";
            if (intruder.replaceable) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
                file.check(ReadFile(path));
            } else {
                EXPECT_TRUE(fs::is_directory(path / "inside"));
            }
        }
    }
}

TEST_F(HostileFilesTest, SmallFileReaderSaysWhatItFound) {
    const fs::path dir = DataDir();
    fs::create_directories(dir);
    WriteFile(dir / "plain", "12345");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink("loop", dir / "loop");
    fs::create_symlink("nowhere", dir / "dangling");
#endif
    const struct {
        const char* name;
        std::size_t cap;
        FileStatus status;
        const char* bytes;
    } cases[] = {
        {"plain", kSmallFileCap, FileStatus::Read, "12345"},
        {"plain", 5, FileStatus::Read, "12345"},
        {"plain", 4, FileStatus::Damaged, ""},
#ifdef _WIN32
        // A device's name stands for the device in every folder.
        {"NUL", kSmallFileCap, FileStatus::Damaged, ""},
#else
        {"pipe", kSmallFileCap, FileStatus::Damaged, ""},
        {"zero", kSmallFileCap, FileStatus::Damaged, ""},
        {"loop", kSmallFileCap, FileStatus::Unreadable, ""},
        {"dangling", kSmallFileCap, FileStatus::Missing, ""},
#endif
        {"absent", kSmallFileCap, FileStatus::Missing, ""},
        {"plain/below", kSmallFileCap, FileStatus::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap));
        const SmallFile read = ReadSmallFile(dir / c.name, c.cap);
        EXPECT_EQ(static_cast<int>(read.status), static_cast<int>(c.status));
        EXPECT_EQ(read.bytes, c.bytes);
    }
#ifndef _WIN32
    EXPECT_EQ(ReadSmallFile(dir / "loop").error, ELOOP);
#endif
}

}  // namespace

#ifndef _WIN32
// (Windows has neither permission bits nor users that a test can become, nor loops of links
// in a user's folder.)

namespace {

// Runs body in a child process with its standard error going to errFile;
// when uid is not -1 and we are the superuser, the child drops to that user
// first (with the test's folder handed over to it), so that permissions bind.
// Returns whether body returned true.
bool RunInChild(const fs::path& tree, uid_t uid, const fs::path& errFile,
                const std::function<bool()>& body) {
    const bool drop = uid != static_cast<uid_t>(-1) && ::geteuid() == 0;
    if (drop) {
        for (const auto& entry : fs::recursive_directory_iterator(tree))
            EXPECT_EQ(::lchown(entry.path().c_str(), uid, uid), 0) << entry.path();
        EXPECT_EQ(::lchown(tree.c_str(), uid, uid), 0);
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, 2) < 0 || (drop && (::setgid(uid) != 0 || ::setuid(uid) != 0)))
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A scores or settings file that is there but cannot be read is never
// written over: the game runs on the defaults in memory, every later save
// skips it, and standard error says why, once per file.
TEST_F(HostileFilesTest, UnreadableFilesAreLeftAsTheyAre) {
    const fs::path errFile = root / "stderr.txt";
    for (const char* how : {"mode 000", "loop of links"}) {
        SCOPED_TRACE(how);
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        for (int r = 1; r <= kTopScoreRanks; ++r)
            practiceList[r] = {"Old", 0, 100 - r};
        SaveTopScores();
        WriteFile(SettingsPath(), "0\r\n1\r\n0\r\n1\r\n3\r\n-1\r\n0\r\n4\r\n2\r\n");
        // The paths as the test's own user finds them: once the folder is
        // given to the child's user, it is no folder of the test's.
        const fs::path scoresPath = TopScoresPath(), settingsPath = SettingsPath();
        const std::string scoresBefore = ReadFile(TopScoresPath());
        const std::string settingsBefore = ReadFile(SettingsPath());
        const bool loop = std::string(how) == "loop of links";
        for (const fs::path& path : {TopScoresPath(), SettingsPath()}) {
            if (loop) {
                fs::remove(path);
                fs::create_symlink(path.filename(), path);
            } else {
                fs::permissions(path, fs::perms::none);
            }
        }
        const bool ok = RunInChild(root, loop ? static_cast<uid_t>(-1) : 65534, errFile, [] {
            ResetGameState();
            LoadSettings();
            LoadTopScores(kLevelScores);
            const bool defaults = gameState.options.soundOn == 1 &&
                                  gameState.seats.playerCount == 4 &&
                                  practiceList[1].name == "NONE";
            MutableEntry().lastName = "New";
            LiveBoard().displayScore = 500;
            AddTopScore(kPracticeScores);
            ClearTopScores();
            MutableOptions().soundOn = 0;
            SaveSettings();
            LoadTopScores(kLevelScores);
            LoadSettings();
            return defaults && practiceList[1].name == "NONE";
        });
        EXPECT_TRUE(ok);
        for (const fs::path& path : {scoresPath, settingsPath}) {
            if (loop) {
                EXPECT_TRUE(fs::is_symlink(path)) << path;
                EXPECT_EQ(fs::read_symlink(path), path.filename());
            } else {
                EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::none);
            }
        }
        if (!loop) {
            fs::permissions(scoresPath, fs::perms::owner_read);
            fs::permissions(settingsPath, fs::perms::owner_read);
            EXPECT_EQ(ReadFile(scoresPath), scoresBefore);
            EXPECT_EQ(ReadFile(settingsPath), settingsBefore);
        }
        // Said once for each file, at each start (the test starts twice).
        const std::string err = ReadFile(errFile);
        EXPECT_EQ(CountLines(err), 4) << err;
        EXPECT_NE(err.find(scoresPath.string()), std::string::npos) << err;
        EXPECT_NE(err.find(settingsPath.string()), std::string::npos) << err;
        EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
    }
}

}  // namespace

namespace {

// An existing data folder of the user's own is made private at start-up; a
// folder that belongs to someone else is left alone.
TEST_F(HostileFilesTest, OwnDataFolderBecomesPrivate) {
    const struct {
        const char* name;
        fs::perms mode;
        bool foreign;
        fs::perms expected;
    } cases[] = {
        {"own, 0755", fs::perms(0755), false, fs::perms(0700)},
        {"own, 0777", fs::perms(0777), false, fs::perms(0700)},
        {"own, 0711", fs::perms(0711), false, fs::perms(0700)},
        {"own, 0700", fs::perms(0700), false, fs::perms(0700)},
        {"someone else's, 0755", fs::perms(0755), true, fs::perms(0755)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreign && ::geteuid() != 0)
            continue;  // only the superuser can give a folder away
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        fs::permissions(DataDir(), c.mode);
        if (c.foreign) {
            ASSERT_EQ(::chown(DataDir().c_str(), 65534, 65534), 0);
        }
        LoadSettings();
        EXPECT_EQ(fs::status(DataDir()).permissions() & fs::perms::all, c.expected);
    }
}

}  // namespace
#endif
