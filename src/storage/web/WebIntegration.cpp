// The game's place in a browser: no file types, menu entry or desktop note
// to register, no programs to run; a web page opens in a new tab.

#include <emscripten.h>

#include "storage/Integration.h"

namespace {

// Returns 1 when the browser opened the page (a blocked pop-up gives 0).
EM_JS(int, web_open_page, (const char* address), {
    var opened = window.open(UTF8ToString(address), '_blank');
    if (!opened)
        return 0;
    opened.opener = null;
    return 1;
});

}  // namespace

int CheckIntegrationVersion() {
    return 0;
}

void SetUpSystemIntegration() {}

void StartSystemIntegration() {}

int OpenWebPage(const std::string& address) {
    return web_open_page(address.c_str());
}
