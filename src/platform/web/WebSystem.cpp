// The browser's system: emscripten's POSIX file system, whose data folder
// (/data, see app/web/pre.js) lives in memory until it is copied to the
// browser's storage (IndexedDB). That copy is part of every save: it starts
// once the file is in place. A page starts no programs, loads no modules, has
// no signals to hold a quit against and no desktop to register with; a web
// page opens in a new tab.

#include <emscripten.h>

#include "platform/posix/PosixSystem.h"

extern "C" void web_flush_data();

namespace plat {

namespace {

// Returns 1 when the browser opened the page (a blocked pop-up gives 0).
EM_JS(int, web_open_page, (const char* address), {
    var opened = window.open(UTF8ToString(address), '_blank');
    if (!opened)
        return 0;
    opened.opener = null;
    return 1;
});

class WebSystem : public PosixFileSystem {
  public:
    bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            FileAccess access) override {
        const bool saved = PosixFileSystem::SaveFileAtomically(path, bytes, access);
        if (saved)
            web_flush_data();
        return saved;
    }
    bool RemoveFile(const std::filesystem::path& path) override {
        const bool removed = PosixFileSystem::RemoveFile(path);
        if (removed)
            web_flush_data();
        return removed;
    }
    ProgramResult RunProgram(const Program&) override { return {}; }
    std::filesystem::path FindProgram(const std::string&) override { return {}; }
    void StartQuitWatch() override {}
    DesktopRegistration PrepareDesktopRegistration() override { return {}; }
    bool OpenWebPage(const std::string& address) override {
        return web_open_page(address.c_str()) != 0;
    }
    Module LoadModule(const std::filesystem::path&, std::string* error) override {
        if (error)
            *error = "a page loads no modules";
        return nullptr;
    }
    void* FindSymbol(Module, const char*) override { return nullptr; }
    void UnloadModule(Module) override {}
    ProcessFigures MeasureProcess() override { return {}; }
};

}  // namespace

System& NativeSystem() {
    static WebSystem system;
    return system;
}

}  // namespace plat
