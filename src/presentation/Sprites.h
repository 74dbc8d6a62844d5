#pragma once

// The piece pictures and their animation frames, and the small drawing
// helpers that pick a picture by id: frame drawing, cell erasing, screen
// clearing and the play-again prompt. Everything draws at once on the
// platform's canvas.

// An opaque black 32x32 square; all erasing is done by drawing it.
constexpr int blackTile = 31236;

// Resting pieces, drawn opaque on black.
constexpr int kOrangePiece = 31235;
constexpr int kBluePiece = 130;
constexpr int kPurplePiece = 245;
constexpr int kGreenPiece = 242;
constexpr int kSelectedPiece = 31238;  // white: a piece of the selected group

// Frames per colour: 1 is the whole piece, 2..42 shrink while the spiral
// turns, 43..52 are empty.
constexpr int kFramesPerFamily = 52;

// The static picture of a board value: 1..4 the colours, 5..10 the selected
// group (white); 0 for anything else.
constexpr int PieceIconId(int value) {
    switch (value) {
        case 1:
            return kOrangePiece;
        case 2:
            return kBluePiece;
        case 3:
            return kPurplePiece;
        case 4:
            return kGreenPiece;
        default:
            return value >= 5 && value <= 10 ? kSelectedPiece : 0;
    }
}

// The icon of one frame of a colour's frame family: colour 1 orange, 2 blue,
// 3 purple, 4 green, 5 and above white. 0 when there is none (a colour of 0
// or below, or a frame outside 1..52).
constexpr int FrameIconId(int colour, int frame) {
    if (colour <= 0 || frame < 1 || frame > kFramesPerFamily) {
        return 0;
    }
    switch (colour) {
        case 1:
            // The orange family was numbered by hand: 31283 does not exist
            // and 31285 comes before 31284.
            if (frame == 1)
                return 31240;
            if (frame == 2)
                return 31239;
            if (frame <= 42)
                return 31241 + (frame - 3);
            if (frame == 43)
                return 31281;
            if (frame == 44)
                return 31282;
            if (frame == 45)
                return 31285;
            if (frame == 46)
                return 31284;
            if (frame <= 51)
                return 31286 + (frame - 47);
            return 31343;
        case 2:
            return frame == 1 ? 31342 : 31497 + (frame - 2);
        case 3:
            return 31548 + (frame - 1);
        case 4:
            if (frame == 1)
                return 31396;
            if (frame <= 50)
                return 31448 + (frame - 2);
            return frame == 51 ? 31446 : 31447;
        default:
            return 31344 + (frame - 1);
    }
}

// Lettering tiles of the play-again prompt, left to right, top row first.
constexpr int kPlayAnotherGameTiles[22] = {142,   31609, 31610, 31611, 31612, 31613, 31614, 31615,
                                           31616, 31617, 31618, 31619, 31620, 31621, 31622, 31623,
                                           31624, 31625, 31626, 31627, 31628, 31629};
// Yes and No, 2x2 tiles each: top-left, top-right, bottom-left, bottom-right.
constexpr int kYesRedTiles[4] = {134, 31601, 136, 137};
constexpr int kYesWhiteTiles[4] = {31600, 135, 31602, 31603};
constexpr int kNoRedTiles[4] = {138, 139, 140, 141};
constexpr int kNoWhiteTiles[4] = {31604, 31605, 31606, 31607};

// One frame of a colour's family with its top-left corner at (x, y).
// Direction +1 draws frame 44 - frame; -1 draws blackTile first; 0 draws the
// frame as it is. A frame outside 1..52 (after the reversal) draws nothing.
void DrawFrameAt(int x, int y, int colour, int frame, int direction);

// The same for board cell (col, row), with direction +1 drawing frame
// 43 - frame and -1 erasing the cell first. In a versus game the turn cursor
// is set again afterwards.
void DrawCellFrame(int col, int row, int colour, int frame, int direction);

// Blackens a cell: mode 0 the 32x32 picture, mode 1 the full 34x34 pitch
// (reaching a little further at the board's top and bottom rows). Columns and
// rows outside the field are allowed.
void EraseCell(int col, int row, int mode);

// Blackens the whole client area.
void ClearScreen();

// Blackens the field and a margin around it, up to x = 375.
void ClearBoardArea();

// Starts the play-again prompt afresh: nothing hovered, title to be drawn.
void ShowPlayAgainPrompt();

// Draws the play-again title (when pending) and the Yes and No words by the
// hover state.
void DrawPlayAgainPrompt();
