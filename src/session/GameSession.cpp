/*
 * Keeps a game as a start position, a log of moves and a current position that can be worked out
 * from those two. Begin, BeginLevel and FromRecord place the board and save it in start_. A move
 * then goes through Apply, which changes the board and recounts its colours, and is scored by
 * ScoreRemoval or by a replay's or lesson's own formula. Play logs new moves, while Redo, Rebuild
 * and ReplayNext read theirs from the log. played_ divides the log into moves made and moves
 * waiting, so Undo lowers it and replays from start_, and Redo raises it.
 */
#include "session/GameSession.h"

#include "board/Presets.h"
#include "board/Random.h"

namespace {

// The index of field cell (column, row) in BoardOrigin::cells.
std::size_t CellIndex(int column, int row) {
    // Board columns and rows count from 1 because 0 is border, while the array counts from 0. On
    // the board of 10, column 3, row 2 is index 10 * 2 + 1 = 21.
    return static_cast<std::size_t>(kBoardSize * (column - 1) + (row - 1));
}

// The board as an origin places it, its last column found: a dealt or preset board is full, a
// given one ends at its rightmost column that holds a piece.
Board Placed(const BoardOrigin& origin, Board b) {
    PlaceOrigin(b, origin);
    if (origin.source == BoardSource::Cells) {
        b.lastColumn = 0;
        for (int column = 1; column <= kBoardSize; ++column) {
            // Looking at the bottom row is enough as long as pieces rest on it, with none hanging
            // above an empty cell. A field without pieces gives 0.
            if (b.board[column][kBoardSize] != 0) {
                b.lastColumn = column;
            }
        }
    }
    return b;
}

// What a demo lesson counts for a group: a group of one counts as the combo formula's
// smallest value, 4 points.
int LessonComboValue(int size) {
    return size == 1 ? 4 : GroupScore(size);
}

void ScorePractice(Board& b, int n) {
    if (n == 1) {
        // The score may fall below 0. The count of singles matters at the end, when FinishPractice
        // doubles only if it is 0.
        b.displayScore -= 100;
        ++b.displaySingles;
    } else {
        b.displayScore += GroupScore(n);
    }
}

void ScoreLevel(Board& b, LevelRun& level, int n, int k) {
    if (n == 1) {
        b.displayScore -= 100;
        level.levelScore -= 100;
        level.runScore -= 100;
        ++b.displaySingles;
        ++level.runSingles;
        ++level.levelSingles;
    } else {
        // The run's best is tested only when the level's best rises. That is enough because the
        // run's best is never below the level's, which BeginLevel sets back to 0.
        if (n > level.levelBestCombo) {
            level.levelBestCombo = n;
            if (level.levelBestCombo > level.runBestCombo) {
                level.runBestCombo = level.levelBestCombo;
            }
        }
        b.displayScore += GroupScore(n);
        level.levelScore += GroupScore(n);
        level.runScore += GroupScore(n);
    }
    // Singles count as moves too, so they use up the move goal as well as the singles goal.
    ++level.levelMoves;
    ++level.runMoves;
    // The score on show is left out here because ScoreRemoval adds move.bonus to it at the end;
    // adding it here too would count the columns twice.
    if (k > 0) {
        level.runScore += ColumnBonus(k);
        level.levelScore += ColumnBonus(k);
        if (k > level.levelBestColumns) {
            level.levelBestColumns = k;
            if (level.levelBestColumns > level.runBestColumns) {
                level.runBestColumns = level.levelBestColumns;
            }
        }
    }
}

// A seat's move in a versus or e-mail game: own-colour groups count double and own-colour
// singles cost double; the panel shows the seat's new score.
void ScoreSeat(Board& b, SeatTally& seats, int n, int k, int p, bool own, bool countSingles) {
    if (n == 1) {
        // The panel may still show another seat's figures, so this seat's are loaded before the
        // cost comes off. A seat at 500 that takes a single of its own colour drops to 300, in the
        // tally and on the panel.
        b.displayScore = seats.playerScore[p];
        b.displaySingles = seats.playerSingles[p];
        const int cost = own ? 200 : 100;
        seats.playerScore[p] -= cost;
        b.displayScore -= cost;
        if (countSingles) {
            ++seats.playerSingles[p];
            ++b.displaySingles;
        }
    } else {
        b.displayScore = seats.playerScore[p] + GroupScore(n) * (own ? 2 : 1);
    }
    b.displayScore += ColumnBonus(k);
    // Stored before ScoreRemoval adds move.bonus, so that last addition reaches the panel but not
    // the seat's score.
    seats.playerScore[p] = b.displayScore;
    seats.playerColumns[p] += k;
}

}  // namespace

// Works from the move's result and does not look at the field, so it has to be called once for
// each move, after ApplyMove has made it.
void ScoreRemoval(SessionCounts& counts, ScoreMode mode, int mover, const MoveResult& move) {
    if (move.removed == 0) {
        return;
    }
    Board& b = counts.board;
    const int n = move.removed;
    const int k = move.columns;
    switch (mode) {
        case ScoreMode::Practice:
            ScorePractice(b, n);
            break;
        case ScoreMode::Level:
            ScoreLevel(b, counts.level, n, k);
            break;
        case ScoreMode::Versus:
        case ScoreMode::Email:
            // The seat number indexes the tally arrays, so a mover that is no seat scores nothing
            // there.
            if (IsSeat(mover)) {
                ScoreSeat(b, counts.seats, n, k, mover, move.colour == mover,
                          mode == ScoreMode::Versus);
            }
            break;
        case ScoreMode::Lesson:
            b.displayScore += LessonComboValue(n) + ColumnBonus(k);
            break;
    }
    // The columns the move closed are shown on the panel's score in every mode; the seat
    // modes have already counted them into the seat's own score above.
    b.displayScore += move.bonus;
}

BoardOrigin NumberedBoard(std::uint32_t number) {
    BoardOrigin origin;
    origin.source = BoardSource::Number;
    origin.number = number;
    return origin;
}

BoardOrigin LevelLayoutBoard(int level) {
    BoardOrigin origin;
    origin.source = BoardSource::LevelLayout;
    origin.number = static_cast<std::uint32_t>(level);
    return origin;
}

BoardOrigin DemoLessonBoard(int lesson) {
    BoardOrigin origin;
    origin.source = BoardSource::DemoBoard;
    origin.number = static_cast<std::uint32_t>(lesson);
    return origin;
}

BoardOrigin GivenBoard(const Board& b) {
    // The source keeps its default, Cells, which is what makes PlaceOrigin copy the cells back.
    BoardOrigin origin;
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            origin.cells[CellIndex(column, row)] =
                static_cast<std::uint8_t>(b.board[column][row] & 0xff);
        }
    }
    return origin;
}

void PlaceOrigin(Board& b, const BoardOrigin& origin) {
    switch (origin.source) {
        case BoardSource::Number:
            DealBoard(b, origin.number);
            return;
        case BoardSource::LevelLayout:
            PlaceLevelLayout(b, static_cast<int>(origin.number), true);
            return;
        case BoardSource::DemoBoard:
            PlaceDemoBoard(b, static_cast<int>(origin.number));
            return;
        case BoardSource::Cells:
            break;
    }
    // The whole array is cleared, border included, because the copy below writes only rows and
    // columns 1 to kBoardSize.
    for (auto& column : b.board) {
        for (int& cell : column) {
            cell = 0;
        }
    }
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            b.board[column][row] = origin.cells[CellIndex(column, row)];
        }
    }
}

LevelGoals GoalsForLevel(int level) {
    static constexpr LevelGoals kTable[] = {
        {10, 12, 2, 100, 1000},  // level 1
        {12, 11, 2, 85, 1500},  {15, 10, 3, 75, 2000}, {18, 8, 3, 70, 2500},
        {21, 7, 4, 60, 3000},   {25, 5, 5, 50, 3500},  {25, 5, 5, 50, 3750},
        {25, 5, 5, 50, 4000},   {25, 5, 5, 50, 4250},  {25, 4, 6, 50, 3501},  // level 10
    };
    if (level >= 1 && level <= 10) {
        return kTable[level - 1];
    }
    // Levels outside the table share four goals and differ in the score: level 11 needs 250 * 11 +
    // 1750 = 4500.
    return {25, 5, 5, 50, 250 * level + 1750};
}

void GameSession::Begin(ScoreMode mode, const BoardOrigin& origin) {
    mode_ = mode;
    origin_ = origin;
    now_ = SessionCounts{};
    now_.board = Placed(origin, now_.board);
    Recount();
    // Saved only after the board is placed and its colours counted, since Rebuild returns to
    // exactly this state.
    start_ = now_;
    log_.clear();
    played_ = 0;
    undoUsed_ = false;
}

void GameSession::BeginLevel(int level, const LevelGoals& goals, const BoardOrigin& origin) {
    SessionCounts next;
    // The new level is put together in a separate value because the run's counts and the score on
    // show are still read from now_. Level 1 skips this and starts from zeros.
    if (level != 1) {
        next.level = now_.level;
        next.board.displayScore = now_.board.displayScore;
        next.board.displaySingles = now_.board.displaySingles;
    }
    LevelRun& run = next.level;
    run.levelNumber = level;
    run.goalBiggestCombo = goals.biggestCombo;
    run.goalMaxSingles = goals.maxSingles;
    run.goalColumnBonus = goals.columnBonus;
    run.goalMaxMoves = goals.maxMoves;
    run.goalLevelScore = goals.levelScore;
    // Only the level's counts restart; the run's were carried over above.
    run.levelSingles = run.levelBestCombo = run.levelBestColumns = run.levelMoves = run.levelScore =
        0;
    next.board = Placed(origin, next.board);
    mode_ = ScoreMode::Level;
    origin_ = origin;
    now_ = next;
    // Recount works on now_, so it has to stand after the assignment and before start_ is taken.
    Recount();
    start_ = now_;
    log_.clear();
    played_ = 0;
    undoUsed_ = false;
}

GameSession GameSession::FromRecord(const SessionRecord& record) {
    GameSession session;
    session.mode_ = record.mode;
    session.origin_ = record.origin;
    SessionCounts& start = session.start_;
    start.board = Placed(record.origin, start.board);
    start.board.displayScore = record.startScore;
    start.board.displaySingles = record.startSingles;
    start.level = record.levelStart;
    CountColours(start.board);
    session.now_ = start;
    session.log_ = record.log;
    if (session.log_.size() > kMaxLoggedMoves) {
        session.log_.resize(kMaxLoggedMoves);
    }
    // Redo advances played_ itself. The loop also ends at the end of the log or at a move that
    // takes nothing, so a recorded count that is too large does no more than play the whole log.
    while (session.played_ < record.played && session.Redo()) {
    }
    session.undoUsed_ = record.undoUsed;
    return session;
}

SessionRecord GameSession::Record() const {
    SessionRecord record;
    record.mode = mode_;
    record.origin = origin_;
    // Only the starting counts are stored; the current ones come back when FromRecord plays the
    // moves again.
    record.levelStart = start_.level;
    record.startScore = start_.board.displayScore;
    record.startSingles = start_.board.displaySingles;
    record.log = log_;
    record.played = played_;
    record.undoUsed = undoUsed_;
    return record;
}

int GameSession::GoalsMet() const {
    const LevelRun& l = now_.level;
    // Starts from all five and takes one off for each goal missed; hitting a limit exactly still
    // meets it. A fresh level 1 gives 2, since no singles and no moves are within their limits
    // while the other three are at 0.
    int met = 5;
    if (l.levelBestCombo < l.goalBiggestCombo)
        --met;
    if (l.levelSingles > l.goalMaxSingles)
        --met;
    if (l.levelBestColumns < l.goalColumnBonus)
        --met;
    if (l.levelMoves > l.goalMaxMoves)
        --met;
    if (l.levelScore < l.goalLevelScore)
        --met;
    return met;
}

int GameSession::NextSeatInPlay(int seat, int playerCount) const {
    return NextSeatWithColour(now_.board.colourCount, seat, playerCount);
}

int GameSession::MarkGroupAt(Cell cell) {
    Board& b = now_.board;
    b.selectionSize = MarkGroup(b, cell.column, cell.row);
    // Reads the selection, so the group must be marked first.
    b.selectionColumns = ColumnsEmptiedBySelection(b);
    return b.selectionSize;
}

void GameSession::ClearSelection() {
    ::ClearSelection(now_.board);
}

void GameSession::ResetSelectionCounts() {
    now_.board.selectionSize = 0;
    now_.board.selectionColumns = 0;
}

void GameSession::NoteClick(Cell cell) {
    now_.board.clickColumn = cell.column;
    now_.board.clickRow = cell.row;
}

void GameSession::SetLastMoveColour(int colour) {
    now_.board.lastMoveColour = colour;
}

MoveResult GameSession::Apply(Cell cell) {
    const MoveResult move = ApplyMove(now_.board, cell);
    // A move that takes nothing leaves the colours as they were. NextSeatInPlay relies on these
    // counts, so every removal has to refresh them.
    if (move.removed != 0) {
        Recount();
    }
    return move;
}

MoveResult GameSession::Play(Cell cell, int seat) {
    const MoveResult move = Apply(cell);
    if (move.removed == 0) {
        return move;
    }
    // Cut only after the move has succeeded, so a click on an empty cell does not lose the moves
    // Redo could play. With five moves logged and two taken back, the new move becomes the fourth
    // entry.
    log_.resize(played_);
    if (played_ < kMaxLoggedMoves) {
        log_.push_back({cell, seat});
        ++played_;
    }
    return move;
}

MoveResult GameSession::Take(Cell cell, int seat) {
    const MoveResult move = Play(cell, seat);
    ScoreRemoval(now_, mode_, seat, move);
    return move;
}

void GameSession::QueueMoves(const std::vector<LoggedMove>& moves) {
    // played_ is not moved, so the queued moves wait just as moves taken back do.
    log_.resize(played_);
    log_.insert(log_.end(), moves.begin(), moves.end());
    if (log_.size() > kMaxLoggedMoves) {
        log_.resize(kMaxLoggedMoves);
    }
}

MoveResult GameSession::ReplayNext(int seat) {
    if (played_ >= log_.size()) {
        return {};
    }
    const MoveResult move = Apply(log_[played_].cell);
    if (move.removed == 0) {
        return move;
    }
    // Advanced only after a successful move, so a move that takes nothing stays next in the log.
    ++played_;
    const int points = ReplayedMovePoints(move.removed, move.columns, move.colour == seat);
    if (IsSeat(seat)) {
        now_.seats.playerScore[seat] += points;
    }
    // move.bonus goes to the score on show alone; the seat received only its points above.
    now_.board.displayScore += points + move.bonus;
    return move;
}

int GameSession::ReplayFromStart(int last, int playerCount) {
    // Copied first because Begin empties log_ and resets origin_.
    const std::vector<LoggedMove> moves = log_;
    const BoardOrigin start = origin_;
    Begin(ScoreMode::Email, start);
    QueueMoves(moves);
    int seat = 1;
    // `last` is an index, so 0 replays one move and a negative value none, which returns seat 1.
    // If a move takes nothing, the seat whose turn it was is returned.
    while (seat != -1 && static_cast<int>(played_) <= last && ReplayNext(seat).removed != 0) {
        seat = NextSeatInPlay(seat, playerCount);
    }
    return seat;
}

MoveResult GameSession::TakeLessonMove(Cell cell, LessonPoints points) {
    const MoveResult move = Play(cell, 0);
    if (move.removed == 0) {
        return move;
    }
    Board& b = now_.board;
    const int value = LessonComboValue(move.removed) + ColumnBonus(move.columns);
    switch (points) {
        case LessonPoints::Combo:
            b.displayScore += value;
            break;
        case LessonPoints::Single:
            // The group's value of 4 is not used here: the move costs 100 and earns only its
            // column bonus.
            b.displayScore += ColumnBonus(move.columns) - 100;
            break;
        case LessonPoints::Doubling:
            // The move's value is added before doubling: a score of 100 and a value of 20 give
            // 240. The bonus below comes afterwards and is not doubled.
            b.displayScore = 2 * (b.displayScore + value);
            break;
        case LessonPoints::None:
            break;
    }
    b.displayScore += move.bonus;
    return move;
}

void GameSession::Rebuild() {
    now_ = start_;
    for (std::size_t i = 0; i < played_; ++i) {
        // Apply runs as an argument, so the move is made before scoring begins, and now_ is passed
        // by reference. The mode's scoring is used for every logged move, with the seat stored
        // beside it.
        ScoreRemoval(now_, mode_, log_[i].seat, Apply(log_[i].cell));
    }
}

bool GameSession::Undo() {
    if (played_ == 0 || !PiecesLeft()) {
        return false;
    }
    // Lowered before Rebuild, which plays exactly played_ moves. The entry stays in the log for
    // Redo.
    --played_;
    Rebuild();
    // Back to before the move: its group stands unselected where it was.
    ::ClearSelection(now_.board);
    ResetSelectionCounts();
    undoUsed_ = true;
    return true;
}

bool GameSession::Redo() {
    if (played_ >= log_.size()) {
        return false;
    }
    const MoveResult move = Apply(log_[played_].cell);
    if (move.removed == 0) {
        return false;
    }
    // The seat is read from the move just made, and then played_ steps past it.
    ScoreRemoval(now_, mode_, log_[played_++].seat, move);
    return true;
}

bool GameSession::FinishPractice() {
    Board& b = now_.board;
    if (b.displaySingles != 0) {
        return false;
    }
    // Meant to run once a game, as a second call would double again. The log knows nothing of it,
    // so a Rebuild returns the undoubled score.
    b.displayScore *= 2;
    return true;
}

bool GameSession::FinishLevel() {
    LevelRun& run = now_.level;
    const bool doubled = run.levelSingles == 0;
    if (doubled) {
        // No single in the whole level: the level score doubles, and the run gets the second
        // half too.
        run.runScore += run.levelScore;
        // Has to follow the addition to the run, which needs the undoubled score. A level score of
        // 1500 in a run of 4000 ends as 3000 and 5500.
        run.levelScore *= 2;
    }
    now_.board.displayScore = run.runScore;
    return doubled;
}

void GameSession::ClearUpperRows() {
    ::ClearUpperRows(now_.board);
    // The emptied rows change the colour counts. This step is not logged, so a Rebuild would bring
    // the pieces back.
    Recount();
}

void GameSession::Recount() {
    CountColours(now_.board);
}
