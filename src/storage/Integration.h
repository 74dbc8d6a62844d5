#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's place on the desktop: its file types, its menu entry and icon,
// the desktop note, and the browser.

inline constexpr int kIntegrationVersion = 103;

// The version marker "vt_ver.dat" in the data folder: returns 1 when the
// integration must be (re)done, 0 otherwise; leaves the marker at 103. A
// marker that is there but cannot be read is left as it is (said on
// standard error) and gives 0.
int CheckIntegrationVersion();

// When the marker asks for it or the registration is missing, registers the
// file types, the menu entry and the icon and writes the desktop note,
// provided the game runs from its own executable with its resources beside
// it. The marker is written last, so that a registration cut short is done
// again at the next start. Waits until everything is in place.
void SetUpSystemIntegration();

// At start-up, once the first frame is on the screen: the same registration
// away from the window's thread (Platform::RunInBackground), so that the
// window stays live; what could not be done is said in message boxes
// afterwards. The marker "vt_ver.dat" in the data folder is the last file
// it writes.
void StartSystemIntegration();

// Where the registration puts things, and what it registers.
struct IntegrationPlaces {
    std::filesystem::path executable;   // absolute path of the game's executable
    std::filesystem::path resourceDir;  // the resources that ship with it
    std::filesystem::path dataHome;     // $XDG_DATA_HOME
    // $XDG_DATA_DIRS: the data folders every user's desktop reads.
    std::vector<std::filesystem::path> systemDataDirs;
    // Left empty, the following come from the environment when needed.
    std::filesystem::path configHome;  // $XDG_CONFIG_HOME: mimeapps.list, user-dirs.dirs
    std::filesystem::path homeDir;     // the home folder user-dirs.dirs names as $HOME
    std::filesystem::path markerFile;  // the version marker
    std::string noteText;              // the desktop note
};
// The places of the running program, every field filled in.
IntegrationPlaces CurrentIntegrationPlaces();

// What the registration could not do, for a message box.
struct IntegrationNotice {
    std::string text;
    std::string caption;
};
// The registration with the places given; shows nothing, returns what it
// could not do. With every field of places filled in, it reads neither the
// environment nor the game's state, and may run on any thread.
std::vector<IntegrationNotice> RegisterWithDesktop(const IntegrationPlaces& places);
// RegisterWithDesktop, each notice in a message box.
void SetUpSystemIntegrationAt(const IntegrationPlaces& places);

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
bool InstalledSystemWide(const IntegrationPlaces& places);

// The desktop entry that opens a game file with an executable.
std::string DesktopEntryText(const std::filesystem::path& executable);
// The shared-mime-info package of the game's file types.
std::string MimePackageText();

// The five-piece text of the desktop note, as stored (CR LF line breaks).
std::string ShortcutNoteText();
// The desktop entry's Exec line for an executable: its path, quoted and
// escaped as desktop entries require, then %f.
std::string DesktopExecLine(const std::filesystem::path& executable);

// Starts the browser on an address with xdg-open; returns 1 when it was
// started, else 0.
int OpenWebPage(const std::string& address);
