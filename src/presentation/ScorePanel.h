#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Geometry.h"
#include "play/BoardView.h"

// The text panel right of the board.

// The panel in the form of `mode` (play/BoardView.h); a value without a form draws nothing.
void DrawScorePanel(PanelMode mode);
// The Practice panel's note that a move was taken back, at the right end of the score line,
// in the panel's font and colour; nothing while no move was taken back or off the Practice
// screen.
inline constexpr std::string_view kUndoUsedNote = "Undo used";
// Its rectangle ends eight pixels before the window's right edge: the note keeps a margin.
inline constexpr plat::Rect kPracticeNoteRect{378, 318, 590, 338};
void DrawPracticeNote();
// The summary of a Practice game that ended, on the left under the play-again prompt, where the
// board was: the best score found for its board (view.bestFound) and the player's, centred on
// two lines in the panel's font and colour (BestFoundText, then "Your score: 3,210"). Nothing
// while pieces are left, off the Practice screen, or without a figure.
void DrawPracticeSummary();
inline constexpr plat::Rect kSummaryBestLine{2, 196, 342, 216};
inline constexpr plat::Rect kSummaryScoreLine{2, 220, 342, 240};
// The screen of a Practice game that is over: the Practice list, the play-again prompt, the
// panel and the summary.
void ShowPracticeGameOver();
// "Best found for board 123456: 4,812".
std::string BestFoundText(std::uint32_t board, int score);
// A score with its digits grouped in threes: "4,812", "-1,250", "81,942".
std::string GroupedDigits(int value);
// The standings list of a versus game.
void DrawStandings();
// The Level heading with the level number.
void DrawLevelHeading(int level);
