#include <cstdio>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/VortleApp.h"
#include "presentation/platform/Paths.h"
#include "presentation/platform/SdlPlatform.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (!args.empty())
        args[0] = (plat::Paths::ExecutableDir() / "vortle").string();
    SetProcessCommandLine(plat::BuildCommandLine(args));

    std::string configError;
    const Config config = LoadConfig(plat::Paths::ConfigFile(), &configError);

    // Without its pictures, sounds and font the game cannot show itself.
    if (const std::string problem = CheckResources(plat::Paths::ResourceDir()); !problem.empty()) {
        std::fprintf(stderr, "vortle: %s\n", problem.c_str());
        return 1;
    }
    plat::SdlPlatform platform(config.displayScale, plat::Paths::ResourceDir());
    if (!platform.VideoReady())
        return 1;  // no display: nothing is written
    plat::SetPlatform(&platform);
    if (!configError.empty()) {
        std::fprintf(stderr, "vortle: %s\n", configError.c_str());
        platform.MessageBox(configError + "\nThe built-in settings are used.", "Vortle Settings");
    }

    CVortleApp app;
    if (!app.InitInstance())
        return 1;
    return platform.Run();
}
