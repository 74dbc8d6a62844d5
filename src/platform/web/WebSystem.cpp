// The browser's system: emscripten's POSIX file system, whose data folder
// (/data, see app/web/pre.js) lives in memory until it is copied to the
// browser's storage (IndexedDB). That copy is part of every save: it starts
// once the file is in place. A page starts no programs and has no signals to
// hold a quit against.

#include "platform/posix/PosixSystem.h"

extern "C" void web_flush_data();

namespace plat {

namespace {

class WebSystem : public PosixFileSystem {
  public:
    bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            FileAccess access) override {
        const bool saved = PosixFileSystem::SaveFileAtomically(path, bytes, access);
        if (saved)
            web_flush_data();
        return saved;
    }
    ProgramResult RunProgram(const Program&) override { return {}; }
    void StartQuitWatch() override {}
};

}  // namespace

System& NativeSystem() {
    static WebSystem system;
    return system;
}

}  // namespace plat
