// The game on Windows. Linked with -municode as a windowed program: Windows
// hands over the command line in UTF-16 (the path of a mailed turn file can
// hold any letter), which the game keeps in UTF-8 as everywhere.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/VortleApp.h"
#include "board/Random.h"
#include "platform/Paths.h"
#include "platform/win32/WinPlatform.h"

namespace {

std::string Utf8(const wchar_t* text) {
    const std::u8string utf8 = std::filesystem::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(Utf8(argv[i]));
    // --board without a board number starts nothing.
    if (args.size() >= 2 && args[1] == kBoardOption && !BoardArgument(args))
        return 2;
    if (!args.empty())
        args[0] = Utf8((plat::Paths::ExecutableDir() / "vortle.exe").c_str());
    plat::SetProcessArguments(args);

    std::string configError;
    const Config config = LoadConfig(plat::Paths::ConfigFile(), &configError);
    ApplyConfig(config);

    const std::filesystem::path resources = plat::Paths::ResourceDir();
    plat::WinPlatform platform(config.displayScale, resources);
    if (!platform.Ready())
        return 1;
    plat::SetPlatform(&platform);
    // Without its pictures, sounds and font the game cannot show itself.
    if (const std::string problem = CheckResources(resources); !problem.empty()) {
        platform.MessageBox(problem, "Vortle");
        return 1;
    }
    if (!configError.empty())
        platform.MessageBox(configError + "\nThe built-in settings are used.", "Vortle Settings");

    CVortleApp app;
    if (!app.InitInstance())
        return 1;
    return platform.Run();
}
