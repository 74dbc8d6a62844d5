// A desktop logging out, a `kill`, Ctrl+C and Ctrl+\ in the terminal
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT) end the game at once, wherever it is: in
// a wait, an animation, a message box or a long computation.
//
// The signals are blocked in every thread and taken by one watching thread,
// which waits for any file write in progress (the quit mutex) and then lets
// the signal end the process with its usual status, without a core dump (a
// signal the game handles is no crash). A signal the game was started with
// ignored (nohup, a background job) stays ignored. The programs the game
// waits for end with it: their keepers see the game's end
// (PosixPrograms.cpp).

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "platform/posix/PosixSystem.h"

namespace plat {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

[[noreturn]] void EndBySignal(int sig) {
    // No file is half written while the mutex is held; it stays held, so
    // none is started either.
    PosixQuitMutex().lock();
    // The signal's own end, but no core file (SIGQUIT would leave one).
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached: the signal's default action ends the process
}

}  // namespace

// Call once at start-up, before any other thread starts: threads inherit
// the blocked signals.
void PosixSystem::StartQuitWatch() {
    static std::once_flag started;
    std::call_once(started, [] {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kQuitSignals) {
            struct sigaction current {};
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

}  // namespace plat
