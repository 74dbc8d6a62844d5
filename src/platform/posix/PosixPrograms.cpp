// Starting a program: an argument vector (no shell), the system's default
// signal mask and dispositions, and nothing it starts outliving it.
//
// A program the game waits for runs under a keeper: a copy of the game made
// with fork(2) that makes itself the subreaper of everything below it
// (PR_SET_CHILD_SUBREAPER), so that a process the program leaves behind, in
// its group or in a session of its own (setsid), becomes the keeper's child
// instead of escaping to init. When the program ends, or the game says its
// time is up, the keeper kills the program's group and then every child it
// has inherited, until none is left, and reports how the program ended. The
// keeper also watches its line to the game: when the game ends, however it
// ends (Quit, a signal, a crash, SIGKILL), the line closes and the keeper
// ends the program's whole tree all the same.
//
// Between fork and exit the keeper only makes system calls (the game has
// other threads, whose locks a forked copy may find taken): everything it
// needs is made before the fork.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/PosixSystem.h"

extern char** environ;

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// ---- Made before the fork ----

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

bool IsRunnable(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// As execvp(3) finds it: a name with a slash is a path, any other is looked
// up in the folders of $PATH (an empty entry is the current folder).
std::filesystem::path PosixSystem::FindProgram(const std::string& name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return IsRunnable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/bin:/usr/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (IsRunnable(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

namespace {

// What the keeper and its program need, every byte of it made before the
// fork.
struct Launch {
    const char* file = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    int input = -1;   // the program's standard input, or -1 for an empty one
    int output = -1;  // where its standard output goes, or -1 for nowhere
    int line = -1;    // the keeper's end of its line to the game
    int highestFd = 1024;
    bool ownSession = false;  // a session of its own, not a group of the game's
};

// What the keeper reports over its line; the game's side sends kTimeUp.
struct Report {
    int end = 0;  // a ProgramEnd
    int status = 0;
};
constexpr char kTimeUp = 't';

// ---- In the keeper: system calls only ----

// Room for "/proc/<pid>/stat".
constexpr int kPathRoom = 64;

// The parent of a process, from /proc/<pid>/stat ("pid (name) state ppid
// ..."; the name may hold blanks and parentheses); -1 when it cannot be read.
long ParentOf(const char* pid) {
    char path[kPathRoom] = "/proc/";
    std::size_t at = 6;
    for (const char* p = pid; *p && at < sizeof path - 6; ++p)
        path[at++] = *p;
    std::memcpy(path + at, "/stat", 6);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[512];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return -1;
    text[got] = '\0';
    const char* close = nullptr;
    for (const char* p = text; *p; ++p) {
        if (*p == ')')
            close = p;
    }
    if (!close || close[1] != ' ' || close[2] == '\0' || close[3] != ' ')
        return -1;
    long parent = 0;
    for (const char* p = close + 4; *p >= '0' && *p <= '9'; ++p)
        parent = parent * 10 + (*p - '0');
    return parent;
}

// Kills and reaps every child of the keeper (each with the group it leads):
// the program's processes it inherited. Their own children become the
// keeper's in turn, so it goes round until a look finds none.
void EndInherited() {
    const long self = ::getpid();
    for (int round = 0; round < 1000; ++round) {
        // No child at all, running or ended: nothing to look for.
        if (::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD)
            break;
        const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (proc < 0)
            break;
        int found = 0;
        alignas(8) char entries[4096];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, proc, entries, sizeof entries);
            if (got <= 0)
                break;
            for (long offset = 0; offset < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
                offset += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] < '1' || name[0] > '9' || ParentOf(name) != self)
                    continue;
                long pid = 0;
                for (const char* p = name; *p >= '0' && *p <= '9'; ++p)
                    pid = pid * 10 + (*p - '0');
                ::kill(static_cast<pid_t>(-pid), SIGKILL);
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                while (::waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) {
                }
                ++found;
            }
        }
        ::close(proc);
        // A child that ended unseen (between two looks) is reaped here.
        while (::waitpid(-1, nullptr, WNOHANG) > 0)
            ++found;
        if (found == 0)
            break;
    }
}

// Closes every descriptor above the standard three but the keeper's own:
// the lines of other keepers among them, which the game holds open.
void CloseOthers(const Launch& launch) {
    int keep[] = {launch.input, launch.output, launch.line};
    std::sort(std::begin(keep), std::end(keep));
    int from = 3;
    for (const int fd : keep) {
        if (fd < from)
            continue;
        if (fd > from && ::syscall(SYS_close_range, from, fd - 1, 0) != 0) {
            for (int f = from; f < fd; ++f)
                ::close(f);
        }
        from = fd + 1;
    }
    if (::syscall(SYS_close_range, from, ~0U, 0) != 0) {
        for (int f = from; f <= launch.highestFd; ++f)
            ::close(f);
    }
}

// The program's own process: the default signal handling, a group (or a
// session) of its own, its standard files; then the program. A failed exec
// sends its error number up the pipe `failed`.
[[noreturn]] void BecomeProgram(const Launch& launch, int failed) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP)
            ::sigaction(sig, &dfl, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (launch.ownSession)
        ::setsid();
    else
        ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(launch.input >= 0 ? launch.input : null, 0);
    ::dup2(launch.output >= 0 ? launch.output : null, 1);
    ::dup2(null, 2);
    ::execve(launch.file, launch.argv, launch.envp);
    const int error = errno;
    if (::write(failed, &error, sizeof error) < 0) {
    }
    ::_exit(127);
}

void Send(int line, ProgramEnd end, int status) {
    const Report report{static_cast<int>(end), status};
    ::send(line, &report, sizeof report, MSG_NOSIGNAL);
}

[[noreturn]] void Keep(const Launch& launch) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    CloseOthers(launch);
    // The keeper reaps its children itself, whatever the game set.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGCHLD, &dfl, nullptr);

    int failed[2];
    if (::pipe2(failed, O_CLOEXEC) != 0) {
        Send(launch.line, ProgramEnd::NotStarted, 0);
        ::_exit(0);
    }
    const pid_t pid = ::fork();
    if (pid == 0)
        BecomeProgram(launch, failed[1]);
    ::close(failed[1]);
    if (pid < 0) {
        Send(launch.line, ProgramEnd::NotStarted, 0);
        ::_exit(0);
    }
    ::setpgid(pid, pid);  // also here, so that no kill below misses the group
    int error = 0;
    ssize_t got;
    while ((got = ::read(failed[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(failed[0]);
    if (launch.input >= 0)
        ::close(launch.input);
    if (launch.output >= 0)
        ::close(launch.output);
    if (got == static_cast<ssize_t>(sizeof error)) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        Send(launch.line, ProgramEnd::NotStarted, error);
        ::_exit(0);
    }

    // Its end is watched through a descriptor where the kernel has one,
    // else by looking every few milliseconds.
    const int exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    int status = 0;
    bool ended = false;
    bool timeUp = false;
    while (!ended && !timeUp) {
        pollfd watched[2] = {{launch.line, POLLIN, 0}, {exitFd, POLLIN, 0}};
        ::poll(watched, exitFd >= 0 ? 2 : 1, exitFd >= 0 ? -1 : 10);
        if (watched[0].revents != 0) {
            char said = 0;
            const ssize_t n = ::recv(launch.line, &said, 1, MSG_DONTWAIT);
            // The game's word, or the end of its line: the game has ended.
            timeUp = (n == 1 && said == kTimeUp) || n == 0 ||
                     (n < 0 && errno != EAGAIN && errno != EINTR);
        }
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        ended = reaped == pid || (reaped < 0 && errno == ECHILD);
    }
    // Whatever is left of its group, then everything that left it.
    ::kill(-pid, SIGKILL);
    if (!ended) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    EndInherited();
    if (!ended)
        Send(launch.line, ProgramEnd::TimedOut, 0);
    else if (WIFEXITED(status))
        Send(launch.line, ProgramEnd::Exited, WEXITSTATUS(status));
    else
        Send(launch.line, ProgramEnd::Killed, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ::_exit(0);
}

// ---- In the game ----

// The whole milliseconds until the deadline, rounded up: a wait of that long
// ends at the deadline, not a fraction of a millisecond before it.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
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

// Waits at most limit for a detached program to end by itself; its end, or
// nothing when it still runs.
std::optional<ProgramResult> EarlyEnd(pid_t pid, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    const int exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    std::optional<ProgramResult> result;
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid) {
            if (WIFEXITED(status))
                result = ProgramResult{ProgramEnd::Exited, WEXITSTATUS(status)};
            else
                result =
                    ProgramResult{ProgramEnd::Killed, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
            break;
        }
        const int left = MsLeft(deadline);
        if (left == 0)
            break;
        pollfd watched{exitFd, POLLIN, 0};
        ::poll(&watched, exitFd >= 0 ? 1 : 0, exitFd >= 0 ? left : std::min(left, 10));
    }
    if (exitFd >= 0)
        ::close(exitFd);
    return result;
}

// A program left running: in a session of its own, with the default signal
// handling, and no keeper (the game's end does not end it). With a limit,
// the game first waits that long for it to end by itself (a launcher that
// found nothing to start ends at once, with a failure).
ProgramResult Detach(const Launch& launch, std::chrono::milliseconds limit) {
    int failed[2];
    if (::pipe2(failed, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0)
        BecomeProgram(launch, failed[1]);
    ::close(failed[1]);
    if (pid < 0) {
        ::close(failed[0]);
        return {};
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(failed[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(failed[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {ProgramEnd::NotStarted, error};
    }
    if (limit.count() > 0) {
        if (const std::optional<ProgramResult> ended = EarlyEnd(pid, limit))
            return *ended;
    }
    // It may run for as long as the user keeps it (a browser): it is reaped
    // in the background rather than waited for.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {ProgramEnd::Detached, 0};
}

// Closes the descriptors it was given when it goes.
class Descriptors {
  public:
    explicit Descriptors(std::initializer_list<int*> fds) : fds_(fds) {}
    ~Descriptors() {
        for (int* fd : fds_) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;

  private:
    std::vector<int*> fds_;
};

}  // namespace

ProgramResult PosixSystem::RunProgram(const Program& program) {
    if (program.argv.empty())
        return {};
    const std::string file = FindProgram(program.argv[0]).string();
    if (file.empty())
        return {ProgramEnd::NotStarted, ENOENT};
    std::vector<char*> argv;
    for (const std::string& a : program.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Launch launch;
    launch.file = file.c_str();
    launch.argv = argv.data();
    launch.envp = environ;
    launch.highestFd = static_cast<int>(std::max(::sysconf(_SC_OPEN_MAX), 1024L));
    if (program.detach) {
        launch.ownSession = true;
        return Detach(launch, program.limit);
    }

    int input = -1, out[2] = {-1, -1}, line[2] = {-1, -1};
    const Descriptors closing({&input, &out[0], &out[1], &line[0], &line[1]});
    if (program.input && (input = InputFile(*program.input)) < 0)
        return {};
    if (program.output && ::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    // The write end blocks: the program writes as a program writes to a pipe.
    if (out[1] >= 0)
        ::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) & ~O_NONBLOCK);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0)
        return {};
    launch.input = input;
    launch.output = out[1];
    launch.line = line[1];

    const Clock::time_point deadline = Clock::now() + program.limit;
    const pid_t keeper = ::fork();
    if (keeper == 0)
        Keep(launch);
    if (keeper < 0)
        return {};
    for (int* fd : {&input, &out[1], &line[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }

    Report report;
    bool reported = false;
    bool timeUp = false;
    while (!reported) {
        const int left = program.limit.count() > 0 && !timeUp ? MsLeft(deadline) : -1;
        if (left == 0) {
            // Out of time: the keeper ends the program and everything it
            // started, then reports.
            ::send(line[0], &kTimeUp, 1, MSG_NOSIGNAL);
            timeUp = true;
            continue;
        }
        pollfd watched[2] = {{line[0], POLLIN, 0}, {out[0], POLLIN, 0}};
        if (::poll(watched, out[0] >= 0 ? 2 : 1, left) < 0 && errno != EINTR)
            break;
        if (out[0] >= 0 && watched[1].revents != 0 && !TakeOutput(out[0], program)) {
            ::close(out[0]);
            out[0] = -1;
        }
        if (watched[0].revents != 0) {
            ssize_t got;
            while ((got = ::recv(line[0], &report, sizeof report, MSG_WAITALL)) < 0 &&
                   errno == EINTR) {
            }
            reported = true;
            if (got != static_cast<ssize_t>(sizeof report))
                report = Report{static_cast<int>(ProgramEnd::Killed), 0};
        }
    }
    // What the program wrote just before it ended: its processes are all
    // gone, so the pipe holds the rest of it.
    if (out[0] >= 0)
        TakeOutput(out[0], program);
    while (::waitpid(keeper, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!reported)
        return {ProgramEnd::Killed, 0};
    return {static_cast<ProgramEnd>(report.end), report.status};
}

}  // namespace plat
