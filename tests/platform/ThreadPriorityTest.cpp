#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/System.h"

namespace {

int NiceOf(pid_t thread) {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    EXPECT_EQ(errno, 0);
    return nice;
}

// A thread that asks for a lower priority gets nice 10 (not the lowest, 19, whose turns a busy
// processor makes too rare for a prompt stop and a prompt end at a quit signal), and the thread
// that started it keeps its own.
TEST(ThreadPriorityTest, ASearchThreadGoesLastAndTheGameKeepsItsPlace) {
    const pid_t game = gettid();
    const int before = NiceOf(game);
    bool lowered = false;
    int nice = 0;
    std::thread search([&] {
        lowered = plat::NativeSystem().LowerThisThreadsPriority();
        nice = NiceOf(gettid());
    });
    search.join();
    EXPECT_TRUE(lowered);
    EXPECT_EQ(nice, 10);
    EXPECT_EQ(NiceOf(game), before);
}

}  // namespace
