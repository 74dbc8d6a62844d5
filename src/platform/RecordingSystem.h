#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/System.h"

// A system for tests, after the headless platform's model: the folders and
// files are the build's own system's (the tests' private homes), while the
// web pages to open and the threads' priorities are recorded, the programs
// it is asked to start answered with the result the test chose, and the
// desktop registrations register nothing. Install it with SetSystem(&recording), and
// SetSystem(nullptr) when done. Where the environment does not name the user's
// folders (Windows: the shell does), a test places them below a home of its
// own with PlaceFoldersUnder.

namespace plat {

class RecordingSystem : public System {
  public:
    // Every program answers this (default: exited with status 0).
    ProgramResult answer{ProgramEnd::Exited, 0};
    // What OpenWebPage answers.
    bool browserStarts = true;

    // The pages opened, in order.
    std::vector<std::string> Pages() const;
    // How many threads asked for a lower priority (recorded, not given).
    int LoweredThreads() const;

    // The user's folders below home, laid out as Windows' under a profile: the
    // data folder (made when missing, as the real system does) and the
    // configuration file in home\AppData\Roaming\Vortle, the cache folder and
    // the private e-mail game file in home\AppData\Local\Vortle. An empty home
    // gives the build's own system's folders again.
    void PlaceFoldersUnder(const std::filesystem::path& home) { home_ = home; }

    ProgramResult RunProgram(const Program& program) override;
    bool OpenWebPage(const std::string& address) override;
    // The registration registers nothing.
    DesktopRegistration PrepareDesktopRegistration() override;

    std::filesystem::path ExecutableFile() override { return real_.ExecutableFile(); }
    std::filesystem::path ResourceDir() override { return real_.ResourceDir(); }
    std::filesystem::path HomeDir() override;
    std::filesystem::path DataDir() override;
    std::filesystem::path RefusedDataDir() override;
    std::filesystem::path ConfigFile() override;
    std::filesystem::path CacheDir() override;
    std::filesystem::path EmailGameFile() override;
    bool MakePrivateDir(const std::filesystem::path& dir) override {
        return real_.MakePrivateDir(dir);
    }
    SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) override {
        return real_.ReadSmallFile(path, maxBytes);
    }
    bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            FileAccess access) override {
        return real_.SaveFileAtomically(path, bytes, access);
    }
    bool UpdateFileAtomically(const std::filesystem::path& path, const FileChange& change,
                              FileAccess access) override {
        return real_.UpdateFileAtomically(path, change, access);
    }
    void RemoveStaleTemporaries(const std::filesystem::path& path) override {
        real_.RemoveStaleTemporaries(path);
    }
    void RemoveStaleTemporariesIn(const std::filesystem::path& folder) override {
        real_.RemoveStaleTemporariesIn(folder);
    }
    bool RemoveFile(const std::filesystem::path& path) override { return real_.RemoveFile(path); }
    Module LoadModule(const std::filesystem::path& file, std::string* error) override {
        return real_.LoadModule(file, error);
    }
    void* FindSymbol(Module module, const char* name) override {
        return real_.FindSymbol(module, name);
    }
    void UnloadModule(Module module) override { real_.UnloadModule(module); }
    ProcessFigures MeasureProcess() override { return real_.MeasureProcess(); }
    bool LowerThisThreadsPriority() override;
    std::filesystem::path FindProgram(const std::string& name) override {
        return real_.FindProgram(name);
    }
    std::string LoginName() override { return real_.LoginName(); }
    std::string HostName() override { return real_.HostName(); }
    void StartQuitWatch() override {}
    void HoldQuit() override { real_.HoldQuit(); }
    void ReleaseQuit() override { real_.ReleaseQuit(); }

  private:
    // The game's folder below the roaming (or local) application data, made when missing.
    std::filesystem::path OwnFolder(bool roaming);

    System& real_ = NativeSystem();
    std::filesystem::path home_;
    mutable std::mutex mutex_;
    std::vector<std::string> pages_;
    int loweredThreads_ = 0;
};

}  // namespace plat
