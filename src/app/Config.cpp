#include "app/Config.h"

#include <toml++/toml.h>

namespace {

// The text keys of the file and the setting each one fills.
struct TextKey {
    const char* table;
    const char* key;
    std::string& (*field)(Config&);
};
const TextKey kTextKeys[] = {
    {"mail", "transport", [](Config& c) -> std::string& { return c.mail.transport; }},
    {"mail", "from", [](Config& c) -> std::string& { return c.mail.from; }},
    {"mail", "smtp_url", [](Config& c) -> std::string& { return c.mail.smtpUrl; }},
    {"mail", "smtp_user", [](Config& c) -> std::string& { return c.mail.smtpUser; }},
    {"mail", "smtp_password_command",
     [](Config& c) -> std::string& { return c.mail.smtpPasswordCommand; }},
    {"mail", "sendmail_command", [](Config& c) -> std::string& { return c.mail.sendmailCommand; }},
    {"publisher", "score_mailbox",
     [](Config& c) -> std::string& { return c.publisher.scoreMailbox; }},
    {"publisher", "stats_mailbox",
     [](Config& c) -> std::string& { return c.publisher.statsMailbox; }},
    {"publisher", "site_url",
     [](Config& c) -> std::string& { return c.publisher.publisherSiteUrl; }},
    {"publisher", "site_name",
     [](Config& c) -> std::string& { return c.publisher.publisherSiteName; }},
    {"publisher", "fast_download_url",
     [](Config& c) -> std::string& { return c.publisher.fastDownloadUrl; }},
    {"publisher", "sound_pack_url",
     [](Config& c) -> std::string& { return c.publisher.soundPackUrl; }},
    {"publisher", "top_scores_page_url",
     [](Config& c) -> std::string& { return c.publisher.topScoresPageUrl; }},
};

// Keeps the first problem found; one report is enough.
void Report(std::string* error, const std::filesystem::path& file, const std::string& text) {
    if (error && error->empty())
        *error = file.string() + ": " + text;
}

void ReadTextKeys(const toml::table& table, const std::filesystem::path& file, Config* config,
                  std::string* error) {
    for (const TextKey& key : kTextKeys) {
        auto node = table[key.table][key.key];
        if (!node)
            continue;
        if (auto text = node.value<std::string>()) {
            key.field(*config) = *text;
        } else {
            Report(error, file,
                   std::string("[") + key.table + "] " + key.key + " must be a text in quotes");
        }
    }
    if (!config->mail.transport.empty() && !mail::IsTransportName(config->mail.transport)) {
        Report(error, file, "[mail] transport must be \"smtp\", \"sendmail\" or \"compose\"");
        config->mail.transport.clear();
    }
    // A password never belongs in a file: only a command that prints it.
    if (table["mail"]["smtp_password"])
        Report(error, file,
               "[mail] smtp_password is not read; name a program that prints the password in "
               "smtp_password_command");
}

}  // namespace

void ApplyConfig(const Config& config) {
    mail::settings = config.mail;
    publisherSettings = config.publisher;
}

Config LoadConfig(const std::filesystem::path& file, std::string* error) {
    Config config;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return config;
    toml::table table;
#if TOML_EXCEPTIONS
    try {
        table = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        if (error)
            *error = file.string() + ": " + std::string(e.description());
        return Config{};
    }
#else
    toml::parse_result parsed = toml::parse_file(file.string());
    if (!parsed) {
        if (error)
            *error = file.string() + ": " + std::string(parsed.error().description());
        return Config{};
    }
    table = std::move(parsed).table();
#endif
    ReadTextKeys(table, file, &config, error);
    auto scale = table["display"]["scale"];
    if (auto text = scale.value<std::string>()) {
        if (*text != "auto")
            Report(error, file, "[display] scale must be \"auto\" or 1 to 4");
    } else if (auto number = scale.value<int64_t>()) {
        if (*number >= 1 && *number <= 4) {
            config.displayScale = static_cast<int>(*number);
        } else {
            Report(error, file, "[display] scale must be \"auto\" or 1 to 4");
        }
    }
    return config;
}
