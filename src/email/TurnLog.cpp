#include "email/TurnLog.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "storage/FileStore.h"

// The file holds one line a game: the identity in 16 hexadecimal digits, the
// last turn sent, and when (seconds since 1970), separated by blanks. Lines
// that do not read so are dropped.

namespace {

struct Entry {
    std::uint64_t game = 0;
    std::uint32_t turn = 0;
    std::int64_t when = 0;
};

// nullopt when the file is there but cannot be read: it is then not written.
std::optional<std::vector<Entry>> ReadLog() {
    std::vector<Entry> entries;
    const SmallFile file = ReadSmallFile(TurnLogPath());
    if (file.status == FileStatus::Unreadable) {
        ReportKeptFile(TurnLogPath(), file.error);
        return std::nullopt;
    }
    if (file.status != FileStatus::Read) {
        return entries;
    }
    std::size_t start = 0;
    while (start < file.bytes.size()) {
        std::size_t end = file.bytes.find('\n', start);
        if (end == std::string::npos) {
            end = file.bytes.size();
        }
        const std::string line = file.bytes.substr(start, end - start);
        start = end + 1;
        unsigned long long game = 0;
        unsigned long turn = 0;
        long long when = 0;
        char rest = 0;
        if (line.size() > 16 && line[16] == ' ' &&
            std::sscanf(line.c_str(), "%16llx %lu %lld%c", &game, &turn, &when, &rest) == 3 &&
            game != 0 && turn <= 0xFFFFFFFFul) {
            entries.push_back({game, static_cast<std::uint32_t>(turn), when});
        }
    }
    return entries;
}

}  // namespace

std::filesystem::path TurnLogPath() {
    return plat::Paths::DataFile("sent_turns.txt");
}

std::optional<std::uint32_t> LastTurnSent(std::uint64_t gameId) {
    const auto entries = ReadLog();
    if (!entries || gameId == 0) {
        return std::nullopt;
    }
    for (const Entry& e : *entries) {
        if (e.game == gameId) {
            return e.turn;
        }
    }
    return std::nullopt;
}

void NoteTurnSent(std::uint64_t gameId, std::uint32_t turn) {
    auto entries = ReadLog();
    if (!entries || gameId == 0 || TurnLogPath().empty()) {
        return;
    }
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    Entry noted{gameId, turn, now};
    auto it = std::find_if(entries->begin(), entries->end(),
                           [&](const Entry& e) { return e.game == gameId; });
    if (it != entries->end()) {
        noted.turn = std::max(it->turn, turn);
        entries->erase(it);
    }
    entries->insert(entries->begin(), noted);
    // The games sent to most recently first (the one just noted before
    // others of the same second); the oldest beyond the limit go.
    std::stable_sort(entries->begin(), entries->end(),
                     [](const Entry& a, const Entry& b) { return a.when > b.when; });
    if (entries->size() > static_cast<std::size_t>(kTurnLogGames)) {
        entries->resize(kTurnLogGames);
    }
    std::string text;
    for (const Entry& e : *entries) {
        char line[64];
        std::snprintf(line, sizeof line, "%016" PRIx64 " %" PRIu32 " %" PRId64 "\n", e.game, e.turn,
                      e.when);
        text += line;
    }
    if (!SaveFileAtomically(TurnLogPath(), text)) {
        std::fprintf(stderr, "vortle: %s could not be saved\n", TurnLogPath().c_str());
    }
}
