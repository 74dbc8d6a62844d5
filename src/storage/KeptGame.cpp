/*
 * Keeps an unfinished game on the disk and brings it back at a later start. KeepGame turns the
 * session into a record, the record into lines of text and the text into armour; ReadKeptGame goes
 * the other way, then checks that the moves fit the board and that pieces are left. The lines have
 * a fixed order, so KeptGameBytes and ReadRecord must change together. ReadKeptGame also sets
 * keepKeptFile, which stops later saves and removals, so it has to run before the first of them.
 */
#include "storage/KeptGame.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "armour/Armour.h"
#include "platform/Paths.h"
#include "storage/FileStore.h"

namespace {

// ParseKeptGame does not use this constant but compares the heading word by word, so a change here
// needs one there.
constexpr std::string_view kHeading = "vortle kept game";
// The version of the format this game writes; a file of a later one is not read.
constexpr int kVersion = 1;

// Set while the file is there but could not be read: it is not written over during this run.
bool keepKeptFile = false;

// Ties a word in the file to an enum's value. The file holds the word and not the number, so an
// enum may be renumbered, but a changed word makes older files unreadable.
struct Named {
    std::string_view name;
    int value;
};

// Has to name each mode that IsKeptMode accepts; a mode without a name would be written as "?" and
// refused on reading.
constexpr Named kModes[] = {
    {"practice", static_cast<int>(ScoreMode::Practice)},
    {"level", static_cast<int>(ScoreMode::Level)},
};
constexpr Named kSources[] = {
    {"number", static_cast<int>(BoardSource::Number)},
    {"layout", static_cast<int>(BoardSource::LevelLayout)},
    {"lesson", static_cast<int>(BoardSource::DemoBoard)},
    {"cells", static_cast<int>(BoardSource::Cells)},
};

template <std::size_t N>
std::string_view NameOf(const Named (&table)[N], int value) {
    for (const Named& n : table) {
        if (n.value == value)
            return n.name;
    }
    return "?";
}

// Gives nothing for an unknown word, including the "?" that NameOf writes for a value without a
// name.
template <std::size_t N>
std::optional<int> ValueOf(const Named (&table)[N], std::string_view name) {
    for (const Named& n : table) {
        if (n.name == name)
            return n.value;
    }
    return std::nullopt;
}

// Puts a blank before each number, so "start" with 120 and 3 becomes "start 120 3" and a line
// feed. Words splits on exactly these single blanks.
void AppendLine(std::string& text, std::string_view key, std::initializer_list<long long> values) {
    text += key;
    for (const long long v : values) {
        text += ' ';
        text += std::to_string(v);
    }
    text += '\n';
}

// The words of one line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Running up to and including the size lets a trailing blank give a last, empty word, and an
    // empty line one empty word. Two blanks in a row give an empty word as well, which Number
    // refuses, so stray blanks are not passed over.
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::optional<long long> Number(std::string_view word) {
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "12x", "+5" and a number too large for long long all give
    // nothing.
    if (error != std::errc() || end != word.data() + word.size() || word.empty())
        return std::nullopt;
    return value;
}

// Reads the payload's lines in order: each must begin with its key.
class LineReader {
  public:
    // Holds a view and hands out views into it, so the text has to outlive the reader and the
    // words it returns.
    explicit LineReader(std::string_view text) : text_(text) {}

    // The numbers after `key` on the next line, exactly `count` of them, each from `low` to
    // `high`; nothing when the line is another or its numbers are not so.
    std::optional<std::vector<long long>> Numbers(std::string_view key, std::size_t count,
                                                  long long low, long long high) {
        const std::optional<std::vector<std::string_view>> words = Line(key);
        // The line has been passed by now even if its count or its numbers are wrong, so a caller
        // cannot try it again under another key.
        if (!words || words->size() != count)
            return std::nullopt;
        std::vector<long long> values;
        for (std::string_view word : *words) {
            const std::optional<long long> v = Number(word);
            if (!v || *v < low || *v > high)
                return std::nullopt;
            values.push_back(*v);
        }
        return values;
    }
    // The words after `key` on the next line; nothing when the next line has another key.
    std::optional<std::vector<std::string_view>> Line(std::string_view key) {
        if (pos_ >= text_.size())
            return std::nullopt;
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        std::vector<std::string_view> words = Words(text_.substr(pos_, end - pos_));
        // A line with another key is not passed: the position moves only after the key has
        // matched.
        if (words.empty() || words[0] != key)
            return std::nullopt;
        // After a last line without a line feed this lies one past the size, which is why the end
        // is tested with >=.
        pos_ = end + 1;
        words.erase(words.begin());
        return words;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

constexpr char kNotAKeptGame[] = "it holds no game this version of the game keeps";

std::optional<BoardOrigin> ReadOrigin(LineReader& in) {
    const std::optional<std::vector<std::string_view>> words = in.Line("board");
    if (!words || words->size() < 2)
        return std::nullopt;
    const std::optional<int> source = ValueOf(kSources, (*words)[0]);
    const std::optional<long long> number = Number((*words)[1]);
    // The bounds are those of 32 unsigned bits, so the cast below loses nothing.
    if (!source || !number || *number < 0 || *number > 0xffffffffLL)
        return std::nullopt;
    BoardOrigin origin;
    origin.source = static_cast<BoardSource>(*source);
    origin.number = static_cast<std::uint32_t>(*number);
    const bool cells = origin.source == BoardSource::Cells;
    // The word count depends on the source: "board number 57" has two words after its key, while a
    // board given by its cells has a third with one digit for each cell.
    if (words->size() != (cells ? 3u : 2u))
        return std::nullopt;
    if (cells) {
        const std::string_view digits = (*words)[2];
        // An exact match of the length keeps the loop below within the array and leaves no cell
        // unset.
        if (digits.size() != origin.cells.size())
            return std::nullopt;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A 9 is refused here, although the writer's remainder of ten could produce one.
            if (digits[i] < '0' || digits[i] > '8')
                return std::nullopt;
            origin.cells[i] = static_cast<std::uint8_t>(digits[i] - '0');
        }
    }
    return origin;
}

// The record in the payload's text after its heading and version, or nothing.
std::optional<KeptGameRecord> ReadRecord(LineReader& in) {
    // These are the limits of a 32-bit int, so the casts to int further down keep their values.
    // The lower one is computed because 2147483648 itself would not fit an int.
    constexpr long long kMax = 2147483647LL, kMin = -kMax - 1;
    KeptGameRecord kept;
    SessionRecord& r = kept.session;
    const std::optional<std::vector<std::string_view>> mode = in.Line("mode");
    if (!mode || mode->size() != 1)
        return std::nullopt;
    const std::optional<int> modeValue = ValueOf(kModes, (*mode)[0]);
    if (!modeValue)
        return std::nullopt;
    r.mode = static_cast<ScoreMode>(*modeValue);
    const std::optional<BoardOrigin> origin = ReadOrigin(in);
    if (!origin)
        return std::nullopt;
    r.origin = *origin;
    // The line is there just in level mode, as KeptGameBytes writes it; in another mode it would
    // be taken for a wrong "start" line and refused.
    if (r.mode == ScoreMode::Level) {
        // The level, then the run's counts as it began: score, singles, biggest group, most
        // columns at once, moves. The goals are the level's own.
        const auto level = in.Numbers("level", 6, kMin, kMax);
        if (!level || (*level)[0] < 1)
            return std::nullopt;
        const int number = static_cast<int>((*level)[0]);
        // A throwaway session begins the level to get a LevelRun with its goals filled in, as
        // these are not in the file. The counts from the file then replace the fresh ones.
        GameSession begun;
        begun.BeginLevel(number, GoalsForLevel(number), r.origin);
        r.levelStart = begun.Record().levelStart;
        LevelRun& run = r.levelStart;
        run.runScore = static_cast<int>((*level)[1]);
        run.runSingles = static_cast<int>((*level)[2]);
        run.runBestCombo = static_cast<int>((*level)[3]);
        run.runBestColumns = static_cast<int>((*level)[4]);
        run.runMoves = static_cast<int>((*level)[5]);
    }
    const auto start = in.Numbers("start", 2, kMin, kMax);
    const auto undo = in.Numbers("undo", 1, 0, 1);
    const auto combo = in.Numbers("combo", 1, 0, 1);
    const auto played = in.Numbers("played", 1, 0, static_cast<long long>(kMaxLoggedMoves));
    // One test serves all four lines: a failed one does not stop the reads after it, but the whole
    // record is refused here in any case.
    if (!start || !undo || !combo || !played)
        return std::nullopt;
    r.startScore = static_cast<int>((*start)[0]);
    r.startSingles = static_cast<int>((*start)[1]);
    r.undoUsed = (*undo)[0] == 1;
    kept.comboShown = (*combo)[0] == 1;
    r.played = static_cast<std::size_t>((*played)[0]);
    // Moves run to the end of the text, so a line with another key after them refuses the file. No
    // "move" line at all is a valid game without moves.
    while (!in.AtEnd()) {
        // The cell taken and the seat that took it.
        const auto move = in.Numbers("move", 3, 0, kBoardSize);
        // The limit is tested before adding, so a log of exactly kMaxLoggedMoves is read and one
        // more is refused. Whether a move fits the board is left to EveryMoveTakes.
        if (!move || r.log.size() == kMaxLoggedMoves)
            return std::nullopt;
        r.log.push_back({{static_cast<int>((*move)[0]), static_cast<int>((*move)[1])},
                         static_cast<int>((*move)[2])});
    }
    // The log may be longer than `played`: with 10 moves and 7 played, the last 3 were taken back
    // and can be played again.
    if (r.played > r.log.size())
        return std::nullopt;
    return kept;
}

// Whether every move of the session's log takes a piece where it comes: the played ones were
// all made, and each taken back can be played again.
bool EveryMoveTakes(const GameSession& session, std::size_t played) {
    // Another count means that the session rebuilt from the record does not stand where the file
    // says it did.
    if (session.MovesPlayed() != played)
        return false;
    // Works on a copy, so the caller's session stays at its own move while the ones taken back are
    // tried.
    GameSession ahead = session;
    while (ahead.MovesPlayed() < ahead.Log().size()) {
        if (!ahead.Redo())
            return false;
    }
    return true;
}

// The error comes in as a value because errno may change before the message is built. One message
// a run is enough, as there is a single kept file.
void SayNotRemoved(const std::filesystem::path& path, int error) {
    static bool told = false;
    if (told)
        return;
    told = true;
    std::fprintf(stderr,
                 "vortle: %s cannot be removed (%s): it is offered again at the next start\n",
                 path.string().c_str(), std::generic_category().message(error).c_str());
}

}  // namespace

std::filesystem::path KeptGamePath() {
    return plat::Paths::DataFile("kept_game.dat");
}

// KeepGame goes by this list, so a mode added here needs its word in kModes too.
bool IsKeptMode(ScoreMode mode) {
    return mode == ScoreMode::Practice || mode == ScoreMode::Level;
}

// Before the first move the combo flag is false whatever is selected, and ReadKeptGame then clears
// the selection counts.
KeptGameRecord KeptRecordOf(const GameSession& session) {
    // A selection is no move: what is kept is whether the last move's group is counted.
    return {session.Record(), session.MovesPlayed() > 0 && session.Position().selectionSize != 0};
}

// A practice game with one move gives the heading, then lines such as "version 1", "mode
// practice", "board number 57", "start 0 0", "undo 0", "combo 1", "played 1" and "move 3 4 0". The
// armour is put around the text as a whole.
std::string KeptGameBytes(const KeptGameRecord& kept) {
    const SessionRecord& r = kept.session;
    std::string text(kHeading);
    text += '\n';
    AppendLine(text, "version", {kVersion});
    text += "mode ";
    text += NameOf(kModes, static_cast<int>(r.mode));
    text += "\nboard ";
    text += NameOf(kSources, static_cast<int>(r.origin.source));
    text += ' ';
    text += std::to_string(r.origin.number);
    if (r.origin.source == BoardSource::Cells) {
        text += ' ';
        // The remainder keeps each cell to one character, so that the number of digits equals the
        // number of cells, as ReadOrigin demands.
        for (const std::uint8_t cell : r.origin.cells)
            text += static_cast<char>('0' + cell % 10);
    }
    text += '\n';
    if (r.mode == ScoreMode::Level) {
        const LevelRun& run = r.levelStart;
        AppendLine(text, "level",
                   {run.levelNumber, run.runScore, run.runSingles, run.runBestCombo,
                    run.runBestColumns, run.runMoves});
    }
    AppendLine(text, "start", {r.startScore, r.startSingles});
    AppendLine(text, "undo", {r.undoUsed ? 1 : 0});
    AppendLine(text, "combo", {kept.comboShown ? 1 : 0});
    AppendLine(text, "played", {static_cast<long long>(r.played)});
    for (const LoggedMove& move : r.log)
        AppendLine(text, "move", {move.cell.column, move.cell.row, move.seat});
    std::string file = EncodeArmour(text.data(), text.size());
    file += '\n';
    return file;
}

// Gives either a record or the words of why not, which ReadKeptGame passes on to KeepDamagedFile
// for its message.
KeptGameText ParseKeptGame(std::string_view bytes) {
    if (bytes.empty())
        return {std::nullopt, "it is empty"};
    const std::optional<std::vector<std::uint8_t>> payload = DecodeArmour(bytes);
    if (!payload)
        return {std::nullopt, "it fails its checksum"};
    // The reader and its words point into this string, so it must live until the record, which
    // holds values of its own, is complete.
    const std::string text(payload->begin(), payload->end());
    LineReader in(text);
    // The first word of the heading serves as the line's key, so just "kept" and "game" are left
    // to compare.
    const std::optional<std::vector<std::string_view>> heading = in.Line("vortle");
    if (!heading || *heading != std::vector<std::string_view>{"kept", "game"})
        return {std::nullopt, kNotAKeptGame};
    const std::optional<std::vector<std::string_view>> version = in.Line("version");
    const std::optional<long long> number =
        version && version->size() == 1 ? Number((*version)[0]) : std::nullopt;
    if (!number || *number < 1)
        return {std::nullopt, kNotAKeptGame};
    // Tested before the record is read, since a later version may have other lines; the player is
    // then told the real reason and not that the file holds no game.
    if (*number > kVersion)
        return {std::nullopt, "it was kept by a newer version of the game"};
    std::optional<KeptGameRecord> record = ReadRecord(in);
    if (!record)
        return {std::nullopt, kNotAKeptGame};
    return {std::move(record), {}};
}

void KeepGame(const GameSession& session) {
    const std::filesystem::path path = KeptGamePath();
    // Nothing is written without a data folder, over a file that could not be read, or for a mode
    // that is not kept. None of these is reported here.
    if (path.empty() || keepKeptFile || !IsKeptMode(session.Mode()))
        return;
    if (!SaveFileAtomically(path, KeptGameBytes(KeptRecordOf(session))))
        ReportUnsavedFile(path, std::strerror(errno));
}

void ForgetKeptGame() {
    const std::filesystem::path path = KeptGamePath();
    // A file that could not be read is not removed either: it may still hold a game.
    if (path.empty() || keepKeptFile)
        return;
    // RemoveFile also drops a save of this path that is still held back, so the game does not
    // return when the hold ends.
    if (!RemoveFile(path))
        SayNotRemoved(path, errno);
}

std::optional<GameSession> ReadKeptGame() {
    const std::filesystem::path path = KeptGamePath();
    if (path.empty())
        return std::nullopt;
    const SmallFile file = ReadSmallFile(path);
    switch (file.status) {
        case FileStatus::Missing:
            return std::nullopt;
        case FileStatus::Unreadable:
            ReportKeptFile(path, file.error);
            // Stops KeepGame and ForgetKeptGame for the rest of the run. The other failures leave
            // the flag down, so the next game kept may be written.
            keepKeptFile = true;
            return std::nullopt;
        case FileStatus::Damaged:
            // A folder is reported and left in place; anything else that is no regular file of the
            // right size is moved aside.
            if (IsFolderInPlace(path))
                ReportUnsavedFile(path, "a folder of that name is in its place");
            else
                KeepDamagedFile(path, "it is not a regular file of at most 1 MB");
            return std::nullopt;
        case FileStatus::Read:
            break;
    }
    const KeptGameText text = ParseKeptGame(file.bytes);
    if (!text.record) {
        KeepDamagedFile(path, text.why);
        return std::nullopt;
    }
    GameSession session = GameSession::FromRecord(text.record->session);
    // The checksum shows that the text is whole, not that its moves suit the board, so this is
    // tested on the rebuilt session.
    if (!EveryMoveTakes(session, text.record->session.played)) {
        KeepDamagedFile(path, "its moves do not fit its board");
        return std::nullopt;
    }
    // The rebuilt session may count the last move's group as selected; this clears it when the
    // game was kept without one.
    if (!text.record->comboShown)
        session.ResetSelectionCounts();
    // A game with no pieces left has nothing to go on with, so its file is moved aside like a
    // damaged one and is not offered.
    if (!session.PiecesLeft()) {
        KeepDamagedFile(path, "its game is over");
        return std::nullopt;
    }
    return session;
}
