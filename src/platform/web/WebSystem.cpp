// The browser's system: emscripten's POSIX file system, whose data folder
// (/data, see app/web/pre.js) lives in memory and in the browser's storage
// (IndexedDB), which every page (tab) of the site shares. Every save is
// stored there once the file is in place; a locked update reads the stored
// file, changes it and stores it in one transaction of that storage, which
// the updates of other pages wait for (web_platform.js). A page starts no programs, loads no
// modules, has no signals to hold a quit against and no desktop to register with; a web page opens
// in a new tab.

#include <emscripten.h>

#include <cerrno>

#include "platform/posix/PosixSystem.h"

extern "C" {
// Stores what changed in the data folder (without waiting for it).
void web_flush_data();
// Opens the update's transaction and reads the stored file into memory;
// suspends until then (Asyncify). 0: no browser storage to update.
int web_update_begin(const char* path);
// Stores what changed in that transaction, and ends it.
void web_update_end();
}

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
        if (saved && !updating_)
            web_flush_data();
        return saved;
    }
    bool UpdateFileAtomically(const std::filesystem::path& path, const FileChange& change,
                              FileAccess access) override {
        updating_ = web_update_begin(path.c_str()) != 0;
        const bool saved = PosixFileSystem::UpdateFileAtomically(path, change, access);
        const int error = errno;
        if (updating_) {
            updating_ = false;
            web_update_end();
        } else if (saved) {
            web_flush_data();
        }
        errno = error;
        return saved;
    }
    bool RemoveFile(const std::filesystem::path& path) override {
        const bool removed = PosixFileSystem::RemoveFile(path);
        if (removed)
            web_flush_data();
        return removed;
    }
    ProgramResult RunProgram(const Program&) override { return {}; }
    // emscripten's fsync copies the page's whole data folder to the browser's storage and
    // suspends the game until that is done: the update's transaction would end meanwhile (its
    // file then stored apart from what it read, and another tab's score lost), and this tab's
    // old copies of the files other tabs changed would go over theirs. The saves reach the
    // storage by the stores above, one transaction each.
    bool MakeDurable(int) override { return true; }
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

  private:
    // Within an update: its end stores the saves.
    bool updating_ = false;
};

}  // namespace

System& NativeSystem() {
    static WebSystem system;
    return system;
}

}  // namespace plat
