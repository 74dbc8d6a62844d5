#pragma once

#include <memory>

#include "session/GameSession.h"
#include "solver/Search.h"

// The board search on a thread of its own, for the desktop (BoardSearch.h): the thread asks the
// system for a low priority first; ending the object stops it and joins the thread.
class SearchThread {
  public:
    virtual ~SearchThread() = default;
    // The best game found so far, from the window's thread.
    virtual solver::FoundGame Best() const = 0;
    // Whether it still searches (false once it has ended by itself).
    virtual bool Running() const = 0;
    // Asks it to stop, without waiting: the thread ends after the slice running, and ending the
    // object then joins it.
    virtual void RequestStop() = 0;
};

// Starts a search of `game` (copied before it returns) on a thread of its own; nullptr in a
// build without threads (a page), whose platform runs the search as idle work instead.
std::unique_ptr<SearchThread> StartSearchThread(const GameSession& game);
