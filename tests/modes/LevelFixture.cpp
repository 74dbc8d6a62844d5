/*
 * Brings a Level Mode game to a known start, plays scripted moves on it by clicking, and measures
 * the colours of captured pixels. SetUp starts the game, EnterLevelMode has to come next, and
 * PlayMoves then hands its pairs to PlayMove in order.
 */
#include "LevelFixture.h"

#include <algorithm>
#include <cstdlib>

#include "state/GameState.h"
#include "state/ScreenState.h"
#include "storage/Scores.h"

void LevelTest::SetUp() {
    ModeTest::SetUp();
    // Ranks count from 1, but index 0 is cleared too, so the loop runs through kTopScoreRanks
    // itself.
    for (int r = 0; r <= kTopScoreRanks; ++r) {
        levelList[r] = TopScoreEntry{};
        practiceList[r] = TopScoreEntry{};
    }
    Start();
    ASSERT_EQ(gameState.screenState, ScreenState::MainMenu);
}

void LevelTest::EnterLevelMode() {
    Click(50, 120);
    ASSERT_EQ(gameState.screenState, ScreenState::LevelGame);
}

void LevelTest::PlayMove(int column, int row) {
    const plat::Point p = CellCentre(column, row);
    ASSERT_NE(LiveBoard().board[column][row], 0) << column << "," << row;
    Click(p);
    // A selected piece holds its colour plus 4, so a 2 reads 6 after the first click.
    ASSERT_GT(LiveBoard().board[column][row], 4) << "not selected: " << column << "," << row;
    Click(p);
}

void LevelTest::PlayMoves(const Moves& moves) {
    for (const auto& [column, row] : moves) {
        PlayMove(column, row);
    }
}

LitColours Lit(const std::vector<uint32_t>& area, plat::Colour colour) {
    LitColours out;
    for (uint32_t p : area) {
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (r == 0 && g == 0 && b == 0) {
            continue;
        }
        ++out.lit;
        // A shade: each channel is the colour's channel scaled by one alpha
        // (anti-aliased edges), within rounding.
        const int maxChannel = std::max({colour.r, colour.g, colour.b});
        const int maxPixel = std::max({r, g, b});
        // With a colour maximum of 255 and a pixel maximum of 51, a channel of 200 scales to 40. A
        // black colour gives 0 instead of a division by zero.
        auto scaled = [&](int c) { return maxChannel == 0 ? 0 : c * maxPixel / maxChannel; };
        if (std::abs(r - scaled(colour.r)) > 2 || std::abs(g - scaled(colour.g)) > 2 ||
            std::abs(b - scaled(colour.b)) > 2) {
            out.allOfHue = false;
        }
        if (plat::Rgb(r, g, b) == colour) {
            out.full = true;
        }
    }
    return out;
}
