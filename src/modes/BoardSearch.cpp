#include "modes/BoardSearch.h"

#include <algorithm>
#include <memory>

#include "modes/SearchThread.h"
#include "platform/Platform.h"
#include "solver/Search.h"
#include "solver/SearchRunner.h"
#include "storage/BestFound.h"

namespace {

// The board being searched, and how.
struct BoardSearchState {
    BoardOrigin origin;
    // The data folder's figure for the board when its search began.
    std::optional<int> stored;
    // Asked for before the first frame: starts with ReleaseBoardSearch.
    bool waiting = false;
    // The search: on its thread, or stepped as the platform's idle work.
    std::unique_ptr<SearchThread> thread;
    std::unique_ptr<solver::Search> sliced;
};

BoardSearchState theSearch;
bool searchHeld = false;
// The thread of the search stopped last, asked to stop and not waited for: joined when the next
// one stops (it has had a board's time to end) or when the window goes.
std::unique_ptr<SearchThread> stoppingThread;

solver::FoundGame BestOfSearch() {
    if (theSearch.thread)
        return theSearch.thread->Best();
    if (theSearch.sliced)
        return theSearch.sliced->Best();
    return {};
}

// One slice of the idle work: false once the search has ended.
bool SearchSlice() {
    return theSearch.sliced && theSearch.sliced->Step(solver::kSliceWork);
}

void StartSearch() {
    theSearch.waiting = false;
    theSearch.stored = StoredBestFound(theSearch.origin.number);
    GameSession dealt;
    dealt.Begin(ScoreMode::Practice, theSearch.origin);
    // The slices start from the loop, once the handler asking for the search has returned.
    if (plat::ThePlatform().SetIdleWork(SearchSlice)) {
        theSearch.sliced = std::make_unique<solver::Search>(dealt);
    } else {
        theSearch.thread = StartSearchThread(dealt);
    }
}

// Stops the search, if any; returns its best game's score (kNoGame when it found none).
int EndSearch() {
    const int best = BestOfSearch().score;
    if (theSearch.sliced)
        plat::ThePlatform().SetIdleWork({});
    if (theSearch.thread) {
        // The window does not wait for it: on a busy processor its turn may be a while coming.
        theSearch.thread->RequestStop();
        stoppingThread = std::move(theSearch.thread);
    }
    theSearch.sliced.reset();
    theSearch.waiting = false;
    return best;
}

// The board's figure: the larger of the file's and `score`, kept in the data folder when it is
// larger than the file's.
std::optional<int> KeepFigure(int score) {
    if (theSearch.origin.source != BoardSource::Number)
        return std::nullopt;
    if (score == solver::kNoGame)
        return theSearch.stored;
    if (theSearch.stored && *theSearch.stored >= score)
        return theSearch.stored;
    theSearch.stored = KeepBestFound(theSearch.origin.number, score);
    return theSearch.stored;
}

bool Searching() {
    return theSearch.waiting || theSearch.thread || theSearch.sliced;
}

}  // namespace

void HoldBoardSearch() {
    searchHeld = true;
}

void ReleaseBoardSearch() {
    searchHeld = false;
    if (theSearch.waiting)
        StartSearch();
}

void SearchPracticeBoard(const BoardOrigin& origin) {
    if (Searching() && theSearch.origin == origin)
        return;
    StopBoardSearch();
    theSearch.origin = origin;
    theSearch.stored.reset();
    if (origin.source != BoardSource::Number)
        return;
    if (searchHeld) {
        theSearch.waiting = true;
        return;
    }
    StartSearch();
}

void StopBoardSearch() {
    if (Searching())
        KeepFigure(EndSearch());
}

void EndBoardSearches() {
    StopBoardSearch();
    stoppingThread.reset();
}

std::optional<int> EndBoardSearch(const GameSession& ended) {
    const int score = ended.Position().displayScore;
    if (ended.Origin() != theSearch.origin) {
        // A game on a board no search was given (one set up cell by cell): its own score alone
        // counts.
        StopBoardSearch();
        theSearch.origin = ended.Origin();
        theSearch.stored = theSearch.origin.source == BoardSource::Number
                               ? StoredBestFound(theSearch.origin.number)
                               : std::nullopt;
        return KeepFigure(score);
    }
    const int found = Searching() ? EndSearch() : solver::kNoGame;
    return KeepFigure(std::max(found, score));
}

std::optional<int> BestFoundSoFar() {
    const int found = BestOfSearch().score;
    if (found == solver::kNoGame)
        return theSearch.stored;
    return std::max(found, theSearch.stored.value_or(found));
}

solver::FoundGame BestGameSoFar() {
    return BestOfSearch();
}

int BoardSearchThreads() {
    return (theSearch.thread ? 1 : 0) + (stoppingThread ? 1 : 0);
}

bool BoardSearchRunning() {
    if (theSearch.thread)
        return theSearch.thread->Running();
    return theSearch.sliced != nullptr && !theSearch.sliced->Done();
}

const BoardOrigin& SearchedBoard() {
    return theSearch.origin;
}
