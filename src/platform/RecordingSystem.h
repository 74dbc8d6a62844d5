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
// SetSystem(nullptr) when done.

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

    ProgramResult RunProgram(const Program& program) override;
    bool OpenWebPage(const std::string& address) override;
    // The registration registers nothing.
    DesktopRegistration PrepareDesktopRegistration() override;

    std::filesystem::path ExecutableFile() override { return real_.ExecutableFile(); }
    std::filesystem::path ResourceDir() override { return real_.ResourceDir(); }
    std::filesystem::path HomeDir() override { return real_.HomeDir(); }
    std::filesystem::path DataDir() override { return real_.DataDir(); }
    std::filesystem::path RefusedDataDir() override { return real_.RefusedDataDir(); }
    std::filesystem::path ConfigFile() override { return real_.ConfigFile(); }
    std::filesystem::path CacheDir() override { return real_.CacheDir(); }
    std::filesystem::path EmailGameFile() override { return real_.EmailGameFile(); }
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
    System& real_ = NativeSystem();
    mutable std::mutex mutex_;
    std::vector<std::string> pages_;
    int loweredThreads_ = 0;
};

}  // namespace plat
