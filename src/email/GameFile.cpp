#include "email/GameFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "email/EmailPlay.h"
#include "email/GameRecord.h"
#include "email/TurnLog.h"
#include "mail/Mail.h"
#include "mail/MailSettings.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "state/GameState.h"
#include "storage/FileStore.h"

namespace {

// The attachment path buffer holds this many characters and its NUL.
constexpr std::size_t kMaxAttachmentPath = 119;

// A player who opened the file from a mail program sees no terminal: the
// reason goes to a message box as well.
void Refuse(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "vortle: %s: not opened as an e-mail game: %s\n", path.c_str(),
                 reason.c_str());
    std::string sentence = reason;
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    plat::ThePlatform().MessageBox(
        "This e-mail game file could not be opened:\n" + path + "\n\n" + sentence + ".",
        kEmailCaption);
}

// The players of a game as its messages name it.
std::string GameName(const EmailGameRecord& r) {
    std::string players;
    for (int seat = 1; seat <= 4; ++seat) {
        if (r.playerType[seat] != -1) {
            players += (players.empty() ? "" : ", ") + r.emailAddress[seat];
        }
    }
    return "the game of " + players + " (game " + EmailGameIdText(r.gameId) + ")";
}

// A turn this home has played already, or one that a turn sent from here
// has replaced, is not played again: that would split the game in two.
// A turn kept unsent here is the one made after the last turn sent: once a
// turn of that number has gone from here another way, it is played already.
bool AlreadyPlayedHere(const std::string& path, const EmailGameRecord& r, bool unsent) {
    if (r.gameId == 0) {
        return false;  // from an older build: nothing to go by
    }
    const std::optional<std::uint32_t> sent = LastTurnSent(r.gameId);
    if (!sent || r.turnNumber > *sent || (r.turnNumber == *sent && !unsent)) {
        return false;
    }
    const std::string turn = std::to_string(r.turnNumber);
    const std::string lead = r.turnNumber + 1 == *sent
                                 ? "Turn " + turn + " of this game has already been played here."
                                 : "Turn " + turn + " of this game is an old one.";
    const std::string text = lead + "\n\nThis file holds turn " + turn + " of " + GameName(r) +
                             ", and this home has sent turn " + std::to_string(*sent) +
                             " of it already.\n\nNothing has been played or mailed. Open the "
                             "newest turn you received to go on.";
    std::fprintf(stderr, "vortle: %s: not opened: turn %s, and turn %u was sent from here\n",
                 path.c_str(), turn.c_str(), static_cast<unsigned>(*sent));
    plat::ThePlatform().MessageBox(text, kEmailCaption);
    return true;
}

bool SameAddress(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the file is one of this home's own turns whose mail failed: it is
// for the next player, and opening it sends it again.
bool InUnsentFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(UnsentTurnFolder(), ec);
    const std::filesystem::path parent =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec).parent_path();
    return !ec && !folder.empty() && parent == folder;
}

// A turn for another player than the configured sender is played only when
// the player says so.
bool PlayAnotherPlayersTurn(const std::string& path, const EmailGameRecord& r) {
    const std::string& from = mail::settings.from;
    const int seat = r.seatToMove;
    if (from.empty() || seat < 1 || seat > 4 || r.playerType[seat] != 0 || InUnsentFolder(path) ||
        SameAddress(r.emailAddress[seat], from)) {
        return true;
    }
    return plat::ThePlatform().AskYesNo("This turn is for Player " + std::to_string(seat) + ", " +
                                            r.emailAddress[seat] + ", but your mail address is " +
                                            from + ".\n\nDo you want to play it anyway?",
                                        kEmailCaption);
}

// The whole file, read without blocking on a pipe or a device, or nothing
// with the reason.
std::optional<std::string> ReadGameFile(const std::string& path, std::string* reason) {
    SmallFile file = ReadSmallFile(path);
    switch (file.status) {
        case FileStatus::Read:
            return std::move(file.bytes);
        case FileStatus::Missing:
            *reason = "there is no such file";
            break;
        case FileStatus::Unreadable:
            *reason = std::strerror(file.error);
            break;
        case FileStatus::Damaged:
            *reason = "it is not a regular file of at most 1 MB";
            break;
    }
    return std::nullopt;
}

}  // namespace

bool WriteEmailGameFile() {
    const std::filesystem::path path = plat::Paths::EmailGameFile();
    if (SaveFileAtomically(path, EmailGameFileText(EmailGameRecordFromState()))) {
        return true;
    }
    const std::string why =
        path.empty() ? "there is no data or runtime folder to save it in" : std::strerror(errno);
    const std::string where = path.empty() ? "(no folder)" : path.string();
    std::fprintf(stderr, "vortle: %s: the e-mail game file could not be written: %s\n",
                 where.c_str(), why.c_str());
    plat::ThePlatform().MessageBox(
        "Your move could not be saved, so nothing was mailed.\n\nThe game file could not be "
        "written to " +
            where + ": " + why +
            ".\n\nFree some space there, or make the folder writable, and try again.",
        kEmailCaption);
    return false;
}

void NoteEmailTurnSent() {
    const auto& s = gameState;
    if (s.email.emailTurnNumber > 0) {
        NoteTurnSent(s.email.emailGameId, static_cast<std::uint32_t>(s.email.emailTurnNumber));
    }
}

void NoteEmailGameEnded() {
    const auto& s = gameState;
    NoteTurnSent(s.email.emailGameId, static_cast<std::uint32_t>(s.email.emailTurnNumber) + 1);
}

namespace {

// The quoted file path of a command line, however long.
std::string QuotedPath(std::string_view line) {
    std::string path;
    if (line.empty()) {
        return path;
    }
    int quotes = line.front() == '"' ? 3 : 2;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            if (--quotes == 0) {
                break;
            }
        } else if (quotes == 1) {
            path += line[i];
        }
    }
    return path;
}

}  // namespace

std::string ExtractAttachmentPath(std::string_view line) {
    const std::string path = QuotedPath(line);
    // Too long for the path buffer: refused rather than cut to another path.
    return path.size() > kMaxAttachmentPath ? std::string() : path;
}

std::string ExtractAttachmentPath() {
    return ExtractAttachmentPath(plat::ProcessCommandLine());
}

int ReadEmailGameAtStartup() {
    const std::string path = ExtractAttachmentPath();
    if (path.empty()) {
        const std::string whole = QuotedPath(plat::ProcessCommandLine());
        if (!plat::RefusedProcessArgument().empty()) {
            Refuse(plat::RefusedProcessArgument(), "its name holds a double quote");
        } else if (whole.size() > kMaxAttachmentPath) {
            Refuse(whole,
                   "its path is longer than " + std::to_string(kMaxAttachmentPath) + " characters");
        }
        return 0;
    }
    std::string reason;
    const auto text = ReadGameFile(path, &reason);
    if (!text) {
        Refuse(path, reason);
        return 0;
    }
    const auto record = ReadEmailGameText(*text, &reason);
    if (!record) {
        Refuse(path, "it is damaged: " + reason);
        return 0;
    }
    // A turn kept unsent here is mailed again, not played: it is for the
    // player it was mailed to.
    const bool unsent = IsUnsentTurnFile(path);
    if (AlreadyPlayedHere(path, *record, unsent) ||
        (!unsent && !PlayAnotherPlayersTurn(path, *record))) {
        return 0;
    }
    EnterEmailGame(*record);
    return 1;
}

bool IsUnsentTurnFile(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(UnsentTurnFolder(), ec);
    return !ec && file.parent_path() == folder;
}

void ShowCommandLine(std::string_view more) {
    plat::Platform& platform = plat::ThePlatform();
    const std::string path = ExtractAttachmentPath();
    if (!more.empty()) {
        platform.MessageBox(plat::ProcessCommandLine() + "\n\n" +
                                (path.empty() ? "No Attachment!" : "Attachment: " + path) + "\n\n" +
                                std::string(more),
                            "Vortle Command Line");
        return;
    }
    platform.MessageBox(plat::ProcessCommandLine(), "Vortle Command Line");
    platform.MessageBox(path.empty() ? "No Attachment!" : path, "Attachment");
}

void ResetEmailGame() {
    auto& s = gameState;
    for (int i = 0; i < 100; ++i) {
        s.email.moveColumn[i] = 0;
        s.email.moveRow[i] = 0;
        s.email.moveSeat[i] = 0;
    }
    s.seats.playerCount = s.email.cpuCount + s.email.humanCount;
    s.email.emailSeatToMove = 0;
    s.email.emailMovesMade = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        s.email.seatName[seat] = "NONE";
        s.email.emailAddress[seat].clear();
        s.email.chatText[seat] = "NONE";
    }
}

void DeleteEmailGameFile() {
    std::error_code ec;
    std::filesystem::remove(plat::Paths::EmailGameFile(), ec);
}
