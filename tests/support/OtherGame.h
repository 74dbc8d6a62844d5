#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

// Another game in the same home: a child process, forked at once, that runs
// its steps one at a time when told and says when each is done, so that a
// test can put the loads and saves of two games in the order it needs. The
// child shares nothing with the test but the files; it ends after its last
// step (or after a minute, whatever happens).
class OtherGame {
  public:
    explicit OtherGame(std::vector<std::function<void()>> steps) {
        if (::pipe(go_) != 0 || ::pipe(done_) != 0)
            return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        ::alarm(60);
        for (const std::function<void()>& step : steps) {
            char go = 0;
            if (::read(go_[0], &go, 1) != 1)
                ::_exit(2);
            step();
            const char done = 'd';
            if (::write(done_[1], &done, 1) != 1)
                ::_exit(3);
        }
        ::_exit(0);
    }
    ~OtherGame() {
        Finish();
        for (int fd : {go_[0], go_[1], done_[0], done_[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    OtherGame(const OtherGame&) = delete;
    OtherGame& operator=(const OtherGame&) = delete;

    // Starts the next step without waiting for it.
    bool Go() {
        const char go = 'g';
        return pid_ > 0 && ::write(go_[1], &go, 1) == 1;
    }
    // Waits until the step started last is done; false when the child is gone.
    bool Done() {
        char done = 0;
        return pid_ > 0 && ::read(done_[0], &done, 1) == 1;
    }
    // Runs the next step and waits for it.
    bool Step() { return Go() && Done(); }
    // Waits for the child to end; whether it ran all its steps.
    bool Finish() {
        if (pid_ <= 0)
            return exited_;
        if (go_[1] >= 0) {
            ::close(go_[1]);  // a child still waiting for a step ends
            go_[1] = -1;
        }
        int status = 0;
        pid_t got;
        do {
            got = ::waitpid(pid_, &status, 0);
        } while (got < 0 && errno == EINTR);
        pid_ = -1;
        exited_ = got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return exited_;
    }

  private:
    int go_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool exited_ = false;
};
