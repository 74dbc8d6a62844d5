#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "session/GameSession.h"

// Replay files (tests/replays/README.md): a game as commands, one a line, each followed by a
// line of the figures the session shows after it. The replayer plays the commands through a
// GameSession and writes the figures anew, so that a file that still reads the same has kept
// the rules, the scoring and the computer's choices.

struct ReplayOutcome {
    std::string text;                 // the file as it should read
    std::vector<std::string> errors;  // commands that could not be played, with their line
};

// Plays the commands of `text`. With `update`, a computer seat's move is the one its strategy
// chooses now (written into the text); without, a move other than that one is an error.
ReplayOutcome ReplayText(std::string_view text, bool update);

// The moves of a lesson's file, in order: each `take` line's cell and points, and the figures
// the file writes after it.
struct LessonFileMove {
    Cell cell;
    LessonPoints points;
    std::string figures;
};
std::vector<LessonFileMove> LessonFileMoves(std::string_view text);

// The figures line of a demo lesson's session, as its file writes it after each move.
std::string LessonFigures(const GameSession& session);
