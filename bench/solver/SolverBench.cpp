// How good the best-score search is for its time, run by hand (not a test):
//
//   build/bin/solver_bench                  boards 0-99: the search's mean score after 0.1, 1 and
//                                           10 s, and the computer's strategies playing Practice
//   build/bin/solver_bench --at 60          the long run, the reference
//   build/bin/solver_bench --jobs 1 --at 1  one search at a time: the process's peak memory is
//                                           one search's
//   --boards A-B   other boards;  --width W   no time limit: up to the round of width W
//   --quiet        only the means; --no-strategies   without the strategies' games
//
// Each board's search runs on a thread of its own, several boards at once (--jobs, default
// every core), each single-threaded; its time is the processor time of its thread, so that
// other work on the machine does not count against it. The search is stepped as the runner's
// thread steps it (slices of kSliceWork), and the longest slice's processor time is what a stop
// request can wait. Every game the search reports is played through the game session and must
// end with the score the search claims.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/Board.h"
#include "session/GameSession.h"
#include "solver/Search.h"
#include "solver/SearchRunner.h"
#include "strategy/Strategy.h"

namespace {

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

GameSession Dealt(std::uint32_t number) {
    GameSession session;
    session.Begin(ScoreMode::Practice, NumberedBoard(number));
    return session;
}

// The Practice score the moves end the game with, or nothing when one takes no piece or pieces
// are left after the last.
bool Replays(GameSession session, const std::vector<Cell>& moves, int& score) {
    for (const Cell& cell : moves) {
        if (session.Take(cell, 0).removed == 0) {
            return false;
        }
    }
    session.FinishPractice();
    score = session.Position().displayScore;
    return !session.PiecesLeft();
}

// The computer playing Practice alone: seat 1 of one, with the strategy.
int StrategyScore(std::uint32_t number, int strategy) {
    GameSession session = Dealt(number);
    while (session.PiecesLeft()) {
        session.Take(ChooseMove(session.Position(), 1, strategy, 1), 0);
    }
    session.FinishPractice();
    return session.Position().displayScore;
}

struct Options {
    std::uint32_t first = 0;
    std::uint32_t last = 99;
    std::vector<double> at = {0.1, 1, 10};
    int widest = 0;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool strategies = true;
    bool quiet = false;
    solver::SearchWeights weights;
};

struct BoardResult {
    std::vector<int> scores;  // at each time asked for
    double longestSliceMs = 0;
    std::size_t peakBytes = 0;
    int width = 0;
    bool proved = false;
    double seconds = 0;  // the search's processor time
};

BoardResult RunBoard(std::uint32_t number, const Options& options) {
    const GameSession game = Dealt(number);
    BoardResult result;
    const double start = ThreadSeconds();
    solver::Search search(game, options.weights);
    std::size_t next = 0;
    while (next < options.at.size()) {
        const double before = ThreadSeconds();
        bool more = search.Step(solver::kSliceWork);
        const double now = ThreadSeconds();
        result.longestSliceMs = std::max(result.longestSliceMs, (now - before) * 1000);
        result.peakBytes = std::max(result.peakBytes, search.MemoryBytes());
        if (options.widest != 0 && search.Width() > options.widest) {
            more = false;
        }
        while (next < options.at.size() && (now - start >= options.at[next] || !more)) {
            result.scores.push_back(search.Best().score);
            ++next;
        }
    }
    result.width = search.Width();
    result.proved = search.Proved();
    result.seconds = ThreadSeconds() - start;
    int replayed = 0;
    if (!Replays(game, search.Best().moves, replayed) || replayed != search.Best().score) {
        std::fprintf(stderr, "board %u: the moves found do not end the game with %d\n", number,
                     search.Best().score);
        std::exit(1);
    }
    return result;
}

std::vector<double> Numbers(const char* text) {
    std::vector<double> values;
    char* end = nullptr;
    for (const char* p = text; *p != 0; p = *end == ',' ? end + 1 : end) {
        values.push_back(std::strtod(p, &end));
        if (end == p) {
            break;
        }
    }
    return values;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--boards" && std::sscanf(value, "%u-%u", &options.first, &options.last) == 2) {
            ++i;
        } else if (arg == "--at") {
            options.at = Numbers(value);
            ++i;
        } else if (arg == "--width") {
            options.widest = std::atoi(value);
            options.at = {1e9};
            ++i;
        } else if (arg == "--jobs") {
            options.jobs = static_cast<unsigned>(std::max(1, std::atoi(value)));
            ++i;
        } else if (arg == "--weights") {
            const std::vector<double> w = Numbers(value);
            float* fields[] = {&options.weights.groups, &options.weights.firstColour,
                               &options.weights.secondColour, &options.weights.lonePiece};
            for (std::size_t k = 0; k < w.size() && k < std::size(fields); ++k) {
                *fields[k] = static_cast<float>(w[k]);
            }
            ++i;
        } else if (arg == "--no-strategies") {
            options.strategies = false;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else {
            return false;
        }
    }
    std::sort(options.at.begin(), options.at.end());
    return options.first <= options.last && !options.at.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: solver_bench [--boards A-B] [--at S,S,...] [--width W] [--jobs N] "
                     "[--weights G,F,S,L] [--no-strategies] [--quiet]\n");
        return 2;
    }
    const std::uint32_t count = options.last - options.first + 1;
    std::vector<BoardResult> results(count);
    std::atomic<std::uint32_t> taken{0};
    std::mutex printing;
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < options.jobs; ++j) {
        workers.emplace_back([&] {
            for (std::uint32_t i = taken++; i < count; i = taken++) {
                const BoardResult& r = results[i] = RunBoard(options.first + i, options);
                if (!options.quiet) {
                    std::lock_guard<std::mutex> lock(printing);
                    std::printf("board %u:", options.first + i);
                    for (const int score : r.scores) {
                        std::printf(" %d", score);
                    }
                    std::printf("  (width %d%s, %.1f s, longest slice %.2f ms, %.1f MB)\n", r.width,
                                r.proved ? ", proved" : "", r.seconds, r.longestSliceMs,
                                static_cast<double>(r.peakBytes) / (1 << 20));
                    std::fflush(stdout);
                }
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    std::printf("boards %u-%u, %u searches at once\n", options.first, options.last, options.jobs);
    for (std::size_t k = 0; k < options.at.size(); ++k) {
        double sum = 0;
        for (const BoardResult& r : results) {
            sum += r.scores[k];
        }
        std::printf("search after %g s: mean %.1f\n", options.at[k], sum / count);
    }
    double longest = 0;
    double seconds = 0;
    double total = 0;
    std::size_t peak = 0;
    int proved = 0;
    for (const BoardResult& r : results) {
        longest = std::max(longest, r.longestSliceMs);
        seconds = std::max(seconds, r.seconds);
        total += r.seconds;
        peak = std::max(peak, r.peakBytes);
        proved += r.proved ? 1 : 0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("search time: %.2f s a board, the longest %.1f s; proved optimal on %d boards\n",
                total / count, seconds, proved);
    std::printf(
        "longest slice of %llu units: %.2f ms of processor time (a stop waits at most that)\n",
        static_cast<unsigned long long>(solver::kSliceWork), longest);
    std::printf(
        "peak memory of a search %.1f MB (limit %zu MB); the process's peak resident set "
        "%.1f MB\n",
        static_cast<double>(peak) / (1 << 20), solver::Search::kMemoryLimit >> 20,
        static_cast<double>(usage.ru_maxrss) / 1024);
    if (options.strategies) {
        for (int strategy = StrategyGreedy; strategy <= StrategyLookahead; ++strategy) {
            double sum = 0;
            for (std::uint32_t n = options.first; n <= options.last; ++n) {
                sum += StrategyScore(n, strategy);
            }
            std::printf("strategy %d playing Practice alone: mean %.1f\n", strategy, sum / count);
        }
    }
    return 0;
}
