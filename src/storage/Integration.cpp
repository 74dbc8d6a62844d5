/*
 * Decides from a version marker whether the game must be registered with the desktop, has the
 * system do it, and turns what failed into message boxes. The system hands over a callable, empty
 * where there is no desktop; RegisterWithDesktop runs it, collects the notices and then writes the
 * marker. SetUpSystemIntegration does this while the caller waits, and StartSystemIntegration does
 * it in the background and shows the notices afterwards.
 */
#include "storage/Integration.h"

#include <cctype>
#include <memory>
#include <utility>

#include "platform/Paths.h"
#include "platform/Platform.h"
#include "storage/FileStore.h"
#include "storage/Publisher.h"

namespace {

namespace fs = std::filesystem;

// What each note's box says when it could not be written.
IntegrationNotice NoticeFor(const plat::NoteFailure& failure) {
    if (failure.folder == plat::NoteFolder::StartMenu)
        return {"The Start Menu shortcut for QIRO Vortle could not be created.",
                "start_menu_directory_string"};
    return {"The Windows Desktop Shortcut for QIRO Vortle Shortcut could not be created.",
            failure.path.string()};
}

// Whether the marker asks for the registration to be (re)done.
bool IntegrationDue(const fs::path& marker) {
    const SmallFile file = ReadSmallFile(marker);
    if (file.status == FileStatus::Unreadable) {
        // Left as it is, like every file the game cannot read; it asks for
        // no new registration (a missing one is still made).
        ReportKeptFile(marker, file.error);
        return false;
    }
    // A missing or damaged marker skips this block and counts as due.
    if (file.status == FileStatus::Read) {
        const std::string* text = &file.bytes;
        std::size_t i = 0;
        // The cast matters: isspace is undefined for the negative values a plain char may hold.
        while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i])))
            ++i;
        long version = 0;
        // Reads the leading digits and ignores what follows: "103" grows through 1 and 10 to 103
        // and is not due, while "99" is. Text without digits leaves 0, which is due. The bound
        // stops a long row of digits before `version` can overflow.
        while (i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9' && version < 100000) {
            version = version * 10 + ((*text)[i++] - '0');
        }
        // A marker with a higher number also counts as done, so this game does not register over a
        // later one.
        if (version >= kIntegrationVersion)
            return false;
    }
    return true;
}

void WriteMarker(const fs::path& marker) {
    SaveFileAtomically(marker, std::to_string(kIntegrationVersion));
}

void ShowNotices(const std::vector<IntegrationNotice>& notices) {
    for (const IntegrationNotice& notice : notices)
        plat::ThePlatform().MessageBox(notice.text, notice.caption);
}

}  // namespace

fs::path IntegrationMarkerFile() {
    return plat::Paths::DataFile("vt_ver.dat");
}

// Does not run the registration, yet writes the marker. A caller that gets 1 has to see to the
// work itself, since the next check finds the marker up to date.
int CheckIntegrationVersion() {
    if (!plat::TheSystem().PrepareDesktopRegistration())
        return 0;
    const fs::path marker = IntegrationMarkerFile();
    RemoveStaleTemporaries(marker);
    if (!IntegrationDue(marker))
        return 0;
    WriteMarker(marker);
    return 1;
}

// Reads the global publisherSettings, which is why StartSystemIntegration builds the text before
// the background work begins.
std::string ShortcutNoteText() {
    return WithCrLf(
        "This is a shortcut to run QIRO Vortle\n"
        "\nYou can play by yourself, against friends or computer opponents, and over email!\n"
        "\nYou can also post your scores online and compare against others.\n"
        "This can be done by clicking on the buttons on the Top Scores Screen or by going to: \n" +
        publisherSettings.topScoresPageUrl);
}

std::vector<IntegrationNotice> RegisterWithDesktop(const plat::DesktopRegistration& registration,
                                                   const fs::path& marker,
                                                   const std::string& noteText) {
    std::vector<IntegrationNotice> notices;
    // Without a desktop the marker is neither read nor written.
    if (!registration)
        return notices;
    RemoveStaleTemporaries(marker);
    const bool update = IntegrationDue(marker);
    // The callable runs even when `update` is false, so that it can still make good a registration
    // that is missing.
    for (const plat::NoteFailure& failure : registration(update, noteText))
        notices.push_back(NoticeFor(failure));
    // `update` was settled before the work, and the marker is written even when some notes failed;
    // those failures are told through the notices.
    if (update)
        WriteMarker(marker);
    return notices;
}

void SetUpSystemIntegrationWith(const plat::DesktopRegistration& registration,
                                const fs::path& marker) {
    ShowNotices(RegisterWithDesktop(registration, marker, ShortcutNoteText()));
}

void SetUpSystemIntegration() {
    SetUpSystemIntegrationWith(plat::TheSystem().PrepareDesktopRegistration(),
                               IntegrationMarkerFile());
}

void StartSystemIntegration() {
    // Everything the work needs is read here, on the window's thread.
    plat::DesktopRegistration registration = plat::TheSystem().PrepareDesktopRegistration();
    if (!registration)
        return;
    auto work = std::make_shared<const plat::DesktopRegistration>(std::move(registration));
    auto marker = std::make_shared<const fs::path>(IntegrationMarkerFile());
    auto note = std::make_shared<const std::string>(ShortcutNoteText());
    // Shared by both callbacks: the background work fills it and the second callback reads it
    // afterwards. The pointers keep all four values alive after this function has returned.
    auto notices = std::make_shared<std::vector<IntegrationNotice>>();
    plat::ThePlatform().RunInBackground(
        [work, marker, note, notices] { *notices = RegisterWithDesktop(*work, *marker, *note); },
        [notices] { ShowNotices(*notices); });
}

int OpenWebPage(const std::string& address) {
    return plat::TheSystem().OpenWebPage(address) ? 1 : 0;
}
