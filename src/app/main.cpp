#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/VortleApp.h"
#include "board/Random.h"
#include "platform/Paths.h"
#include "platform/SdlPlatform.h"
#include "platform/StartupReport.h"
#include "platform/System.h"

#ifndef VORTLE_VERSION
#define VORTLE_VERSION "unknown"
#endif

namespace {

// --help and --version print and end the program (returns the exit status),
// and so does --board without a board number; --board N starts on Practice
// board N; any other argument is the game file a mail attachment arrives as.
int HandleInfoOption(int argc, char** argv) {
    if (argc >= 2 && argv[1] == kBoardOption) {
        if (BoardArgument(std::vector<std::string>(argv, argv + argc)))
            return -1;
        std::fprintf(stderr, "vortle: --board takes one board number, from 0 to %u\n",
                     static_cast<unsigned>(kLastBoardNumber));
        return 2;
    }
    if (argc != 2)
        return -1;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("vortle %s\n", VORTLE_VERSION);
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "Usage: vortle [GAME-FILE]\n"
            "A puzzle game: clear a board of coloured pieces alone, against the computer\n"
            "or with friends by e-mail.\n"
            "\n"
            "  GAME-FILE   an e-mail game (.vtl) received as a mail attachment\n"
            "  --board N   a Practice game on board number N (0 to 999999999)\n"
            "  --help      show this help and exit\n"
            "  --version   show the version and exit\n");
        return 0;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    plat::NoteMainReached();
    if (const int status = HandleInfoOption(argc, argv); status >= 0)
        return status;
    // Before any thread starts (sound, display): they inherit the blocked
    // quit signals.
    plat::TheSystem().StartQuitWatch();
    std::vector<std::string> args(argv, argv + argc);
    if (!args.empty())
        args[0] = (plat::Paths::ExecutableDir() / "vortle").string();
    plat::SetProcessArguments(args);

    std::string configError;
    const Config config = LoadConfig(plat::Paths::ConfigFile(), &configError);
    ApplyConfig(config);

    // Without its pictures, sounds and font the game cannot show itself.
    if (const std::string problem = CheckResources(plat::Paths::ResourceDir()); !problem.empty()) {
        std::fprintf(stderr, "vortle: %s\n", plat::PrintableText(problem).c_str());
        return 1;
    }
    plat::SdlPlatform platform(config.displayScale, plat::Paths::ResourceDir());
    if (!platform.VideoReady())
        return 1;  // no display: nothing is written
    plat::SetPlatform(&platform);
    if (!configError.empty()) {
        std::fprintf(stderr, "vortle: %s\n", plat::PrintableText(configError).c_str());
        platform.MessageBox(configError + "\nThe built-in settings are used.", "Vortle Settings");
    }

    CVortleApp app;
    if (!app.InitInstance())
        return 1;
    return platform.Run();
}
