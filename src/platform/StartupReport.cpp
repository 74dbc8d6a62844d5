#include "platform/StartupReport.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace plat {

namespace {

long long mainNs = 0;
bool painting = false;
bool reported = false;

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool Asked() {
    const char* value = std::getenv("VORTLE_STARTUP_REPORT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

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

void NoteMainReached() {
    mainNs = MonotonicNs();
}

void NoteFirstPaint() {
    painting = true;
}

void NoteFramePresented() {
    if (!painting || reported)
        return;
    reported = true;
    if (!Asked())
        return;
    const long long frameNs = MonotonicNs();
    std::printf("vortle-startup %lld %lld %ld %d %lld\n", mainNs, frameNs, PeakKb(),
                SharedLibraries(), CpuUs());
    std::fflush(stdout);
}

}  // namespace plat
