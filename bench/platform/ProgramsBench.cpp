// What starting a program costs the game: a program run to its end through
// the system's RunProgram (a keeper process that ends whatever the program
// leaves, a look through /proc for what it inherited), against posix_spawn
// and waitpid alone, which end nothing the program leaves. Run by hand:
//   build/bin/programs_bench
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "platform/System.h"

extern char** environ;

namespace {

void BM_RunProgramTrue(benchmark::State& state) {
    plat::Program program({"/bin/true"});
    program.limit = std::chrono::seconds(60);
    for (auto _ : state) {
        const plat::ProgramResult result = plat::TheSystem().RunProgram(program);
        if (result.ExitStatus() != 0)
            state.SkipWithError("true did not end well");
    }
}
BENCHMARK(BM_RunProgramTrue)->Unit(benchmark::kMicrosecond);

// With its output taken, as the password command's is.
void BM_RunProgramEcho(benchmark::State& state) {
    std::string out;
    plat::Program program({"/bin/echo", "s3cret"});
    program.limit = std::chrono::seconds(60);
    program.output = [&out](const char* bytes, std::size_t n) { out.append(bytes, n); };
    for (auto _ : state) {
        out.clear();
        plat::TheSystem().RunProgram(program);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_RunProgramEcho)->Unit(benchmark::kMicrosecond);

// The baseline: the start and the wait alone.
void BM_PosixSpawnTrue(benchmark::State& state) {
    char arg0[] = "/bin/true";
    char* argv[] = {arg0, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
            state.SkipWithError("no /bin/true");
        waitpid(pid, nullptr, 0);
    }
}
BENCHMARK(BM_PosixSpawnTrue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
