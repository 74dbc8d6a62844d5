#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Where the game's files live.
struct Paths {
    // Pictures, sounds and the font, beside the executable: bin/resources in
    // a build tree, or <data folder>/vortle/resources in an install (share/
    // beside bin/ unless the build chose another data folder).
    static std::filesystem::path ResourceDir();
    // The folder of the running executable.
    static std::filesystem::path ExecutableDir();
    // The user's home folder: $HOME when it holds an absolute path, else the
    // one the user database gives when that folder exists; empty otherwise.
    static std::filesystem::path HomeDir();
    // $XDG_DATA_HOME/vortle (default ~/.local/share/vortle), created with mode
    // 0700 when missing. Top scores and settings live here. Empty when there
    // is no home folder: the game then saves nothing (said once on stderr).
    static std::filesystem::path DataDir();
    // A file in the data folder; empty when there is no data folder.
    static std::filesystem::path DataFile(std::string_view name);
    // $XDG_CONFIG_HOME/vortle/vortle.toml (default ~/.config/vortle/vortle.toml);
    // empty without a home folder.
    static std::filesystem::path ConfigFile();
    // $XDG_CACHE_HOME/vortle/compose (default ~/.cache/vortle/compose): where
    // Xlib may keep its parsed table of compose sequences. Not created here;
    // empty without a home folder.
    static std::filesystem::path ComposeCacheDir();
    // Creates a folder (and its parents) private to the user, or makes an
    // existing one of the user's own private; whether it exists afterwards.
    static bool MakePrivateDir(const std::filesystem::path& dir);
    // The private file an e-mail game is written to before it is mailed:
    // $XDG_RUNTIME_DIR/vortle/email.vtl, else inside the data folder (empty
    // when there is neither).
    static std::filesystem::path EmailGameFile();
};

// The command line as one string, each argument in double quotes, the program
// path first, separated by single blanks. An argument holding a double quote
// cannot be quoted so: it and the arguments after it are left out.
std::string BuildCommandLine(const std::vector<std::string>& args);

// The process command line in that form, kept once at start-up.
const std::string& ProcessCommandLine();
void SetProcessCommandLine(std::string line);
// The process command line built from the program's arguments; an argument
// (after the program path) that the line had to leave out for its double
// quote is kept as RefusedProcessArgument, so that the game can say why it
// did not open it.
void SetProcessArguments(const std::vector<std::string>& args);
// The program's arguments as SetProcessArguments was given them (empty after
// SetProcessCommandLine).
const std::vector<std::string>& ProcessArguments();
const std::string& RefusedProcessArgument();

}  // namespace plat
