#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "board/Scoring.h"

// The game in play as one value: where its board came from, the board as it stands, the log of
// the moves made on it and what each mode counts. Every move of every mode goes through a
// session: it applies the rules (ApplyMove) and scores what they return for its mode. A
// session draws nothing, waits for nothing and touches nothing outside itself, so a second one
// (a search's, a test's, a replay's) can be made, copied and played out beside the live game.
//
// The live game is gameState.session; what a player would expect back on an undo belongs here.
// A session is rebuilt from its origin, the mode's start (Begin or BeginLevel) and its log.

// Where a board came from.
enum class BoardSource : std::uint8_t {
    Cells,        // given cell by cell: an e-mail game's start board, a test's board
    Number,       // dealt from a board number (DealBoard)
    LevelLayout,  // a Level Mode layout (PlaceLevelLayout); `number` is the level
    DemoBoard,    // a demo lesson's board (PlaceDemoBoard); `number` is the lesson
};

struct BoardOrigin {
    BoardSource source = BoardSource::Cells;
    std::uint32_t number = 0;  // the board number, the level or the lesson
    // For Cells: the field cell values (0..8), column by column from the left, top row first.
    std::array<std::uint8_t, kBoardSize * kBoardSize> cells{};

    bool operator==(const BoardOrigin&) const = default;
};

BoardOrigin NumberedBoard(std::uint32_t number);
BoardOrigin LevelLayoutBoard(int level);
BoardOrigin DemoLessonBoard(int lesson);
// The field of `b` as it stands.
BoardOrigin GivenBoard(const Board& b);

// Fills the field of `b` from the origin (the border stays empty); the counters are left alone.
void PlaceOrigin(Board& b, const BoardOrigin& origin);

// A game takes at least one of the 100 pieces a move, so its log never holds more moves than
// this; a move beyond (only a position set up by hand could ask for one) is played, not logged.
inline constexpr std::size_t kMaxLoggedMoves = 100;

// One move of the log: the cell taken and the seat that took it (0 in the one-player modes).
struct LoggedMove {
    Cell cell;
    int seat = 0;

    bool operator==(const LoggedMove&) const = default;
};

// The five goals of a Level Mode level.
struct LevelGoals {
    int biggestCombo;  // the largest group removed must be at least this
    int maxSingles;    // at most this many singles
    int columnBonus;   // at least once, at least this many columns emptied by one move
    int maxMoves;      // at most this many moves, singles included
    int levelScore;    // the level score must be at least this
};
LevelGoals GoalsForLevel(int level);

// Level Mode: the goals of the level being played, its counts and the run's.
struct LevelRun {
    int levelNumber = 0;
    int goalBiggestCombo = 0;
    int goalMaxSingles = 0;
    int goalColumnBonus = 0;
    int goalMaxMoves = 0;
    int goalLevelScore = 0;
    int levelSingles = 0;
    int levelBestCombo = 0;
    int levelBestColumns = 0;
    int levelMoves = 0;
    int levelScore = 0;
    int runSingles = 0;
    int runBestCombo = 0;
    int runBestColumns = 0;
    int runMoves = 0;
    int runScore = 0;

    bool operator==(const LevelRun&) const = default;
};

// Versus and e-mail games: what each seat (1..4; index 0 unused) has scored.
struct SeatTally {
    int playerScore[5] = {};
    int playerSingles[5] = {};
    int playerColumns[5] = {};

    bool operator==(const SeatTally&) const = default;
};

// Everything a move changes: the board (with the score and singles on show), Level Mode's
// counts and the seats'.
struct SessionCounts {
    Board board;
    LevelRun level;
    SeatTally seats;

    bool operator==(const SessionCounts&) const = default;
};

// Scores a removal for the mode from what the move returned. `mover` is the seat that moves in
// versus and e-mail games (its colour is the seat number); the one-player modes ignore it.
// Every mode then adds the move's column bonus to the score on show.
void ScoreRemoval(SessionCounts& counts, ScoreMode mode, int mover, const MoveResult& move);

// How a demo lesson counts a move on its panel.
enum class LessonPoints : std::uint8_t {
    Combo,     // the group's value; a group of one counts as the formula's smallest, 4
    Single,    // 100 points off
    Doubling,  // the score with the group's value doubles (a level without singles)
    None,      // the lesson keeps no score
};

// A session as it can be kept and rebuilt: its mode and origin, what the mode began with (Level
// Mode: the level, its goals and the run's counts; the score and singles on show a level carries
// over), its log, how many of the logged moves are played, and whether a move was taken back.
// Small: about 200 bytes and 12 a move.
struct SessionRecord {
    ScoreMode mode = ScoreMode::Practice;
    BoardOrigin origin;
    LevelRun levelStart;
    int startScore = 0;
    int startSingles = 0;
    std::vector<LoggedMove> log;
    std::size_t played = 0;
    bool undoUsed = false;

    bool operator==(const SessionRecord&) const = default;
};

class GameSession {
  public:
    // ---- Beginning ----

    // A new game of `mode` on the board from `origin`: nothing selected, no score, no single,
    // no seat has scored, an empty log; the last column is 10 (a given board: its rightmost
    // column that holds a piece).
    void Begin(ScoreMode mode, const BoardOrigin& origin);
    // A level of a Level Mode run on the board from `origin`: level 1 starts the run afresh;
    // a later level keeps the run's counts and the score and singles on show. The level's
    // counts start at 0, nothing is selected and every column is full.
    void BeginLevel(int level, const LevelGoals& goals, const BoardOrigin& origin);

    // The session a record describes: begun as the record says, its played moves made again
    // as Take makes them (a lesson's and a received e-mail game's moves are counted as their
    // mode's moves), the rest of the log kept for Redo. A move that takes no piece ends the
    // moves made.
    static GameSession FromRecord(const SessionRecord& record);

    // ---- Reading ----

    // What the session is made of, for FromRecord.
    SessionRecord Record() const;

    ScoreMode Mode() const { return mode_; }
    const BoardOrigin& Origin() const { return origin_; }
    // The board as it stands: the field, the selection and the counters the panel shows. The
    // colour counts are always those of the field.
    const Board& Position() const { return now_.board; }
    // The board as the game began.
    const Board& StartPosition() const { return start_.board; }
    // The cell's value, 0..11 each way (the border is always 0).
    CellValue At(int column, int row) const { return now_.board.board[column][row]; }
    bool PiecesLeft() const { return ::PiecesLeft(now_.board); }
    const LevelRun& Level() const { return now_.level; }
    const SeatTally& Seats() const { return now_.seats; }
    // The log: the moves made, in order. Moves taken back stay after the played ones until a
    // new move replaces them.
    const std::vector<LoggedMove>& Log() const { return log_; }
    std::size_t MovesPlayed() const { return played_; }
    // A move was taken back in this game; it stays set.
    bool UndoUsed() const { return undoUsed_; }
    // How many of the level's five goals its counts meet.
    int GoalsMet() const;
    // The next seat after `seat`, among seats 1..playerCount, whose colour is on the board;
    // `seat` itself when it is the only one; -1 when no seat's colour is left.
    int NextSeatInPlay(int seat, int playerCount) const;

    // ---- The selection (no move: never logged) ----

    // Selects the group of the piece at `cell` and counts it (selectionSize, selectionColumns).
    // Returns the group's size; 0 when the cell holds no unselected piece: nothing more is
    // selected, and the size counts 0.
    int MarkGroupAt(Cell cell);
    // The selected group turns back to its colour; its counts stay.
    void ClearSelection();
    // The selection's counts become 0; the group stays marked.
    void ResetSelectionCounts();
    // The cell of the last click on the board.
    void NoteClick(Cell cell);
    // The colour the panel takes as the last move's (the seat games' "own" test).
    void SetLastMoveColour(int colour);

    // ---- Moves ----

    // Takes the group at `cell` (the selected one, or the cell's own), scored for the session's
    // mode as moved by `seat`, and logs the move. A cell holding no piece changes nothing and
    // returns removed = 0. A move replaces the moves taken back.
    MoveResult Take(Cell cell, int seat);
    // A received e-mail game: its moves, made elsewhere, follow the moves played in the log (in
    // place of any taken back), to be played by ReplayNext.
    void QueueMoves(const std::vector<LoggedMove>& moves);
    // Plays the log's next move after the played ones as a received e-mail game's replay scores
    // it for `seat`: the seat gets ReplayedMovePoints, which the score on show adds too. Nothing
    // (removed = 0) when no move is left or it names no piece.
    MoveResult ReplayNext(int seat);
    // A received e-mail game rebuilt silently: begins again on the start board with the whole
    // log queued, then replays its moves up to and including log index `last`, seat 1 first and
    // then the order of play among `playerCount` seats, each move scored for the seat whose turn
    // it is. Stops early at a move that takes no piece and when no seat's colour is left.
    // Returns the seat that moves next (-1: none).
    int ReplayFromStart(int last, int playerCount);
    // A demo lesson's move, counted on the lesson's panel as `points` says.
    MoveResult TakeLessonMove(Cell cell, LessonPoints points);
    // Takes back the last move played: the board and every count as before it, nothing
    // selected. False, changing nothing, when no move was played or no piece is left.
    bool Undo();
    // Plays again the next move taken back; false when there is none (or it takes no piece).
    bool Redo();

    // ---- Ends ----

    // The end of a Practice game: a game without a single doubles its score. Returns whether
    // it did.
    bool FinishPractice();
    // The end of a level: a level without a single doubles its score, and the run gets the
    // other half too. The score on show becomes the run's. Returns whether it doubled.
    bool FinishLevel();
    // The end of a versus game in which no seat's colour is left: the upper seven rows empty.
    void ClearUpperRows();

    bool operator==(const GameSession&) const = default;

  private:
    friend struct SessionTestAccess;  // test fixtures that set a position up by hand

    // ApplyMove on the board as it stands, its colours recounted.
    MoveResult Apply(Cell cell);
    // Apply, and the move logged after the moves played.
    MoveResult Play(Cell cell, int seat);
    void Recount();
    void Rebuild();

    ScoreMode mode_ = ScoreMode::Practice;
    BoardOrigin origin_;
    SessionCounts start_;
    SessionCounts now_;
    std::vector<LoggedMove> log_;
    std::size_t played_ = 0;
    bool undoUsed_ = false;
};
