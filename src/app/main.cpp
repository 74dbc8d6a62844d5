#include <cstdio>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/VortleApp.h"
#include "presentation/platform/Paths.h"
#include "presentation/platform/QuitSignals.h"
#include "presentation/platform/SdlPlatform.h"

int main(int argc, char** argv) {
    // Before any thread starts (sound, display): they inherit the blocked
    // quit signals.
    plat::StartQuitOnSignals();
    std::vector<std::string> args(argv, argv + argc);
    if (!args.empty())
        args[0] = (plat::Paths::ExecutableDir() / "vortle").string();
    SetProcessCommandLine(plat::BuildCommandLine(args));

    std::string configError;
    const Config config = LoadConfig(plat::Paths::ConfigFile(), &configError);

    plat::SdlPlatform platform(config.displayScale, plat::Paths::ResourceDir());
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
