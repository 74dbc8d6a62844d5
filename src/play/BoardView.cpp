/*
 * Keeps the current view pointer non-null by falling back on a silent view.
 */
#include "play/BoardView.h"

namespace {
BoardView silentView;
BoardView* currentView = &silentView;
}  // namespace

BoardView& CurrentBoardView() {
    return *currentView;
}

void SetBoardView(BoardView* view) {
    currentView = view != nullptr ? view : &silentView;
}
