#include "email/GameFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "email/GameRecord.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "state/GameState.h"
#include "storage/FileStore.h"

namespace {

// The attachment path buffer holds this many characters and its NUL.
constexpr std::size_t kMaxAttachmentPath = 119;

void Refuse(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "vortle: %s: not opened as an e-mail game: %s\n", path.c_str(),
                 reason.c_str());
}

// The whole file, read without blocking on a pipe or a device, or nothing
// with the reason.
std::optional<std::string> ReadGameFile(const std::string& path, std::string* reason) {
    SmallFile file = ReadSmallFile(path);
    switch (file.status) {
        case FileStatus::Read:
            return std::move(file.bytes);
        case FileStatus::Missing:
            *reason = "no such file";
            break;
        case FileStatus::Unreadable:
            *reason = std::strerror(file.error);
            break;
        case FileStatus::Damaged:
            *reason = "not a regular file of at most 1 MB";
            break;
    }
    return std::nullopt;
}

}  // namespace

void WriteEmailGameFile() {
    const std::filesystem::path path = plat::Paths::EmailGameFile();
    if (!SaveFileAtomically(path, EmailGameFileText(EmailGameRecordFromState()), 0600)) {
        std::fprintf(stderr, "vortle: %s: the e-mail game file could not be written\n",
                     path.c_str());
    }
}

std::string ExtractAttachmentPath(std::string_view line) {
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
    // Too long for the path buffer: refused rather than cut to another path.
    return path.size() > kMaxAttachmentPath ? std::string() : path;
}

std::string ExtractAttachmentPath() {
    return ExtractAttachmentPath(plat::ProcessCommandLine());
}

int ReadEmailGameAtStartup() {
    const std::string path = ExtractAttachmentPath();
    if (path.empty()) {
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
        Refuse(path, "damaged file: " + reason);
        return 0;
    }
    EnterEmailGame(*record);
    return 1;
}

void ShowCommandLine() {
    plat::Platform& platform = plat::ThePlatform();
    platform.MessageBox(plat::ProcessCommandLine(), "Vortle Command Line");
    const std::string path = ExtractAttachmentPath();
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
