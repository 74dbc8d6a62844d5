#include "VersusFixture.h"

#include <filesystem>

#include "presentation/ScorePanel.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "versus/Versus.h"

void VersusTest::Seats(std::initializer_list<int> types) {
    auto& s = gameState;
    s.playerCount = static_cast<int>(types.size());
    int seat = 1;
    for (int type : types) {
        s.playerType[seat++] = type;
    }
    for (; seat <= 4; ++seat) {
        s.playerType[seat] = -1;
    }
    BuildPlayerLabels();
}

void VersusTest::BeginOn(const std::vector<std::string>& rows) {
    auto& s = gameState;
    s.screenState = ScreenState::VersusGame;
    ClearScreen();
    s.versusOver = 0;
    s.currentPlayer = 1;
    s.selectionSize = 0;
    s.selectionColumns = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        s.playerScore[seat] = 0;
        s.playerSingles[seat] = 0;
        s.playerColumns[seat] = 0;
    }
    UseBoard(rows);
    DrawScorePanel(PanelVersus);
    platform->ClearRecords();
}

int VersusTest::PiecesOnBoard() const {
    int pieces = 0;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            pieces += gameState.board[column][row] != 0;
        }
    }
    return pieces;
}
