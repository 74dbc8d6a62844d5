// Children on POSIX: forks of the test, which run their role and end.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "ChildProcess.h"

namespace child {

bool ParentLink::Receive(char* byte) {
    ssize_t got;
    // A signal may interrupt the read before a byte has come, so only that failure is tried again.
    do {
        got = ::read(static_cast<int>(in_), byte, 1);
    } while (got < 0 && errno == EINTR);
    // The read gives 0 once the parent's end is closed, so a closed pipe counts as false just as
    // an error does.
    return got == 1;
}

bool ParentLink::Send(char byte) {
    return ::write(static_cast<int>(out_), &byte, 1) == 1;
}

Process::Process(const std::string& role, const std::vector<std::string>& words) {
    const Role run = FindRole(role);
    int toChild[2], fromChild[2];
    if (!run || ::pipe(toChild) != 0)
        return;
    if (::pipe(fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    // The fork copies whatever the stdio buffers hold, and a role that flushed its copy would
    // print it a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Whatever happens, a child ends within a minute.
        ::alarm(60);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        // With its own copy of the input's write end still open, the child would never see that
        // input end.
        ParentLink parent(toChild[0], fromChild[1]);
        ::_exit(run(parent, words));
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // A failed fork leaves -1 here, so Started() is false, yet both pipe ends are kept for the
    // destructor to close.
    id_ = pid;
}

// The input is closed before the wait, so that a role blocked in Receive can return.
Process::~Process() {
    CloseInput();
    Wait();
    if (out_ >= 0)
        ::close(static_cast<int>(out_));
}

bool Process::Send(char byte) {
    return in_ >= 0 && ::write(static_cast<int>(in_), &byte, 1) == 1;
}

bool Process::Receive(char* byte) {
    if (out_ < 0)
        return false;
    ssize_t got;
    do {
        got = ::read(static_cast<int>(out_), byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1;
}

void Process::CloseInput() {
    if (in_ >= 0)
        ::close(static_cast<int>(in_));
    in_ = -1;
}

bool Process::Running() {
    if (!Started() || done_)
        return false;
    int status = 0;
    const pid_t got = ::waitpid(static_cast<pid_t>(id_), &status, WNOHANG);
    if (got == 0)
        return true;
    // This waitpid has collected the child, so its status is kept and Wait returns it without
    // asking the system again.
    done_ = true;
    status_ = got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

void Process::Kill() {
    if (Started() && !done_)
        ::kill(static_cast<pid_t>(id_), SIGKILL);
}

int Process::Wait() {
    if (!Started() || done_)
        return status_;
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(static_cast<pid_t>(id_), &status, 0);
    } while (got < 0 && errno == EINTR);
    done_ = true;
    status_ = got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
}

}  // namespace child
