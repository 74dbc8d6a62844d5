/*
 * Measures start-up: one call stamps the clock, a second arms the report, and the next frame
 * presented after that prints the figures, at most once per process.
 */
#include "platform/StartupReport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/System.h"

namespace plat {

namespace {

long long mainNs = 0;
bool painting = false;
bool reported = false;

// The system's monotonic clock (CLOCK_MONOTONIC where there is one).
long long MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Asked() {
    const char* value = std::getenv("VORTLE_STARTUP_REPORT");
    return value != nullptr && std::strcmp(value, "1") == 0;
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
    // Set before the environment is read, so later frames return at the test above without another
    // lookup.
    reported = true;
    if (!Asked())
        return;
    const long long frameNs = MonotonicNs();
    const ProcessFigures figures = TheSystem().MeasureProcess();
    std::printf("vortle-startup %lld %lld %ld %d %lld\n", mainNs, frameNs, figures.peakKb,
                figures.libraries, figures.cpuUs);
    // Standard output into a pipe or file is block-buffered, so the line would otherwise wait
    // there.
    std::fflush(stdout);
}

}  // namespace plat
