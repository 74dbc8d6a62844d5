#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Processes as the tests watch them: whether one is gone, and the writers of
// saves as another instance of the game would leave them:
// one still writing (a process that runs until the test lets it end) and one
// cut short (a process that has ended), and the name each gives the
// temporary file of a save of a file.

// Runs until it goes.
class LiveWriter {
  public:
    LiveWriter() {
        if (::pipe(hold_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(hold_[1]);
            char c;
            while (::read(hold_[0], &c, 1) < 0) {
            }
            ::_exit(0);
        }
        ::close(hold_[0]);
    }
    ~LiveWriter() {
        ::close(hold_[1]);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    LiveWriter(const LiveWriter&) = delete;
    LiveWriter& operator=(const LiveWriter&) = delete;
    pid_t Pid() const { return pid_; }

  private:
    int hold_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// The number of a process that has ended.
inline pid_t GoneWriter() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The temporary file a save of the file by that writer works in.
inline std::filesystem::path TemporaryOf(const std::filesystem::path& file, pid_t writer) {
    return file.parent_path() /
           ("." + file.filename().string() + "." + std::to_string(writer) + ".Ab12Cd");
}

// Whether the process is gone (a zombie counts as gone).
inline bool ProcessGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

// Waits until a killed process is gone: a kill takes effect when the process
// next runs. False when it is still there after many seconds.
inline bool ProcessEndsSoon(pid_t pid) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ProcessGone(pid)) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
