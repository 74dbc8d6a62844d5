// The removal animation's pacing in the Win32 window: 44 frames, each drawn
// into the canvas, presented and followed by a 5 ms wait, as the game's
// vanishing animation does; the whole takes 220 ms when the waits are paced
// to deadlines. Prints the total of each of five runs, their median and the
// target (within 5 %).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "NullHandler.h"
#include "platform/win32/WinPlatform.h"

int wmain() {
    plat::WinPlatform platform(1, "resources");
    bench::NullHandler handler;
    if (!platform.CreateMainWindow("Animation Bench", &handler))
        return 1;
    platform.ShowWindow();
    plat::Canvas& canvas = platform.GetCanvas();
    std::vector<double> totals;
    for (int run = 0; run < 5; ++run) {
        platform.Sleep(50);  // a wait apart: each run paces afresh
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 44; ++frame) {
            canvas.FillRect(plat::Rect{2 + frame * 7, 138, 34 + frame * 7, 170},
                            plat::Colour{static_cast<uint8_t>(frame * 5), 128, 255});
            platform.Sleep(5);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        totals.push_back(ms);
        std::printf("run %d: 44 frames in %.1f ms\n", run + 1, ms);
    }
    std::sort(totals.begin(), totals.end());
    const double median = totals[totals.size() / 2];
    std::printf("median %.1f ms (target 220 ms within 5 %%: %.0f to %.0f) %s\n", median, 209.0,
                231.0, median >= 209 && median <= 231 ? "met" : "NOT met");
    platform.DestroyWindow();
    return 0;
}
