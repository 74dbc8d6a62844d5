#include "play/LiveGame.h"

#include "state/GameState.h"
#include "strategy/Strategy.h"

int NextSeatInPlay(int seat) {
    return gameState.session.NextSeatInPlay(seat, gameState.seats.playerCount);
}

void ReplayMoves() {
    auto& s = gameState;
    int last = static_cast<int>(s.session.Log().size()) - 1;
    if (IsSeat(s.email.emailSeatToMove)) {
        last = s.email.lastMoveIndex[s.email.emailSeatToMove];
    }
    s.email.replaySeat = s.session.ReplayFromStart(last, s.seats.playerCount);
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
    if (!IsSeat(seat)) {
        return;
    }
    auto& s = gameState;
    s.session.ClearSelection();
    ChooseComputerMove(seat, StrategyForTurn(seat, type));
    const int column = s.bestColumn;
    const int row = s.bestRow;
    const int colour = s.session.At(column, row);
    if (colour >= 1 && colour <= 4) {
        const std::size_t index = s.session.MovesPlayed();
        s.session.Take({column, row}, seat);
        if (s.session.MovesPlayed() > index) {
            s.email.lastMoveIndex[seat] = static_cast<int>(index);
        }
    }
    s.email.savedSeatToMove = NextSeatInPlay(seat);
}
