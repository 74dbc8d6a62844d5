#pragma once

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
    return SessionTestAccess::Counts(gameState.session);
}
inline Board& LiveBoard() {
    return SessionTestAccess::Position(gameState.session);
}
inline LevelRun& LiveLevel() {
    return SessionTestAccess::Level(gameState.session);
}
inline SeatTally& LiveSeats() {
    return SessionTestAccess::Seats(gameState.session);
}
// The live session scores its moves for `mode` from now on.
inline void PlayLiveAs(ScoreMode mode) {
    SessionTestAccess::SetMode(gameState.session, mode);
}
// The live session starts again from the board as it stands.
inline void BeginLiveHere() {
    SessionTestAccess::BeginHere(gameState.session);
}
