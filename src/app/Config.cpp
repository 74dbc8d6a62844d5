#include "app/Config.h"

#include <toml++/toml.h>

#include <cstring>

#include "storage/FileStore.h"

namespace {

// Adds one line to the report of a bad file: the file, the line where the
// parser knows it, and what is wrong.
void Complain(std::string* error, const std::filesystem::path& file,
              const toml::source_region& where, std::string_view what) {
    if (!error)
        return;
    if (!error->empty())
        *error += '\n';
    *error += file.string();
    if (where.begin.line > 0)
        *error += ":" + std::to_string(where.begin.line);
    *error += ": ";
    *error += what;
}

}  // namespace

Config LoadConfig(const std::filesystem::path& file, std::string* error) {
    Config config;
    const SmallFile read = ReadSmallFile(file);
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
    // A key of the wrong type is reported like a value out of range; the
    // default stays.
    if (const toml::node* display = table.get("display")) {
        if (!display->is_table()) {
            Complain(error, file, display->source(), "[display] must be a table");
        } else if (const toml::node* scale = display->as_table()->get("scale")) {
            const auto text = scale->value_exact<std::string>();
            const auto number = scale->value_exact<int64_t>();
            if (number && *number >= 1 && *number <= 4) {
                config.displayScale = static_cast<int>(*number);
            } else if (!text || *text != "auto") {
                Complain(error, file, scale->source(),
                         "[display] scale must be \"auto\" or 1 to 4");
            }
        }
    }
    return config;
}
