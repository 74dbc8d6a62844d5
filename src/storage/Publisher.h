#pragma once

#include <string>

// The publisher's mailboxes and web addresses: the top-scores submission,
// the game-summary copy, the web site and its downloads. They come from the
// [publisher] table of vortle.toml; the defaults sit under the reserved
// vortle.example domain.
struct PublisherSettings {
    std::string scoreMailbox = "scores@vortle.example";
    // Receives a blind copy of every game summary. Empty: nobody does.
    std::string statsMailbox;
    std::string publisherSiteUrl = "https://vortle.example/";
    // The site as named in help lines, without a scheme.
    std::string publisherSiteName = "vortle.example";
    std::string fastDownloadUrl = "https://vortle.example/pc/vt_fast.exe";
    std::string soundPackUrl = "https://vortle.example/pc/vt_pack1.exe";
    std::string topScoresPageUrl = "https://vortle.example/scores/top_scores.htm";
};

// The one copy the game reads; start-up fills it from the configuration.
inline PublisherSettings publisherSettings;
