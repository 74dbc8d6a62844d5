// The game in a browser page. The page (index.html, pre.js) has mounted the
// data folder from the browser's storage and set the folders the game uses
// before this runs; the pictures, sounds and faces are under /resources.

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/VortleApp.h"
#include "email/GameRecord.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/web/WebPlatform.h"
#include "state/GameState.h"
#include "storage/Scores.h"

// The screen the game shows: the page asks before a pasted turn ends a game
// in play, and its tests follow the game by it.
extern "C" EMSCRIPTEN_KEEPALIVE int vortle_screen_state() {
    return static_cast<int>(gameState.screenState);
}

// Whether the text the player pasted, which the page put in /tmp/pasted.vtl,
// holds an e-mail game the game would open (pasted text is not a turn more
// often than it is).
extern "C" EMSCRIPTEN_KEEPALIVE int vortle_pasted_is_turn() {
    const plat::SmallFile file =
        plat::TheSystem().ReadSmallFile("/tmp/pasted.vtl", plat::kSmallFileCap);
    std::string reason;
    return file.status == plat::FileStatus::Read && ReadEmailGameText(file.bytes, &reason);
}

namespace {

plat::WebPlatform* page = nullptr;

}  // namespace

// Another page (tab) of the site stored some of the game's files, which the
// page has taken into memory: the top scores are read again, between two of
// the game's events, and the top-scores page shows them.
extern "C" EMSCRIPTEN_KEEPALIVE void vortle_stored_files_changed() {
    if (!page)
        return;
    page->Post([](plat::WindowHandler&) {
        ReadTopScoresFile();
        if (gameState.screenState == ScreenState::TopScores)
            plat::ThePlatform().RedrawWindow(plat::kRedrawErase);
    });
}

namespace {

// The turn the page started the game with is open: ?open=turn goes back into
// the address (pre.js took it out, so that a file refused is not opened
// again), and a reload opens the turn again.
EM_JS(void, web_keep_turn_open, (), {
    if (Module.vortleTurn)
        history.replaceState({vortleTurn : Module.vortleTurn}, "",
                             location.pathname + (location.search ? location.search + "&" : "?") +
                                 "open=turn" + location.hash);
});

}  // namespace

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
    page = &platform;
    // No fontconfig in a page: "Times" comes with the game.
    platform.GetCanvas().SetFontFile(plat::FontFace::Times, resources / "times.ttf");

    static CVortleApp app;
    if (!app.InitInstance())
        return 1;
    if (gameState.screenState == ScreenState::EmailOpened)
        web_keep_turn_open();
    return platform.Run();
}
