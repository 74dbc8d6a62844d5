// Starting a program: posix_spawn with an argument vector (no shell), its
// own process group, the wait bounded by the program's limit.

#include "platform/posix/PosixPrograms.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/posix/PosixSystem.h"

extern char** environ;

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// The process groups of the programs being waited for.
struct RunningGroups {
    std::mutex mutex;
    std::vector<pid_t> groups;
};

RunningGroups& Running() {
    static RunningGroups running;
    return running;
}

// Keeps the program's group in the list for as long as it lives.
class RunningGroup {
  public:
    explicit RunningGroup(pid_t group) : group_(group) {
        const std::lock_guard<std::mutex> lock(Running().mutex);
        Running().groups.push_back(group_);
    }
    ~RunningGroup() {
        RunningGroups& running = Running();
        const std::lock_guard<std::mutex> lock(running.mutex);
        const auto it = std::find(running.groups.begin(), running.groups.end(), group_);
        if (it != running.groups.end())
            running.groups.erase(it);
    }
    RunningGroup(const RunningGroup&) = delete;
    RunningGroup& operator=(const RunningGroup&) = delete;

  private:
    pid_t group_;
};

// A file in memory holding the bytes, positioned at its start, for a
// program's standard input; -1 when it cannot be made.
int InputFile(std::string_view bytes) {
    const int fd = ::memfd_create("vortle-input", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Starts argv[0], looked up on PATH, with its standard input read from
// stdinFd and its standard output written to stdoutFd (/dev/null for -1 in
// either) and its errors to /dev/null. With ownGroup it leads a process group
// of its own. 0 when it started, else the error of posix_spawnp.
int Spawn(const std::vector<std::string>& argv, int stdinFd, int stdoutFd, bool ownGroup,
          pid_t* pid) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int result = posix_spawnp(pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

ProgramResult Ended(int status) {
    if (WIFEXITED(status))
        return {ProgramEnd::Exited, WEXITSTATUS(status)};
    if (WIFSIGNALED(status))
        return {ProgramEnd::Killed, WTERMSIG(status)};
    return {ProgramEnd::Killed, 0};
}

int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

// Takes what there is to read now from the program's output; false at its
// end.
bool TakeOutput(int fd, const Program& program) {
    char chunk[512];
    bool open = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            program.output(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        open = n < 0 && errno == EAGAIN;
        break;
    }
    // The output may be a secret (a password): no copy stays behind.
    explicit_bzero(chunk, sizeof chunk);
    return open;
}

ProgramResult Detach(const Program& program) {
    pid_t pid = 0;
    if (Spawn(program.argv, -1, -1, false, &pid) != 0)
        return {};
    // It may run for as long as the user keeps it (a browser): it is reaped
    // in the background rather than waited for.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {ProgramEnd::Detached, 0};
}

}  // namespace

void EndRunningPrograms() {
    RunningGroups& running = Running();
    const std::lock_guard<std::mutex> lock(running.mutex);
    for (const pid_t group : running.groups)
        ::kill(-group, SIGKILL);
}

ProgramResult PosixSystem::RunProgram(const Program& program) {
    if (program.argv.empty())
        return {};
    if (program.detach)
        return Detach(program);
    const bool bounded = program.limit.count() > 0;
    const Clock::time_point deadline = Clock::now() + program.limit;
    const int inputFd = program.input ? InputFile(*program.input) : -1;
    if (program.input && inputFd < 0)
        return {};
    int pipeFds[2] = {-1, -1};
    if (program.output && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (inputFd >= 0)
            ::close(inputFd);
        return {};
    }
    pid_t pid = 0;
    const int spawned = Spawn(program.argv, inputFd, pipeFds[1], true, &pid);
    if (inputFd >= 0)
        ::close(inputFd);
    if (pipeFds[1] >= 0)
        ::close(pipeFds[1]);
    if (spawned != 0) {
        if (pipeFds[0] >= 0)
            ::close(pipeFds[0]);
        return {};
    }
    const RunningGroup group(pid);
    // The program's end is watched through a descriptor where the kernel
    // has one, else by looking every few milliseconds.
    const int exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    int outFd = pipeFds[0];
    int status = 0;
    bool ended = false;
    while (!ended) {
        const int left = bounded ? MsLeft(deadline) : -1;
        if (left == 0)
            break;
        pollfd watched[2];
        nfds_t count = 0;
        if (outFd >= 0)
            watched[count++] = {outFd, POLLIN, 0};
        if (exitFd >= 0)
            watched[count++] = {exitFd, POLLIN, 0};
        const int wait = exitFd >= 0 ? left : (left < 0 ? 10 : std::min(left, 10));
        if (::poll(watched, count, wait) < 0 && errno != EINTR)
            break;
        if (outFd >= 0 && !TakeOutput(outFd, program)) {
            ::close(outFd);
            outFd = -1;
        }
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        ended = got == pid || (got < 0 && errno != EINTR);
        if (got < 0 && errno != EINTR)
            status = -1;
    }
    // What the program wrote just before it ended.
    if (ended && outFd >= 0)
        TakeOutput(outFd, program);
    ProgramResult result;
    if (!ended) {
        // Out of time: the program and everything it started end now.
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result = {ProgramEnd::TimedOut, 0};
    } else {
        result = status == -1 ? ProgramResult{ProgramEnd::Killed, 0} : Ended(status);
    }
    if (outFd >= 0)
        ::close(outFd);
    if (exitFd >= 0)
        ::close(exitFd);
    return result;
}

}  // namespace plat
