#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "AppFixture.h"
#include "BoardFixture.h"
#include "platform/Canvas.h"

// The lines of the score panel of a one-player game.
constexpr plat::Rect kBonusLine{378, 272, 610, 292};
constexpr plat::Rect kComboLine{378, 295, 610, 315};
constexpr plat::Rect kScoreLine{378, 318, 610, 338};

// The game on the headless platform (AppTest), with helpers to set up boards,
// click cells and check what the screen shows.
class ModeTest : public AppTest {
  protected:
    // A click at the middle of a field cell.
    void ClickCell(int column, int row) { Click(CellCentre(column, row)); }

    // Puts a known board in place of the dealt one (rows as SetBoard of the
    // board tests, bottom-aligned) and shows it.
    void UseBoard(const std::vector<std::string>& rows);
    // A board whose first `size` cells, column by column from the bottom
    // left, form one orange group; the other cells never join it.
    void UseGroupOf(int size);

    plat::Canvas& Screen() { return platform->GetCanvas(); }

    // Whether the rectangle shows exactly what `draw` paints there on black.
    ::testing::AssertionResult Shows(plat::Rect rect, const std::function<void()>& draw);
    // Whether the rectangle shows exactly `text`, drawn from its top-left
    // corner in the font and colour on a black ground.
    ::testing::AssertionResult ShowsText(std::string_view text, plat::Rect rect,
                                         plat::FontHandle font, plat::Colour colour);
    ::testing::AssertionResult IsBlack(plat::Rect rect);
};
