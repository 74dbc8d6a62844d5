// Modules loaded with dlopen(3), the figures of the game's own process from
// the kernel (/proc/self, getrusage), and a thread's priority (setpriority).

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/posix/PosixSystem.h"

namespace plat {

Module PosixSystem::LoadModule(const std::filesystem::path& file, std::string* error) {
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module && error) {
        const char* why = ::dlerror();
        *error = why ? why : "cannot be loaded";
    }
    return module;
}

void* PosixSystem::FindSymbol(Module module, const char* name) {
    return ::dlsym(module, name);
}

void PosixSystem::UnloadModule(Module module) {
    ::dlclose(module);
}

namespace {

// The high-water mark of the resident set, from the kernel's own count.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// Distinct shared objects in the address space (the dynamic linker's and
// the ones opened at run time included).
int SharedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const std::size_t name = path.rfind('/');
        if (path.find(".so", name) != std::string::npos)
            files.insert(path);
    }
    return static_cast<int>(files.size());
}

// Processor time the process has used so far, in all its threads.
long long CpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

}  // namespace

ProcessFigures PosixSystem::MeasureProcess() {
    return {PeakKb(), SharedLibraries(), CpuUs()};
}

bool PosixSystem::LowerThisThreadsPriority() {
    // On Linux each thread has a nice value of its own, set through its thread id. Nice 10, not
    // the lowest (19): on a processor kept busy by others the kernel's fair scheduler gives a
    // thread at 19 a turn only every 200 ms or so, and both the window waiting for the thread
    // to stop and the process's end at a quit signal wait for its next turn (each thread ends
    // itself); at 10 that turn comes within tens of milliseconds, and the game's own thread still
    // gets nine tenths of a processor they share.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10) == 0;
}

}  // namespace plat
