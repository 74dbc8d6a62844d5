#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/System.h"

// The game's place on the desktop: its file types, its menu entry and icon,
// the shortcut notes (done by the system: plat::System::
// PrepareDesktopRegistration), the version marker that decides when to do
// it again, and the browser.

inline constexpr int kIntegrationVersion = 103;

// The version marker "vt_ver.dat" in the data folder: returns 1 when the
// integration must be (re)done, 0 otherwise; leaves the marker at 103. A
// marker that is there but cannot be read is left as it is (said on
// standard error) and gives 0. 0, and no marker, on a system without a
// desktop to register with.
int CheckIntegrationVersion();

// Registers with the desktop when the marker asks for it or the
// registration is missing, and shows what could not be done in message
// boxes. The marker is written last, so that a registration cut short is
// done again at the next start. Waits until everything is in place.
void SetUpSystemIntegration();

// At start-up, once the first frame is on the screen: the same registration
// away from the window's thread (Platform::RunInBackground), so that the
// window stays live; what could not be done is said in message boxes
// afterwards. The marker "vt_ver.dat" in the data folder is the last file
// it writes.
void StartSystemIntegration();

// What the registration could not do, for a message box.
struct IntegrationNotice {
    std::string text;
    std::string caption;
};
// The registration given, with the marker at the path given and the note's
// text: shows nothing, returns what it could not do. Reads neither the
// environment nor the game's state, and may run on any thread.
std::vector<IntegrationNotice> RegisterWithDesktop(const plat::DesktopRegistration& registration,
                                                   const std::filesystem::path& marker,
                                                   const std::string& noteText);
// RegisterWithDesktop, each notice in a message box.
void SetUpSystemIntegrationWith(const plat::DesktopRegistration& registration,
                                const std::filesystem::path& marker);
// The marker's place: "vt_ver.dat" in the data folder.
std::filesystem::path IntegrationMarkerFile();

// The five-piece text of the shortcut note, as stored (CR LF line breaks).
std::string ShortcutNoteText();

// Starts the browser on an address; returns 1 when it was started, else 0.
int OpenWebPage(const std::string& address);
