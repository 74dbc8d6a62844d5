// vortle.toml: every usable key is taken, every unusable one is reported
// with the file and, where known, the line, and the default stays.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Config.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a new directory of its own. `file` is only a path in it until Write or a test
// creates something there, which the missing-file test relies on.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vortle-config-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so `pattern` must be writable and afterwards
        // holds the real directory name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "vortle.toml";
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream truncates what an earlier case left and closes at the end of the
    // statement, so the text is in the file before LoadConfig reads it.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path dir;
    fs::path file;
};

struct ConfigCase {
    const char* name;
    const char* text;
    // 0 is expected both for "auto" and for a rejected value; `error` tells the two apart.
    int scale;
    const char* error;  // after the file's path; "" when none
};

const ConfigCase kCases[] = {
    {"auto", "[display]\nscale = \"auto\"\n", 0, ""},
    {"three", "[display]\nscale = 3\n", 3, ""},
    {"no display table", "# nothing\n", 0, ""},
    {"empty display table", "[display]\n", 0, ""},
    {"zero", "[display]\nscale = 0\n", 0, ":2: [display] scale must be \"auto\" or 1 to 4"},
    {"five", "\n[display]\nscale = 5\n", 0, ":3: [display] scale must be \"auto\" or 1 to 4"},
    {"other word", "[display]\nscale = \"big\"\n", 0,
     ":2: [display] scale must be \"auto\" or 1 to 4"},
    {"true", "[display]\nscale = true\n", 0, ":2: [display] scale must be \"auto\" or 1 to 4"},
    {"fraction", "[display]\nscale = 2.5\n", 0, ":2: [display] scale must be \"auto\" or 1 to 4"},
    {"whole float", "[display]\nscale = 2.0\n", 0,
     ":2: [display] scale must be \"auto\" or 1 to 4"},
    {"array", "[display]\nscale = [1, 2]\n", 0, ":2: [display] scale must be \"auto\" or 1 to 4"},
    {"inline table", "[display]\nscale = { a = 1 }\n", 0,
     ":2: [display] scale must be \"auto\" or 1 to 4"},
    {"display a number", "display = 5\n", 0, ":1: [display] must be a table"},
    {"display a string", "title = \"x\"\ndisplay = \"big\"\n", 0, ":2: [display] must be a table"},
};

TEST_F(ConfigTest, EveryUnusableKeyIsReportedWithItsLine) {
    for (const ConfigCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        std::string error;
        const Config config = LoadConfig(file, &error);
        EXPECT_EQ(config.displayScale, c.scale);
        // The whole message is compared. An empty suffix means no message at all, not the bare
        // path.
        EXPECT_EQ(error, *c.error ? file.string() + c.error : std::string());
    }
}

TEST_F(ConfigTest, SyntaxErrorGivesTheLineAndTheDefaults) {
    Write("[display]\nscale = 2\n\nthis is not toml\n");
    std::string error;
    const Config config = LoadConfig(file, &error);
    EXPECT_EQ(config.displayScale, 0);
    // rfind from position 0 is a prefix test, so the wording after the line number is left open.
    EXPECT_EQ(error.rfind(file.string() + ":4: ", 0), 0u) << error;
}

TEST_F(ConfigTest, MissingFileIsSilent) {
    std::string error;
    EXPECT_EQ(LoadConfig(file, &error).displayScale, 0);
    EXPECT_EQ(error, "");
}

// A folder, a named pipe or a device in the file's place is reported at
// once; the pipe must not hold up the start (checked in a child process
// that is stopped after a few seconds).
TEST_F(ConfigTest, SomethingElseInTheFilesPlaceIsReported) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
    } cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's entry, since mkfifo fails on an existing path. For the link
        // only the link goes, not its target.
        fs::remove_all(file);
        c.make(file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Opening a pipe for reading can block while it has no writer; SIGALRM then kills the
        // child, and WIFEXITED is false in the parent. The verdict travels as the exit code
        // because an expectation failing in the child would not be recorded in the parent. _exit
        // skips the child's exit handlers and destructors.
        if (child == 0) {
            ::alarm(5);
            std::string error;
            const Config config = LoadConfig(file, &error);
            const bool reported = error == file.string() + ": not a regular file of at most 1 MB";
            ::_exit(config.displayScale == 0 && reported ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "hung, died or gave no message";
    }
}

}  // namespace
