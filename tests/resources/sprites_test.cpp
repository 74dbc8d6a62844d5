// The drawing helpers of the sprite catalogue, checked on the framebuffer of
// the headless platform against the pictures drawn straight by id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "platform/Paths.h"
#include "presentation/Cursor.h"
#include "presentation/Sprites.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

const plat::Colour kGround = plat::Rgb(70, 80, 90);

class SpritesTest : public ::testing::Test {
  protected:
    SpritesTest() : headless(plat::Paths::ResourceDir()), reference(600, 350) {
        plat::SetPlatform(&headless);
        ResetGameState();
        SetCurrentCursor(plat::kArrowCursor);
        reference.SetResourceDir(plat::Paths::ResourceDir());
        reference.SetClip(plat::kClientRect);
        Screen().FillRect({0, 0, 600, 350}, kGround);
        reference.FillRect({0, 0, 600, 350}, kGround);
    }

    plat::Canvas& Screen() { return headless.GetCanvas(); }

    // Whether the screen and the reference agree on every pixel of the area.
    ::testing::AssertionResult SameArea(plat::Rect area) {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (!(Screen().PixelAt(x, y) == reference.PixelAt(x, y))) {
                    return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult SameScreen() { return SameArea(plat::kClientRect); }

    plat::HeadlessPlatform headless;
    plat::Canvas reference;
};

struct FrameCase {
    int colour;
    int frame;
    int direction;
    int drawnColour;  // family whose frame must show
    int drawnFrame;   // 0: no frame
    bool blackFirst;
};

// "Colour2Frame43Reversed": the case's colour, frame and direction.
std::string FrameCaseName(const ::testing::TestParamInfo<FrameCase>& info) {
    const FrameCase& c = info.param;
    const char* direction = c.direction < 0 ? "Erasing" : c.direction > 0 ? "Reversed" : "Forward";
    return "Colour" +
           (c.colour < 0 ? "Minus" + std::to_string(-c.colour) : std::to_string(c.colour)) +
           "Frame" + std::to_string(c.frame) + direction;
}

class DrawFrameAtTest : public SpritesTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DrawFrameAtTest, DrawsTheFrameTheDirectionAsksFor) {
    const FrameCase c = GetParam();
    DrawFrameAt(100, 60, c.colour, c.frame, c.direction);
    if (c.blackFirst)
        reference.DrawIcon(100, 60, blackTile);
    if (c.drawnFrame)
        reference.DrawIcon(100, 60, FrameIconId(c.drawnColour, c.drawnFrame));
    EXPECT_TRUE(SameScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Directions, DrawFrameAtTest,
    ::testing::Values(FrameCase{1, 1, 0, 1, 1, false},    // as it is
                      FrameCase{2, 43, 1, 2, 1, false},   // reversed: 44 - 43 = whole piece
                      FrameCase{3, 20, 1, 3, 24, false},  // reversed: 44 - 20
                      FrameCase{1, 1, 1, 1, 0, false},    // 44 - 1 = 43, an empty frame
                      FrameCase{4, 44, 1, 4, 0, false},   // 0: outside the family
                      FrameCase{4, 53, 0, 4, 0, false},   // beyond frame 52
                      FrameCase{1, 0, -1, 1, 0, true},    // erasing direction, no frame
                      FrameCase{2, 5, -1, 2, 5, true},    // black tile, then the frame
                      FrameCase{7, 10, 0, 5, 10, false},  // colour 7 is the white family
                      FrameCase{6, 1, 1, 5, 43, false},   // white, reversed
                      FrameCase{0, 1, 0, 1, 0, false},    // no colour draws nothing
                      FrameCase{-2, 1, 0, 1, 0, false}),
    FrameCaseName);

TEST_F(SpritesTest, ReversedFrameOneChangesNothing) {
    DrawFrameAt(200, 100, 1, 1, 1);
    EXPECT_TRUE(SameScreen());
}

class DrawCellFrameTest : public SpritesTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DrawCellFrameTest, DrawsTheFrameTheDirectionAsksFor) {
    const FrameCase c = GetParam();
    // Cell (3, 4) has its corner at (70, 104).
    DrawCellFrame(3, 4, c.colour, c.frame, c.direction);
    if (c.blackFirst)
        reference.DrawIcon(70, 104, blackTile);
    if (c.drawnFrame)
        reference.DrawIcon(70, 104, FrameIconId(c.drawnColour, c.drawnFrame));
    EXPECT_TRUE(SameScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Directions, DrawCellFrameTest,
    ::testing::Values(FrameCase{1, 42, 1, 1, 1, false},  // 43 - 42: the whole piece
                      FrameCase{2, 1, 1, 2, 42, false},  // the smallest speck
                      FrameCase{3, 43, 1, 3, 0, false},  // 43 and above draw nothing
                      FrameCase{4, 50, 1, 4, 0, false}, FrameCase{1, 7, 0, 1, 7, false},
                      FrameCase{2, 0, -1, 2, 0, true},  // cell erased, frame 0 is none
                      FrameCase{4, 30, -1, 4, 30, true},
                      FrameCase{7, 42, 1, 5, 1, false},  // colour 7: the white family
                      FrameCase{8, 3, 0, 5, 3, false}),
    FrameCaseName);

TEST_F(SpritesTest, CellFramesKeepTheTurnCursorOnlyInAVersusGame) {
    SetCurrentCursor(146);
    MutableScreenState() = ScreenState::LevelGame;
    DrawCellFrame(1, 1, 1, 1, 0);
    EXPECT_EQ(headless.cursor, plat::kArrowCursor);
    MutableScreenState() = ScreenState::VersusGame;
    DrawCellFrame(1, 1, 1, 43, 1);  // draws nothing, still re-asserts
    EXPECT_EQ(headless.cursor, 146);
}

// The box of the client area's black pixels.
plat::Rect BlackBox(const plat::Canvas& canvas) {
    plat::Rect box{600, 350, 0, 0};
    for (int y = 0; y < plat::kClientRect.bottom; ++y) {
        for (int x = 0; x < plat::kClientRect.right; ++x) {
            if (canvas.PixelAt(x, y) == plat::kBlack) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

struct EraseCase {
    int col, row, mode;
    plat::Rect blackened;
};

class EraseCellTest : public SpritesTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseCellTest, BlackensTheCellsPitch) {
    const EraseCase c = GetParam();
    EraseCell(c.col, c.row, c.mode);
    EXPECT_EQ(BlackBox(Screen()), c.blackened);
    // Every pixel of the box is black: no gaps between the tiles.
    reference.FillRect(c.blackened, plat::kBlack);
    EXPECT_TRUE(SameScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EraseCellTest,
    ::testing::Values(EraseCase{3, 5, 0, {70, 138, 102, 170}},
                      EraseCase{3, 5, 1, {70, 138, 104, 172}},
                      EraseCase{3, 1, 1, {70, 0, 104, 38}},       // reaches 2 above the cell
                      EraseCase{4, 10, 1, {104, 308, 138, 344}},  // reaches 4 below
                      EraseCase{12, 9, 1, {376, 274, 410, 308}},  // panel columns too
                      EraseCase{17, 2, 7, {546, 36, 578, 68}}),   // other modes: one tile
    [](const auto& info) {
        return "Col" + std::to_string(info.param.col) + "Row" + std::to_string(info.param.row) +
               "Mode" + std::to_string(info.param.mode);
    });

TEST_F(SpritesTest, ClearScreenBlackensTheClientArea) {
    ClearScreen();
    reference.FillRect(plat::kClientRect, plat::kBlack);
    EXPECT_TRUE(SameScreen());
}

TEST_F(SpritesTest, ClearBoardAreaBlackensTheFieldAndItsMargin) {
    ClearBoardArea();
    EXPECT_EQ(BlackBox(Screen()), (plat::Rect{0, 0, 376, 344}));
    reference.FillRect({0, 0, 376, 344}, plat::kBlack);
    EXPECT_TRUE(SameScreen());
}

// The play-again prompt as the reference draws it tile by tile.
void DrawWord(plat::Canvas& canvas, const int (&tiles)[4], int x, int y) {
    for (int k = 0; k < 4; ++k)
        canvas.DrawIcon(x + 32 * (k % 2), y + 32 * (k / 2), tiles[k]);
}

class PlayAgainTest : public SpritesTest {
  protected:
    void SetUp() override {
        Screen().FillRect({0, 0, 600, 350}, plat::kBlack);
        reference.FillRect({0, 0, 600, 350}, plat::kBlack);
    }
    static constexpr plat::Rect kTitle{30, 20, 382, 84};
    static constexpr plat::Rect kYes{105, 100, 169, 164};
    static constexpr plat::Rect kNo{213, 103, 277, 167};
};

TEST_F(PlayAgainTest, ShowDrawsTitleAndRedWords) {
    MutableView().playAgainHot = 2;
    MutableView().playAgainTitlePending = false;
    ShowPlayAgainPrompt();
    EXPECT_EQ(gameState.view.playAgainHot, 0);
    EXPECT_FALSE(gameState.view.playAgainTitlePending);
    for (int i = 0; i < 22; ++i) {
        reference.DrawIcon(30 + 32 * (i % 11), i < 11 ? 20 : 52, kPlayAnotherGameTiles[i]);
    }
    DrawWord(reference, kYesRedTiles, 105, 100);
    DrawWord(reference, kNoRedTiles, 213, 103);
    EXPECT_TRUE(SameScreen());
    // The title really has lettering in it.
    int lit = 0;
    for (int y = 20; y < 84; ++y) {
        for (int x = 30; x < 382; ++x)
            lit += !(Screen().PixelAt(x, y) == plat::kBlack);
    }
    EXPECT_GT(lit, 1000);
}

TEST_F(PlayAgainTest, TitleIsDrawnOnlyWhilePending) {
    ShowPlayAgainPrompt();
    Screen().FillRect(kTitle, kGround);
    DrawPlayAgainPrompt();
    for (int y = kTitle.top; y < kTitle.bottom; y += 7) {
        for (int x = kTitle.left; x < kTitle.right; x += 7) {
            ASSERT_EQ(Screen().PixelAt(x, y), kGround) << x << "," << y;
        }
    }
}

TEST_F(PlayAgainTest, HoverFromYesStraightOntoNo) {
    ShowPlayAgainPrompt();
    DrawWord(reference, kYesRedTiles, 105, 100);
    DrawWord(reference, kNoRedTiles, 213, 103);

    MutableView().playAgainHot = 1;  // onto Yes
    DrawPlayAgainPrompt();
    DrawWord(reference, kYesWhiteTiles, 105, 100);
    EXPECT_TRUE(SameArea(kYes));
    EXPECT_TRUE(SameArea(kNo));

    MutableView().playAgainHot = 2;  // straight onto No: Yes stays white
    DrawPlayAgainPrompt();
    DrawWord(reference, kNoWhiteTiles, 213, 103);
    EXPECT_TRUE(SameArea(kYes));
    EXPECT_TRUE(SameArea(kNo));

    MutableView().playAgainHot = 0;  // off both words: both red again
    DrawPlayAgainPrompt();
    DrawWord(reference, kYesRedTiles, 105, 100);
    DrawWord(reference, kNoRedTiles, 213, 103);
    EXPECT_TRUE(SameArea(kYes));
    EXPECT_TRUE(SameArea(kNo));
    // And the red words look as they did at first: the white ones left no trace.
    plat::Canvas fresh(600, 350);
    fresh.SetResourceDir(plat::Paths::ResourceDir());
    DrawWord(fresh, kYesRedTiles, 105, 100);
    for (int y = kYes.top; y < kYes.bottom; ++y) {
        for (int x = kYes.left; x < kYes.right; ++x) {
            ASSERT_EQ(Screen().PixelAt(x, y), fresh.PixelAt(x, y)) << x << "," << y;
        }
    }
}

TEST(SpritesMissingPicture, FailsLoudlyInDebugBuilds) {
    plat::HeadlessPlatform empty(std::filesystem::path("/nonexistent-vortle-resources"));
    plat::SetPlatform(&empty);
#ifndef NDEBUG
    EXPECT_DEATH(DrawFrameAt(0, 0, 1, 1, 0), "missing");
#else
    DrawFrameAt(0, 0, 1, 1, 0);  // draws nothing
    EXPECT_EQ(empty.GetCanvas().PixelAt(16, 16), plat::kBlack);
#endif
}

}  // namespace
