#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The game's place on the desktop: its file types, its menu entry and icon,
// the desktop note, and the browser.

inline constexpr int kIntegrationVersion = 103;

// The version marker "vt_ver.dat" in the data folder: returns 1 when the
// integration must be (re)done, 0 otherwise; leaves the marker at 103. A
// marker that is there but cannot be read is left as it is (said on
// standard error) and gives 0.
int CheckIntegrationVersion();

// At start-up: when the marker asks for it or the registration is missing,
// registers the file types, the menu entry and the icon and writes the
// desktop note, provided the game runs from its own executable with its
// resources beside it.
void SetUpSystemIntegration();

// Where SetUpSystemIntegration puts things, and what it registers.
struct IntegrationPlaces {
    std::filesystem::path executable;   // absolute path of the game's executable
    std::filesystem::path resourceDir;  // the resources that ship with it
    std::filesystem::path dataHome;     // $XDG_DATA_HOME
    // $XDG_DATA_DIRS: the data folders every user's desktop reads.
    std::vector<std::filesystem::path> systemDataDirs;
};
// The places of the running program.
IntegrationPlaces CurrentIntegrationPlaces();
// SetUpSystemIntegration with the places given.
void SetUpSystemIntegrationAt(const IntegrationPlaces& places);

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

// Runs a program found on PATH with an argument vector (never a shell) and
// waits for it. Returns its exit status, or -1 when it could not be started
// or was killed. With output, its standard output is collected there; with
// input, those bytes are its standard input (else /dev/null).
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
               const std::string* input = nullptr);
