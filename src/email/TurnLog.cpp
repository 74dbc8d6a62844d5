#include "email/TurnLog.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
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

std::vector<Entry> ParseLog(const std::string& bytes) {
    std::vector<Entry> entries;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string line = bytes.substr(start, end - start);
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

std::string LogText(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& e : entries) {
        char line[64];
        std::snprintf(line, sizeof line, "%016" PRIx64 " %" PRIu32 " %" PRId64 "\n", e.game, e.turn,
                      e.when);
        text += line;
    }
    return text;
}

// The entries of the record as found, or nothing with why it cannot be read.
std::optional<std::vector<Entry>> Entries(const SmallFile& file, std::string* why) {
    switch (file.status) {
        case FileStatus::Read:
            return ParseLog(file.bytes);
        case FileStatus::Missing:
            return std::vector<Entry>();
        case FileStatus::Unreadable:
            *why = std::string("it cannot be read (") + std::strerror(file.error) + ")";
            break;
        case FileStatus::Damaged:
            *why = "it is not a regular file of at most 1 MB";
            break;
    }
    return std::nullopt;
}

// Adds the note to the entries: the games sent to most recently first (the
// one just noted before others of the same second); the oldest beyond the
// limit go.
void AddNote(std::vector<Entry>& entries, std::uint64_t gameId, std::uint32_t turn) {
    Entry noted{gameId, turn, static_cast<std::int64_t>(std::time(nullptr))};
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.game == gameId; });
    if (it != entries.end()) {
        noted.turn = std::max(it->turn, turn);
        entries.erase(it);
    }
    entries.insert(entries.begin(), noted);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.when > b.when; });
    if (entries.size() > static_cast<std::size_t>(kTurnLogGames)) {
        entries.resize(kTurnLogGames);
    }
}

}  // namespace

std::filesystem::path TurnLogPath() {
    return plat::Paths::DataFile("sent_turns.txt");
}

std::optional<std::string> TurnLogProblem() {
    std::string why;
    if (Entries(ReadSmallFile(TurnLogPath()), &why)) {
        return std::nullopt;
    }
    return why;
}

std::optional<std::uint32_t> LastTurnSent(std::uint64_t gameId) {
    std::string why;
    const auto entries = Entries(ReadSmallFile(TurnLogPath()), &why);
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

bool NoteTurnSent(std::uint64_t gameId, std::uint32_t turn, std::string* why) {
    std::string problem;
    if (gameId == 0) {
        return true;  // a game of an older build: nothing to note it by
    }
    if (TurnLogPath().empty()) {
        problem = "there is no data folder";
    } else {
        RemoveStaleTemporaries(TurnLogPath());
        const bool saved = UpdateFileAtomically(
            TurnLogPath(), [&](const SmallFile& now) -> std::optional<std::string> {
                std::optional<std::vector<Entry>> entries = Entries(now, &problem);
                if (!entries) {
                    return std::nullopt;  // not written over
                }
                AddNote(*entries, gameId, turn);
                return LogText(*entries);
            });
        if (!saved && problem.empty()) {
            problem = std::strerror(errno);
        }
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "vortle: %s could not be saved: %s\n",
                     plat::PrintableName(TurnLogPath()).c_str(), problem.c_str());
        if (why) {
            *why = problem;
        }
        return false;
    }
    return true;
}
