#pragma once

#include <mutex>

#include "platform/System.h"

// The system of Linux and the other POSIX systems, with the freedesktop.org
// folders ($XDG_DATA_HOME and the others): the files are replaced with
// rename(2), locked with flock(2). The browser's system (platform/web/)
// builds on its files, its file system being emscripten's POSIX one.

namespace plat {

// What a folder of the game's is, once made where it was missing.
enum class FolderState {
    Private,   // a folder of the user's own, private to the user (made so if need be)
    Foreign,   // another user's, or one that others may write to: not to be used
    Unusable,  // not there and not made, or not a folder
};
FolderState PrepareFolder(const std::filesystem::path& dir);

// The folders, the files and the quit hold (PosixSystem.cpp).
class PosixFileSystem : public System {
  public:
    std::filesystem::path ExecutableFile() override;
    std::filesystem::path ResourceDir() override;
    std::filesystem::path HomeDir() override;
    std::filesystem::path DataDir() override;
    std::filesystem::path RefusedDataDir() override;
    std::filesystem::path ConfigFile() override;
    std::filesystem::path CacheDir() override;
    std::filesystem::path EmailGameFile() override;
    bool MakePrivateDir(const std::filesystem::path& dir) override;

    SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) override;
    bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            FileAccess access) override;
    bool UpdateFileAtomically(const std::filesystem::path& path, const FileChange& change,
                              FileAccess access) override;
    void RemoveStaleTemporaries(const std::filesystem::path& path) override;
    void RemoveStaleTemporariesIn(const std::filesystem::path& folder) override;

    void HoldQuit() override;
    void ReleaseQuit() override;

    std::string LoginName() override;
    std::string HostName() override;

  protected:
    // Makes what was written to the open file, or a folder's new entry, last through a power
    // cut (fsync(2)) before a save counts as done.
    virtual bool MakeDurable(int fd);

  private:
    std::mutex refusedMutex_;
    std::filesystem::path refusedDataDir_;
};

// With the programs (PosixPrograms.cpp), the quit signals
// (PosixQuitSignals.cpp), the freedesktop.org desktop (XdgDesktop.cpp), the
// modules and the process's figures (PosixProcess.cpp).
class PosixSystem : public PosixFileSystem {
  public:
    ProgramResult RunProgram(const Program& program) override;
    std::filesystem::path FindProgram(const std::string& name) override;
    void StartQuitWatch() override;
    DesktopRegistration PrepareDesktopRegistration() override;
    bool OpenWebPage(const std::string& address) override;
    Module LoadModule(const std::filesystem::path& file, std::string* error) override;
    void* FindSymbol(Module module, const char* name) override;
    void UnloadModule(Module module) override;
    ProcessFigures MeasureProcess() override;
    bool LowerThisThreadsPriority() override;
};

// Held while a file is being replaced; the quit signals' watcher takes it
// and keeps it, so that no file is half written when the process ends.
std::recursive_mutex& PosixQuitMutex();

}  // namespace plat
