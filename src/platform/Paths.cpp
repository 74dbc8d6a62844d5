#include "platform/Paths.h"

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
