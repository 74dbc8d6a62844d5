#pragma once

#include <filesystem>
#include <string>

#include "mail/MailSettings.h"
#include "storage/Publisher.h"

// The player's settings file, vortle.toml. Every key is optional; a missing
// file or key keeps the built-in default.
struct Config {
    // [display] scale: 0 for "auto", else a whole factor 1 to 4.
    int displayScale = 0;
    // [mail]: how mail leaves the machine.
    mail::MailSettings mail;
    // [publisher]: the publisher's mailboxes and web addresses.
    PublisherSettings publisher;
};

// Reads the file; on a bad file the defaults are returned and error says why.
// A bad value keeps that key's default and is reported in error too.
Config LoadConfig(const std::filesystem::path& file, std::string* error);

// Makes the mail and publisher settings the ones the game uses.
void ApplyConfig(const Config& config);
