#pragma once

#include <filesystem>
#include <string>

// The player's settings file, vortle.toml. Every key is optional; a missing
// file or key keeps the built-in default.
struct Config {
    // [display] scale: 0 for "auto", else a whole factor 1 to 4.
    int displayScale = 0;
};

// Reads the file; on a bad file the defaults are returned and error says why.
Config LoadConfig(const std::filesystem::path& file, std::string* error);
