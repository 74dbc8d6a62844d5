#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "ModesFixture.h"
#include "platform/Geometry.h"

// A started game with the main menu showing and both top-scores lists empty,
// with helpers to play Level Mode.
class LevelTest : public ModeTest {
  protected:
    void SetUp() override;

    // The main menu's Level Mode region.
    void EnterLevelMode();
    // A move: the first click selects the group of the piece at (column,
    // row), the second removes it.
    void PlayMove(int column, int row);
    void PlayMoves(const std::vector<std::pair<int, int>>& moves);
};

// The distinct colours of the lit (non-black) pixels of an area.
struct LitColours {
    int lit = 0;
    bool allOfHue = true;  // every lit pixel is a darker shade of the colour
    bool full = false;     // at least one pixel has the colour itself
};
LitColours Lit(const std::vector<uint32_t>& area, plat::Colour colour);
