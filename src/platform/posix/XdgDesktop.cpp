// The game's place on a freedesktop.org desktop (GNOME, KDE, Xfce and the
// others): a shared-mime-info package for its file types, a desktop entry
// that opens its game files, its icon, the default-application list, the
// desktop's own database tools, and the note in the desktop folder.

#include "platform/posix/XdgDesktop.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/Paths.h"
#include "platform/posix/PosixSystem.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr char kEmailType[] = "application/x-vortle-email";
constexpr char kDesktopEntryName[] = "vortle.desktop";
constexpr char kIconPicture[] = "215.png";
constexpr char kNoteName[] = "Shortcut to Vortle.vtl";

constexpr char kMimePackage[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-vortle-email">
    <comment>QIRO Vortle Email File</comment>
    <icon name="vortle"/>
    <glob pattern="*.vtl"/>
  </mime-type>
  <mime-type type="application/x-vortle-scores">
    <comment>VSC RULES</comment>
    <icon name="vortle"/>
    <glob pattern="*.vsc"/>
  </mime-type>
</mime-info>
)";

struct RegisteredFiles {
    fs::path mimePackage;
    fs::path desktopEntry;
    fs::path icon;
};

RegisteredFiles FilesUnder(const fs::path& dataHome) {
    return {dataHome / "mime" / "packages" / "vortle.xml",
            dataHome / "applications" / kDesktopEntryName,
            dataHome / "icons" / "hicolor" / "32x32" / "apps" / "vortle.png"};
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Only the game itself, with its resources, registers: not a test program
// or a tool built beside it, and not an executable without its artwork.
bool IsOwnExecutable(const XdgPlaces& places) {
    std::error_code ec;
    return places.executable.is_absolute() && places.executable.filename() == "vortle" &&
           fs::is_regular_file(places.executable, ec) && fs::is_directory(places.resourceDir, ec);
}

// Characters that make a desktop entry's Exec argument need quotes.
bool NeedsQuotes(const std::string& arg) {
    return arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

bool SaveText(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return TheSystem().SaveFileAtomically(path, text, FileAccess::Shared);
}

std::string DesktopEntry(const fs::path& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=QIRO Vortle\n"
           "GenericName=Puzzle Game\n"
           "Comment=Clear the board of coloured pieces, alone, against the computer or by e-mail\n"
           "Exec=" +
           DesktopExecLine(executable) +
           "\n"
           "Icon=vortle\n"
           "Terminal=false\n"
           "Categories=Game;LogicGame;\n"
           "Keywords=puzzle;tiles;colours;e-mail;\n"
           "MimeType=application/x-vortle-email;application/x-vortle-scores;\n";
}

// The desktop folder the user's session names, when it exists.
std::optional<fs::path> DesktopFolder(const XdgPlaces& places) {
    std::optional<std::string> userDirs;
    if (!places.configHome.empty()) {
        SmallFile file =
            TheSystem().ReadSmallFile(places.configHome / "user-dirs.dirs", kSmallFileCap);
        if (file.status == FileStatus::Read)
            userDirs = std::move(file.bytes);
    }
    const fs::path folder = DesktopFolderFrom(userDirs, places.homeDir);
    std::error_code ec;
    if (!folder.is_absolute() || !fs::is_directory(folder, ec))
        return std::nullopt;
    return folder;
}

// Writes the note unless a file of that name is already there; only a
// failed write is reported.
void PlaceShortcutNote(const fs::path& folder, const std::string& text,
                       std::vector<NoteFailure>& failures) {
    const fs::path path = folder / kNoteName;
    if (Exists(path))
        return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok)
        failures.push_back({NoteFolder::Desktop, path});
}

// The game made the default program of its e-mail file type, in the
// desktop's list of default applications.
void MakeDefaultApplication(const fs::path& configHome) {
    if (!configHome.is_absolute())
        return;
    const fs::path list = configHome / "mimeapps.list";
    std::error_code ec;
    fs::create_directories(configHome, ec);
    SmallFile file = TheSystem().ReadSmallFile(list, kSmallFileCap);
    if (file.status != FileStatus::Read && file.status != FileStatus::Missing)
        return;  // a list that cannot be read is not written over
    TheSystem().SaveFileAtomically(
        list, WithDefaultApplication(file.bytes, kEmailType, kDesktopEntryName),
        FileAccess::Shared);
}

// The desktop's caches of file types and of the programs for each, and the
// default program; the two cache builders run side by side.
// As long as the mail programs get: far more than the tools take.
constexpr std::chrono::seconds kToolLimit{60};

void RefreshDatabases(const XdgPlaces& places) {
    System& system = TheSystem();
    const auto run = [&system](std::vector<std::string> argv) {
        Program tool(std::move(argv));
        tool.limit = kToolLimit;
        system.RunProgram(tool);
    };
    std::thread mime(
        run, std::vector<std::string>{"update-mime-database", (places.dataHome / "mime").string()});
    std::thread desktop(run, std::vector<std::string>{"update-desktop-database",
                                                      (places.dataHome / "applications").string()});
    MakeDefaultApplication(places.configHome);
    mime.join();
    desktop.join();
}

// The places with every empty field taken from the environment.
XdgPlaces FilledFromEnvironment(XdgPlaces places) {
    if (places.configHome.empty()) {
        const fs::path config = Paths::ConfigFile();  // <config home>/vortle/vortle.toml
        if (!config.empty())
            places.configHome = config.parent_path().parent_path();
    }
    if (places.homeDir.empty())
        places.homeDir = Paths::HomeDir();
    return places;
}

// The registration proper; the marker is the caller's.
void Register(const XdgPlaces& places, bool update, const std::string& noteText,
              std::vector<NoteFailure>& failures) {
    const RegisteredFiles files = FilesUnder(places.dataHome);
    // What saves of these cut short left behind, at every start.
    System& system = TheSystem();
    for (const fs::path& saved : {files.desktopEntry, files.mimePackage})
        system.RemoveStaleTemporaries(saved);
    if (places.configHome.is_absolute())
        system.RemoveStaleTemporaries(places.configHome / "mimeapps.list");
    const bool systemWide = InstalledSystemWide(places);
    const bool registered = systemWide || (Exists(files.desktopEntry) && Exists(files.mimePackage));
    if (registered && !update)
        return;

    bool removed = false;
    if (update) {
        std::error_code ec;
        for (const fs::path& old : {files.desktopEntry, files.mimePackage, files.icon}) {
            removed = fs::remove(old, ec) || removed;
        }
    }
    if (!IsOwnExecutable(places)) {
        if (removed)
            RefreshDatabases(places);
        return;
    }

    if (!systemWide) {
        SaveText(files.mimePackage, kMimePackage);
        SaveText(files.desktopEntry, DesktopEntry(places.executable));
        std::error_code ec;
        fs::create_directories(files.icon.parent_path(), ec);
        fs::copy_file(places.resourceDir / kIconPicture, files.icon,
                      fs::copy_options::overwrite_existing, ec);
    }
    if (!systemWide || removed)
        RefreshDatabases(places);

    if (const std::optional<fs::path> desktop = DesktopFolder(places))
        PlaceShortcutNote(*desktop, noteText, failures);
}

}  // namespace

std::string WithDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view application) {
    // Line by line as xdg-mime edits the list: blank lines are held back
    // until the next line that is kept, so that the new line goes right
    // after the section's last entry.
    const std::string prefix = std::string(mimeType) + "=";
    const std::string entry = prefix + std::string(application) + "\n";
    std::string out;
    bool inDefaults = false, added = false, found = false;
    int blanks = 0;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string line(list.substr(start, end - start));
        start = end + 1;
        if (line.rfind("[Default Applications]", 0) == 0) {
            inDefaults = true;
            found = true;
        } else if (line.rfind('[', 0) == 0) {
            if (!added && inDefaults) {
                out += entry;
                added = true;
            }
            inDefaults = false;
        } else if (line.empty()) {
            ++blanks;
            continue;
        } else if (inDefaults && !added && line.rfind(prefix, 0) == 0) {
            line = entry.substr(0, entry.size() - 1);
            added = true;
        }
        out.append(static_cast<std::size_t>(blanks), '\n');
        blanks = 0;
        out += line + "\n";
    }
    if (!added) {
        if (!found)
            out += "\n[Default Applications]\n";
        out += entry;
    }
    out.append(static_cast<std::size_t>(blanks), '\n');
    return out;
}

fs::path DesktopFolderFrom(const std::optional<std::string>& userDirs, const fs::path& home) {
    // The file is a shell script of assignments; the last one counts.
    constexpr std::string_view kName = "XDG_DESKTOP_DIR=";
    std::string value;
    std::size_t start = 0;
    const std::string text = userDirs.value_or("");
    while (userDirs && start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, kName.size()) != kName)
            continue;
        line.remove_prefix(kName.size());
        if (!line.empty() && line.front() == '"') {
            line.remove_prefix(1);
            line = line.substr(0, line.find('"'));
        } else {
            line = line.substr(0, line.find_first_of(" \t\r"));
        }
        value.clear();
        for (std::size_t i = 0; i < line.size();) {
            if (line.substr(i, 5) == "$HOME") {
                value += home.string();
                i += 5;
            } else if (line.substr(i, 7) == "${HOME}") {
                value += home.string();
                i += 7;
            } else {
                value += line[i++];
            }
        }
    }
    if (value.empty())
        value = home.string() + "/Desktop";
    return value;
}

std::string DesktopExecLine(const fs::path& executable) {
    std::string arg = executable.string();
    if (NeedsQuotes(arg)) {
        std::string quoted = "\"";
        for (const char c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        arg = quoted + "\"";
    }
    // Then the escapes of every desktop entry string, and %% for a percent.
    std::string line;
    for (const char c : arg) {
        switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '%':
                line += "%%";
                break;
            default:
                line += c;
        }
    }
    return line + " %f";
}

std::string MimePackageText() {
    return kMimePackage;
}

std::string DesktopEntryText(const fs::path& executable) {
    return DesktopEntry(executable);
}

XdgPlaces CurrentXdgPlaces() {
    XdgPlaces places;
    std::error_code ec;
    places.executable = TheSystem().ExecutableFile();
    places.resourceDir = Paths::ResourceDir();
    places.dataHome = Paths::DataDir().parent_path();
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share/:/usr/share/";
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const fs::path dir = list.substr(start, end - start);
        if (dir.is_absolute())
            places.systemDataDirs.push_back(dir);
        start = end + 1;
    }
    return FilledFromEnvironment(std::move(places));
}

bool InstalledSystemWide(const XdgPlaces& places) {
    // <data folder>/vortle/resources
    const fs::path ownData = places.resourceDir.parent_path().parent_path();
    const RegisteredFiles files = FilesUnder(ownData);
    if (ownData.empty() || !Exists(files.desktopEntry) || !Exists(files.mimePackage))
        return false;
    std::error_code ec;
    const fs::path own = fs::weakly_canonical(ownData, ec);
    for (const fs::path& dir : places.systemDataDirs) {
        if (fs::weakly_canonical(dir, ec) == own)
            return true;
    }
    return false;
}

DesktopRegistration XdgRegistration(const XdgPlaces& given) {
    const XdgPlaces places = FilledFromEnvironment(given);
    return [places](bool redo, const std::string& noteText) {
        std::vector<NoteFailure> failures;
        // Without a home folder there is nowhere to register.
        if (places.dataHome.is_absolute())
            Register(places, redo, noteText, failures);
        return failures;
    };
}

DesktopRegistration PosixSystem::PrepareDesktopRegistration() {
    return XdgRegistration(CurrentXdgPlaces());
}

namespace {

// How long xdg-open is given to say that it found no browser: it takes a
// fraction of this to try what it knows.
constexpr std::chrono::seconds kWebPageAnswer{5};

}  // namespace

bool PosixSystem::OpenWebPage(const std::string& address) {
    // The browser may stay for as long as the player keeps it: it is left
    // running. xdg-open ends at once when the desktop hands the page on, and
    // with a failure when it finds no browser; in a session without a
    // desktop it runs the browser itself and stays as long as it does.
    Program browser({"xdg-open", address});
    browser.detach = true;
    browser.limit = kWebPageAnswer;
    const ProgramResult result = RunProgram(browser);
    return result.end == ProgramEnd::Detached || result.ExitStatus() == 0;
}

}  // namespace plat
