/*
 * Advances the live game in gameState without any display: it finds the next seat, picks and plays
 * computer moves, and replays the log. A silent computer move chains the steps: the strategy is
 * worked out, the chosen cell is stored in bestColumn and bestRow and read back from there, the
 * session takes it, and the next seat is saved.
 */
#include "play/LiveGame.h"

#include "state/GameState.h"
#include "strategy/Strategy.h"

int NextSeatInPlay(int seat) {
    return gameState.session.NextSeatInPlay(seat, gameState.seats.playerCount);
}

void ReplayMoves() {
    int last = static_cast<int>(gameState.session.Log().size()) - 1;
    if (IsSeat(gameState.email.emailSeatToMove)) {
        last = gameState.email.lastMoveIndex[gameState.email.emailSeatToMove];
    }
    MutableEmail().replaySeat = MutableSession().ReplayFromStart(last, gameState.seats.playerCount);
}

void ChooseComputerMove(int seat, int strategy) {
    const Cell cell =
        ChooseMove(gameState.session.Position(), seat, strategy, gameState.seats.playerCount);
    SetBestCell(cell.column, cell.row);
}

int StrategyForTurn(int seat, int type) {
    return TurnStrategy(gameState.session.Position(), seat, type, gameState.seats.playerCount,
                        gameState.seats.playerType);
}

void PlayComputerMoveSilently(int seat, int type) {
    if (!IsSeat(seat)) {
        return;
    }
    // Cells of a selected group hold colour + 4, so a leftover selection would fail the 1 to 4
    // test below.
    MutableSession().ClearSelection();
    ChooseComputerMove(seat, StrategyForTurn(seat, type));
    const int column = gameState.bestColumn;
    const int row = gameState.bestRow;
    const int colour = gameState.session.At(column, row);
    if (colour >= 1 && colour <= 4) {
        const std::size_t index = gameState.session.MovesPlayed();
        MutableSession().Take({column, row}, seat);
        // The count before the move is the new move's log index: going from 6 played to 7 stores
        // 6. If the session took nothing, the old index stays.
        if (gameState.session.MovesPlayed() > index) {
            MutableEmail().lastMoveIndex[seat] = static_cast<int>(index);
        }
    }
    MutableEmail().savedSeatToMove = NextSeatInPlay(seat);
}
