#pragma once

#include <filesystem>

// The settings file "vortle.vsc" in the data folder: the four options and
// the versus line-up, nine decimal lines.

std::filesystem::path SettingsPath();

// Reads the nine values into the game state and returns true; when the file
// cannot be read, sets the defaults, writes them and returns false (the
// caller then draws the computer seats' strategies afresh).
bool LoadSettings();
// Writes the nine values, replacing the file.
void SaveSettings();
