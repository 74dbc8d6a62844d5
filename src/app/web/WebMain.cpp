// The game in a browser page. The page (index.html, pre.js) has mounted the
// data folder from the browser's storage and set the folders the game uses
// before this runs; the pictures, sounds and faces are under /resources.

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/VortleApp.h"
#include "platform/Paths.h"
#include "platform/web/WebPlatform.h"
#include "state/GameState.h"

// The screen the game shows, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int vortle_screen_state() {
    return static_cast<int>(gameState.screenState);
}

int main(int argc, char** argv) {
    const std::filesystem::path resources = "/resources";
    if (const std::string problem = CheckResources(resources); !problem.empty()) {
        std::fprintf(stderr, "vortle: %s\n", problem.c_str());
        return 1;
    }
    // The page passes the path of a turn file the player opened.
    std::vector<std::string> args(argv, argv + argc);
    if (args.empty())
        args.push_back("vortle");
    args[0] = "vortle";
    plat::SetProcessArguments(args);
    static plat::WebPlatform platform(resources);
    plat::SetPlatform(&platform);
    // No fontconfig in a page: "Times" comes with the game.
    platform.GetCanvas().SetFontFile(plat::FontFace::Times, resources / "times.ttf");

    static CVortleApp app;
    if (!app.InitInstance())
        return 1;
    return platform.Run();
}
