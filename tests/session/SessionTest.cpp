// The game session on its own: sessions made here, none of them the live one, nothing drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Presets.h"
#include "board/Random.h"
#include "board/Scoring.h"
#include "session/GameSession.h"

namespace session_test {
namespace {

// A random click on a piece of the session's board.
Cell RandomPiece(const GameSession& session, std::mt19937& pick) {
    Cell cell;
    do {
        cell.column = 1 + static_cast<int>(pick() % kBoardSize);
        cell.row = 1 + static_cast<int>(pick() % kBoardSize);
    } while (session.At(cell.column, cell.row) == 0);
    return cell;
}

bool SameField(const Board& a, const Board& b) {
    for (int column = 0; column <= kBoardSize + 1; ++column) {
        for (int row = 0; row <= kBoardSize + 1; ++row) {
            if (a.board[column][row] != b.board[column][row]) {
                return false;
            }
        }
    }
    return true;
}

// What a player sees of a position: the field and the counters on show but the selection's.
struct Shown {
    std::vector<int> field;
    int score, singles, lastColumn;
    bool operator==(const Shown&) const = default;
};

Shown ShownOf(const GameSession& session) {
    const Board& b = session.Position();
    Shown shown{{}, b.displayScore, b.displaySingles, b.lastColumn};
    for (int column = 1; column <= kBoardSize; ++column) {
        for (int row = 1; row <= kBoardSize; ++row) {
            shown.field.push_back(b.board[column][row]);
        }
    }
    return shown;
}

struct OriginCase {
    const char* name;
    BoardOrigin origin;
    void (*place)(Board&);
};

// Every origin places the field its own function places, counted, with nothing selected and no
// score; a given field also keeps its own last column.
TEST(SessionTest, EachOriginPlacesItsBoardCounted) {
    Board given;
    given.board[1][10] = 2;
    given.board[2][10] = 3;
    given.board[2][9] = 4;
    const OriginCase cases[] = {
        {"number", NumberedBoard(4711), [](Board& b) { DealBoard(b, 4711); }},
        {"level layout", LevelLayoutBoard(6), [](Board& b) { PlaceLevelLayout(b, 6, true); }},
        {"demo board", DemoLessonBoard(2), [](Board& b) { PlaceDemoBoard(b, 2); }},
        {"given", GivenBoard(given),
         [](Board& b) {
             b.board[1][10] = 2;
             b.board[2][10] = 3;
             b.board[2][9] = 4;
             b.lastColumn = 2;
         }},
    };
    for (const OriginCase& c : cases) {
        Board expected;
        c.place(expected);
        CountColours(expected);
        GameSession session;
        session.Begin(ScoreMode::Practice, c.origin);
        EXPECT_TRUE(session.Position() == expected) << c.name;
        EXPECT_TRUE(session.StartPosition() == expected) << c.name;
        EXPECT_TRUE(session.Origin() == c.origin) << c.name;
        EXPECT_TRUE(session.Log().empty()) << c.name;
    }
}

// Every move is logged with its cell and seat, and the colour counts follow the field; a cell
// without a piece is no move.
TEST(SessionTest, MovesAreLoggedAndTheColoursRecounted) {
    GameSession session;
    session.Begin(ScoreMode::Versus, NumberedBoard(99));
    std::mt19937 pick(5);
    std::vector<LoggedMove> played;
    int seat = 1;
    while (session.PiecesLeft()) {
        const Cell cell = RandomPiece(session, pick);
        ASSERT_GT(session.Take(cell, seat).removed, 0);
        played.push_back({cell, seat});
        Board counted = session.Position();
        CountColours(counted);
        ASSERT_TRUE(counted == session.Position()) << "after move " << played.size();
        seat = seat % 4 + 1;
    }
    EXPECT_EQ(session.Log(), played);
    EXPECT_EQ(session.MovesPlayed(), played.size());
    const GameSession before = session;
    EXPECT_EQ(session.Take({1, 10}, 1).removed, 0);
    EXPECT_TRUE(session == before);
}

// Undo gives back exactly what was shown before each move, down to the deal; redo plays the
// move again, and a new move after an undo replaces the moves taken back.
TEST(SessionTest, UndoStepsBackThroughTheLogAndRedoForward) {
    for (std::uint32_t number : {7u, 1234u, 999999999u}) {
        GameSession session;
        session.Begin(ScoreMode::Practice, NumberedBoard(number));
        std::mt19937 pick(number);
        std::vector<Shown> before;
        std::vector<Shown> after;
        while (session.PiecesLeft() && before.size() < 25) {
            before.push_back(ShownOf(session));
            const Cell cell = RandomPiece(session, pick);
            session.MarkGroupAt(cell);  // selected first, as a player does
            session.Take(cell, 0);
            after.push_back(ShownOf(session));
        }
        ASSERT_TRUE(session.PiecesLeft()) << "board " << number << " ran out of pieces";
        EXPECT_FALSE(session.UndoUsed());
        const std::vector<LoggedMove> log = session.Log();
        for (std::size_t i = before.size(); i-- > 0;) {
            ASSERT_TRUE(session.Undo());
            EXPECT_EQ(ShownOf(session), before[i]) << "board " << number << " move " << i;
            EXPECT_EQ(session.Position().selectionSize, 0);
            EXPECT_EQ(SelectedValue(session.Position()), 0);
        }
        EXPECT_FALSE(session.Undo()) << "nothing left to take back";
        EXPECT_TRUE(session.UndoUsed());
        EXPECT_EQ(session.Log(), log) << "the moves taken back stay in the log";
        for (std::size_t i = 0; i < after.size(); ++i) {
            ASSERT_TRUE(session.Redo());
            EXPECT_EQ(ShownOf(session), after[i]) << "board " << number << " redo " << i;
        }
        EXPECT_FALSE(session.Redo());
        // Two back, then a move of its own: the two moves taken back are gone.
        session.Undo();
        session.Undo();
        session.Take(RandomPiece(session, pick), 0);
        EXPECT_EQ(session.Log().size(), log.size() - 1);
        EXPECT_FALSE(session.Redo());
        EXPECT_TRUE(session.UndoUsed()) << "the note stays once a move was taken back";
    }
}

// Nothing is taken back once the board is empty, nor before the first move.
TEST(SessionTest, NoUndoBeforeTheFirstMoveOrAfterTheLast) {
    Board one;
    one.board[1][10] = 3;
    GameSession session;
    session.Begin(ScoreMode::Practice, GivenBoard(one));
    EXPECT_FALSE(session.Undo());
    session.Take({1, 10}, 0);
    ASSERT_FALSE(session.PiecesLeft());
    const GameSession over = session;
    EXPECT_FALSE(session.Undo());
    EXPECT_TRUE(session == over);
}

// A session is its origin, its mode and its log: the same moves from the same start make the
// same session, whatever was selected on the way.
TEST(SessionTest, TheOriginAndTheLogRebuildTheSession) {
    for (ScoreMode mode : {ScoreMode::Practice, ScoreMode::Level, ScoreMode::Versus}) {
        GameSession played;
        if (mode == ScoreMode::Level) {
            played.BeginLevel(1, GoalsForLevel(1), LevelLayoutBoard(1));
        } else {
            played.Begin(mode, NumberedBoard(2024));
        }
        std::mt19937 pick(3);
        int seat = 1;
        while (played.PiecesLeft()) {
            const Cell cell = RandomPiece(played, pick);
            if (pick() % 2 == 0) {
                played.MarkGroupAt(RandomPiece(played, pick));
                played.ClearSelection();
                played.MarkGroupAt(cell);
            }
            played.Take(cell, seat);
            seat = seat % 3 + 1;
        }
        GameSession rebuilt;
        if (mode == ScoreMode::Level) {
            rebuilt.BeginLevel(1, GoalsForLevel(1), played.Origin());
        } else {
            rebuilt.Begin(mode, played.Origin());
        }
        for (const LoggedMove& move : played.Log()) {
            rebuilt.Take(move.cell, move.seat);
        }
        EXPECT_TRUE(rebuilt.Level() == played.Level());
        EXPECT_TRUE(rebuilt.Seats() == played.Seats());
        EXPECT_EQ(ShownOf(rebuilt), ShownOf(played));
        EXPECT_EQ(rebuilt.Log(), played.Log());
    }
}

// A session's record rebuilds it: the board, every count, the log with the moves taken back,
// and the note that one was; for a level, what the run carried into it.
TEST(SessionTest, ARecordRebuildsTheSession) {
    std::mt19937 pick(17);
    std::vector<GameSession> sessions(3);
    sessions[0].Begin(ScoreMode::Practice, NumberedBoard(555));
    sessions[1].BeginLevel(1, GoalsForLevel(1), LevelLayoutBoard(1));
    sessions[2].Begin(ScoreMode::Versus, NumberedBoard(556));
    for (int i = 0; i < 8; ++i) {
        sessions[1].Take(RandomPiece(sessions[1], pick), 0);
    }
    sessions[1].BeginLevel(2, GoalsForLevel(2), NumberedBoard(557));
    for (GameSession& session : sessions) {
        for (int i = 0; i < 12; ++i) {
            session.Take(RandomPiece(session, pick), 1 + i % 3);
        }
    }
    sessions[0].Undo();
    sessions[0].Undo();
    for (const GameSession& session : sessions) {
        const SessionRecord record = session.Record();
        const GameSession rebuilt = GameSession::FromRecord(record);
        EXPECT_TRUE(rebuilt.Record() == record);
        EXPECT_EQ(ShownOf(rebuilt), ShownOf(session));
        EXPECT_TRUE(rebuilt.Level() == session.Level());
        EXPECT_TRUE(rebuilt.Seats() == session.Seats());
        EXPECT_TRUE(rebuilt.StartPosition() == session.StartPosition());
        EXPECT_EQ(rebuilt.UndoUsed(), session.UndoUsed());
    }
    // What was taken back can be played again in the rebuilt game too.
    GameSession rebuilt = GameSession::FromRecord(sessions[0].Record());
    EXPECT_TRUE(rebuilt.Redo());
    EXPECT_TRUE(sessions[0].Redo());
    EXPECT_EQ(ShownOf(rebuilt), ShownOf(sessions[0]));
}

// A copy is a session of its own: played out, it leaves the one it came from as it was.
TEST(SessionTest, ACopyPlaysOnWithoutTheOriginal) {
    GameSession original;
    original.Begin(ScoreMode::Practice, NumberedBoard(31));
    std::mt19937 pick(31);
    for (int i = 0; i < 5; ++i) {
        original.Take(RandomPiece(original, pick), 0);
    }
    original.MarkGroupAt(RandomPiece(original, pick));
    const GameSession kept = original;
    GameSession copy = original;
    while (copy.PiecesLeft()) {
        copy.Take(RandomPiece(copy, pick), 0);
    }
    copy.FinishPractice();
    EXPECT_TRUE(original == kept);
    EXPECT_FALSE(copy == kept);
    EXPECT_FALSE(SameField(copy.Position(), original.Position()));
}

// The next level keeps the run's counts and the score on show; level 1 starts the run afresh.
TEST(SessionTest, ALevelCarriesTheRunIntoTheNext) {
    GameSession session;
    session.BeginLevel(1, GoalsForLevel(1), LevelLayoutBoard(1));
    std::mt19937 pick(1);
    for (int i = 0; i < 6; ++i) {
        session.Take(RandomPiece(session, pick), 0);
    }
    const LevelRun first = session.Level();
    const Board shown = session.Position();
    ASSERT_GT(first.levelMoves, 0);
    session.BeginLevel(2, GoalsForLevel(2), NumberedBoard(5));
    const LevelRun& second = session.Level();
    EXPECT_EQ(second.levelNumber, 2);
    EXPECT_EQ(second.goalLevelScore, GoalsForLevel(2).levelScore);
    EXPECT_EQ(second.runScore, first.runScore);
    EXPECT_EQ(second.runMoves, first.runMoves);
    EXPECT_EQ(second.runSingles, first.runSingles);
    EXPECT_EQ(second.levelMoves, 0);
    EXPECT_EQ(second.levelScore, 0);
    EXPECT_EQ(session.Position().displayScore, shown.displayScore);
    EXPECT_EQ(session.Position().displaySingles, shown.displaySingles);
    EXPECT_TRUE(session.Log().empty());
    session.BeginLevel(1, GoalsForLevel(1), LevelLayoutBoard(1));
    EXPECT_EQ(session.Level().runMoves, 0);
    EXPECT_EQ(session.Position().displayScore, 0);
}

// The ends: a game or a level without a single doubles its score, once; with a single it
// stays. The level's end shows the run's score.
TEST(SessionTest, NoSingleDoublesTheEnd) {
    Board pair;
    pair.board[1][10] = pair.board[2][10] = 1;
    Board twoSingles;
    twoSingles.board[1][10] = 1;
    twoSingles.board[2][10] = 2;
    struct Case {
        const Board& board;
        bool doubles;
    };
    for (const Case& c : {Case{pair, true}, Case{twoSingles, false}}) {
        GameSession practice;
        practice.Begin(ScoreMode::Practice, GivenBoard(c.board));
        while (practice.PiecesLeft()) {
            practice.Take({1, 10}, 0);
        }
        const int score = practice.Position().displayScore;
        EXPECT_EQ(practice.FinishPractice(), c.doubles);
        EXPECT_EQ(practice.Position().displayScore, c.doubles ? 2 * score : score);

        GameSession level;
        level.BeginLevel(3, GoalsForLevel(3), GivenBoard(c.board));
        while (level.PiecesLeft()) {
            level.Take({1, 10}, 0);
        }
        const LevelRun run = level.Level();
        EXPECT_EQ(level.FinishLevel(), c.doubles);
        EXPECT_EQ(level.Level().levelScore, c.doubles ? 2 * run.levelScore : run.levelScore);
        EXPECT_EQ(level.Level().runScore, run.runScore + (c.doubles ? run.levelScore : 0));
        EXPECT_EQ(level.Position().displayScore, level.Level().runScore);
    }
}

struct LessonCase {
    LessonPoints points;
    int score;
};

// A lesson's panel: a group's value with the bonus of the columns it empties (a lone piece
// counts as the formula's smallest value, 4), a single's 100 off, the doubling of the score
// with the group's value, or nothing; the bonus of the columns closed comes on top of each.
TEST(SessionTest, LessonsCountTheirOwnWay) {
    Board b;
    b.board[1][9] = b.board[1][10] = 2;  // a pair in column 1
    b.board[2][10] = 4;                  // a lone piece in column 2
    const int lone = 4 + ColumnBonus(1) + ColumnBonus(1);
    const int pair = GroupScore(2) + ColumnBonus(1);
    const int closing = ColumnBonus(1);
    const LessonCase cases[] = {
        {LessonPoints::Combo, lone + pair + closing},
        {LessonPoints::Single, lone + ColumnBonus(1) - 100 + closing},
        {LessonPoints::Doubling, 2 * (lone + pair) + closing},
        {LessonPoints::None, lone + closing},
    };
    for (const LessonCase& c : cases) {
        GameSession session;
        session.Begin(ScoreMode::Lesson, GivenBoard(b));
        session.TakeLessonMove({2, 10}, LessonPoints::Combo);
        ASSERT_EQ(session.Position().displayScore, lone);
        session.TakeLessonMove({1, 10}, c.points);
        EXPECT_EQ(session.Position().displayScore, c.score) << static_cast<int>(c.points);
        EXPECT_EQ(session.Position().displaySingles, 0);
        EXPECT_FALSE(session.PiecesLeft());
    }
}

}  // namespace
}  // namespace session_test
