#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "session/GameSession.h"
#include "state/GameState.h"

// How test fixtures set a position up by hand: the live session's board, counts and mode
// written directly, as no move could make them. Game code goes through the session's own
// functions.
struct SessionTestAccess {
    static SessionCounts& Counts(GameSession& s) { return s.now_; }
    static Board& Position(GameSession& s) { return s.now_.board; }
    static LevelRun& Level(GameSession& s) { return s.now_.level; }
    static SeatTally& Seats(GameSession& s) { return s.now_.seats; }
    static void SetMode(GameSession& s, ScoreMode mode) { s.mode_ = mode; }
    // The log as given, its first `played` moves counted as played (the board is left as it is).
    static void SetLog(GameSession& s, std::vector<LoggedMove> log, std::size_t played) {
        s.log_ = std::move(log);
        s.played_ = played;
    }
    // The session starts again from the position as it stands, its colours recounted: the
    // field becomes its origin (a board number is kept) and the log empties.
    static void BeginHere(GameSession& s) {
        s.Recount();
        const std::uint32_t number = s.origin_.number;
        s.origin_ = GivenBoard(s.now_.board);
        s.origin_.number = number;
        s.start_ = s.now_;
        s.log_.clear();
        s.played_ = 0;
    }
};

// The live session's board and counts, for a fixture to set up or a test to read.
inline SessionCounts& LiveCounts() {
    return SessionTestAccess::Counts(MutableSession());
}
inline Board& LiveBoard() {
    return SessionTestAccess::Position(MutableSession());
}
inline LevelRun& LiveLevel() {
    return SessionTestAccess::Level(MutableSession());
}
inline SeatTally& LiveSeats() {
    return SessionTestAccess::Seats(MutableSession());
}
// The live session scores its moves for `mode` from now on.
inline void PlayLiveAs(ScoreMode mode) {
    SessionTestAccess::SetMode(MutableSession(), mode);
}
// The live session starts again from the board as it stands.
inline void BeginLiveHere() {
    SessionTestAccess::BeginHere(MutableSession());
}

// The live session's log as an e-mail game's move list: its length, the moves replayed (played)
// so far, and move `i`, all zero past the end as in the game file.
inline int LoggedMoves() {
    return static_cast<int>(gameState.session.Log().size());
}
inline int ReplayedMoves() {
    return static_cast<int>(gameState.session.MovesPlayed());
}
inline LoggedMove LoggedMoveAt(int i) {
    const std::vector<LoggedMove>& log = gameState.session.Log();
    return i >= 0 && static_cast<std::size_t>(i) < log.size() ? log[static_cast<std::size_t>(i)]
                                                              : LoggedMove{};
}
// `count` moves counted as made and played before the board as it stands (their cells mean
// nothing), as a game with that many moves behind it has.
inline void LogMovesMade(int count) {
    SessionTestAccess::SetLog(MutableSession(),
                              std::vector<LoggedMove>(static_cast<std::size_t>(count)),
                              static_cast<std::size_t>(count));
}
