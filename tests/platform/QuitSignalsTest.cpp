// Quit signals end the process at once, after any file write in progress, and
// a signal ignored from the start stays ignored. Each case runs in a child
// process, since the signals end it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/System.h"

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
    void Put(char c) { ASSERT_EQ(::write(fd[1], &c, 1), 1); }
    // The next byte, or 0 at the end of the stream.
    char Take() {
        char c = 0;
        return ::read(fd[0], &c, 1) == 1 ? c : 0;
    }
    void CloseWrite() {
        ::close(fd[1]);
        fd[1] = -1;
    }
};

// Runs `child` in a forked process (which ends itself at most five seconds
// later) and returns its wait status.
template <typename F>
int RunChild(F child, Pipe& toParent, const std::function<void(pid_t)>& parent) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(5);
        child();
        ::_exit(0);
    }
    toParent.CloseWrite();
    parent(pid);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Whether the process has the signal queued and not yet taken.
bool Pending(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("ShdPnd:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (sig - 1)) & 1;
        }
    }
    return false;
}

class QuitSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignalTest, EndsTheProcessWhereverItWaits) {
    const int sig = GetParam();
    Pipe ready;
    const int status = RunChild(
        [&] {
            plat::TheSystem().StartQuitWatch();
            ready.Put('r');
            for (;;)
                ::pause();
        },
        ready,
        [&](pid_t pid) {
            ASSERT_EQ(ready.Take(), 'r');
            ::kill(pid, sig);
        });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT), [](const auto& info) {
        return std::string(info.param == SIGTERM ? "Term" : info.param == SIGHUP ? "Hup" : "Int");
    });

TEST(QuitSignals, WaitForTheFileBeingWritten) {
    Pipe ready, go;
    const int status = RunChild(
        [&] {
            plat::TheSystem().StartQuitWatch();
            {
                const plat::QuitHold writing;
                ready.Put('r');
                // The signal has arrived meanwhile; the write still ends.
                if (go.Take() == 'g')
                    ready.Put('w');
            }
            for (;;)
                ::pause();
        },
        ready,
        [&](pid_t pid) {
            ASSERT_EQ(ready.Take(), 'r');
            ::kill(pid, SIGTERM);
            while (Pending(pid, SIGTERM)) {
                std::this_thread::yield();
            }
            go.Put('g');
            EXPECT_EQ(ready.Take(), 'w') << "ended in the middle of a write";
        });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(QuitSignals, ASignalIgnoredFromTheStartStaysIgnored) {
    Pipe done;
    const int status = RunChild(
        [&] {
            ::signal(SIGHUP, SIG_IGN);
            plat::TheSystem().StartQuitWatch();
            ::kill(::getpid(), SIGHUP);
            done.Put('d');
        },
        done, [&](pid_t) { EXPECT_EQ(done.Take(), 'd'); });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
