#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Where the game's files live: shorthands for the folders of the system in
// use (plat::TheSystem(), platform/System.h), which says what each holds.
struct Paths {
    static std::filesystem::path ResourceDir();
    // The folder of the running executable (the current folder when the
    // system cannot say).
    static std::filesystem::path ExecutableDir();
    static std::filesystem::path HomeDir();
    static std::filesystem::path DataDir();
    // A file in the data folder; empty when there is no data folder.
    static std::filesystem::path DataFile(std::string_view name);
    static std::filesystem::path ConfigFile();
    // Where Xlib may keep its parsed table of compose sequences: "compose"
    // in the game's cache folder. Not created here; empty without a home.
    static std::filesystem::path ComposeCacheDir();
    static bool MakePrivateDir(const std::filesystem::path& dir);
    static std::filesystem::path EmailGameFile();
};

// A file name as the game prints it on standard error: every control
// character (C0 such as ESC and BEL, DEL, and C1, whether written in UTF-8 or
// as a lone byte) and every byte that is not UTF-8 as "\xNN", so that a
// hostile name cannot move the terminal's cursor, recolour it or ring it.
std::string PrintableName(std::string_view name);
inline std::string PrintableName(const std::string& name) {
    return PrintableName(std::string_view(name));
}
inline std::string PrintableName(const std::filesystem::path& path) {
    return PrintableName(std::string_view(path.string()));
}
// The same for a message of several lines: its line feeds stay.
std::string PrintableText(std::string_view text);

// A path as the game's UTF-8 text, and a path from such a text. Windows' library would read a
// plain string in the ANSI code page, so that a profile folder named "Zoë" became another
// folder; elsewhere, and for bytes that are no UTF-8, the bytes pass as they are.
std::string PathText(const std::filesystem::path& path);
std::filesystem::path PathFromText(std::string_view utf8);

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
