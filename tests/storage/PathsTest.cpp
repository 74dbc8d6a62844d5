// Where the game's files live, and the command line it rebuilds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SessionAccess.h"
#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/Integration.h"
#include "storage/Scores.h"
#include "storage/Settings.h"

namespace {

// The path the game-file reader takes from a command line: the characters
// inside the second pair of double quotes when the line starts with a quoted
// program path, inside the first pair otherwise.
std::string TakenPath(const std::string& line) {
    if (line.empty())
        return "";
    int counter = line[0] == '"' ? 3 : 2;
    std::string path;
    for (std::size_t i = 1; i < line.size() && counter > 0; ++i) {
        if (line[i] == '"') {
            --counter;
        } else if (counter == 1) {
            path += line[i];
        }
    }
    return path;
}

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    std::string line;
    std::string path;  // what the reader takes from the line
};

const CommandCase kCommandCases[] = {
    {"plain",
     {"/opt/vortle", "/home/u/turn.vtl"},
     "\"/opt/vortle\" \"/home/u/turn.vtl\"",
     "/home/u/turn.vtl"},
    {"blanks",
     {"/opt/vortle", "/home/u/my games/turn 1.vtl"},
     "\"/opt/vortle\" \"/home/u/my games/turn 1.vtl\"",
     "/home/u/my games/turn 1.vtl"},
    {"newline",
     {"/opt/vortle", "/tmp/a\nb.vtl"},
     "\"/opt/vortle\" \"/tmp/a\nb.vtl\"",
     "/tmp/a\nb.vtl"},
    {"other marks",
     {"/opt/vortle", "/tmp/it's $x \\ `y`\t.vtl"},
     "\"/opt/vortle\" \"/tmp/it's $x \\ `y`\t.vtl\"",
     "/tmp/it's $x \\ `y`\t.vtl"},
    {"no argument", {"/opt/vortle"}, "\"/opt/vortle\"", ""},
    {"quote between blanks", {"/opt/vortle", "a\" \"b"}, "\"/opt/vortle\"", ""},
    {"quote first", {"/opt/vortle", "\"x.vtl"}, "\"/opt/vortle\"", ""},
    {"quote last", {"/opt/vortle", "x.vtl\""}, "\"/opt/vortle\"", ""},
    {"quote then a good path", {"/opt/vortle", "a\"b", "/tmp/turn.vtl"}, "\"/opt/vortle\"", ""},
    {"good path then a quote",
     {"/opt/vortle", "/tmp/turn.vtl", "a\"b"},
     "\"/opt/vortle\" \"/tmp/turn.vtl\"",
     "/tmp/turn.vtl"},
    {"quote in the program path", {"/opt/we\"ird/vortle", "/tmp/turn.vtl"}, "", ""},
};

TEST(BuildCommandLine, RefusesArgumentsHoldingAQuote) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        const std::string line = plat::BuildCommandLine(c.args);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(TakenPath(line), c.path);
    }
}

// Names as standard error shows them: controls and bytes that are no text
// written out, the rest (letters of any script, blanks) as it is.
TEST(PrintableName, WritesOutEveryControl) {
    const struct {
        const char* name;
        std::string in, name_out, text_out;
    } cases[] = {
        {"plain", "/home/ann/turn 1.vtl", "/home/ann/turn 1.vtl", "/home/ann/turn 1.vtl"},
        {"letters beyond ASCII", "/home/zoë/Ærø/日本.vtl", "/home/zoë/Ærø/日本.vtl",
         "/home/zoë/Ærø/日本.vtl"},
        {"escape sequence", "a\x1b[31mb", "a\\x1b[31mb", "a\\x1b[31mb"},
        {"bell, backspace, tab", "a\a\b\tb", "a\\x07\\x08\\x09b", "a\\x07\\x08\\x09b"},
        {"line feed and return", "a\nb\rc", "a\\x0ab\\x0dc", "a\nb\\x0dc"},
        {"delete", "a\x7f", "a\\x7f", "a\\x7f"},
        {"C1 in UTF-8 (CSI, NEL)", "a\xc2\x9b\xc2\x85", "a\\xc2\\x9b\\xc2\\x85",
         "a\\xc2\\x9b\\xc2\\x85"},
        {"C1 as a lone byte",
         "a\x9b"
         "1m",
         "a\\x9b1m", "a\\x9b1m"},
        {"bytes that are no UTF-8", "a\xff\xe2\x82", "a\\xff\\xe2\\x82", "a\\xff\\xe2\\x82"},
        {"an overlong slash",
         "a\xc0\xaf"
         "b",
         "a\\xc0\\xafb", "a\\xc0\\xafb"},
        {"no-break space stays",
         "a\xc2\xa0"
         "b",
         "a\xc2\xa0"
         "b",
         "a\xc2\xa0"
         "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::PrintableName(c.in), c.name_out);
        EXPECT_EQ(plat::PrintableText(c.in), c.text_out);
    }
}

namespace fs = std::filesystem;

// Unsets the variables that name the home and XDG folders for one test.
class NoHomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
        }
    }
    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                             "XDG_RUNTIME_DIR"};
    std::vector<std::optional<std::string>> saved_;
};

// Without $HOME the user database gives the home folder, never /tmp.
TEST_F(NoHomeTest, HomeComesFromTheUserDatabase) {
    const struct passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(fs::is_directory(entry->pw_dir));
    EXPECT_EQ(plat::Paths::HomeDir(), fs::path(entry->pw_dir));
    EXPECT_EQ(plat::Paths::ConfigFile(), fs::path(entry->pw_dir) / ".config/vortle/vortle.toml");
    ::setenv("HOME", "relative/home", 1);
    EXPECT_EQ(plat::Paths::HomeDir(), fs::path(entry->pw_dir));
}

// A user the database does not know, without $HOME: the game runs but
// writes nothing anywhere (not in /tmp, not in the current folder), and says
// so once on standard error. Run in a child that becomes such a user.
TEST_F(NoHomeTest, UnknownUserSavesNothingAndSaysSo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming a user unknown to the system needs the superuser";
    constexpr uid_t kUnknown = 54321;
    ASSERT_EQ(::getpwuid(kUnknown), nullptr);
    std::string pattern = (fs::temp_directory_path() / "vortle-nohome-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path work = pattern;
    fs::permissions(work, fs::perms::all);  // the current folder, writable by the child
    const fs::path errFile = work.parent_path() / (work.filename().string() + ".err");
    const bool tmpHadData = fs::exists("/tmp/.local/share/vortle");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, 2) < 0 || ::chdir(work.c_str()) != 0 ||
            ::setgid(kUnknown) != 0 || ::setuid(kUnknown) != 0)
            ::_exit(2);
        ResetGameState();
        LoadSettings();
        LoadTopScores(kLevelScores);
        SetUpSystemIntegration();
        MutableEntry().lastName = "Lost";
        LiveBoard().displayScore = 100;
        AddTopScore(kPracticeScores);
        SaveSettings();
        const bool none = plat::Paths::HomeDir().empty() && plat::Paths::DataDir().empty() &&
                          plat::Paths::ConfigFile().empty() && plat::Paths::EmailGameFile().empty();
        // The game runs on in memory.
        ::_exit(none && practiceList[1].name == "Lost" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::is_empty(work)) << "wrote into the current folder";
    if (!tmpHadData) {
        EXPECT_FALSE(fs::exists("/tmp/.local/share/vortle")) << "wrote below /tmp";
    }
    std::ifstream in(errFile);
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(err, "vortle: no home folder found: nothing is saved this time\n");
    fs::remove_all(work);
    fs::remove(errFile);
}

}  // namespace
