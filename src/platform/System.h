#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the game asks of the operating system beside its window: where its
// folders are, its small files read and saved in one step, a quit held off
// while a file is replaced, the programs it starts and the quit requests,
// its file types on the desktop, web pages, modules it loads, and the
// figures of its own process. One implementation a
// platform (platform/posix/ for Linux, platform/web/ for a browser page); the game reaches the one
// in use through TheSystem().
//
// Nothing here names a type of one system: errors are C error numbers
// (errno values: an implementation maps its own codes to them), access is
// FileAccess, paths are std::filesystem paths.

namespace plat {

// Who may read a file the game saves; only the user may write it.
enum class FileAccess {
    Private,  // the user alone: scores, settings, game files
    Shared,   // every user: the files the desktop reads (menu entry, file types)
};

// What reading one of the game's small files found.
enum class FileStatus {
    Read,        // a regular file, read whole
    Missing,     // nothing there
    Unreadable,  // there, but it may not be opened (permissions, a loop of links)
    Damaged,     // not a regular file (a pipe, a device, a folder), or over the size cap
};

struct SmallFile {
    FileStatus status = FileStatus::Missing;
    std::string bytes;  // the contents, when status is Read
    int error = 0;      // the error number of the failed open, when status is Unreadable
};

// Far above the largest file the game writes (a few kilobytes).
inline constexpr std::size_t kSmallFileCap = 1 << 20;

// What a locked update makes of a file from what is there now (its bytes,
// its absence, its damage): the bytes to save, or nothing to leave it as it is.
using FileChange = std::function<std::optional<std::string>(const SmallFile& now)>;

// A program to start: never through a shell, the arguments reach it as they
// are. It starts with the system's default signal handling, whatever the
// game has blocked or set.
struct Program {
    Program(std::vector<std::string> arguments = {}) : argv(std::move(arguments)) {}
    // argv[0] is the program: a path, or a name looked up on the search path.
    std::vector<std::string> argv;
    // Its standard input; without, it reads an empty input.
    const std::string* input = nullptr;
    // Takes its standard output piece by piece; without, the output is
    // dropped. Its errors are always dropped.
    std::function<void(const char* bytes, std::size_t count)> output;
    // How long the game waits for it. At the limit the program and
    // everything it started are ended; zero waits as long as it runs.
    std::chrono::milliseconds limit{0};
    // Started and left running (the user's browser): not bounded, not ended
    // with the game. With a limit, the game waits that long for it to end by
    // itself (a launcher that finds nothing to start ends at once, and says
    // so in its status), and leaves it running after; without, not at all.
    bool detach = false;
};

// How a program ended.
enum class ProgramEnd {
    NotStarted,  // it could not be started (not found, not runnable)
    Exited,      // it ended by itself, with an exit status
    Killed,      // a signal ended it
    TimedOut,    // it still ran at its limit, and was ended
    Detached,    // started and left running (still running at its limit)
};

struct ProgramResult {
    ProgramEnd end = ProgramEnd::NotStarted;
    // The exit status when Exited, the signal's number when Killed, the
    // error number (errno) when NotStarted, when known.
    int status = 0;
    // The exit status, or -1 when the program did not exit by itself.
    int ExitStatus() const { return end == ProgramEnd::Exited ? status : -1; }
};

// A shortcut note the desktop registration could not write, and where.
enum class NoteFolder { Desktop, StartMenu };
struct NoteFailure {
    NoteFolder folder = NoteFolder::Desktop;
    std::filesystem::path path;
};

// The desktop registration, ready to run: redo when the version marker asks
// for everything to be done again (else only what is missing is made),
// noteText the text of a shortcut note as stored. It reads nothing of the
// environment or of the game, and may run on any thread; it returns the notes
// it could not write.
using DesktopRegistration =
    std::function<std::vector<NoteFailure>(bool redo, const std::string& noteText)>;

// A loaded module (a shared library), as the system names it.
using Module = void*;

// Figures of the game's own process.
struct ProcessFigures {
    long peakKb = 0;      // the peak resident memory so far
    int libraries = 0;    // the shared libraries mapped now
    long long cpuUs = 0;  // the processor time used so far, every thread, user and system
};

class System {
  public:
    virtual ~System() = default;

    // ---- Folders ----
    // The running executable, absolute; empty when the system cannot say.
    virtual std::filesystem::path ExecutableFile() = 0;
    // Pictures, sounds and the font: beside the executable in a build tree,
    // or where an install put them.
    virtual std::filesystem::path ResourceDir() = 0;
    // The user's home folder; empty when there is none.
    virtual std::filesystem::path HomeDir() = 0;
    // The game's own data folder (top scores, settings, the version marker,
    // the kept turns), made private to the user when missing. Empty when
    // there is none, and when the folder there belongs to another user or
    // others may write to it: the game then saves nothing (said once on
    // standard error).
    virtual std::filesystem::path DataDir() = 0;
    // The data folder DataDir found and refused (another user's, or one that
    // others may write to), for the player to be told; empty when none was.
    virtual std::filesystem::path RefusedDataDir() = 0;
    // The user's configuration file, vortle.toml; empty without a home.
    virtual std::filesystem::path ConfigFile() = 0;
    // The game's folder for what can be made again (not created here);
    // empty without a home.
    virtual std::filesystem::path CacheDir() = 0;
    // The private file an e-mail game is written to before it is mailed:
    // in the user's private runtime folder, else (no runtime folder, or one
    // that another user owns or others may write to: said once on standard
    // error) in the data folder; empty when there is neither.
    virtual std::filesystem::path EmailGameFile() = 0;
    // Creates a folder (and its parents) private to the user, or makes an
    // existing one of the user's own private; whether it is there afterwards,
    // the user's own and private. A folder that belongs to someone else is
    // left as it is (false).
    virtual bool MakePrivateDir(const std::filesystem::path& dir) = 0;

    // ---- Files ----
    // Reads a file that anyone could have put in the game's place: opened
    // without blocking (a named pipe cannot stall the game), it must be a
    // regular file (a link to a device or a pipe is Damaged), read up to
    // maxBytes (a larger file is Damaged).
    virtual SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) = 0;
    // Replaces the file with the bytes in one step: written to a temporary
    // file in the same folder, flushed to the disk and put in the file's
    // place, so that a crash or a full disk mid-way leaves the old file
    // whole. A quit meanwhile waits for the file to be in place. False (the
    // old file left, no temporary file either, errno saying why) when a step
    // fails or the path is not absolute.
    virtual bool SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    FileAccess access) = 0;
    // A read-modify-write that another process (another instance of the
    // game) cannot cut into: under an exclusive lock on a lock file beside
    // the file (".<name>.lock", left in place), reads the file as
    // ReadSmallFile does, hands what it found to change and saves what
    // change returns as SaveFileAtomically does. Another update of the same
    // file waits for the lock. True when the change was saved or asked for
    // nothing; false (errno saying why) when the lock could not be taken or
    // the save failed.
    virtual bool UpdateFileAtomically(const std::filesystem::path& path, const FileChange& change,
                                      FileAccess access) = 0;
    // Removes what saves of this file that were cut short (the game killed
    // in mid-write) left behind: their temporary files in its folder. A
    // temporary file is named by the process that writes it, and only those
    // whose writer is gone are removed: another instance of the game may be
    // saving the same file at this moment.
    virtual void RemoveStaleTemporaries(const std::filesystem::path& path) = 0;
    // The same for every file in a folder of the game's own (one whose file
    // names are not known in advance, such as the kept turns).
    virtual void RemoveStaleTemporariesIn(const std::filesystem::path& folder) = 0;
    // Removes one of the game's files: true when it is gone (or was never
    // there), false (errno saying why) when it could not be removed. As
    // with a save, the browser's storage loses it too. Every system's
    // standard library can do it, so a system need not give its own.
    virtual bool RemoveFile(const std::filesystem::path& path);

    // ---- The user ----
    // The user's login name and the machine's name (for a default sender
    // address); never empty ("vortle", "localhost" when the system cannot say).
    virtual std::string LoginName() = 0;
    virtual std::string HostName() = 0;

    // ---- Programs ----
    // The file a program name stands for, as RunProgram finds it: a path, or
    // a name looked up on the search path; empty when none could be run.
    virtual std::filesystem::path FindProgram(const std::string& name) = 0;
    // Starts a program and, unless it is detached, waits for it at most its
    // limit. Nothing it starts outlives it: what is left of its processes
    // when it ends (in time or not) is ended too, processes that left its
    // group or session included, and so is all of it when the game ends,
    // however it ends. May be called from any thread.
    virtual ProgramResult RunProgram(const Program& program) = 0;

    // ---- The desktop ----
    // The registration of the game's file types (a game file opens the
    // game, a scores file shows its icon), its menu entry and the shortcut
    // notes, with what it needs from the environment read now, on the
    // calling thread. Empty when the system has no desktop to register with
    // (a browser page): then nothing is registered and no marker written.
    virtual DesktopRegistration PrepareDesktopRegistration() = 0;
    // Opens the address in the user's browser, left running; false when no
    // browser could be started (none installed, none the desktop knows of).
    // The address reaches the browser as it is, as one argument. It may wait
    // a few seconds for the desktop's answer.
    virtual bool OpenWebPage(const std::string& address) = 0;

    // ---- Modules ----
    // Loads a module from a file (or by a bare name, where the system looks
    // for it itself); nullptr, with the system's words in error, when it
    // cannot be loaded.
    virtual Module LoadModule(const std::filesystem::path& file, std::string* error) = 0;
    // A symbol of a loaded module; nullptr when it has none of that name.
    virtual void* FindSymbol(Module module, const char* name) = 0;
    virtual void UnloadModule(Module module) = 0;

    // ---- The process ----
    virtual ProcessFigures MeasureProcess() = 0;
    // Gives the calling thread a low priority (a search on a thread of its own), so that the
    // game's own thread goes first whenever both want the processor, yet one that a busy
    // processor still gives a turn soon (to stop, and to end with the process). False, nothing
    // changed, when the system refused or runs no threads of the game's (a browser page): the
    // system need not give its own.
    virtual bool LowerThisThreadsPriority();

    // ---- Quit ----
    // Lets the system's quit requests (a logout, a kill, Ctrl+C in the
    // terminal) end the game at once, wherever it is, after any file being
    // replaced is in place; nothing else is saved, as with Quit. Call once
    // at start-up, before any other thread starts.
    virtual void StartQuitWatch() = 0;
    // Holds off a quit asked for by the system until as many ReleaseQuit
    // calls have come; the save above holds it itself.
    virtual void HoldQuit() = 0;
    virtual void ReleaseQuit() = 0;
};

// The system the game runs on: the one SetSystem installed, else the
// build's own (NativeSystem). Safe to call from any thread.
System& TheSystem();
// Installs a system (a test's recording one); nullptr goes back to the
// build's own. Call it while no other thread uses the system.
void SetSystem(System* system);
// The build's own implementation, defined by the platform's files.
System& NativeSystem();

// Holds off a quit for as long as it lives.
class QuitHold {
  public:
    QuitHold() : system_(TheSystem()) { system_.HoldQuit(); }
    ~QuitHold() { system_.ReleaseQuit(); }
    QuitHold(const QuitHold&) = delete;
    QuitHold& operator=(const QuitHold&) = delete;

  private:
    System& system_;
};

}  // namespace plat
