/*
 * Turns the player's TOML settings file into a Config and, as a separate step, puts its mail and
 * publisher parts into effect. LoadConfig reads the bytes, parses them and hands the table to
 * ReadTextKeys and then ReadDisplayKeys, which replace defaults with the values they find. One bad
 * key does not stop the others from being read: Complain appends each report to the same error
 * string. A file that cannot be read or parsed gives plain defaults instead. Loading alone touches
 * neither mail::settings nor publisherSettings; that is left to ApplyConfig.
 */
#include "app/Config.h"

#include <toml++/toml.h>

#include <cstring>

#include "mail/MailSettings.h"
#include "storage/FileStore.h"

namespace {

// Adds one line to the report of a bad file: the file, the line where the
// parser knows it, and what is wrong.
void Complain(std::string* error, const std::filesystem::path& file,
              const toml::source_region& where, std::string_view what) {
    // A caller that wants no report passes null; the values are handled the same either way.
    if (!error)
        return;
    // Reports pile up, one to a line, behind whatever text the caller left in the string. One of
    // them reads like "vortle.toml:7: [display] scale must be ...".
    if (!error->empty())
        *error += '\n';
    *error += file.string();
    // Lines count from 1 in toml++, so 0 means no position is known, as with the empty region
    // LoadConfig passes for an unreadable file.
    if (where.begin.line > 0)
        *error += ":" + std::to_string(where.begin.line);
    *error += ": ";
    *error += what;
}

// The text keys of the file and the setting each one fills.
struct TextKey {
    const char* table;
    const char* key;
    // Returns a reference into the Config passed in, so one loop can assign to any setting. The
    // table's lambdas capture nothing, which lets them convert to this plain function pointer.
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

// The table of that name, or null (reported) when the key holds something else.
const toml::table* Section(const toml::table& table, const char* name,
                           const std::filesystem::path& file, std::string* error) {
    const toml::node* node = table.get(name);
    if (!node)
        return nullptr;
    if (!node->is_table()) {
        Complain(error, file, node->source(), std::string("[") + name + "] must be a table");
        return nullptr;
    }
    return node->as_table();
}

void ReadTextKeys(const toml::table& table, const std::filesystem::path& file, Config* config,
                  std::string* error) {
    // Both tables are looked up before the loop, so a [mail] that is not a table is reported once
    // and not again for each of its keys.
    const toml::table* mailSection = Section(table, "mail", file, error);
    const toml::table* publisherSection = Section(table, "publisher", file, error);
    for (const TextKey& key : kTextKeys) {
        // Any name but "mail" falls to the publisher table, so a row for a third table needs a new
        // case here.
        const toml::table* section =
            std::strcmp(key.table, "mail") == 0 ? mailSection : publisherSection;
        const toml::node* node = section ? section->get(key.key) : nullptr;
        if (!node)
            continue;
        // value_exact does not convert: smtp_user = 5 is reported, not stored as the text "5".
        if (auto text = node->value_exact<std::string>()) {
            key.field(*config) = *text;
        } else {
            Complain(error, file, node->source(),
                     std::string("[") + key.table + "] " + key.key + " must be a text in quotes");
        }
    }
    // The branch uses mailSection without a test, so the built-in transport must stay empty or
    // valid; only then does a bad name prove that the key was in the file.
    if (!config->mail.transport.empty() && !mail::IsTransportName(config->mail.transport)) {
        Complain(error, file, mailSection->get("transport")->source(),
                 "[mail] transport must be \"smtp\", \"sendmail\" or \"compose\"");
        config->mail.transport.clear();
    }
    // Nor in the server's address, where the send refuses it (and says so
    // in the failure's box); the address is kept for that.
    if (mail::UrlHasCredentials(config->mail.smtpUrl))
        Complain(error, file, mailSection->get("smtp_url")->source(),
                 "[mail] smtp_url holds a user name or a password, which the game does not send; "
                 "give the user name as smtp_user and name a program that prints the password in "
                 "smtp_password_command");
    // A password never belongs in a file: only a command that prints it.
    if (const toml::node* password = mailSection ? mailSection->get("smtp_password") : nullptr)
        Complain(error, file, password->source(),
                 "[mail] smtp_password is not read; name a program that prints the password in "
                 "smtp_password_command");
}

// A key of the wrong type is reported like a value out of range; the default
// stays.
void ReadDisplayKeys(const toml::table& table, const std::filesystem::path& file, Config* config,
                     std::string* error) {
    const toml::table* display = Section(table, "display", file, error);
    const toml::node* scale = display ? display->get("scale") : nullptr;
    if (!scale)
        return;
    // At most one of the two holds a value. 3 sets the scale to 3, "auto" leaves the 0 already
    // there, and 5, 2.0 or "3" in quotes are reported.
    const auto text = scale->value_exact<std::string>();
    const auto number = scale->value_exact<int64_t>();
    if (number && *number >= 1 && *number <= 4) {
        config->displayScale = static_cast<int>(*number);
    } else if (!text || *text != "auto") {
        Complain(error, file, scale->source(), "[display] scale must be \"auto\" or 1 to 4");
    }
}

}  // namespace

// displayScale is not passed on here, so whoever loads the file has to use it itself.
void ApplyConfig(const Config& config) {
    mail::settings = config.mail;
    publisherSettings = config.publisher;
}

Config LoadConfig(const std::filesystem::path& file, std::string* error) {
    Config config;
    const SmallFile read = ReadSmallFile(file);
    // Having no settings file is an ordinary case, so error stays untouched.
    if (read.status == FileStatus::Missing)
        return config;
    if (read.status != FileStatus::Read) {
        Complain(error, file, toml::source_region{},
                 read.status == FileStatus::Unreadable ? std::strerror(read.error)
                                                       : "not a regular file of at most 1 MB");
        return config;
    }
    toml::table table;
#if TOML_EXCEPTIONS
    // Depending on how toml++ is built, a bad file throws or comes back as a failed result; both
    // branches report it alike and return defaults.
    try {
        table = toml::parse(read.bytes, file.string());
    } catch (const toml::parse_error& e) {
        Complain(error, file, e.source(), e.description());
        return Config{};
    }
#else
    toml::parse_result parsed = toml::parse(read.bytes, file.string());
    if (!parsed) {
        Complain(error, file, parsed.error().source(), parsed.error().description());
        return Config{};
    }
    table = std::move(parsed).table();
#endif
    ReadTextKeys(table, file, &config, error);
    ReadDisplayKeys(table, file, &config, error);
    return config;
}
