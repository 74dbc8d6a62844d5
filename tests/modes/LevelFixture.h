#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "ModesFixture.h"
#include "platform/Geometry.h"

using Moves = std::vector<std::pair<int, int>>;

// Worked out by a search over the rules on level 1's fixed layout: 29 moves,
// 3 singles, a combo of 17, two columns at once, 1921 points.
inline const Moves kPassLevelOne = {
    {9, 4},  {4, 3},  {8, 8},  {7, 8},  {9, 4}, {1, 8},  {2, 6},  {7, 3},  {2, 5}, {4, 5},
    {3, 10}, {5, 7},  {3, 6},  {4, 7},  {8, 9}, {8, 9},  {6, 7},  {6, 9},  {1, 7}, {6, 8},
    {1, 7},  {5, 10}, {1, 10}, {8, 10}, {3, 9}, {4, 10}, {3, 10}, {1, 10}, {1, 10}};

// The same layout played to 847 points with 9 singles: every goal but the
// score is met.
inline const Moves kMissScoreOnLevelOne = {
    {9, 4}, {4, 6},  {8, 8},  {7, 1},  {8, 9},  {2, 3},  {4, 4},  {7, 7},  {2, 5},
    {4, 6}, {3, 5},  {6, 6},  {1, 8},  {3, 10}, {9, 10}, {9, 9},  {1, 10}, {5, 10},
    {1, 6}, {1, 8},  {1, 10}, {6, 8},  {6, 9},  {5, 10}, {4, 10}, {3, 8},  {1, 10},
    {1, 9}, {4, 10}, {1, 10}, {1, 10}, {2, 10}, {1, 10}};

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
    void PlayMoves(const Moves& moves);
};

// The distinct colours of the lit (non-black) pixels of an area.
struct LitColours {
    int lit = 0;
    bool allOfHue = true;  // every lit pixel is a darker shade of the colour
    bool full = false;     // at least one pixel has the colour itself
};
LitColours Lit(const std::vector<uint32_t>& area, plat::Colour colour);
