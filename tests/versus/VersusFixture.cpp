/*
 * Sets the seats and then a fresh versus position for a test, and counts the pieces left after its
 * moves. BeginOn leaves the seat types alone, so one line-up can serve several boards.
 */
#include "VersusFixture.h"

#include <filesystem>

#include "presentation/ScorePanel.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"
#include "versus/Versus.h"

void VersusTest::Seats(std::initializer_list<int> types) {
    MutableSeats().playerCount = static_cast<int>(types.size());
    int seat = 1;
    for (int type : types) {
        MutableSeats().playerType[seat++] = type;
    }
    // The seat number carries on from the loop above: after {0, 1} it is 3, so seats 3 and 4 get
    // -1.
    for (; seat <= 4; ++seat) {
        MutableSeats().playerType[seat] = -1;
    }
    BuildPlayerLabels();
}

void VersusTest::BeginOn(const std::vector<std::string>& rows) {
    MutableScreenState() = ScreenState::VersusGame;
    ClearScreen();
    MutableSeats().versusOver = false;
    MutableSeats().currentPlayer = 1;
    LiveBoard().selectionSize = 0;
    LiveBoard().selectionColumns = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        LiveSeats().playerScore[seat] = 0;
        LiveSeats().playerSingles[seat] = 0;
        LiveSeats().playerColumns[seat] = 0;
    }
    UseBoard(rows);
    PlayLiveAs(ScoreMode::Versus);
    DrawScorePanel(PanelVersus);
    // Comes last so that the records a test reads hold nothing from this setup.
    platform->ClearRecords();
}

int VersusTest::PiecesOnBoard() const {
    int pieces = 0;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 10; ++row) {
            // The comparison adds 1 for a filled cell, whatever its value.
            pieces += LiveBoard().board[column][row] != 0;
        }
    }
    return pieces;
}
