#pragma once

#include <optional>

#include "session/GameSession.h"
#include "solver/Search.h"

// The search for the best score of the Practice board in play (solver/), in the background so
// that the game never waits for it: on the desktop a thread of its own at a low priority
// (solver::SearchRunner), which the window waits for only when it goes; where the platform runs
// idle work instead (a page, which has no threads, and the headless platform of the tests),
// slices of solver::Search between the player's input. It searches the board as dealt, not the
// position in play: the moves the player makes, takes back and plays again change nothing, and it
// never restarts for them. It starts when a Practice board is dealt or taken up (never before the
// first frame), and stops when the board changes, the game ends, the player leaves Practice or the
// game quits; what it found then goes into the board's figure in the data folder
// (storage/BestFound.h).

// Start-up: searches asked for from now on wait for the first frame (ReleaseBoardSearch).
void HoldBoardSearch();
// The first frame is on the screen: the search asked for meanwhile starts.
void ReleaseBoardSearch();

// A Practice game on the board of `origin` was dealt or taken up: the search of another board
// stops (what it found is kept) and this board's starts; one already searching this board goes
// on. Only numbered boards are searched.
void SearchPracticeBoard(const BoardOrigin& origin);
// The search stops at once and what it found is kept: the player left Practice, the game quits.
// Its thread is asked to stop and not waited for (EndBoardSearches joins it).
void StopBoardSearch();
// The window goes: the search stops, and every search thread has ended when this returns.
void EndBoardSearches();
// The Practice game `ended` is over (FinishPractice done): the search stops, and the board's
// figure becomes the best of the data folder's, the search's and the game's own score, which is
// returned (and kept); nothing for a board that is not numbered.
std::optional<int> EndBoardSearch(const GameSession& ended);

// The best known for the board being searched: the data folder's figure and the search's best
// so far; nothing while neither has one (or no board is searched).
std::optional<int> BestFoundSoFar();
// The best game the search has found so far: its moves from the board as dealt and its score
// (solver::FoundGame{} before it found one).
solver::FoundGame BestGameSoFar();
// Whether a search is running (on its thread, or as idle work).
bool BoardSearchRunning();
// The search threads not yet joined: the running one, and the one asked to stop last.
int BoardSearchThreads();
// The board searched last (a default origin before any).
const BoardOrigin& SearchedBoard();
