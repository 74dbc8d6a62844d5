#pragma once

#include <filesystem>

// The settings file "vortle.vsc" in the data folder: the four options and
// the versus line-up, nine decimal lines.

std::filesystem::path SettingsPath();

// Reads the nine values into the game state; when the file cannot be read,
// sets the defaults, writes them and re-draws the computer seats' strategies.
void LoadSettings();
// Writes the nine values, replacing the file.
void SaveSettings();
