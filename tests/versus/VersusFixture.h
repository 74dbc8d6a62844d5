#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ModesFixture.h"

// A started game on the headless platform, with helpers to seat the players of a versus
// game and put a known board in front of them.
class VersusTest : public ModeTest {
  protected:
    // The seats in play and their types (seats beyond the list are out of play); rebuilds
    // the labels as the player-type screen does.
    static void Seats(std::initializer_list<int> types);
    // A versus game on a known board (rows as SetBoard, bottom-aligned): seat 1 to move,
    // scores zero, nobody out.
    void BeginOn(const std::vector<std::string>& rows);
    // A human move: select, then remove.
    void Take(int column, int row) {
        ClickCell(column, row);
        ClickCell(column, row);
    }
    // The screen point of a client point.
    plat::Point ScreenPoint(int x, int y) const {
        return {platform->clientOrigin.x + x, platform->clientOrigin.y + y};
    }
    // Where the pointer ends when it glides onto a cell.
    plat::Point CellTarget(int column, int row) const {
        return ScreenPoint(34 * column - 17, 34 * row - 17);
    }
    int PiecesOnBoard() const;
};
