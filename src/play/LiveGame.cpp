#include "play/LiveGame.h"

#include "state/GameState.h"
#include "strategy/Strategy.h"

namespace {

bool ValidSeat(int seat) {
    return seat >= 1 && seat <= 4;
}

}  // namespace

int NextSeatInPlay(int seat) {
    return gameState.session.NextSeatInPlay(seat, gameState.seats.playerCount);
}

void ReplayMoves() {
    auto& s = gameState;
    GameSession& session = s.session;
    const BoardOrigin start = session.Origin();
    session.Begin(ScoreMode::Email, start);
    int seat = 1;

    int stop = s.email.emailMovesMade - 1;
    if (ValidSeat(s.email.emailSeatToMove)) {
        stop = s.email.lastMoveIndex[s.email.emailSeatToMove];
    }
    if (stop > 99) {
        stop = 99;
    }

    int next = 0;
    while (next <= stop && seat != -1) {
        const int column = s.email.moveColumn[next];
        const int row = s.email.moveRow[next];
        if (column < 1 || column > 10 || row < 1 || row > 10) {
            break;
        }
        const int value = session.At(column, row);
        if (value < 1 || value > 4) {
            break;
        }
        session.TakeReplayed({column, row}, seat);
        seat = NextSeatInPlay(seat);
        ++next;
    }
    s.email.replaySeat = seat;
    s.email.replayPosition = next;
}

void ChooseComputerMove(int seat, int strategy) {
    const Cell cell =
        ChooseMove(gameState.session.Position(), seat, strategy, gameState.seats.playerCount);
    gameState.bestColumn = cell.column;
    gameState.bestRow = cell.row;
}

int StrategyForTurn(int seat, int type) {
    return TurnStrategy(gameState.session.Position(), seat, type, gameState.seats.playerCount,
                        gameState.seats.playerType);
}

void PlayComputerMoveSilently(int seat, int type) {
    if (!ValidSeat(seat)) {
        return;
    }
    auto& s = gameState;
    s.session.ClearSelection();
    ChooseComputerMove(seat, StrategyForTurn(seat, type));
    const int column = s.bestColumn;
    const int row = s.bestRow;
    const int colour = s.session.At(column, row);
    if (colour >= 1 && colour <= 4) {
        // Every move takes at least one of the 100 pieces, so a game never fills the list;
        // a move count read from a damaged file must not write past it either.
        const int index = s.email.emailMovesMade;
        if (index >= 0 && index < 100) {
            s.email.moveColumn[index] = column;
            s.email.moveRow[index] = row;
            s.email.moveSeat[index] = seat;
            s.email.lastMoveIndex[seat] = index;
            s.email.emailMovesMade = index + 1;
            s.email.savedMovesMade = s.email.emailMovesMade;
        }

        s.session.Take({column, row}, seat);
    }
    s.email.savedSeatToMove = NextSeatInPlay(seat);
}
