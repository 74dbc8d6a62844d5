#include "platform/Paths.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/System.h"

namespace plat {

std::filesystem::path Paths::ResourceDir() {
    return TheSystem().ResourceDir();
}

std::filesystem::path Paths::ExecutableDir() {
    const std::filesystem::path exe = TheSystem().ExecutableFile();
    std::error_code ec;
    return exe.empty() ? std::filesystem::current_path(ec) : exe.parent_path();
}

std::filesystem::path Paths::HomeDir() {
    return TheSystem().HomeDir();
}

std::filesystem::path Paths::DataDir() {
    return TheSystem().DataDir();
}

std::filesystem::path Paths::DataFile(std::string_view name) {
    const std::filesystem::path dir = DataDir();
    return dir.empty() ? dir : dir / name;
}

std::filesystem::path Paths::ConfigFile() {
    return TheSystem().ConfigFile();
}

std::filesystem::path Paths::ComposeCacheDir() {
    const std::filesystem::path cache = TheSystem().CacheDir();
    return cache.empty() ? cache : cache / "compose";
}

bool Paths::MakePrivateDir(const std::filesystem::path& dir) {
    return TheSystem().MakePrivateDir(dir);
}

std::filesystem::path Paths::EmailGameFile() {
    return TheSystem().EmailGameFile();
}

namespace {

// The length of the UTF-8 sequence at text[i] and its code point; 0 when
// the bytes there are no UTF-8 (a stray continuation, a sequence cut short,
// an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8At(std::string_view text, std::size_t i, char32_t* code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0, least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

std::string Escaped(std::string_view text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8At(text, i, &code);
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        if (length > 0 && (!control || (keepLineFeeds && code == '\n'))) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // A control character, or a byte that is no text: each byte shown.
        static constexpr char kHex[] = "0123456789abcdef";
        for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
        i += std::max<std::size_t>(length, 1);
    }
    return out;
}

}  // namespace

std::string PrintableName(std::string_view name) {
    return Escaped(name, false);
}

std::string PrintableText(std::string_view text) {
    return Escaped(text, true);
}

std::string BuildCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        // A double quote cannot be written inside the quotes: the reader of
        // the line would end the argument there and take the rest for another.
        // Such an argument is refused, and so is everything after it.
        if (arg.find('"') != std::string::npos)
            break;
        if (!line.empty())
            line += ' ';
        line += '"';
        line += arg;
        line += '"';
    }
    return line;
}

namespace {
std::string processCommandLine;
std::string refusedArgument;
std::vector<std::string> processArguments;
}  // namespace

std::string PathText(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::filesystem::path PathFromText(std::string_view utf8) {
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::filesystem::filesystem_error&) {
        // Bytes that are no UTF-8 (Windows converts, and refuses them): taken as they are.
        return std::filesystem::path(std::string(utf8));
    }
}

const std::string& ProcessCommandLine() {
    return processCommandLine;
}

void SetProcessCommandLine(std::string line) {
    processCommandLine = std::move(line);
    refusedArgument.clear();
    processArguments.clear();
}

void SetProcessArguments(const std::vector<std::string>& args) {
    SetProcessCommandLine(BuildCommandLine(args));
    processArguments = args;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].find('"') != std::string::npos) {
            refusedArgument = args[i];
            break;
        }
    }
}

const std::vector<std::string>& ProcessArguments() {
    return processArguments;
}

const std::string& RefusedProcessArgument() {
    return refusedArgument;
}

}  // namespace plat
