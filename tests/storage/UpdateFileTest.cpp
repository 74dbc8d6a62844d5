// A locked read-modify-write of one of the game's files: what the change is
// shown, what is saved, and that two processes updating one file never
// lose each other's change.

#ifndef _WIN32
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "StorageFixture.h"
#include "storage/FileStore.h"

namespace {

namespace fs = std::filesystem;

using UpdateFileTest = StorageTest;

// A change that appends a word to what it finds (nothing when the file is
// missing), and notes what it found.
struct Appending {
    std::string word;
    SmallFile* seen = nullptr;
    std::optional<std::string> operator()(const SmallFile& now) const {
        if (seen)
            *seen = now;
        return (now.status == FileStatus::Read ? now.bytes + " " : "") + word;
    }
};

struct FoundCase {
    const char* name;
    std::function<void(const fs::path&)> plant;
    FileStatus found;
    const char* bytesSeen;
};

TEST_F(UpdateFileTest, TheChangeSeesWhatIsThere) {
    const FoundCase cases[] = {
        {"missing", [](const fs::path&) {}, FileStatus::Missing, ""},
        {"a file", [](const fs::path& p) { WriteFile(p, "old"); }, FileStatus::Read, "old"},
        {"an empty file", [](const fs::path& p) { WriteFile(p, ""); }, FileStatus::Read, ""},
#ifndef _WIN32
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         FileStatus::Damaged, ""},
#endif
        {"over the cap",
         [](const fs::path& p) { WriteFile(p, std::string(kSmallFileCap + 1, 'x')); },
         FileStatus::Damaged, ""},
    };
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = DataDir() / (std::string("case-") + c.name);
        fs::create_directories(DataDir());
        c.plant(path);
        SmallFile seen;
        seen.status = FileStatus::Unreadable;
        // Whatever was found, the change's bytes replace it (a pipe is
        // renamed over like any file).
        ASSERT_TRUE(UpdateFileAtomically(path, Appending{"new", &seen}));
        EXPECT_EQ(seen.status, c.found);
        EXPECT_EQ(seen.bytes, c.bytesSeen);
        EXPECT_EQ(ReadFile(path), seen.status == FileStatus::Read ? seen.bytes + " new" : "new");
#ifndef _WIN32
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
#endif
    }
}

#ifndef _WIN32
// (Windows has no permission bits: a file marked read-only can still be read.)
TEST_F(UpdateFileTest, AnUnreadableFileIsShownAsSuchAndCanBeLeft) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const fs::path path = DataDir() / "locked.dat";
    WriteFile(path, "secret");
    fs::permissions(path, fs::perms::none);
    SmallFile seen;
    EXPECT_TRUE(UpdateFileAtomically(path, [&](const SmallFile& now) -> std::optional<std::string> {
        seen = now;
        return std::nullopt;
    }));
    EXPECT_EQ(seen.status, FileStatus::Unreadable);
    EXPECT_NE(seen.error, 0);
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadFile(path), "secret");
}
#endif

TEST_F(UpdateFileTest, NothingAskedForLeavesTheFileAndItsAccess) {
    const fs::path path = DataDir() / "kept.dat";
    WriteFile(path, "as it was");
#ifndef _WIN32
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read);
#endif
    EXPECT_TRUE(UpdateFileAtomically(path, [](const SmallFile&) { return std::nullopt; }));
    EXPECT_EQ(ReadFile(path), "as it was");
#ifndef _WIN32
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read);
#endif
    // The lock file stays beside it, for the next update.
    EXPECT_TRUE(fs::is_regular_file(DataDir() / ".kept.dat.lock"));
}

#ifndef _WIN32
// (On Windows every file under the profile is the user's alone: access changes nothing.)
TEST_F(UpdateFileTest, SharedAccessLetsOthersRead) {
    const fs::path path = DataDir() / "shared.list";
    fs::create_directories(DataDir());
    ASSERT_TRUE(UpdateFileAtomically(path, Appending{"line"}, FileAccess::Shared));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}
#endif

TEST_F(UpdateFileTest, FailsWithoutAFolderOrAnAbsolutePath) {
    EXPECT_FALSE(UpdateFileAtomically(DataDir() / "no" / "folder.dat", Appending{"x"}));
    EXPECT_FALSE(UpdateFileAtomically("relative.dat", Appending{"x"}));
    EXPECT_FALSE(fs::exists("relative.dat"));
}

// While start-up holds a file's saves, an update works on what is held
// (the file on the disk until something is), and the disk sees the result
// only when the hold ends.
TEST_F(UpdateFileTest, HeldSavesAreUpdatedInMemory) {
    const fs::path path = DataDir() / "held.dat";
    WriteFile(path, "disk");
    HoldSaves({path});
    SmallFile seen;
    ASSERT_TRUE(UpdateFileAtomically(path, Appending{"one", &seen}));
    EXPECT_EQ(seen.bytes, "disk");
    ASSERT_TRUE(UpdateFileAtomically(path, Appending{"two", &seen}));
    EXPECT_EQ(seen.bytes, "disk one");
    EXPECT_EQ(ReadFile(path), "disk");
    ReleaseHeldSaves();
    EXPECT_EQ(ReadFile(path), "disk one two");
}

#ifndef _WIN32
// Whether a process waits for the lock on the file's lock file, as the
// kernel lists it ("-> FLOCK ... <pid> ..." in /proc/locks).
bool WaitsForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    const std::string who = " " + std::to_string(pid) + " ";
    while (std::getline(locks, line)) {
        if (line.find("->") != std::string::npos && line.find(who) != std::string::npos)
            return true;
    }
    return false;
}

// The parent's change runs and stops half-way; a second process asks for
// its own update of the same file meanwhile and must wait, then see the
// parent's change on the disk. (The child is forked before the parent takes
// the lock: a child forked later would hold the parent's lock itself.)
TEST_F(UpdateFileTest, ASecondProcessWaitsAndSeesTheFirstChange) {
    const fs::path path = DataDir() / "turns.txt";
    WriteFile(path, "start");
    int inside[2], finish[2], childGo[2], childRan[2];
    for (int* p : {inside, finish, childGo, childRan})
        ASSERT_EQ(::pipe(p), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        char go = 0;
        if (::read(childGo[0], &go, 1) != 1)
            ::_exit(2);
        const bool ok =
            UpdateFileAtomically(path, [&](const SmallFile& now) -> std::optional<std::string> {
                const char ran = 'c';
                if (::write(childRan[1], &ran, 1) != 1)
                    ::_exit(3);
                return now.bytes + " child";
            });
        ::_exit(ok ? 0 : 1);
    }
    ::close(childRan[1]);

    std::thread first([&] {
        UpdateFileAtomically(path, [&](const SmallFile& now) -> std::optional<std::string> {
            const char in = 'i';
            EXPECT_EQ(::write(inside[1], &in, 1), 1);
            char go = 0;
            EXPECT_EQ(::read(finish[0], &go, 1), 1);
            return now.bytes + " parent";
        });
    });
    char in = 0;
    ASSERT_EQ(::read(inside[0], &in, 1), 1);
    const char go = 'g';
    ASSERT_EQ(::write(childGo[1], &go, 1), 1);
    bool waited = false;
    for (pollfd ran{childRan[0], POLLIN, 0}; !waited && ::poll(&ran, 1, 0) == 0;)
        waited = WaitsForALock(child);
    EXPECT_TRUE(waited) << "the second update did not wait for the first";
    EXPECT_EQ(::write(finish[1], &go, 1), 1);
    first.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    char ran = 0;
    EXPECT_EQ(::read(childRan[0], &ran, 1), 1);
    EXPECT_EQ(ReadFile(path), "start parent child");
    for (int fd : {inside[0], inside[1], finish[0], finish[1], childGo[0], childGo[1], childRan[0]})
        ::close(fd);
}

#endif

// Adds one to the count in the file, as often as asked, each in a locked update; waits for the
// parent's word first. 1 when an update failed.
int Count(const fs::path& path, int times) {
    for (int i = 0; i < times; ++i) {
        const bool ok = UpdateFileAtomically(path, [](const SmallFile& now) {
            const int n = now.status == FileStatus::Read ? std::stoi(now.bytes) : 0;
            return std::optional<std::string>(std::to_string(n + 1));
        });
        if (!ok)
            return 1;
    }
    return 0;
}
int CountWhenTold(child::ParentLink& parent, const std::vector<std::string>& words) {
    char go = 0;
    if (!parent.Receive(&go))
        return 2;
    return Count(words.at(0), std::stoi(words.at(1)));
}
const child::RoleName kCountWhenTold("count-when-told", CountWhenTold);

// Two processes counting in one file at once: every count arrives.
TEST_F(UpdateFileTest, TwoProcessesCountingLoseNoUpdate) {
    const fs::path path = DataDir() / "count.txt";
    fs::create_directories(DataDir());
    constexpr int kEach = 150;
    child::Process other("count-when-told", {path.string(), std::to_string(kEach)});
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(other.Send('g'));
    EXPECT_EQ(Count(path, kEach), 0);
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(ReadFile(path), std::to_string(2 * kEach));
}

}  // namespace
