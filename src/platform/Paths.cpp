#include "platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

// The data folder seen from the folder of the installed executable.
#ifndef VORTLE_DATA_FROM_BIN
#define VORTLE_DATA_FROM_BIN "../share"
#endif

namespace plat {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder; empty without a home folder.
std::filesystem::path XdgDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    const std::filesystem::path home = Paths::HomeDir();
    return home.empty() ? home : home / fallback;
}

}  // namespace

// A folder that belongs to someone else is left as it is.
bool Paths::MakePrivateDir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    struct stat info;
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0700)
        ::chmod(dir.c_str(), 0700);
    return true;
}

std::filesystem::path Paths::ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path Paths::ResourceDir() {
    const std::filesystem::path exeDir = ExecutableDir();
    std::error_code ec;
    const std::filesystem::path beside = exeDir / "resources";
    if (std::filesystem::is_directory(beside, ec))
        return beside;
    // An install: <prefix>/bin/vortle with <prefix>/<data folder>/vortle/resources.
    const std::filesystem::path installed =
        (exeDir / VORTLE_DATA_FROM_BIN / "vortle" / "resources").lexically_normal();
    if (std::filesystem::is_directory(installed, ec))
        return installed;
    return beside;
}

std::filesystem::path Paths::HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    // No usable $HOME: the user database knows the home folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    std::error_code ec;
    if (found && found->pw_dir && found->pw_dir[0] == '/' &&
        std::filesystem::is_directory(found->pw_dir, ec)) {
        return found->pw_dir;
    }
    return {};
}

std::filesystem::path Paths::DataDir() {
    const std::filesystem::path base = XdgDir("XDG_DATA_HOME", ".local/share");
    if (base.empty()) {
        static bool told = false;
        if (!told) {
            std::fprintf(stderr, "vortle: no home folder found: nothing is saved this time\n");
            told = true;
        }
        return {};
    }
    std::filesystem::path dir = base / "vortle";
    MakePrivateDir(dir);
    return dir;
}

std::filesystem::path Paths::DataFile(std::string_view name) {
    const std::filesystem::path dir = DataDir();
    return dir.empty() ? dir : dir / name;
}

std::filesystem::path Paths::ConfigFile() {
    const std::filesystem::path base = XdgDir("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base / "vortle" / "vortle.toml";
}

std::filesystem::path Paths::ComposeCacheDir() {
    const std::filesystem::path base = XdgDir("XDG_CACHE_HOME", ".cache");
    return base.empty() ? base : base / "vortle" / "compose";
}

std::filesystem::path Paths::EmailGameFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        std::filesystem::path dir = std::filesystem::path(runtime) / "vortle";
        if (MakePrivateDir(dir))
            return dir / "email.vtl";
    }
    return DataFile("email.vtl");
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
