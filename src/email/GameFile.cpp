#include "email/GameFile.h"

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
#include "mail/Address.h"
#include "mail/Mail.h"
#include "mail/MailSettings.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "session/GameSession.h"
#include "state/GameState.h"
#include "storage/FileStore.h"

namespace {

// The attachment path buffer holds this many characters and its NUL.
constexpr std::size_t kMaxAttachmentPath = 119;

// A player who opened the file from a mail program sees no terminal: the
// reason goes to a message box as well.
void Refuse(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "vortle: %s: not opened as an e-mail game: %s\n",
                 plat::PrintableName(path).c_str(), plat::PrintableText(reason).c_str());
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

// The turn of the game kept in the unsent folder, if one is: a move made
// here whose mail failed.
std::filesystem::path KeptTurn(std::uint64_t gameId, std::uint32_t turn) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(UnsentTurnFolder(), ec)) {
        const SmallFile file = ReadSmallFile(entry.path());
        std::string reason;
        const auto kept =
            file.status == FileStatus::Read ? ReadEmailGameText(file.bytes, &reason) : std::nullopt;
        if (kept && kept->gameId == gameId && kept->turnNumber == turn) {
            return entry.path();
        }
    }
    return {};
}

// A turn this home has played already, or one that a turn sent from here
// has replaced, is not played again: that would split the game in two.
// A turn is noted as sent before its mail goes, so a turn kept unsent here
// carries the number noted last, as does the turn sent from here when the
// next player shares this home.
bool AlreadyPlayedHere(const std::string& path, const EmailGameRecord& r) {
    if (r.gameId == 0) {
        return false;  // from an older build: nothing to go by
    }
    if (const std::optional<std::string> problem = TurnLogProblem()) {
        // Without the record, a turn played here already would be played
        // and mailed again.
        Refuse(path, "this home's record of the turns it sent, " + TurnLogPath().string() +
                         ", cannot be used: " + *problem +
                         ".\n\nWithout it the game cannot tell whether this turn has been played "
                         "here already, so it is not played. Make that file readable (or move it "
                         "away) and open the turn again");
        return true;
    }
    const std::optional<std::uint32_t> sent = LastTurnSent(r.gameId);
    if (!sent || r.turnNumber >= *sent) {
        return false;
    }
    const std::string turn = std::to_string(r.turnNumber);
    const std::string lead = r.turnNumber + 1 == *sent
                                 ? "Turn " + turn + " of this game has already been played here."
                                 : "Turn " + turn + " of this game is an old one.";
    std::string text = lead + "\n\nThis file holds turn " + turn + " of " + GameName(r) +
                       ", and this home has sent turn " + std::to_string(*sent) +
                       " of it already.\n\nNothing has been played or mailed. Open the newest "
                       "turn you received to go on.";
    if (const std::filesystem::path kept = KeptTurn(r.gameId, *sent); !kept.empty()) {
        text += "\n\nThe move made here has not been mailed yet: it is kept in the file\n" +
                plat::ThePlatform().FileForPlayer(kept) +
                "\n\nOpen that file with QIRO Vortle to try sending it again.";
    }
    std::fprintf(stderr, "vortle: %s: not opened: turn %s, and turn %u was sent from here\n",
                 plat::PrintableName(path).c_str(), turn.c_str(), static_cast<unsigned>(*sent));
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
        std::filesystem::weakly_canonical(std::filesystem::absolute(plat::PathFromText(path), ec),
                                          ec)
            .parent_path();
    return !ec && !folder.empty() && parent == folder;
}

// A turn for another player than the configured sender is played only when
// the player says so.
bool PlayAnotherPlayersTurn(const std::string& path, const EmailGameRecord& r) {
    const std::string& from = mail::settings.from;
    const int seat = r.seatToMove;
    if (from.empty() || !IsSeat(seat) || r.playerType[seat] != 0 || InUnsentFolder(path) ||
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
    SmallFile file = ReadSmallFile(plat::PathFromText(path));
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

namespace {

// A move that is not mailed because a file of it could not be written: what
// (the game file, its kept copy, the record of the turns sent), where, and
// why. The player stays on the move and can send it again.
void TellMoveNotSaved(const std::string& what, const std::filesystem::path& path,
                      const std::string& why) {
    const std::string where = path.empty() ? "(no folder)" : plat::PrintableName(path);
    std::fprintf(stderr, "vortle: %s: %s could not be written: %s\n", where.c_str(), what.c_str(),
                 why.c_str());
    std::string sentence = what;
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    plat::ThePlatform().MessageBox(
        "Your move could not be saved, so nothing was mailed.\n\n" + sentence +
            " could not be written to " + where + ": " + why +
            ".\n\nFree some space there, or make the folder writable, and try again.",
        kEmailCaption);
}

std::string NoFolderOr(const std::filesystem::path& path, int error) {
    return path.empty() ? "there is no data or runtime folder to save it in" : std::strerror(error);
}

}  // namespace

bool WriteEmailGameFile() {
    const std::filesystem::path path = plat::Paths::EmailGameFile();
    RemoveStaleTemporaries(path);
    if (SaveFileAtomically(path, EmailGameFileText(EmailGameRecordFromState()))) {
        return true;
    }
    TellMoveNotSaved("the game file", path, NoFolderOr(path, errno));
    return false;
}

std::optional<std::filesystem::path> KeepTurnForMail() {
    const std::filesystem::path kept = KeepUnsentCopy(plat::Paths::EmailGameFile());
    std::string why;
    if (kept.empty()) {
        const std::filesystem::path folder =
            plat::Paths::DataDir().empty() ? std::filesystem::path() : UnsentTurnFolder();
        TellMoveNotSaved("its copy in the unsent folder", folder, NoFolderOr(folder, errno));
    } else if (!NoteEmailTurnSent(&why)) {
        TellMoveNotSaved("the record of the turns sent from this home", TurnLogPath(), why);
    } else {
        return kept;
    }
    std::error_code ec;
    if (!kept.empty()) {
        std::filesystem::remove(kept, ec);
    }
    DeleteEmailGameFile();
    return std::nullopt;
}

bool NoteEmailTurnSent(std::string* why) {
    if (gameState.email.emailTurnNumber <= 0) {
        return true;
    }
    return NoteTurnSent(gameState.email.emailGameId,
                        static_cast<std::uint32_t>(gameState.email.emailTurnNumber), why);
}

void NoteEmailGameEnded() {
    NoteTurnSent(gameState.email.emailGameId,
                 static_cast<std::uint32_t>(gameState.email.emailTurnNumber) + 1);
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
    // Played with an address the transports refuse, the move could never be
    // mailed on: the player hears of it before he moves.
    for (int seat = 1; seat <= 4; ++seat) {
        if (record->playerType[seat] == 0 && !MailableAddress(record->emailAddress[seat])) {
            Refuse(path, "the mail address of Player " + std::to_string(seat) +
                             " in it is not one the game can mail to (the set-up screen would "
                             "refuse it), so no move of this turn could be handed on");
            return 0;
        }
    }
    // A turn kept unsent here is mailed again, not played: it is for the
    // player it was mailed to.
    const bool unsent = IsUnsentTurnFile(path);
    if (AlreadyPlayedHere(path, *record) || (!unsent && !PlayAnotherPlayersTurn(path, *record))) {
        return 0;
    }
    EnterEmailGame(*record);
    return 1;
}

bool MailableAddress(std::string_view address) {
    return EmailAddressAccepted(address) && mail::IsPlainAddress(address);
}

bool IsUnsentTurnFile(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(plat::PathFromText(path), ec);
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
    MutableSession().Begin(ScoreMode::Email, GivenBoard(Board{}));
    MutableSeats().playerCount = gameState.email.cpuCount + gameState.email.humanCount;
    MutableEmail().emailSeatToMove = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        MutableEmail().seatName[seat] = "NONE";
        MutableEmail().emailAddress[seat].clear();
        MutableEmail().chatText[seat] = "NONE";
    }
}

void DeleteEmailGameFile() {
    std::error_code ec;
    std::filesystem::remove(plat::Paths::EmailGameFile(), ec);
}
