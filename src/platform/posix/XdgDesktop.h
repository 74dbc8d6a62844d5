#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"

// How the POSIX system registers the game with a freedesktop.org desktop
// (XdgDesktop.cpp), in parts the tests reach.

namespace plat {

// Where the registration puts things, and what it registers.
struct XdgPlaces {
    std::filesystem::path executable;   // absolute path of the game's executable
    std::filesystem::path resourceDir;  // the resources that ship with it
    std::filesystem::path dataHome;     // $XDG_DATA_HOME
    // $XDG_DATA_DIRS: the data folders every user's desktop reads.
    std::vector<std::filesystem::path> systemDataDirs;
    // Left empty, the following come from the environment when needed.
    std::filesystem::path configHome;  // $XDG_CONFIG_HOME: mimeapps.list, user-dirs.dirs
    std::filesystem::path homeDir;     // the home folder user-dirs.dirs names as $HOME
};
// The places of the running program, every field filled in.
XdgPlaces CurrentXdgPlaces();

// The registration at the places given, its empty fields filled in from the
// environment now: when the marker asks for it (redo) or the registration is
// missing, registers the file types, the menu entry and the icon and writes
// the desktop note, provided the game runs from its own executable with its
// resources beside it. The work reads neither the environment nor the
// game's state, and may run on any thread.
DesktopRegistration XdgRegistration(const XdgPlaces& places);

// The desktop's list of default applications (mimeapps.list) with the
// application made the default for the MIME type, in the section "[Default
// Applications]": the line for the type is replaced or added, the rest of the
// list kept line for line.
std::string WithDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view application);
// The desktop folder named by the text of a user-dirs.dirs file (nullopt:
// no such file), as the session's shell reads it: XDG_DESKTOP_DIR with $HOME
// put in, else the home folder's "Desktop".
std::filesystem::path DesktopFolderFrom(const std::optional<std::string>& userDirs,
                                        const std::filesystem::path& home);

// Whether the game runs from an install whose desktop entry and file types
// the whole system already knows: its own data folder (the one holding its
// resources) has both and is one of the system data folders. Such a game
// writes no per-user copies.
bool InstalledSystemWide(const XdgPlaces& places);

// The desktop entry that opens a game file with an executable.
std::string DesktopEntryText(const std::filesystem::path& executable);
// The shared-mime-info package of the game's file types.
std::string MimePackageText();
// The desktop entry's Exec line for an executable: its path, quoted and
// escaped as desktop entries require, then %f.
std::string DesktopExecLine(const std::filesystem::path& executable);

}  // namespace plat
