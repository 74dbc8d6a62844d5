#pragma once

#include <filesystem>

// The settings file "vortle.vsc" in the data folder: the four options and
// the versus line-up, nine decimal lines.

std::filesystem::path SettingsPath();

// Reads the nine values into the game state and returns true; a number the
// file lacks, or one out of its range, takes its default (the file is then
// kept aside at the next save). When the file cannot be read, sets the
// defaults, writes them and returns false (the caller then draws the
// computer seats' strategies afresh).
bool LoadSettings();
// Saves the values, under the file's lock: those changed since this game
// last read or wrote the file go into the file as it is now, the rest are
// the file's (another game in the same home may have changed them) and come
// into the game state too.
void SaveSettings();
// The same when a versus game starts: the line-up on the screen goes into
// the file whole, changed or not.
void SaveSettingsWithLineUp();
