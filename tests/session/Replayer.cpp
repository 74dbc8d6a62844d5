/*
 * Plays a text of game commands through a GameSession and builds the text anew with the figures
 * shown after each. ReplayText walks the lines: old figures are dropped, comments and empty lines
 * copied, and commands split into words and handed to one Replay, which keeps the session, the
 * seats and the turn from command to command. A game has to be begun before moves are accepted. A
 * refused command adds an error, gets no figures, and the walk goes on. LessonFileMoves reads the
 * same format without playing it, pairing a lesson's moves with the figures written under them.
 */
#include "Replayer.h"

#include <cstdint>
#include <optional>
#include <sstream>

#include "board/Scoring.h"
#include "strategy/Strategy.h"

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The whole word has to be a number that fits 32 bits: "12x" is refused because stoll stops after
// 2 of its 3 characters. A word without digits, or one too large even for long long, makes stoll
// throw, which ends in nullopt as well.
std::optional<int> Number(const std::string& word) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(word, &used);
        if (used == word.size() && value >= -2147483648LL && value <= 2147483647LL) {
            return static_cast<int>(value);
        }
    } catch (...) {
    }
    return std::nullopt;
}

struct LessonPointsName {
    LessonPoints points;
    const char* name;
};
// The words a lesson's `take` line may end in, matched exactly, case included. The error text in
// Replay::Take lists them too and has to change with them.
constexpr LessonPointsName kLessonPoints[] = {
    {LessonPoints::Combo, "combo"},
    {LessonPoints::Single, "single"},
    {LessonPoints::Doubling, "doubling"},
    {LessonPoints::None, "none"},
};

std::optional<LessonPoints> LessonPointsNamed(const std::string& name) {
    for (const LessonPointsName& p : kLessonPoints) {
        if (name == p.name) {
            return p.points;
        }
    }
    return std::nullopt;
}

// Relies on the session keeping its colour counts in step with the field; the field itself is not
// scanned. Colours run from 1 to 4.
int PiecesOn(const Board& b) {
    return b.colourCount[1] + b.colourCount[2] + b.colourCount[3] + b.colourCount[4];
}

// The selection's figures as the panel shows them: the group's size and worth, the columns it
// empties and their bonus.
std::string SelectionFigures(const Board& b) {
    const int n = b.selectionSize;
    // GroupScore is asked only for two pieces or more: nothing selected shows as "combo 0:0" and a
    // lone piece as "combo 1:-100", the cost of a single.
    const int worth = n == 0 ? 0 : n == 1 ? -100 : GroupScore(n);
    const int k = b.selectionColumns;
    return "combo " + std::to_string(n) + ":" + std::to_string(worth) + " bonus " +
           std::to_string(k) + ":" + std::to_string(ColumnBonus(k));
}

// Shared by Practice, lessons and levels, and by LessonFigures. The replay files hold this text
// literally, so a change of wording or order here changes what their figures lines must say.
std::string OneMoverFigures(const Board& b) {
    return "score " + std::to_string(b.displayScore) + " singles " +
           std::to_string(b.displaySingles) + " " + SelectionFigures(b) + " pieces " +
           std::to_string(PiecesOn(b));
}

// The level's counts cover the level being played, the run's go on from one level to the next;
// both are written so that a file shows what was carried over.
std::string LevelFigures(const GameSession& session) {
    const LevelRun& l = session.Level();
    return OneMoverFigures(session.Position()) + " | level score " + std::to_string(l.levelScore) +
           " moves " + std::to_string(l.levelMoves) + " singles " + std::to_string(l.levelSingles) +
           " best " + std::to_string(l.levelBestCombo) + " columns " +
           std::to_string(l.levelBestColumns) + " | run score " + std::to_string(l.runScore) +
           " moves " + std::to_string(l.runMoves) + " singles " + std::to_string(l.runSingles) +
           " best " + std::to_string(l.runBestCombo) + " columns " +
           std::to_string(l.runBestColumns) + " | goals " + std::to_string(session.GoalsMet());
}

// One game being replayed, and the figures it writes after each command.
class Replay {
  public:
    // Plays one command line; false with `error` set when it cannot be played.
    bool Play(const std::vector<std::string>& words, std::string& line, bool update,
              std::string& error);
    // Meant for the moment after a Play that returned true, while extra_ still holds that
    // command's note.
    std::string Figures() const;

  private:
    bool Begin(const std::vector<std::string>& words, std::string& error);
    bool BeginLevel(const std::vector<std::string>& words, std::string& error);
    bool Take(const std::vector<std::string>& words, std::string& error);
    bool Computer(const std::vector<std::string>& words, std::string& line, bool update,
                  std::string& error);
    bool Finish(std::string& error);
    // The modes in which seats take turns. In the others seatToMove_ and playerType_ may be left
    // over from an earlier game, so they are read only behind this test.
    bool SeatGame() const {
        return session_.Mode() == ScoreMode::Versus || session_.Mode() == ScoreMode::Email;
    }
    void AfterSeatMove(int mover);

    bool begun_ = false;
    // One session for the whole text, not one for each game, because a later level takes over the
    // run from the level before it.
    GameSession session_;
    int playerCount_ = 0;
    // Indexed by seat, counted from 1: -1 is no seat, 0 a player, 1 to 4 a computer's strategy.
    int playerType_[5] = {0, -1, -1, -1, -1};
    // 0 before the first game with seats, -1 when no seat can move; the moves test for less than 1
    // to catch both before using it as an index.
    int seatToMove_ = 0;
    std::string extra_;  // what the last command adds to the figures
};

bool Replay::Play(const std::vector<std::string>& words, std::string& line, bool update,
                  std::string& error) {
    const std::string& command = words[0];
    // A note belongs to one command; kept, "upper rows cleared" would show again after the next
    // one.
    extra_.clear();
    if (command == "practice" || command == "versus" || command == "email" || command == "lesson") {
        return Begin(words, error);
    }
    if (command == "level") {
        return BeginLevel(words, error);
    }
    if (!begun_) {
        error = "no game begun";
        return false;
    }
    if (command == "take") {
        return Take(words, error);
    }
    if (command == "computer") {
        return Computer(words, line, update, error);
    }
    if (command == "undo" || command == "redo") {
        const bool done = command == "undo" ? session_.Undo() : session_.Redo();
        // Having nothing to take back or play again is no error: the figures say so, and the file
        // can record it.
        extra_ = done ? "" : "nothing to " + command + " | ";
        return true;
    }
    if (command == "finish") {
        return Finish(error);
    }
    if (command == "replay" && session_.Mode() == ScoreMode::Email) {
        // The whole game as a player receives it: rebuilt from its start board and log.
        GameSession received = session_;
        // The first argument is the index of the last logged move, so -1 when the log is empty.
        // The copy takes the replay, and session_ stays as it was.
        const int next =
            received.ReplayFromStart(static_cast<int>(received.Log().size()) - 1, playerCount_);
        std::string seats;
        for (int seat = 1; seat <= playerCount_; ++seat) {
            seats += " | " + std::to_string(seat) + " score " +
                     std::to_string(received.Seats().playerScore[seat]);
        }
        // The double bar parts the rebuilt game's figures from the live session's, which Figures
        // adds behind it. The two are not compared here; a difference shows in the text.
        extra_ = "replayed " + std::to_string(received.MovesPlayed()) + " moves next " +
                 std::to_string(next) + seats + " || ";
        return true;
    }
    // `replay` outside an Email game ends up here as well.
    error = "unknown command " + command;
    return false;
}

bool Replay::Begin(const std::vector<std::string>& words, std::string& error) {
    const std::string& command = words[0];
    if (command == "lesson") {
        const std::optional<int> lesson = words.size() == 2 ? Number(words[1]) : std::nullopt;
        if (!lesson || *lesson < 1 || *lesson > 3) {
            error = "lesson 1, 2 or 3";
            return false;
        }
        session_.Begin(ScoreMode::Lesson, DemoLessonBoard(*lesson));
        begun_ = true;
        return true;
    }
    const std::optional<int> number =
        words.size() >= 3 && words[1] == "board" ? Number(words[2]) : std::nullopt;
    // A negative number has to be stopped before the cast to unsigned, which would turn -1 into
    // board 4294967295.
    if (!number || *number < 0) {
        error = command + " board <number>";
        return false;
    }
    if (command == "practice") {
        session_.Begin(ScoreMode::Practice, NumberedBoard(static_cast<std::uint32_t>(*number)));
        // The session has already begun when a surplus word is noticed; begun_ goes false with the
        // refusal, so the commands that follow are refused too until a game begins.
        begun_ = words.size() == 3;
        error = begun_ ? "" : "practice board <number>";
        return begun_;
    }
    if (words.size() < 6 || words.size() > 8 || words[3] != "seats") {
        error = command + " board <number> seats <type> <type> [<type> [<type>]]";
        return false;
    }
    // Four words come before the types: "versus board 1 seats 4 0" has 6 words, so 2 seats, and
    // seat 1's type is words[4].
    playerCount_ = static_cast<int>(words.size()) - 4;
    // Runs over all four seats whatever the count, so that an unused one is set to -1 and keeps no
    // type from an earlier game; the strategy code is given the whole array.
    for (int seat = 1; seat <= 4; ++seat) {
        const std::optional<int> type = seat <= playerCount_
                                            ? Number(words[static_cast<std::size_t>(seat + 3)])
                                            : std::optional<int>(-1);
        if (!type || *type < -1 || *type > 4) {
            error = "a seat's type is 0 (a player) or 1 to 4 (a computer's strategy)";
            return false;
        }
        playerType_[seat] = *type;
    }
    session_.Begin(command == "versus" ? ScoreMode::Versus : ScoreMode::Email,
                   NumberedBoard(static_cast<std::uint32_t>(*number)));
    // Asked as if the last seat had just moved, so that the turn comes round to the first;
    // AfterSeatMove makes the same call with the real mover.
    seatToMove_ = session_.NextSeatInPlay(playerCount_, playerCount_);
    begun_ = true;
    return true;
}

bool Replay::BeginLevel(const std::vector<std::string>& words, std::string& error) {
    const std::optional<int> level = words.size() >= 3 ? Number(words[1]) : std::nullopt;
    BoardOrigin origin;
    if (level && *level >= 1 && words.size() == 3 && words[2] == "layout") {
        origin = LevelLayoutBoard(*level);
    } else if (level && *level >= 1 && words.size() == 4 && words[2] == "board" &&
               Number(words[3]) && *Number(words[3]) >= 0) {
        origin = NumberedBoard(static_cast<std::uint32_t>(*Number(words[3])));
    } else {
        error = "level <level> layout, or level <level> board <number>";
        return false;
    }
    // A numbered board can be used for any level from 1 up; a layout is accepted for these four
    // only.
    if (origin.source == BoardSource::LevelLayout && *level != 1 && *level != 3 && *level != 6 &&
        *level != 10) {
        error = "levels 1, 3, 6 and 10 have a layout";
        return false;
    }
    // Level 1 starts a run afresh, a later one needs a run to carry on. The mode is what counts
    // here, not the number of the level before.
    if (*level != 1 && (!begun_ || session_.Mode() != ScoreMode::Level)) {
        error = "a level after the first follows one";
        return false;
    }
    session_.BeginLevel(*level, GoalsForLevel(*level), origin);
    begun_ = true;
    return true;
}

bool Replay::Take(const std::vector<std::string>& words, std::string& error) {
    const bool lesson = session_.Mode() == ScoreMode::Lesson;
    const std::optional<int> column = words.size() >= 3 ? Number(words[1]) : std::nullopt;
    const std::optional<int> row = words.size() >= 3 ? Number(words[2]) : std::nullopt;
    const std::optional<LessonPoints> points =
        lesson && words.size() == 4 ? LessonPointsNamed(words[3]) : std::nullopt;
    // A lesson's move has a fourth word for how it is scored, and without a known one it is
    // refused; elsewhere a fourth word is itself the mistake.
    if (!column || !row || words.size() != (lesson ? 4u : 3u) || (lesson && !points)) {
        error = lesson ? "take <column> <row> combo|single|doubling|none" : "take <column> <row>";
        return false;
    }
    const Cell cell{*column, *row};
    const bool onField =
        cell.column >= 1 && cell.column <= kBoardSize && cell.row >= 1 && cell.row <= kBoardSize;
    // The range is tested first, so that the session is asked only about cells of the field; 0
    // there means empty.
    if (!onField || session_.At(cell.column, cell.row) == 0) {
        error = "no piece there";
        return false;
    }
    // Lessons have no seats or turns, so they finish here, scored by the word in the file.
    if (lesson) {
        session_.MarkGroupAt(cell);
        session_.TakeLessonMove(cell, *points);
        return true;
    }
    // A computer's seat has to move by `computer`, which checks the choice. The test for less than
    // 1 comes first because -1 would index before the array.
    if (SeatGame() && (seatToMove_ < 1 || playerType_[seatToMove_] != 0)) {
        error = "seat " + std::to_string(seatToMove_) + " is not a player's";
        return false;
    }
    // As a player makes it: the group selected first, then taken.
    session_.MarkGroupAt(cell);
    // Games without seats log their moves under seat 0.
    const int mover = SeatGame() ? seatToMove_ : 0;
    session_.Take(cell, mover);
    if (SeatGame()) {
        AfterSeatMove(mover);
    }
    return true;
}

bool Replay::Computer(const std::vector<std::string>& words, std::string& line, bool update,
                      std::string& error) {
    if (!SeatGame() || seatToMove_ < 1 || playerType_[seatToMove_] < 1) {
        error = "no computer seat is to move";
        return false;
    }
    const int seat = seatToMove_;
    const Board& board = session_.Position();
    // The strategy is worked out anew at each turn from the position and the types of the seats,
    // and both calls must see the board before the move is taken.
    const int strategy = TurnStrategy(board, seat, playerType_[seat], playerCount_, playerType_);
    const Cell chosen = ChooseMove(board, seat, strategy, playerCount_);
    const std::string written =
        "computer " + std::to_string(chosen.column) + " " + std::to_string(chosen.row);
    // An update does not look at the cell in the file: a bare `computer` is enough and becomes,
    // say, "computer 3 7". Otherwise both numbers must match; a word that is no number gives
    // nullopt, which equals no column or row. A refused move is not played, so the same seat stays
    // to move.
    if (update) {
        line = written;
    } else if (words.size() != 3 || Number(words[1]) != chosen.column ||
               Number(words[2]) != chosen.row) {
        error = "the computer chooses: " + written;
        return false;
    }
    session_.MarkGroupAt(chosen);
    session_.Take(chosen, seat);
    AfterSeatMove(seat);
    return true;
}

bool Replay::Finish(std::string& error) {
    if (session_.PiecesLeft()) {
        error = "pieces are left";
        return false;
    }
    if (session_.Mode() == ScoreMode::Practice) {
        extra_ = std::string("doubled ") + (session_.FinishPractice() ? "yes" : "no") + " | ";
        return true;
    }
    if (session_.Mode() == ScoreMode::Level) {
        // FinishLevel has to come before GoalsMet: it may double the level's score, and the goals
        // are to be judged by the finished score. Passing takes 5 goals.
        const bool doubled = session_.FinishLevel();
        extra_ = std::string("doubled ") + (doubled ? "yes" : "no") + " | " +
                 (session_.GoalsMet() == 5 ? "passed" : "failed") + " | ";
        return true;
    }
    error = "only a Practice game or a level finishes";
    return false;
}

// The seat that moves next; a versus game in which no seat's colour is left empties the upper
// rows.
void Replay::AfterSeatMove(int mover) {
    // -1 comes about in two ways, an empty board or pieces that no seat can play; the second test
    // of PiecesLeft tells them apart. After the upper rows are cleared it stays -1, so `take` and
    // `computer` are refused from then on.
    seatToMove_ = session_.PiecesLeft() ? session_.NextSeatInPlay(mover, playerCount_) : -1;
    if (seatToMove_ == -1 && session_.Mode() == ScoreMode::Versus && session_.PiecesLeft()) {
        session_.ClearUpperRows();
        extra_ = "upper rows cleared | ";
    }
}

std::string Replay::Figures() const {
    const Board& b = session_.Position();
    switch (session_.Mode()) {
        case ScoreMode::Practice:
        case ScoreMode::Lesson:
            return extra_ + OneMoverFigures(b);
        case ScoreMode::Level:
            return extra_ + LevelFigures(session_);
        case ScoreMode::Versus:
        case ScoreMode::Email:
            break;
    }
    std::string figures = extra_ + "next " + std::to_string(seatToMove_) + " pieces " +
                          std::to_string(PiecesOn(b)) + " " + SelectionFigures(b);
    // Seat n plays colour n, so the seat's number also indexes the colour counts. With 2 seats,
    // colours 3 and 4 are seen only in the total of pieces.
    for (int seat = 1; seat <= playerCount_; ++seat) {
        const SeatTally& t = session_.Seats();
        figures += " | " + std::to_string(seat) + " score " + std::to_string(t.playerScore[seat]) +
                   " singles " + std::to_string(t.playerSingles[seat]) + " columns " +
                   std::to_string(t.playerColumns[seat]) + " colour " +
                   std::to_string(b.colourCount[seat]);
    }
    return figures;
}

// The sign has to be the very first character: with a space before it the line counts as a
// command, and an unknown one.
bool IsFigures(std::string_view line) {
    return line.size() >= 1 && line[0] == '=';
}

bool IsCommand(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line[first] != '#' && !IsFigures(line);
}

// A final line end starts no further line, so "a" and "a\n" both give one, while an empty line in
// the middle is kept. ReplayText ends every line it writes with a line end, so a file without a
// last one does not replay as it reads.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return lines;
}

}  // namespace

ReplayOutcome ReplayText(std::string_view text, bool update) {
    ReplayOutcome outcome;
    Replay replay;
    int number = 0;
    for (std::string line : Lines(text)) {
        // Counts the dropped and copied lines too, so that an error points to the line in the text
        // as given.
        ++number;
        if (IsFigures(line)) {
            continue;  // written anew after each command
        }
        if (!IsCommand(line)) {
            outcome.text += line + '\n';
            continue;
        }
        std::string error;
        // Play may rewrite `line` with the computer's choice, so the line is added to the text
        // only afterwards. It is added for a refused command too, to keep that command in the
        // file.
        const bool played = replay.Play(Words(line), line, update, error);
        outcome.text += line + '\n';
        if (!played) {
            outcome.errors.push_back("line " + std::to_string(number) + ": " + error);
            continue;
        }
        outcome.text += "= " + replay.Figures() + '\n';
    }
    return outcome;
}

std::vector<LessonFileMove> LessonFileMoves(std::string_view text) {
    std::vector<LessonFileMove> moves;
    // True only directly after a `take` line that could be read, when moves has that move at its
    // back. A comment or an empty line in between ends it, and figures after `lesson 1` are passed
    // over.
    bool afterTake = false;
    for (const std::string& line : Lines(text)) {
        if (IsFigures(line)) {
            if (afterTake) {
                // Takes off the leading sign and spaces, so "= score 4 singles 0" is kept as
                // "score 4 singles 0", the form LessonFigures returns.
                moves.back().figures = line.substr(line.find_first_not_of("= "));
            }
            afterTake = false;
            continue;
        }
        const std::vector<std::string> words =
            IsCommand(line) ? Words(line) : std::vector<std::string>{};
        // A `take` line that cannot be read is left out without an error here; playing the text
        // with ReplayText is what reports it.
        afterTake = words.size() == 4 && words[0] == "take" && Number(words[1]) &&
                    Number(words[2]) && LessonPointsNamed(words[3]);
        if (afterTake) {
            moves.push_back(
                {{*Number(words[1]), *Number(words[2])}, *LessonPointsNamed(words[3]), ""});
        }
    }
    return moves;
}

std::string LessonFigures(const GameSession& session) {
    return OneMoverFigures(session.Position());
}
