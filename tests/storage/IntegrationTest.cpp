#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "StorageFixture.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/posix/XdgDesktop.h"
#include "storage/Integration.h"
#include "storage/Publisher.h"

namespace {

namespace fs = std::filesystem;

// A game installed in a folder with a blank in its name, with its artwork
// beside it, and a desktop folder in the private home.
class IntegrationTest : public StorageTest {
  protected:
    void SetUp() override {
        StorageTest::SetUp();
        const fs::path gameDir = root / "my games";
        fs::create_directories(gameDir / "resources");
        // Both names matter. The blank in "my games" forces quotes into the Exec line, and an
        // executable with another name, such as storage_tests, gets no registration at all.
        places.executable = gameDir / "vortle";
        WriteFile(places.executable, "#!/bin/sh\n");
        fs::permissions(places.executable, fs::perms::owner_all);
        // Registration depends on this picture: a resource folder without it registers nothing.
        // Its bytes are also what the installed icon is compared with.
        fs::copy_file(plat::Paths::ResourceDir() / "215.png", gameDir / "resources" / "215.png");
        places.resourceDir = gameDir / "resources";
        places.dataHome = dataHome;
        desktop = home / "Desktop";
        fs::create_directories(desktop);
    }

    fs::path DesktopEntry() const { return dataHome / "applications" / "vortle.desktop"; }
    fs::path MimePackage() const { return dataHome / "mime" / "packages" / "vortle.xml"; }
    fs::path Note() const { return desktop / "Shortcut to Vortle.vtl"; }
    fs::path Marker() const { return DataDir() / "vt_ver.dat"; }

    // What a program prints, run with the test's environment plus extras.
    static std::string Output(std::vector<std::string> argv, const char* desktopName = nullptr) {
        if (desktopName)
            ::setenv("XDG_CURRENT_DESKTOP", desktopName, 1);
        std::string out;
        plat::Program program{argv};
        program.output = [&out](const char* bytes, std::size_t count) { out.append(bytes, count); };
        const int status = plat::TheSystem().RunProgram(program).ExitStatus();
        ::unsetenv("XDG_CURRENT_DESKTOP");
        EXPECT_EQ(status, 0) << argv[0];
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    // The registration at the places, with the marker in the data folder
    // unless another is named.
    void SetUpSystemIntegrationAt(const plat::XdgPlaces& at, fs::path marker = {}) {
        SetUpSystemIntegrationWith(plat::XdgRegistration(at),
                                   marker.empty() ? IntegrationMarkerFile() : marker);
    }

    // The exit status of a program (-1 when it did not exit by itself).
    static int Status(std::vector<std::string> argv) {
        return plat::TheSystem().RunProgram({std::move(argv)}).ExitStatus();
    }

    plat::XdgPlaces places;
    fs::path desktop;
};

struct MarkerCase {
    const char* what;
    const char* before;  // nullptr: no marker
    int result;
    // The exact bytes expected afterwards, so a marker that was merely read must keep its blanks
    // and line break.
    const char* after;
};

// Result 1 means that registration is due and the marker now holds 103; result 0 leaves the file
// as it was. "102" is below 103 and gives 1, while "  104\r\n" is read as 104 and gives 0 with its
// blanks kept. Text without a number, and an empty file, count like a missing marker.
TEST_F(IntegrationTest, VersionMarkerDecidesWhetherToRegister) {
    const MarkerCase cases[] = {
        {"no marker", nullptr, 1, "103"},
        {"older version", "102", 1, "103"},
        {"current version", "103", 0, "103"},
        {"newer version", "250", 0, "250"},
        {"not a number", "junk", 1, "103"},
        {"empty", "", 1, "103"},
        {"blanks before", "  104\r\n", 0, "  104\r\n"},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(Marker(), ec);
        if (c.before)
            WriteFile(Marker(), c.before);
        EXPECT_EQ(CheckIntegrationVersion(), c.result);
        EXPECT_EQ(ReadFile(Marker()), c.after);
    }
}

// A marker the game cannot read is left alone, like the other files.
TEST_F(IntegrationTest, UnreadableMarkerIsLeftAsItIs) {
    std::error_code ec;
    fs::remove(Marker(), ec);
    // The link needs an existing folder to be made in.
    fs::create_directories(Marker().parent_path());
    fs::create_symlink(Marker().filename(), Marker());  // a loop: ELOOP for everyone
    ::testing::internal::CaptureStderr();
    // Unlike a missing or garbled marker, an unreadable one does not ask for registration.
    EXPECT_EQ(CheckIntegrationVersion(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_symlink(Marker()));
    // Renaming a new file over the path would replace the link itself, so finding the same link
    // shows that no save took place.
    EXPECT_EQ(fs::read_symlink(Marker()), Marker().filename());
    EXPECT_NE(err.find(Marker().string()), std::string::npos) << err;
    EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
}

TEST_F(IntegrationTest, FirstStartRegistersTheGameWithTheSystemTools) {
    SetUpSystemIntegrationAt(places);
    EXPECT_EQ(ReadFile(Marker()), "103");

    const std::string entry = ReadFile(DesktopEntry());
    EXPECT_NE(entry.find("\nExec=\"" + places.executable.string() + "\" %f\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-vortle-email;application/x-vortle-scores;\n"),
              std::string::npos);
    EXPECT_NE(entry.find("\nIcon=vortle\n"), std::string::npos);
    EXPECT_EQ(Status({"desktop-file-validate", DesktopEntry().string()}), 0);

    const std::string package = ReadFile(MimePackage());
    EXPECT_NE(package.find("<glob pattern=\"*.vtl\"/>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.vsc\"/>"), std::string::npos);
    EXPECT_EQ(ReadFile(dataHome / "icons/hicolor/32x32/apps/vortle.png"),
              ReadFile(places.resourceDir / "215.png"));

    // The system's own tools now know the file type and its program.
    const fs::path game = root / "turn.vtl";
    WriteFile(game, "This is a shortcut to run QIRO Vortle\r\n");
    EXPECT_EQ(Output({"xdg-mime", "query", "filetype", game.string()}, "GNOME"),
              "application/x-vortle-email");
    EXPECT_EQ(Output({"xdg-mime", "query", "default", "application/x-vortle-email"}),
              "vortle.desktop");
    EXPECT_EQ(Output({"gio", "mime", "application/x-vortle-scores"}).find("No default"),
              std::string::npos);

    EXPECT_EQ(ReadFile(Note()),
              "This is a shortcut to run QIRO Vortle\r\n"
              "\r\nYou can play by yourself, against friends or computer opponents, and over "
              "email!\r\n"
              "\r\nYou can also post your scores online and compare against others.\r\n"
              "This can be done by clicking on the buttons on the Top Scores Screen or by going "
              "to: \r\n" +
                  publisherSettings.topScoresPageUrl);
    EXPECT_TRUE(platform->messages.empty());
}

// A second start with marker 103 and an entry in place does no work. The entry's mere presence
// counts, since the planted text is no usable entry and still survives, and a missing note alone
// does not bring the note back.
TEST_F(IntegrationTest, CurrentMarkerAndRegistrationTouchNothing) {
    SetUpSystemIntegrationAt(places);
    WriteFile(DesktopEntry(), "[Desktop Entry]\nName=kept\n");
    fs::remove(Note());
    SetUpSystemIntegrationAt(places);
    EXPECT_EQ(ReadFile(DesktopEntry()), "[Desktop Entry]\nName=kept\n");
    EXPECT_FALSE(fs::exists(Note()));
}

TEST_F(IntegrationTest, OlderMarkerRedoesTheRegistrationButKeepsAnExistingNote) {
    SetUpSystemIntegrationAt(places);
    WriteFile(DesktopEntry(), "[Desktop Entry]\nName=old\n");
    WriteFile(Note(), "the user's own words");
    // 102 is below 103, which makes the next start register again although an entry exists.
    WriteFile(Marker(), "102");
    SetUpSystemIntegrationAt(places);
    EXPECT_NE(ReadFile(DesktopEntry()).find("Exec="), std::string::npos);
    EXPECT_EQ(ReadFile(Note()), "the user's own words");
    EXPECT_EQ(ReadFile(Marker()), "103");

    // A missing registration is made again even with a current marker.
    fs::remove(DesktopEntry());
    // The note is removed along with the entry to show that it returns as part of a renewed
    // registration, which a missing note by itself would not start.
    fs::remove(Note());
    SetUpSystemIntegrationAt(places);
    EXPECT_TRUE(fs::exists(DesktopEntry()));
    EXPECT_TRUE(fs::exists(Note()));
}

TEST_F(IntegrationTest, AnotherProgramOrMissingArtworkRegistersNothing) {
    plat::XdgPlaces notTheGame = places;
    notTheGame.executable = places.executable.parent_path() / "storage_tests";
    plat::XdgPlaces noArtwork = places;
    noArtwork.resourceDir = root / "nowhere";
    plat::XdgPlaces relative = places;
    relative.executable = "vortle";
    for (const plat::XdgPlaces& p : {notTheGame, noArtwork, relative}) {
        SetUpSystemIntegrationAt(p);
        EXPECT_EQ(ReadFile(Marker()), "103");
        EXPECT_FALSE(fs::exists(DesktopEntry()));
        EXPECT_FALSE(fs::exists(MimePackage()));
        EXPECT_FALSE(fs::exists(Note()));
    }
    // With an older marker, a registration made before is taken away.
    SetUpSystemIntegrationAt(places);
    ASSERT_TRUE(fs::exists(DesktopEntry()));
    WriteFile(Marker(), "102");
    SetUpSystemIntegrationAt(notTheGame);
    EXPECT_FALSE(fs::exists(DesktopEntry()));
    EXPECT_FALSE(fs::exists(MimePackage()));
    EXPECT_TRUE(fs::exists(Note()));
}

TEST_F(IntegrationTest, NoDesktopFolderNoNote) {
    // This form of remove works on a folder only while it is empty, so it must come before the
    // first start puts a note there.
    fs::remove(desktop);
    SetUpSystemIntegrationAt(places);
    EXPECT_TRUE(fs::exists(DesktopEntry()));
    EXPECT_FALSE(fs::exists(Note()));
    // A missing desktop folder is no error for the player: the note is skipped without a message.
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(IntegrationTest, NoteThatCannotBeWrittenIsReported) {
    // A desktop folder where no file can be made, not even by the superuser.
    WriteFile(configHome / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"/proc\"\n");
    SetUpSystemIntegrationAt(places);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text,
              "The Windows Desktop Shortcut for QIRO Vortle Shortcut could not be created.");
    // The caption carries the full path of the note, which also proves that the folder was taken
    // from user-dirs.dirs and not from the home folder.
    EXPECT_EQ(platform->messages[0].caption, "/proc/Shortcut to Vortle.vtl");
}

// An installed game: <prefix>/bin/vortle with its data in <prefix>/share,
// where the install also put its desktop entry and file types. When the
// system's data folders name that share folder, the system knows the game and
// no per-user copies are written; otherwise the game registers for the user.
TEST_F(IntegrationTest, InstallKnownSystemWideWritesNoPerUserCopies) {
    const fs::path prefix = root / "prefix";
    const fs::path share = prefix / "share";
    fs::create_directories(prefix / "bin");
    fs::create_directories(share / "vortle" / "resources");
    fs::copy_file(places.executable, prefix / "bin" / "vortle");
    fs::copy_file(places.resourceDir / "215.png", share / "vortle" / "resources" / "215.png");
    const fs::path systemEntry = share / "applications" / "vortle.desktop";
    const fs::path systemPackage = share / "mime" / "packages" / "vortle.xml";
    places.executable = prefix / "bin" / "vortle";
    places.resourceDir = share / "vortle" / "resources";

    struct Case {
        const char* what;
        std::vector<fs::path> systemDataDirs;
        bool entry, package;  // installed beside the game
        bool perUser;         // expected: registered for the user
    } const cases[] = {
        {"installed and listed", {"/usr/share", share}, true, true, false},
        {"listed in another spelling", {prefix / "bin" / ".." / "share/"}, true, true, false},
        {"not a system data folder", {"/usr/local/share", "/usr/share"}, true, true, true},
        {"no desktop entry", {share}, false, true, true},
        {"no file types", {share}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        for (const fs::path& p :
             {Marker(), DesktopEntry(), MimePackage(), Note(), systemEntry, systemPackage})
            fs::remove(p, ec);
        if (c.entry)
            WriteFile(systemEntry, plat::DesktopEntryText("vortle"));
        if (c.package)
            WriteFile(systemPackage, plat::MimePackageText());
        places.systemDataDirs = c.systemDataDirs;

        EXPECT_EQ(plat::InstalledSystemWide(places), !c.perUser);
        SetUpSystemIntegrationAt(places);
        EXPECT_EQ(ReadFile(Marker()), "103");
        EXPECT_EQ(fs::exists(DesktopEntry()), c.perUser);
        EXPECT_EQ(fs::exists(MimePackage()), c.perUser);
        EXPECT_EQ(fs::exists(dataHome / "icons/hicolor/32x32/apps/vortle.png"), c.perUser);
        // The desktop note is the game's own, installed or not.
        EXPECT_TRUE(fs::exists(Note()));
    }
}

// The game writes the desktop's default-application list itself; the result
// is what xdg-mime's own edit makes of the same list.
TEST_F(IntegrationTest, DefaultApplicationListAsXdgMimeWritesIt) {
    const char* const lists[] = {
        nullptr,  // no list yet
        "",
        "[Default Applications]\ntext/plain=gedit.desktop\n",
        "[Default Applications]\napplication/x-vortle-email=other.desktop\ntext/plain=a.desktop\n",
        "[Added Associations]\ntext/plain=a.desktop;\n\n\n[Default Applications]\n"
        "image/png=eog.desktop\n\n[Removed Associations]\ntext/html=b.desktop;\n",
        "[Default Applications]\n\n\n",
        "# a comment\n[Default Applications]\napplication/x-vortle-email=old.desktop\n"
        "application/x-vortle-email=older.desktop\n[Default Applications]\n",
        "[Default Applications]\nimage/png=eog.desktop",  // no final line break
        "text/plain=loose.desktop\r\n[Default Applications]\r\nimage/png=eog.desktop\r\n",
    };
    const fs::path list = configHome / "mimeapps.list";
    for (const char* before : lists) {
        SCOPED_TRACE(before ? before : "(none)");
        std::error_code ec;
        fs::remove(list, ec);
        if (before)
            WriteFile(list, before);
        ASSERT_EQ(Status({"xdg-mime", "default", "vortle.desktop", "application/x-vortle-email"}),
                  0);
        const std::string byXdgMime = ReadFile(list);
        EXPECT_EQ(plat::WithDefaultApplication(before ? before : "", "application/x-vortle-email",
                                               "vortle.desktop"),
                  byXdgMime);
    }
}

// The desktop folder comes from user-dirs.dirs as xdg-user-dir reads it.
TEST_F(IntegrationTest, DesktopFolderAsXdgUserDirFindsIt) {
    const char* const files[] = {
        nullptr,
        "",
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
        "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
        "XDG_DESKTOP_DIR=\"/srv/desk top\"\n",
        "XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=\"$HOME/two\"\n",
        "XDG_DESKTOP_DIR=\"\"\n",
        "  XDG_DESKTOP_DIR=\"${HOME}/Bureau\"\n",
        "XDG_DESKTOP_DIR=$HOME/plain\n",
    };
    const fs::path dirs = configHome / "user-dirs.dirs";
    for (const char* text : files) {
        SCOPED_TRACE(text ? text : "(none)");
        std::error_code ec;
        fs::remove(dirs, ec);
        if (text)
            WriteFile(dirs, text);
        const std::optional<std::string> userDirs =
            text ? std::optional<std::string>(text) : std::nullopt;
        EXPECT_EQ(plat::DesktopFolderFrom(userDirs, home).string(),
                  Output({"xdg-user-dir", "DESKTOP"}));
    }
}

// The marker is written after the registration: where it is missing (a start
// cut short, or a marker that could not be written), the next start does
// everything again.
TEST_F(IntegrationTest, WithoutTheMarkerTheNextStartRegistersAgain) {
    SetUpSystemIntegrationAt(places, root / "nowhere" / "vt_ver.dat");  // cannot be written
    ASSERT_TRUE(fs::exists(DesktopEntry()));
    EXPECT_FALSE(fs::exists(Marker()));
    fs::remove(Note());
    WriteFile(DesktopEntry(), "[Desktop Entry]\nName=half done\n");
    SetUpSystemIntegrationAt(places);
    EXPECT_NE(ReadFile(DesktopEntry()).find("Exec="), std::string::npos);
    EXPECT_TRUE(fs::exists(Note()));
    EXPECT_EQ(ReadFile(Marker()), "103");
}

TEST(DesktopExecLine, QuotesAndEscapesThePath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/games/vortle", "/usr/games/vortle %f"},
        {"/home/a b/vortle", "\"/home/a b/vortle\" %f"},
        {"/opt/100%/vortle", "/opt/100%%/vortle %f"},
        {"/x/it's $HOME/vortle", "\"/x/it's \\\\$HOME/vortle\" %f"},
        {"/x/\"q\"/vortle", "\"/x/\\\\\"q\\\\\"/vortle\" %f"},
        {"/x/back\\slash/vortle", "\"/x/back\\\\\\\\slash/vortle\" %f"},
    };
    for (const auto& [path, line] : cases)
        EXPECT_EQ(plat::DesktopExecLine(path), line) << path;
}

// xdg-open gets the address as one argument, whatever it holds; a stand-in
// on PATH writes its arguments down (the game waits for it to end).
TEST_F(IntegrationTest, OpenWebPageHandsTheAddressToXdgOpenUntouched) {
    const fs::path bin = root / "bin";
    const fs::path record = root / "record";
    WriteFile(bin / "xdg-open",
              "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    const std::string address = "https://scores.example/top scores.htm?a=1&b=$HOME;echo `id`";
    EXPECT_EQ(OpenWebPage(address), 1);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(ReadFile(record), "1\n" + address + "\n");
}

// xdg-open that finds no browser ends at once with a failure (3: no method
// available), or it fails in some other way: no page was opened. One that
// hands the page on ends with 0.
TEST_F(IntegrationTest, OpenWebPageTellsWhetherXdgOpenFoundABrowser) {
    const fs::path bin = root / "bin";
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    for (const auto& [script, opened] : {std::pair{"exit 3", 0}, std::pair{"exit 4", 0},
                                         std::pair{"kill -9 $$", 0}, std::pair{"exit 0", 1}}) {
        SCOPED_TRACE(script);
        WriteFile(bin / "xdg-open", std::string("#!/bin/sh\n") + script + "\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        EXPECT_EQ(OpenWebPage("https://scores.example/"), opened);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(IntegrationTest, OpenWebPageWithoutXdgOpenStartsNothing) {
    // PATH is narrowed to one folder that holds no programs, so the search for xdg-open fails and
    // the result is 0.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (root / "empty").c_str(), 1);
    EXPECT_EQ(OpenWebPage("https://scores.example/"), 0);
    ::setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
