/*
 * Turns quit signals into an orderly end of the process. The start-up call blocks them and leaves
 * a detached thread in sigwait, so the ending runs as ordinary code and may lock mutexes, which a
 * signal handler must not do. That thread kills the registered child groups, takes the quit mutex
 * and raises the signal again with its default action. Guards keep the shared group list current
 * under its own mutex.
 */
#include "platform/QuitSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/posix/PosixSystem.h"

namespace plat {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct ChildGroups {
    std::mutex mutex;
    std::vector<int> groups;
};

ChildGroups& Children() {
    static ChildGroups children;
    return children;
}

[[noreturn]] void EndBySignal(int sig) {
    {
        ChildGroups& children = Children();
        const std::lock_guard<std::mutex> lock(children.mutex);
        for (const int group : children.groups)
            ::kill(-group, SIGKILL);
    }
    // No file is half written while the mutex is held; it stays held, so
    // none is started either.
    PosixQuitMutex().lock();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    // The watching thread inherited the blocked mask; without this, raise would leave the signal
    // pending and _exit would run instead.
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the signal's default action ends the process
}

}  // namespace

void StartQuitOnSignals() {
    static std::once_flag started;
    std::call_once(started, [] {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kQuitSignals) {
            struct sigaction current {};
            // Given a null new action, sigaction only reads the current one.
            if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
                sigaddset(&set, sig);
            }
        }
        if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
            return;
        }
        std::thread([set] {
            for (;;) {
                int sig = 0;
                if (sigwait(&set, &sig) == 0) {
                    EndBySignal(sig);
                }
            }
        }).detach();
    });
}

ChildGroupGuard::ChildGroupGuard(int processGroup) : group_(processGroup) {
    ChildGroups& children = Children();
    const std::lock_guard<std::mutex> lock(children.mutex);
    children.groups.push_back(group_);
}

ChildGroupGuard::~ChildGroupGuard() {
    ChildGroups& children = Children();
    const std::lock_guard<std::mutex> lock(children.mutex);
    // One entry goes at most, so another guard with an equal group number keeps its own.
    const auto it = std::find(children.groups.begin(), children.groups.end(), group_);
    if (it != children.groups.end())
        children.groups.erase(it);
}

}  // namespace plat
