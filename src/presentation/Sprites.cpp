/*
 * Turns colours, frames and board cells into icon ids and pixel positions and draws them on the
 * platform's canvas. Pictures and erasing both go through DrawSprite, erasing with blackTile. The
 * play-again prompt keeps its state in gameState.view: ShowPlayAgainPrompt resets it, and
 * DrawPlayAgainPrompt paints from it and clears the title flag once the title is drawn.
 */
#include "presentation/Sprites.h"

#include <cassert>

#include "platform/Platform.h"
#include "presentation/Cursor.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

namespace {

plat::Canvas& Screen() {
    return plat::ThePlatform().GetCanvas();
}

// Every icon drawn here is one the game ships; a missing one is a broken
// build, so a debug build stops at once instead of drawing holes.
void DrawSprite(int x, int y, int id) {
    plat::Canvas& canvas = Screen();
    // Only the assert reads the pointer, so a build with NDEBUG would otherwise warn about an
    // unused variable.
    [[maybe_unused]] const plat::Image* image = canvas.LoadIcon(id);
    assert(image != nullptr && "a picture the game needs is missing from the resources folder");
    canvas.DrawIcon(x, y, id);
}

// Column 1 starts at x 2 and column 10 at 308; the 34 pitch leaves two pixels between 32-pixel
// pieces.
int CellX(int col) {
    return 34 * col - 32;
}
int CellY(int row) {
    return 34 * row - 32;
}

void DrawFrameIcon(int x, int y, int colour, int frame) {
    const int id = FrameIconId(colour, frame);
    if (id != 0) {
        DrawSprite(x, y, id);
    }
}

void DrawWord(const int (&tiles)[4], int x, int y) {
    DrawSprite(x, y, tiles[0]);
    DrawSprite(x + 32, y, tiles[1]);
    DrawSprite(x, y + 32, tiles[2]);
    DrawSprite(x + 32, y + 32, tiles[3]);
}

}  // namespace

void DrawFrameAt(int x, int y, int colour, int frame, int direction) {
    if (direction == 1) {
        // Reversed, step 1 draws the empty frame 43 and step 43 the whole piece, frame 1.
        frame = 44 - frame;
    } else if (direction == -1) {
        // The black square comes before the frame lookup, so direction -1 with frame 0 simply
        // erases.
        DrawSprite(x, y, blackTile);
    }
    DrawFrameIcon(x, y, colour, frame);
}

void DrawCellFrame(int col, int row, int colour, int frame, int direction) {
    if (direction == 1) {
        // One less than in DrawFrameAt: step 1 draws frame 42, step 42 the whole piece, and step
        // 43 gives 0, which draws nothing.
        frame = 43 - frame;
    } else if (direction == -1) {
        EraseCell(col, row, 0);
    }
    DrawFrameIcon(CellX(col), CellY(row), colour, frame);
    if (gameState.screenState == ScreenState::VersusGame) {
        ReassertCursor();
    }
}

void EraseCell(int col, int row, int mode) {
    const int x = CellX(col);
    const int y = CellY(row);
    DrawSprite(x, y, blackTile);
    if (mode != 1) {
        return;
    }
    // Overlapping 32-pixel squares cover the larger area. Row 1 (y 2) is blackened from 0 to 38,
    // row 10 (y 308) from 308 to 344, other rows over 34 pixels.
    if (row == 1) {
        DrawSprite(x, y - 2, blackTile);
        DrawSprite(x + 2, y - 2, blackTile);
        DrawSprite(x, y + 4, blackTile);
        DrawSprite(x + 2, y + 4, blackTile);
    } else if (row == 10) {
        DrawSprite(x, y + 4, blackTile);
        DrawSprite(x + 2, y + 4, blackTile);
        DrawSprite(x + 2, y, blackTile);
    } else {
        DrawSprite(x + 2, y, blackTile);
        DrawSprite(x, y + 2, blackTile);
        DrawSprite(x + 2, y + 2, blackTile);
    }
}

void ClearScreen() {
    for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 10; ++j) {
            DrawSprite(32 * i, 32 * j, blackTile);
        }
    }
}

void ClearBoardArea() {
    // Row 0 and column 0 start at -32, so their 34-pixel cells reach the two-pixel margin before
    // the first row and column.
    for (int row = 0; row <= 10; ++row) {
        for (int col = 0; col <= 11; ++col) {
            EraseCell(col, row, 1);
        }
    }
}

void ShowPlayAgainPrompt() {
    MutableView().playAgainHot = 0;
    MutableView().playAgainTitlePending = true;
    DrawPlayAgainPrompt();
}

void DrawPlayAgainPrompt() {
    if (gameState.view.playAgainTitlePending) {
        for (int i = 0; i < 22; ++i) {
            // Eleven tiles to a row: tile 11 starts the second one at x 30, y 52.
            DrawSprite(30 + 32 * (i % 11), i < 11 ? 20 : 52, kPlayAnotherGameTiles[i]);
        }
        MutableView().playAgainTitlePending = false;
    }
    constexpr int kYesX = 105, kYesY = 100;
    constexpr int kNoX = 213, kNoY = 103;
    // State 0 paints both words red; 1 and 2 repaint just the lit word and leave the other as it
    // was.
    switch (gameState.view.playAgainHot) {
        case 0:
            DrawWord(kYesRedTiles, kYesX, kYesY);
            DrawWord(kNoRedTiles, kNoX, kNoY);
            break;
        case 1:
            DrawWord(kYesWhiteTiles, kYesX, kYesY);
            break;
        case 2:
            DrawWord(kNoWhiteTiles, kNoX, kNoY);
            break;
        default:
            break;
    }
}
