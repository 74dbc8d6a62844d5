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
    const std::vector<LoggedMove> moves = session.Log();
    const BoardOrigin start = session.Origin();
    session.Begin(ScoreMode::Email, start);
    session.QueueMoves(moves);
    int seat = 1;

    int stop = static_cast<int>(moves.size()) - 1;
    if (ValidSeat(s.email.emailSeatToMove)) {
        stop = s.email.lastMoveIndex[s.email.emailSeatToMove];
    }

    const int count = static_cast<int>(moves.size());
    for (int next = 0; next <= stop && next < count && seat != -1; ++next) {
        const Cell cell = moves[static_cast<std::size_t>(next)].cell;
        if (cell.column < 1 || cell.column > 10 || cell.row < 1 || cell.row > 10) {
            break;
        }
        const int value = session.At(cell.column, cell.row);
        if (value < 1 || value > 4) {
            break;
        }
        session.ReplayNext(seat);
        seat = NextSeatInPlay(seat);
    }
    s.email.replaySeat = seat;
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
        const std::size_t index = s.session.MovesPlayed();
        s.session.Take({column, row}, seat);
        if (s.session.MovesPlayed() > index) {
            s.email.lastMoveIndex[seat] = static_cast<int>(index);
        }
    }
    s.email.savedSeatToMove = NextSeatInPlay(seat);
}
