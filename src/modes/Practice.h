#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Geometry.h"
#include "presentation/ScreenRecord.h"

// Practice Mode: one board played out for the highest score. A game without a
// single doubles its score; a score above the tenth of the Practice list goes
// to the name entry, any other ends with the play-again prompt.

extern const ScreenRecord practiceGameScreen;

// From the main menu: the screen with the Practice list and a new board.
void EnterPracticeMode();
// Deals a new board from a fresh number and starts the score afresh.
void StartPracticeGame();
// Deals board `number` and starts the score afresh: the board area and the panel are drawn
// anew, the board with the deal animation.
void StartPracticeBoard(std::uint32_t number);
// Deals board `number` as a new Practice game without drawing: a new session on the numbered
// board, no undo used, the deal animation asked for; the new game is kept in place of any.
void DealPracticeBoard(std::uint32_t number);
// Enters the Practice screen (from the main menu or a Practice game) with board `number`.
void EnterPracticeBoard(std::uint32_t number);
// Start-up with a board number: the game starts on the Practice screen with board `number`,
// drawn at the first paint instead of the main menu.
void PreparePracticeBoard(std::uint32_t number);
// Ctrl+B on the main menu or the Practice screen: asks for a board number and deals that
// board as a new Practice game; an answer that is not a board number is refused in a message
// box and nothing changes.
void AskBoardNumber();
// What Ctrl+I says beside the command line on the Practice screen: "Board <number>", and on
// the next line the best score found for the board: during the game the best known so far
// ("Best found so far: 4,812", or "none yet"), once it is over the figure of its summary
// ("Best found for board 123456: 4,812"). Empty on every other screen.
std::string PracticeBoardNumberLine();
inline constexpr std::string_view kBestFoundSoFar = "Best found so far: ";
// U or Backspace: takes back the last move of the Practice game in play (board, score,
// singles, panel), the pieces back at once; the game then enters no top-score list. Returns
// whether a move was taken back: none when no move is left or the game is over.
bool UndoPracticeMove();
// Shift+U or Shift+Backspace: plays the move taken back last again (board, score, singles,
// panel), its pieces gone at once; as often as moves were taken back, until a new move replaces
// them. The game still enters no top-score list. Returns whether a move was played again.
bool RedoPracticeMove();
// A Practice game taken up where it stood (the live session): the Practice screen, its board
// as it stands (no deal), the panel and the list beside it.
void ShowPracticeAsItStands();

// The texts of the board number's dialog and message boxes: "Board 42", and the refusal of
// what was typed.
inline constexpr std::string_view kBoardNumberCaption = "Board Number";
inline constexpr std::string_view kBoardNumberPrompt =
    "Enter the number of the board you would like to play (0 to 999999999):";
std::string BoardNumberText(std::uint32_t number);
std::string BadBoardNumberText(std::string_view typed);
// A click while the Practice screen shows: a move while pieces are left, the
// Yes and No of the play-again prompt once the board is empty.
void PracticeClick(plat::Point p);
// Ctrl+R: a new board in place of one that still has pieces; its score is
// dropped.
void RedealPractice();
