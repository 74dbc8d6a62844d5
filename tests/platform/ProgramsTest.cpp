// The programs the game starts: how each ended, the signal handling they
// start with, and that nothing they start outlives them or the game, however
// either ends. Real programs (sh, cat, sleep, setsid) on the real system.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Processes.h"
#include "platform/System.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class ProgramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vortle-programs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A shell script in the test's folder.
    fs::path Script(const std::string& name, const std::string& body) {
        const fs::path path = root / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // The numbers a script wrote to a file, one a line.
    static std::vector<pid_t> Pids(const fs::path& file) {
        std::vector<pid_t> pids;
        std::ifstream in(file);
        for (long pid; in >> pid;)
            pids.push_back(static_cast<pid_t>(pid));
        return pids;
    }
    // Waits until a file holds at least `lines` lines.
    static bool WaitForLines(const fs::path& file, std::size_t lines) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Pids(file).size() < lines) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(milliseconds(10));
        }
        return true;
    }

    fs::path root;
};

plat::ProgramResult RunFor(std::vector<std::string> argv, milliseconds limit = milliseconds(20000),
                           std::string* output = nullptr, const std::string* input = nullptr) {
    plat::Program program(std::move(argv));
    program.limit = limit;
    program.input = input;
    if (output)
        program.output = [output](const char* bytes, std::size_t n) { output->append(bytes, n); };
    return plat::TheSystem().RunProgram(program);
}

TEST_F(ProgramsTest, TheResultSaysHowTheProgramEnded) {
    const fs::path notRunnable = root / "plain.txt";
    std::ofstream(notRunnable) << "echo never\n";
    struct Case {
        const char* what;
        std::vector<std::string> argv;
        milliseconds limit;
        plat::ProgramEnd end;
        int status;
    } const cases[] = {
        {"exits", {"sh", "-c", "exit 3"}, milliseconds(20000), plat::ProgramEnd::Exited, 3},
        {"killed by a signal",
         {"sh", "-c", "kill -USR1 $$"},
         milliseconds(20000),
         plat::ProgramEnd::Killed,
         SIGUSR1},
        {"out of time", {"sleep", "1000"}, milliseconds(200), plat::ProgramEnd::TimedOut, 0},
        {"no such program",
         {"no-such-program-anywhere"},
         milliseconds(20000),
         plat::ProgramEnd::NotStarted,
         ENOENT},
        {"not a program",
         {notRunnable.string()},
         milliseconds(20000),
         plat::ProgramEnd::NotStarted,
         ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plat::ProgramResult result = RunFor(c.argv, c.limit);
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.ExitStatus(), c.end == plat::ProgramEnd::Exited ? c.status : -1);
    }
}

// A detached program with a limit: the game waits that long for an early
// end and says how it ended; one still running then is left running.
TEST_F(ProgramsTest, ADetachedProgramIsWaitedForUpToItsLimit) {
    const auto detached = [](std::vector<std::string> argv) {
        plat::Program program(std::move(argv));
        program.detach = true;
        program.limit = milliseconds(300);
        return plat::TheSystem().RunProgram(program);
    };
    const plat::ProgramResult failed = detached({"sh", "-c", "exit 3"});
    EXPECT_EQ(failed.end, plat::ProgramEnd::Exited);
    EXPECT_EQ(failed.status, 3);

    const fs::path pids = root / "pids";
    const fs::path stays = Script("stays", "echo $$ > '" + pids.string() + "'\nexec sleep 1000\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(detached({stays.string()}).end, plat::ProgramEnd::Detached);
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(300));
    ASSERT_TRUE(WaitForLines(pids, 1));
    const pid_t pid = Pids(pids)[0];
    EXPECT_FALSE(ProcessGone(pid));
    ::kill(pid, SIGKILL);
    EXPECT_TRUE(ProcessEndsSoon(pid));
}

TEST_F(ProgramsTest, InputGoesInAndOutputComesOut) {
    const std::string input(100000, 'v');  // more than a pipe holds at once
    std::string output;
    const plat::ProgramResult result = RunFor({"cat"}, milliseconds(20000), &output, &input);
    EXPECT_EQ(result.end, plat::ProgramEnd::Exited);
    EXPECT_EQ(output, input);
    // Without input, it reads an empty one.
    output.clear();
    EXPECT_EQ(RunFor({"cat"}, milliseconds(20000), &output).ExitStatus(), 0);
    EXPECT_EQ(output, "");
}

// What the program leaves behind, in each way it can: its processes are all
// gone when the game has its result, whether it ended in time or not.
TEST_F(ProgramsTest, NothingTheProgramStartedOutlivesIt) {
    struct Shape {
        const char* what;
        const char* body;  // writes the pids to watch to "$1"
        bool inTime;
    } const shapes[] = {
        {"a child in its group, the program ends in time",
         "sleep 1000 & echo $! >> \"$1\"\nexit 0\n", true},
        {"a child in a session of its own, the program ends in time",
         "setsid sleep 1000 & echo $! >> \"$1\"\nexit 0\n", true},
        {"a daemon (a grandchild in its own session, its parent gone)",
         "setsid sh -c 'sleep 1000 & echo $! >> \"$0\"' \"$1\"\nexit 0\n", true},
        {"a child in its group, the program out of time",
         "sleep 1000 & echo $! >> \"$1\"\necho $$ >> \"$1\"\nexec sleep 1000\n", false},
        {"a child in a session of its own, the program out of time",
         "setsid sleep 1000 & echo $! >> \"$1\"\necho $$ >> \"$1\"\nexec sleep 1000\n", false},
        {"a child that ignores the polite signals, out of time",
         "trap '' TERM HUP INT QUIT\nsetsid sleep 1000 & echo $! >> \"$1\"\nsleep 1000\n", false},
    };
    int n = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const fs::path pids = root / ("pids" + std::to_string(++n));
        const fs::path script = Script("shape" + std::to_string(n), shape.body);
        const plat::ProgramResult result =
            RunFor({script.string(), pids.string()}, milliseconds(shape.inTime ? 20000 : 1000));
        EXPECT_EQ(result.end, shape.inTime ? plat::ProgramEnd::Exited : plat::ProgramEnd::TimedOut);
        const std::vector<pid_t> left = Pids(pids);
        EXPECT_FALSE(left.empty());
        for (const pid_t pid : left)
            EXPECT_TRUE(ProcessGone(pid)) << "process " << pid << " outlived the program";
    }
}

// The signals the game blocks (its quit signals) and a signal it was
// started with ignored (nohup) do not reach the programs it starts: each
// starts with nothing blocked and nothing ignored. In a child process, which
// blocks them as the game does.
TEST_F(ProgramsTest, ProgramsStartWithTheDefaultSignalHandling) {
    const fs::path status = root / "status";
    const fs::path detached = root / "detached";
    ASSERT_EQ(::mkfifo(detached.c_str(), 0600), 0);
    // grep takes the shell's place and reads its own status: the shell would
    // show every signal blocked while it starts a command of its own.
    const fs::path record =
        Script("record", "exec grep -E '^Sig(Blk|Ign)' /proc/$$/status > \"$1\"\n");
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        ::alarm(20);
        ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        ::signal(SIGPIPE, SIG_IGN);
        plat::TheSystem().StartQuitWatch();
        sigset_t more;
        sigemptyset(&more);
        sigaddset(&more, SIGUSR2);
        ::pthread_sigmask(SIG_BLOCK, &more, nullptr);
        const bool waited = RunFor({record.string(), status.string()}).ExitStatus() == 0;
        plat::Program browser({record.string(), detached.string()});
        browser.detach = true;
        const bool left = plat::TheSystem().RunProgram(browser).end == plat::ProgramEnd::Detached;
        if (!left)
            ::close(::open(detached.c_str(), O_WRONLY));  // the test's read ends
        ::_exit(waited && left ? 0 : 1);
    }
    // The detached one writes into the pipe: reading it waits for it.
    std::string fromDetached;
    {
        std::ifstream in(detached);
        fromDetached.assign(std::istreambuf_iterator<char>(in), {});
    }
    int exit = 0;
    ASSERT_EQ(::waitpid(game, &exit, 0), game);
    ASSERT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0) << exit;
    std::ifstream in(status);
    const std::string fromWaited((std::istreambuf_iterator<char>(in)), {});
    const std::string none = "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n";
    EXPECT_EQ(fromWaited, none);
    EXPECT_EQ(fromDetached, none);
}

// However the game ends while it waits for a program, the program and what
// it started end too; a signal the game handles leaves no core file.
struct GameEnd {
    const char* what;
    int signal;  // 0: the game returns from main; SIGKILL: nothing runs
};
class GameEndTest : public ProgramsTest, public ::testing::WithParamInterface<GameEnd> {};

TEST_P(GameEndTest, EndsTheProgramsItWaitsFor) {
    const GameEnd& end = GetParam();
    const fs::path pids = root / "pids";
    const fs::path script =
        Script("stuck",
               "setsid sleep 1000 & echo $! >> \"$1\"\nsleep 1000 & echo $! >> \"$1\"\n"
               "echo $$ >> \"$1\"\nexec sleep 1000\n");
    int quit[2];
    ASSERT_EQ(::pipe(quit), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        ::alarm(30);
        // A core file would land here, and could: the limit is as high as
        // it may be.
        if (::chdir(root.c_str()) != 0)
            ::_exit(3);
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
        plat::TheSystem().StartQuitWatch();
        std::thread([&] {
            RunFor({script.string(), pids.string()}, milliseconds(60000));
        }).detach();
        char word = 0;
        if (::read(quit[0], &word, 1) == 1)
            std::exit(0);  // Quit: main returns, the process exits
        ::_exit(4);
    }
    ::close(quit[0]);
    ASSERT_TRUE(WaitForLines(pids, 3)) << "the program did not start";
    if (end.signal == 0) {
        const char word = 'q';
        ASSERT_EQ(::write(quit[1], &word, 1), 1);
    } else {
        ASSERT_EQ(::kill(game, end.signal), 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    ::close(quit[1]);
    if (end.signal == 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), end.signal);
        EXPECT_FALSE(WCOREDUMP(status)) << "the game dumped core";
    }
    for (const pid_t pid : Pids(pids))
        EXPECT_TRUE(ProcessEndsSoon(pid)) << "process " << pid << " outlived the game";
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().rfind("core", 0), std::string::npos);
}

const GameEnd kGameEnds[] = {
    {"Quit", 0},     {"Term", SIGTERM},        {"Hup", SIGHUP},
    {"Int", SIGINT}, {"Quit_signal", SIGQUIT}, {"Kill", SIGKILL},
};

INSTANTIATE_TEST_SUITE_P(Ends, GameEndTest, ::testing::ValuesIn(kGameEnds),
                         [](const ::testing::TestParamInfo<GameEnd>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
