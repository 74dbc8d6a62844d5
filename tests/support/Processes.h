#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// Processes as the tests watch them on Linux: whether one is gone, and whether one that was
// killed goes soon. (A test's own child processes: ChildProcess.h.)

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
