// Writes of the game state, one case each (CASE): case 0 writes through the parts' writers and
// compiles; every other case writes around them, in one of the ways a write can take, and the
// compiler refuses it for the constness of the part (tests/app/CMakeLists.txt: the tests
// state_write_refused_N).

#include <utility>

#include "state/GameState.h"

void WriteTheState() {
#if CASE == 0
    MutableSeats() = Seats{};
    MutableEmail().chatText[1].clear();
    MutableEntry().entryText.pop_back();
    std::swap(MutableSeats().seatColour[1], MutableSeats().seatColour[2]);
    ViewFlags& view = MutableView();
    view.hotItem = 1;
    MutableView().*(&ViewFlags::hotItem) = 2;
    int* count = &MutableSeats().playerCount;
    *count = 3;
    MutableSession().ClearSelection();
    MutableScreenState() = ScreenState::Options;
    SetBestCell(1, 10);
#elif CASE == 1   // a whole part
    gameState.seats = Seats{};
#elif CASE == 2   // a mutating call on a field
    gameState.email.chatText[1].clear();
#elif CASE == 3   // a swap
    std::swap(gameState.seats.seatColour[1], gameState.seats.seatColour[2]);
#elif CASE == 4   // through a reference alias
    auto& view = gameState.view;
    view.hotItem = 1;
#elif CASE == 5   // through a member pointer
    gameState.view.*(&ViewFlags::hotItem) = 2;
#elif CASE == 6   // through a pointer
    int* count = &gameState.seats.playerCount;
    *count = 3;
#elif CASE == 7   // a function of the session that changes it
    gameState.session.ClearSelection();
#elif CASE == 8   // the screen state
    gameState.screenState = ScreenState::Options;
#elif CASE == 9   // the computer's last cell
    gameState.bestColumn = 1;
#elif CASE == 10  // a pop_back
    gameState.entry.entryText.pop_back();
#endif
}
