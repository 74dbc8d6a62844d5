#include "modes/SearchThread.h"

// A page has no threads: its platform runs the board search as idle work.
std::unique_ptr<SearchThread> StartSearchThread(const GameSession&) {
    return nullptr;
}
