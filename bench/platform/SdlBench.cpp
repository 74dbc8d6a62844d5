// Timings of the SDL2 window and of the game's start, run by hand on a
// display (under Xvfb: tests/platform/run_xvfb.sh build/bin/sdl_bench). Prints
// its figures and the targets they are held against.
//
//   game start   the real game (bin/vortle beside this program) started in a
//                fresh home and twice more in the same, now used, home (the
//                third start counts: the second writes what later starts
//                read), 7 times each, interleaved; medians of: process start to main(),
//                process start to the first frame on screen (the title
//                picture), the peak resident memory at that frame and the
//                number of shared libraries mapped then; and the used home once
//                more with --board 42, straight into a Practice board whose
//                search starts after the first frame (its first frame against
//                the used home's)
//   bare window  process start to the first frame of an empty SDL window
//   present      copy of the full framebuffer to the window, median
//   repaint      a full-screen repaint into the framebuffer (a 600x350 bitmap
//                and 21x11 icons), median
//   animation    44 frames at 5 ms and at 1 ms waits against 220 ms / 44 ms

#include <poll.h>
#include <signal.h>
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

#include "NullHandler.h"
#include "platform/SdlPlatform.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIconId = 9001;
constexpr int kBitmapId = 9002;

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
    bench::NullHandler handler;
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

// One start of the real game in a home of its own; the figures the game
// prints at its first frame (VORTLE_STARTUP_REPORT=1), measured from the
// moment before the process is spawned.
struct GameStart {
    bool ok = false;
    double toMainMs = 0;
    double firstFrameMs = 0;
    long peakKb = 0;
    int libraries = 0;
    double cpuMs = 0;
};

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Waits up to timeoutMs for a line on fd; empty when none came.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    const long long giveUp = MonotonicNs() + timeoutMs * 1000000LL;
    while (line.find('\n') == std::string::npos) {
        const long long left = (giveUp - MonotonicNs()) / 1000000;
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return {};
        char chunk[256];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        line.append(chunk, static_cast<size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

GameStart StartGame(const fs::path& game, const fs::path& home, const char* board = nullptr) {
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    // A desktop folder, for the game's desktop note.
    fs::create_directories(home / "Desktop");
    std::vector<std::string> env;
    const char* const replaced[] = {"HOME=",
                                    "XDG_DATA_HOME=",
                                    "XDG_CONFIG_HOME=",
                                    "XDG_RUNTIME_DIR=",
                                    "VORTLE_STARTUP_REPORT=",
                                    "VORTLE_SKIP_TITLE="};
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (std::none_of(std::begin(replaced), std::end(replaced),
                         [&](const char* name) { return var.rfind(name, 0) == 0; }))
            env.push_back(var);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
    env.push_back("VORTLE_STARTUP_REPORT=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    GameStart result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = game.string(), option = "--board", number = board ? board : "";
    char* plain[] = {path.data(), nullptr};
    char* onBoard[] = {path.data(), option.data(), number.data(), nullptr};
    char** argv = board ? onBoard : plain;
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc == 0) {
        const std::string line = ReadLine(out[0], 20000);
        long long mainNs = 0, frameNs = 0, cpuUs = 0;
        if (std::sscanf(line.c_str(), "vortle-startup %lld %lld %ld %d %lld", &mainNs, &frameNs,
                        &result.peakKb, &result.libraries, &cpuUs) == 5) {
            result.cpuMs = cpuUs / 1e3;
            result.ok = true;
            result.toMainMs = (mainNs - start) / 1e6;
            result.firstFrameMs = (frameNs - start) / 1e6;
        }
        // The desktop registration of a first start finishes before the
        // game is ended, so that the next start meets a used home: its
        // version marker is the last file it writes.
        const fs::path marker = home / "data" / "vortle" / "vt_ver.dat";
        for (int i = 0; i < 1000 && !fs::exists(marker); ++i)
            usleep(10000);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return result;
}

struct GameFigures {
    std::vector<double> toMain, firstFrame, peakMb, libraries, cpuMs;
    int failed = 0;
    void Add(const GameStart& s) {
        if (!s.ok) {
            ++failed;
            return;
        }
        toMain.push_back(s.toMainMs);
        firstFrame.push_back(s.firstFrameMs);
        peakMb.push_back(s.peakKb / 1024.0);
        libraries.push_back(s.libraries);
        cpuMs.push_back(s.cpuMs);
    }
};

void Report(const char* what, double value, const char* unit, double target, bool ok,
            const char* bound = "<") {
    std::printf("%-28s %9.3f %-3s (target %s %g %s) %s\n", what, value, unit, bound, target, unit,
                ok ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0)
        return FirstFrameChild(argv[2]);

    const fs::path resources =
        fs::temp_directory_path() / ("vortle_bench_" + std::to_string(getpid()));
    WritePictures(resources);

    // The game's start first, while this process is still small: a fresh
    // home, then the same home used, in turns.
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "vortle";
    if (!getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameFigures fresh, used, board;
    const bool haveGame = fs::exists(game);
    for (int i = 0; i < 7 && haveGame; ++i) {
        const fs::path home =
            resources.parent_path() /
            ("vortle_bench_home_" + std::to_string(getpid()) + "_" + std::to_string(i));
        fresh.Add(StartGame(game, home));
        // The second start writes Xlib's compose cache (for a user other
        // than root); the third is the start of a home used before.
        StartGame(game, home);
        used.Add(StartGame(game, home));
        // The same home, straight into a Practice board: its search is asked for before the
        // first frame and starts after it.
        board.Add(StartGame(game, home, "42"));
        fs::remove_all(home);
    }

    std::vector<double> startups, toMain;
    long childPeak = 0;
    for (int i = 0; i < 7; ++i) {
        Startup s = MeasureStartup(resources);
        startups.push_back(s.ms);
        toMain.push_back(s.toMainMs);
        childPeak = std::max(childPeak, s.peakKb);
    }

    bench::NullHandler handler;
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
    if (!haveGame) {
        std::printf("no game at %s: its start is not measured\n", game.c_str());
    }
    for (auto [what, f] : {std::pair{"fresh home", &fresh}, std::pair{"used home", &used},
                           std::pair{"used home, --board 42", &board}}) {
        if (!haveGame)
            break;
        std::printf("game start, %s: %zu runs (%d failed), SDL_AUDIODRIVER=%s\n", what,
                    f->firstFrame.size(), f->failed, getenv("SDL_AUDIODRIVER"));
        const double frame = Median(f->firstFrame), main = Median(f->toMain);
        const double peak = Median(f->peakMb);
        Report("  first frame (median)", frame, "ms", 65, frame <= 65, "<=");
        Report("  process start to main()", main, "ms", 20, main <= 20, "<=");
        Report("  peak memory at start", peak, "MB", 20, peak <= 20, "<=");
        std::printf("  shared libraries mapped      %5.0f\n", Median(f->libraries));
        std::printf("  processor time to the frame  %9.3f ms (all threads, median)\n",
                    Median(f->cpuMs));
    }
    if (haveGame) {
        const double more = Median(fresh.firstFrame) - Median(used.firstFrame);
        Report("fresh home slower by", more, "ms", 10, more <= 10, "<=");
        // The search of the board waits for the first frame: that frame comes as soon.
        const double searched = Median(board.firstFrame) - Median(used.firstFrame);
        Report("--board 42 slower by", searched, "ms", 2, searched <= 2, "<=");
    }
    const double first = Median(startups);
    std::printf("bare SDL window, first frame  %9.3f ms (median of 7)\n", first);
    std::printf("  of which process start to main(): %.3f ms\n", Median(toMain));
    std::printf("  peak memory %.3f MB\n", childPeak / 1024.0);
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
