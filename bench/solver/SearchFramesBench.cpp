// The removal animation of the real game in the SDL window while the search for the board's best
// score runs on its thread, against the same with no search; run by hand on a display (under
// Xvfb: tests/platform/run_xvfb.sh build/bin/search_frames_bench), and on one core to make the
// two threads share it (taskset -c 0 ...):
//
//   search_frames_bench [--games N]    N Practice boards (default 12), every other one with its
//                                      search stopped at the deal
//
// The game is the real one (CVortleApp in this process, the SDL window, the sound off, the
// slow animation: 44 frames of 5 ms for a group of fewer than ten pieces) in a home of its own;
// its moves are made through the window's handlers. The animation is timed from its first frame
// drawn to the board drawn after its last wait, through the board view the game draws with.
// Prints, with and without the search, the median, mean and longest animation against 220 ms
// within 1 %, the process's processor time on those boards (the search's shows there), and what
// the search found meanwhile.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/VortleApp.h"
#include "modes/BoardSearch.h"
#include "modes/Practice.h"
#include "platform/Paths.h"
#include "platform/SdlPlatform.h"
#include "play/BoardView.h"
#include "state/GameState.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kIdealMs = 220;
constexpr int kRemovalsPerGame = 8;

// The game's own view, with the removal animation timed on the way.
class TimingView : public BoardView {
  public:
    explicit TimingView(BoardView& screen) : screen_(screen) {}

    void AnimateSelection(int value, int direction) override {
        screen_.AnimateSelection(value, direction);
    }
    void DrawCellFrame(int column, int row, int colour, int frame, int direction) override {
        if (direction == -1 && !timing_) {
            timing_ = true;
            waits_ = 0;
            start_ = Clock::now();
        }
        screen_.DrawCellFrame(column, row, colour, frame, direction);
    }
    void Sleep(int milliseconds) override {
        screen_.Sleep(milliseconds);
        waits_ += timing_ ? 1 : 0;
    }
    void DrawBoard() override {
        if (timing_) {
            timing_ = false;
            frames.push_back(waits_);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
        }
        screen_.DrawBoard();
    }
    void DrawScorePanel(PanelMode mode) override { screen_.DrawScorePanel(mode); }
    void DrawGoalsButton() override { screen_.DrawGoalsButton(); }
    void PlaySound(const std::string& name) override { screen_.PlaySound(name); }
    void RestoreCursor() override { screen_.RestoreCursor(); }

    std::vector<double> ms;
    std::vector<int> frames;

  private:
    BoardView& screen_;
    bool timing_ = false;
    int waits_ = 0;
    Clock::time_point start_;
};

plat::Point CellPoint(Cell cell) {
    return {34 * cell.column - 15, 34 * cell.row - 15};
}

// A group of two to nine pieces (its animation waits 5 ms a frame), or none.
std::optional<Cell> SmallGroup(const GameSession& game) {
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            GameSession probe = game;
            const int size = game.At(column, row) != 0 ? probe.MarkGroupAt({column, row}) : 0;
            if (size >= 2 && size <= 9) {
                return Cell{column, row};
            }
        }
    }
    return std::nullopt;
}

struct Figures {
    std::vector<double> ms;
    int badFrames = 0;
    std::vector<int> found;  // the search's best when each board was left
    double cpuSeconds = 0;   // the process's processor time on these boards, every thread
    double wallSeconds = 0;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void Report(const char* what, Figures figures) {
    std::vector<double>& v = figures.ms;
    if (v.empty()) {
        std::printf("%s: no removal timed\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) {
        sum += x;
    }
    const double median = v[v.size() / 2], mean = sum / static_cast<double>(v.size());
    const bool ok = std::abs(median - kIdealMs) <= kIdealMs * 0.01;
    std::printf(
        "%-16s %3zu removals: median %7.2f ms, mean %7.2f, longest %7.2f "
        "(220 ms within 1 %%: %s)%s\n",
        what, v.size(), median, mean, v.back(), ok ? "ok" : "MISSED",
        figures.badFrames ? " (some removals had other than 44 frames)" : "");
    std::printf("%-16s processor time %.1f s in %.1f s\n", "", figures.cpuSeconds,
                figures.wallSeconds);
    if (!figures.found.empty()) {
        std::printf("%-16s the search's best when each board was left:", "");
        for (int score : figures.found) {
            std::printf(" %d", score);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    int games = 12;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0) {
            games = std::max(2, std::atoi(argv[++i]));
        }
    }
    // A home of its own: nothing of the player's is read or written.
    const fs::path home =
        fs::temp_directory_path() /
        ("vortle_frames_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    setenv("VORTLE_SKIP_TITLE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    plat::SdlPlatform platform(1, plat::Paths::ResourceDir());
    if (!platform.VideoReady()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    plat::SetPlatform(&platform);
    Figures with, without;
    {
        CVortleApp app;
        if (!app.InitInstance()) {
            return 1;
        }
        while (platform.PeekAndDispatchOne()) {
        }
        MutableOptions().soundOn = 0;
        MutableOptions().fastAnimation = 0;
        TimingView timing(CurrentBoardView());
        SetBoardView(&timing);
        CMainWindow& window = *app.mainWindow();
        window.OnLButtonUp({370, 220});  // Practice
        for (int game = 0; game < games; ++game) {
            const bool searching = game % 2 == 0;
            EnterPracticeBoard(static_cast<std::uint32_t>(1000 + game));
            if (!searching) {
                StopBoardSearch();
            }
            Figures& figures = searching ? with : without;
            const std::size_t before = timing.ms.size();
            const double cpuBefore = CpuSeconds();
            const Clock::time_point wallBefore = Clock::now();
            for (int removal = 0; removal < kRemovalsPerGame; ++removal) {
                const std::optional<Cell> cell = SmallGroup(gameState.session);
                if (!cell) {
                    break;
                }
                platform.Sleep(100);  // a pause between moves, as a player makes
                window.OnLButtonUp(CellPoint(*cell));
                window.OnLButtonUp(CellPoint(*cell));
            }
            for (std::size_t i = before; i < timing.ms.size(); ++i) {
                figures.ms.push_back(timing.ms[i]);
                figures.badFrames += timing.frames[i] != 44 ? 1 : 0;
            }
            if (searching) {
                figures.found.push_back(BestGameSoFar().score);
            }
            figures.cpuSeconds += CpuSeconds() - cpuBefore;
            figures.wallSeconds += std::chrono::duration<double>(Clock::now() - wallBefore).count();
        }
        StopBoardSearch();
        SetBoardView(nullptr);
    }
    Report("with the search", with);
    Report("without", without);
    plat::SetPlatform(nullptr);
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
