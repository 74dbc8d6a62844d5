#include "app/Config.h"

#include <toml++/toml.h>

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
    auto scale = table["display"]["scale"];
    if (auto text = scale.value<std::string>()) {
        if (*text != "auto" && error) {
            *error = file.string() + ": [display] scale must be \"auto\" or 1 to 4";
        }
    } else if (auto number = scale.value<int64_t>()) {
        if (*number >= 1 && *number <= 4) {
            config.displayScale = static_cast<int>(*number);
        } else if (error) {
            *error = file.string() + ": [display] scale must be \"auto\" or 1 to 4";
        }
    }
    return config;
}
