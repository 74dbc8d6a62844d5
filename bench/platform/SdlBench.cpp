// Timings of the SDL2 window, run by hand on a display (under Xvfb:
// tests/platform/run_xvfb.sh build/bin/sdl_bench). Prints its figures and the
// targets they are held against.
//
//   present      copy of the full framebuffer to the window, median
//   repaint      a full-screen repaint into the framebuffer (a 600x350 bitmap
//                and 21x11 icons), median
//   first frame  process start to the first frame on screen, median of runs
//   peak memory  maximum resident set of a started window
//   animation    44 frames at 5 ms and at 1 ms waits against 220 ms / 44 ms

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SdlPlatform.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIconId = 9001;
constexpr int kBitmapId = 9002;

class NullHandler : public plat::WindowHandler {
  public:
    void OnEraseBkgnd() override {}
    void OnMouseMove(plat::Point) override {}
    void OnLButtonDown(plat::Point) override {}
    void OnLButtonUp(plat::Point) override {}
    void OnLButtonDblClk(plat::Point) override {}
    void OnRButtonDown(plat::Point) override {}
    void OnRButtonUp(plat::Point) override {}
    void OnRButtonDblClk(plat::Point) override {}
    void OnTimer(int) override {}
    void OnChar(unsigned) override {}
    bool OnKey(const plat::KeyStroke&) override { return false; }
    void OnCommand(int) override {}
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 32x32 icon with a soft edge and a 600x350 picture, our own.
void WritePictures(const fs::path& dir) {
    fs::create_directories(dir);
    plat::Image icon{32, 32, {}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int d = std::max(std::abs(2 * x - 31), std::abs(2 * y - 31));
            const uint32_t a = d > 28 ? 0 : d > 24 ? 128 : 255;
            icon.pixels.push_back((a << 24) | (uint32_t(x * 8) << 16) | (uint32_t(y * 8) << 8) |
                                  0x40);
        }
    }
    plat::WritePng(dir / (std::to_string(kIconId) + ".png"), icon);
    plat::Image bitmap{600, 350, {}};
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 600; ++x) {
            bitmap.pixels.push_back(0xff000000u | (uint32_t(x % 256) << 16) |
                                    (uint32_t(y % 256) << 8) | uint32_t((x + y) % 256));
        }
    }
    plat::WritePng(dir / (std::to_string(kBitmapId) + ".png"), bitmap);
}

void Repaint(plat::Canvas& canvas) {
    canvas.DrawBitmap(0, 0, kBitmapId);
    for (int row = 0; row < 11; ++row) {
        for (int col = 0; col < 21; ++col)
            canvas.DrawIcon(2 + col * 28, 2 + row * 31, kIconId);
    }
}

// The child of the start-up measurement: comes up, shows one repainted
// frame, reports the moment and its memory, and ends.
int FirstFrameChild(const fs::path& resources) {
    const auto atMain = Clock::now();
    NullHandler handler;
    plat::SdlPlatform platform(0, resources);
    if (!platform.CreateMainWindow("Vortle Bench", &handler))
        return 1;
    Repaint(platform.GetCanvas());
    platform.ShowWindow();  // maps the window and presents the frame
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    const auto mainNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(atMain.time_since_epoch()).count();
    std::printf("%lld %ld %lld\n", static_cast<long long>(ns), PeakKb(),
                static_cast<long long>(mainNs));
    return 0;
}

struct Startup {
    double ms = 0;
    double toMainMs = 0;
    long peakKb = 0;
};

Startup MeasureStartup(const fs::path& resources) {
    const std::string self = fs::read_symlink("/proc/self/exe");
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string flag = "--first-frame", dir = resources.string();
    char* argv[] = {const_cast<char*>(self.c_str()), flag.data(), dir.data(), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Startup result;
    if (rc == 0) {
        char buffer[128] = {};
        ssize_t n = read(out[0], buffer, sizeof buffer - 1);
        long long ns = 0, mainNs = 0;
        if (n > 0 && std::sscanf(buffer, "%lld %ld %lld", &ns, &result.peakKb, &mainNs) == 3) {
            result.ms = Ms(Clock::time_point(std::chrono::nanoseconds(ns)) - start);
            result.toMainMs = Ms(Clock::time_point(std::chrono::nanoseconds(mainNs)) - start);
        }
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return result;
}

void Report(const char* what, double value, const char* unit, double target, bool ok) {
    std::printf("%-28s %9.3f %-3s (target %s %g %s) %s\n", what, value, unit, "<", target, unit,
                ok ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0)
        return FirstFrameChild(argv[2]);

    const fs::path resources =
        fs::temp_directory_path() / ("vortle_bench_" + std::to_string(getpid()));
    WritePictures(resources);

    // Start-up first, while this process is still small.
    std::vector<double> startups, toMain;
    long childPeak = 0;
    for (int i = 0; i < 7; ++i) {
        Startup s = MeasureStartup(resources);
        startups.push_back(s.ms);
        toMain.push_back(s.toMainMs);
        childPeak = std::max(childPeak, s.peakKb);
    }

    NullHandler handler;
    plat::SdlPlatform platform(0, resources);
    if (!platform.CreateMainWindow("Vortle Bench", &handler)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    platform.ShowWindow();
    plat::Canvas& canvas = platform.GetCanvas();
    Repaint(canvas);  // loads the pictures

    std::vector<double> presents, repaints, bitmaps, icons;
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        canvas.DrawBitmap(0, 0, kBitmapId);
        auto t1 = Clock::now();
        for (int n = 0; n < 231; ++n)
            canvas.DrawIcon(2 + (n % 21) * 28, 2 + (n / 21) * 31, kIconId);
        auto t2 = Clock::now();
        bitmaps.push_back(Ms(t1 - t0));
        icons.push_back(Ms(t2 - t1));
    }
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        Repaint(canvas);
        auto t1 = Clock::now();
        platform.Present();
        auto t2 = Clock::now();
        repaints.push_back(Ms(t1 - t0));
        presents.push_back(Ms(t2 - t1));
    }

    // Animations: a frame drawn, then the wait, as the removal animation does.
    auto animate = [&](int waitMs) {
        std::vector<double> totals;
        for (int run = 0; run < 7; ++run) {
            platform.Sleep(100);  // a pause between animations, as between moves
            auto t0 = Clock::now();
            for (int frame = 0; frame < 44; ++frame) {
                canvas.DrawIcon(100 + frame, 100, kIconId);
                platform.Sleep(waitMs);
            }
            totals.push_back(Ms(Clock::now() - t0));
        }
        return totals;
    };
    const std::vector<double> at5 = animate(5);
    const std::vector<double> at1 = animate(1);

    std::printf("display scale %d, %d bits per pixel\n", platform.Scale(),
                platform.DisplayBitsPerPixel());
    const double present = Median(presents), repaint = Median(repaints);
    Report("present (median)", present, "ms", 0.5, present < 0.5);
    Report("repaint (median)", repaint, "ms", 0.5, repaint < 0.5);
    std::printf("  of which the bitmap %.3f ms, the 231 icons %.3f ms (medians)\n", Median(bitmaps),
                Median(icons));
    const double first = Median(startups);
    Report("first frame (median of 7)", first, "ms", 100, first < 100);
    std::printf("  of which process start to main(): %.3f ms\n", Median(toMain));
    Report("peak memory, started window", childPeak / 1024.0, "MB", 25, childPeak < 25 * 1024);
    Report("peak memory, this bench", PeakKb() / 1024.0, "MB", 25, PeakKb() < 25 * 1024);
    for (auto [totals, ideal, tolerance] :
         {std::tuple{at5, 220.0, 0.05}, std::tuple{at1, 44.0, 0.15}}) {
        const double median = Median(totals);
        const double worst = *std::max_element(totals.begin(), totals.end());
        std::printf(
            "44 frames at %d ms             %9.3f ms  (ideal %g, within %g%%: %s; worst "
            "of 7 %.3f)\n",
            static_cast<int>(ideal / 44), median, ideal, tolerance * 100,
            std::abs(median - ideal) <= ideal * tolerance ? "ok" : "MISSED", worst);
    }
    fs::remove_all(resources);
    return 0;
}
