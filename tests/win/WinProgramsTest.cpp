// The Windows system's programs (RunProgram): a program that outlives its time limit is ended,
// and whatever it started with it, by the job object it runs in; a program that ends in time
// leaves nothing running either. The program is wine_lingerer.exe (Lingerer.cpp), which starts a
// copy of itself that waits for ever.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "platform/System.h"

namespace {

// Whether the process of that number has ended, waiting for it a while (a job's processes end
// soon after the job is ended, not at once).
bool Ends(DWORD pid) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process)
        return true;  // gone already
    const bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

struct LingerCase {
    const char* name;
    std::vector<std::string> more;  // after the file: an exit status, or nothing (no end)
    plat::ProgramEnd end;
    int status;
};

TEST(WinProgramsTest, NothingAProgramStartedOutlivesIt) {
    const LingerCase cases[] = {
        {"it outlives its limit", {}, plat::ProgramEnd::TimedOut, 0},
        {"it ends in time, what it started does not", {"7"}, plat::ProgramEnd::Exited, 7},
    };
    plat::System& system = plat::NativeSystem();
    const std::filesystem::path lingerer =
        system.ExecutableFile().parent_path() / "wine_lingerer.exe";
    const std::filesystem::path folder = MakeTemporaryFolder("vortle-programs");
    ASSERT_FALSE(folder.empty());
    for (const LingerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path ids = folder / "ids.txt";
        std::filesystem::remove(ids);
        plat::Program program({lingerer.string(), ids.string()});
        program.argv.insert(program.argv.end(), c.more.begin(), c.more.end());
        program.limit = std::chrono::milliseconds(3000);
        const plat::ProgramResult result = system.RunProgram(program);
        EXPECT_EQ(static_cast<int>(result.end), static_cast<int>(c.end));
        EXPECT_EQ(result.status, c.status);
        std::ifstream in(ids);
        std::vector<DWORD> pids;
        for (std::string line; std::getline(in, line);)
            pids.push_back(static_cast<DWORD>(std::stoul(line)));
        ASSERT_EQ(pids.size(), 2u) << "the program did not start its copy in time";
        for (const DWORD pid : pids)
            EXPECT_TRUE(Ends(pid)) << "process " << pid << " outlived the program";
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
