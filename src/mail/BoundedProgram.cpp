// The programs a send waits for (the password command, the sendmail program,
// xdg-email), each in a process group of its own and given a time limit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "mail/MailBackends.h"
#include "platform/QuitSignals.h"
#include "storage/Spawn.h"

namespace mail {

namespace {

using Clock = std::chrono::steady_clock;

// Runs one child program under a deadline and hands back its exit code, or -1 for any other
// outcome. RunBoundedProgram starts the child in its own process group, then alternates between
// waiting, draining the output pipe and polling for its end, with MsLeft shrinking each wait. A
// child still running at the deadline is killed with its group and reaped. Output collects in an
// OutputBuffer of fixed capacity, which wipes its bytes when dropped or destroyed.
int ExitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int MsLeft(Clock::time_point deadline) {
    // Clamped at 0 because a negative timeout would make poll wait for ever. The cast truncates,
    // so 0.9 ms left counts as 0 and ends the wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

}  // namespace

int RunBoundedProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                      const std::string* input, OutputBuffer* output) {
    if (argv.empty())
        return -1;
    // Fixed before any set-up, so the time spent starting the program counts against the limit.
    const Clock::time_point deadline = Clock::now() + limit;
    const int inputFd = input ? InputFile(*input) : -1;
    if (input && inputFd < 0)
        return -1;
    int pipeFds[2] = {-1, -1};
    // O_NONBLOCK lets the read loops stop at an empty pipe instead of hanging; O_CLOEXEC keeps
    // these descriptors out of other programs.
    if (output && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (inputFd >= 0)
            ::close(inputFd);
        return -1;
    }
    pid_t pid = 0;
    const int spawned = SpawnProgram(argv, pipeFds[1], &pid, inputFd, /*ownGroup=*/true);
    if (inputFd >= 0)
        ::close(inputFd);
    // While the parent held this write end open, reading could never report end of file.
    if (pipeFds[1] >= 0)
        ::close(pipeFds[1]);
    if (spawned != 0) {
        if (pipeFds[0] >= 0)
            ::close(pipeFds[0]);
        return -1;
    }
    const plat::ChildGroupGuard group(pid);
    // The program's end is watched through a descriptor where the kernel
    // has one, else by looking every few milliseconds.
    const int exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    int outFd = pipeFds[0];
    int status = 0;
    bool ended = false;
    char chunk[512];
    while (!ended) {
        const int left = MsLeft(deadline);
        if (left == 0)
            break;
        pollfd watched[2];
        nfds_t count = 0;
        if (outFd >= 0)
            watched[count++] = {outFd, POLLIN, 0};
        if (exitFd >= 0)
            watched[count++] = {exitFd, POLLIN, 0};
        // Without an exit descriptor the wait is cut to 10 ms at most, so with 250 ms left waitpid
        // is still tried about every 10 ms.
        const int wait = exitFd >= 0 ? left : std::min(left, 10);
        if (::poll(watched, count, wait) < 0 && errno != EINTR)
            break;
        if (outFd >= 0) {
            for (;;) {
                const ssize_t n = ::read(outFd, chunk, sizeof chunk);
                if (n > 0) {
                    // Reading goes on even when the buffer is full, so the child does not block on
                    // a full pipe.
                    output->Append(chunk, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    ::close(outFd);
                    // Drops the closed pipe from the poll set; a hung-up descriptor would
                    // otherwise wake poll at once on every round.
                    outFd = -1;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                break;
            }
            // The output may be a password, so no copy stays on the stack.
            explicit_bzero(chunk, sizeof chunk);
        }
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        // A waitpid error other than an interruption also ends the loop, with status -1, since
        // there is no child left to wait for.
        ended = got == pid || (got < 0 && errno != EINTR);
        if (got < 0 && errno != EINTR)
            status = -1;
    }
    if (ended && outFd >= 0) {
        // What the program wrote just before it ended.
        ssize_t n;
        while ((n = ::read(outFd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0)
                output->Append(chunk, static_cast<std::size_t>(n));
        }
        explicit_bzero(chunk, sizeof chunk);
    }
    if (!ended) {
        // Out of time: the program and everything it started end now.
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        status = -1;
    }
    if (outFd >= 0)
        ::close(outFd);
    if (exitFd >= 0)
        ::close(exitFd);
    return !ended || status == -1 ? -1 : ExitStatus(status);
}

void OutputBuffer::Append(const char* bytes, std::size_t count) {
    // length_ never exceeds kCapacity, so this cannot wrap. With 3 bytes of room and 5 offered,
    // the first 3 are kept and the rest dropped.
    const std::size_t room = kCapacity - length_;
    const std::size_t n = std::min(room, count);
    std::memcpy(bytes_.data() + length_, bytes, n);
    length_ += n;
}

void OutputBuffer::KeepFirstLine() {
    std::size_t end = 0;
    while (end < length_ && bytes_[end] != '\r' && bytes_[end] != '\n')
        ++end;
    // For "abc\r\nxyz", end is 3 and the 5 bytes from the line break on are wiped.
    explicit_bzero(bytes_.data() + end, length_ - end);
    length_ = end;
}

OutputBuffer::~OutputBuffer() {
    explicit_bzero(bytes_.data(), bytes_.size());
}

}  // namespace mail
