// Paints every picture the game loads and writes each as "<id>.png" into the
// resources folder: pieces and their animation frames, lettering tiles,
// cursors, menu and game buttons, the player-type pictures and the two
// full-window pictures.
//
// Usage: vortle_paint_pictures <resources folder> <font file> [stamp file]
//        vortle_paint_pictures --theme-icons <folder> <size>...

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Art.h"
#include "presentation/Sprites.h"

using namespace art;

namespace {

constexpr float kPi = 3.14159265358979f;

std::filesystem::path outDir;
int written = 0;
bool failed = false;

void Save(const std::string& name, const Picture& pic) {
    if (!plat::WritePng(outDir / (name + ".png"), pic.ToImage())) {
        std::fprintf(stderr, "vortle_paint_pictures: cannot write %s.png\n", name.c_str());
        failed = true;
    }
    ++written;
}
void Save(int id, const Picture& pic) {
    Save(std::to_string(id), pic);
}

Picture Crop(const Picture& src, int x, int y, int w, int h) {
    Picture out(w, h);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            out.At(px, py) = src.At(x + px, y + py);
        }
    }
    return out;
}

Picture OnBlack(const Picture& pic) {
    Picture out(pic.Width(), pic.Height());
    out.Fill(Hex(0x000000));
    out.Over(pic, 0, 0);
    return out;
}

// ---------------------------------------------------------------- palette

struct SeatColour {
    Rgbf text;   // lettering and figures
    Rgbf light;  // top of gradients
    Rgbf dark;   // outlines
};

const SeatColour kOrange{Hex(0xff8a1c), Hex(0xffd27a), Hex(0x5a1e00)};
const SeatColour kBlue{Hex(0x4a7dff), Hex(0xa9c8ff), Hex(0x0a1450)};
const SeatColour kPurple{Hex(0xd04cf0), Hex(0xf4b8ff), Hex(0x3a0a4e)};
const SeatColour kGreen{Hex(0x3ede52), Hex(0xb6ffb0), Hex(0x063a10)};
const SeatColour kWhite{Hex(0xf4f6ff), Hex(0xffffff), Hex(0x30344a)};

// Each colour also has its own number of arms, so that the pieces can be
// told apart without their colour.
const PieceStyle kPieceStyles[6] = {
    {},
    {Hex(0x6c1e00), Hex(0xff9a2c), Hex(0xfff0c0), 1, 1.0f},                    // orange: one arm
    {Hex(0x060f54), Hex(0x4a8af8), Hex(0xd0e8ff), 2, 0.6f},                    // blue: two
    {Hex(0x7632a6), Hex(0xf8c2ff), Hex(0xfff0ff), 3, 0.5f},                    // purple: three
    {Hex(0x248a3c), Hex(0xb8ffb4), Hex(0xf0fff0), 4, 0.45f},                   // green: four
    {Hex(0x8c94b0), Rgbf{1.6f, 1.6f, 1.6f}, Rgbf{1.6f, 1.6f, 1.6f}, 6, 0.6f},  // white: six, fine
};

constexpr float kPieceRadius = 14.2f;

// Frame 1 is the whole piece; 2..42 shrink to a speck while turning.
Picture PieceFrame(int colour, int frame) {
    Picture pic(32, 32);
    if (frame >= 1 && frame <= 42) {
        const float t = float(frame - 1) / 41.0f;
        const float radius = kPieceRadius * (1.0f - 0.86f * t);
        PaintPiece(pic, kPieceStyles[colour], 16.0f, 16.0f, radius, -0.33f * float(frame - 1));
    }
    return pic;
}

// ---------------------------------------------------------------- lettering

// Renders text so that its ink is centred on (cx, cy) of a w x h mask, made
// smaller until the ink fits maxW x maxH.
Mask PlacedText(Letters& letters, const std::string& text, int w, int h, float cx, float cy,
                int maxW, int maxH, int cell, int lineHeight = 0) {
    const int scratchW = 1200, scratchH = 400;
    for (;; cell -= 1) {
        Mask big = letters.Text(text, cell, scratchW, scratchH, plat::kTextCenter,
                                lineHeight > 0 ? lineHeight * cell / 100 : 0);
        Box ink = InkBox(big, 0.05f);
        if (ink.Empty()) {
            return Mask(w, h);
        }
        const int iw = ink.right - ink.left, ih = ink.bottom - ink.top;
        if ((iw > maxW || ih > maxH) && cell > 6) {
            continue;
        }
        Mask out(w, h);
        const int ox = int(std::lround(cx - iw / 2.0f)) - ink.left;
        const int oy = int(std::lround(cy - ih / 2.0f)) - ink.top;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                out.Ref(x, y) = big.At(x - ox, y - oy);
            }
        }
        return out;
    }
}

struct LetterStyle {
    Rgbf top, bottom;  // fill gradient over the ink
    Rgbf outline;
    Rgbf glow;
    float glowStrength = 0.55f;
    float outlineWidth = 1.3f;
};

// Glow, outline, then a gradient fill with a soft bevel.
void PaintLetters(Picture& pic, const Mask& m, int dx, int dy, const LetterStyle& st) {
    const Box ink = InkBox(m, 0.05f);
    if (st.glowStrength > 0) {
        PaintMask(pic, Blur(Dilate(m, 1.5f), 2), dx, dy, st.glow, st.glowStrength);
    }
    if (st.outlineWidth > 0) {
        PaintMask(pic, Dilate(m, st.outlineWidth), dx, dy, st.outline);
    }
    const float top = float(ink.top + dy), height = float(std::max(1, ink.bottom - ink.top));
    PaintMask(pic, m, dx, dy, [&](int, int y) {
        const float t = Clamp01((float(y) + 0.5f - top) / height);
        // Brighter band just above the middle, like a lit tube.
        const float shine = std::exp(-(t - 0.3f) * (t - 0.3f) / 0.02f) * 0.25f;
        Rgbf c = Mix(st.top, st.bottom, t);
        return Rgbf{Clamp01(c.r + shine), Clamp01(c.g + shine), Clamp01(c.b + shine)};
    });
}

LetterStyle StyleOf(const SeatColour& c) {
    return LetterStyle{c.light, c.text, c.dark, c.text, 0.55f, 1.3f};
}

const LetterStyle kRedLetters{Hex(0xff9a80), Hex(0xe01018), Hex(0x3a0000), Hex(0xff2020)};
const LetterStyle kWhiteLetters{Hex(0xffffff), Hex(0xd8e0ff), Hex(0x303850), Hex(0xffffff)};

// Splits a picture into 32x32 tiles, row after row, and writes them.
void SaveTiles(const Picture& pic, const std::vector<int>& ids, int perRow) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const int col = int(i) % perRow, row = int(i) / perRow;
        Save(ids[i], Crop(pic, col * 32, row * 32, 32, 32));
    }
}

// ---------------------------------------------------------------- buttons

struct ButtonLook {
    Rgbf colour;
    bool highlighted;
};

// A picture button: rounded frame inside the box, lettering centred in it.
// Everything outside the box stays black.
Picture Button(Letters& letters, int w, int h, Box box, const std::string& text, int cell,
               const SeatColour& colour, bool highlighted, int lineHeightPercent = 0) {
    Picture pic(w, h);
    pic.Fill(Hex(0x000000));
    const SeatColour& c = highlighted ? kWhite : colour;
    const float l = box.left + 0.5f, t = box.top + 0.5f, r = box.right - 0.5f,
                b = box.bottom - 0.5f;
    const float radius = std::min(7.0f, (b - t) / 3);
    // Inner glow and frame.
    PaintShape(
        pic, [&](float x, float y) { return RoundRectDistance(x, y, l, t, r, b, radius); },
        [&](float, float y) { return Scale(c.text, 0.10f + 0.12f * (1 - (y - t) / (b - t))); });
    PaintShape(
        pic,
        [&](float x, float y) {
            return std::abs(
                       RoundRectDistance(x, y, l + 0.6f, t + 0.6f, r - 0.6f, b - 0.6f, radius)) -
                   0.7f;
        },
        [&](float, float) { return Scale(c.text, highlighted ? 1.0f : 0.8f); });
    const int pad = 4;
    const int innerW = box.right - box.left - 2 * pad, innerH = box.bottom - box.top - 2 * pad;
    Mask m = PlacedText(letters, text, w, h, (box.left + box.right) / 2.0f,
                        (box.top + box.bottom) / 2.0f, innerW, innerH, cell, lineHeightPercent);
    LetterStyle st = StyleOf(c);
    st.glowStrength = highlighted ? 0.7f : 0.45f;
    st.outlineWidth = 1.0f;
    PaintLetters(pic, m, 0, 0, st);
    return pic;
}

// ---------------------------------------------------------------- pictures

void Pieces() {
    for (int colour = 1; colour <= 5; ++colour) {
        for (int frame = 1; frame <= kFramesPerFamily; ++frame) {
            Save(FrameIconId(colour, frame), PieceFrame(colour, frame));
        }
        Save(PieceIconId(colour == 5 ? 5 : colour), OnBlack(PieceFrame(colour, 1)));
    }
    Picture black(32, 32);
    black.Fill(Hex(0x000000));
    Save(blackTile, black);
    Picture white(32, 32);
    white.Fill(Hex(0xffffff));
    Save(249, white);
}

// Application icon: a large blue spiral, painted at any size; at 32 x 32 it
// is picture 215.
Picture AppIcon(int size) {
    Picture app(size, size);
    const float k = float(size) / 32.0f;
    PaintPiece(app, kPieceStyles[2], 16 * k, 16 * k, 15.5f * k, 0.6f);
    return app;
}

void SmallIcons(Letters& letters) {
    Save(215, AppIcon(32));

    // Goal marker: a short blue dash under the ">" or "<" that begins each
    // goal of the level summary, so that the two read "at least" and "at
    // most". The goal text is drawn from (200, top) in the face at 24 by 8,
    // weight 550, and the marker at (192, top - 2): the sign's ink, found by
    // rendering it, gives the dash its place.
    Box sign{32, 32, 0, 0};
    for (const char* s : {">", "<"}) {
        const Box ink = InkBox(letters.Text(s, 24, 64, 32, plat::kTextLeft, 0, 550, 8), 0.3f);
        sign = {std::min(sign.left, ink.left), std::min(sign.top, ink.top),
                std::max(sign.right, ink.right), std::max(sign.bottom, ink.bottom)};
    }
    const float dashLeft = float(sign.left + 8) + 0.5f, dashRight = float(sign.right + 8) - 0.5f;
    const float dashY = float(sign.bottom + 2) + 2.0f;
    Picture dash(32, 32);
    PaintShape(
        dash,
        [&](float x, float y) {
            return CapsuleDistance(x, y, dashLeft + 0.8f, dashY, dashRight - 0.8f, dashY, 1.0f);
        },
        [](float, float) { return Hex(0x3232ff); });
    Save(31632, dash);
}

void LetteringTiles(Letters& letters) {
    // "Level" heading, red letters in a green glow, three tiles. The heading
    // is drawn again on each repaint, so its ground is opaque black.
    {
        Picture pic(96, 32);
        pic.Fill(Hex(0x000000));
        Mask m = PlacedText(letters, "Level", 96, 32, 48, 16, 90, 28, 34);
        LetterStyle st = kRedLetters;
        st.outline = Hex(0x0c5a18);
        st.glow = Hex(0x30ff50);
        st.glowStrength = 0.7f;
        PaintLetters(pic, m, 0, 0, st);
        // The heading tiles share their numbers with two player-type bitmaps:
        // they are kept apart as "icon<id>.png".
        const int ids[3] = {195, 194, 193};
        for (int i = 0; i < 3; ++i) {
            Save("icon" + std::to_string(ids[i]), Crop(pic, 32 * i, 0, 32, 32));
        }
    }
    // "Play Another Game??", 11 tiles a row on a transparent ground.
    {
        Picture pic(352, 64);
        Mask top = PlacedText(letters, "Play Another", 352, 32, 176, 17, 340, 28, 34);
        Mask bottom = PlacedText(letters, "Game??", 352, 32, 176, 15, 340, 28, 34);
        PaintLetters(pic, top, 0, 0, kRedLetters);
        PaintLetters(pic, bottom, 0, 32, kRedLetters);
        SaveTiles(
            pic,
            std::vector<int>(std::begin(kPlayAnotherGameTiles), std::end(kPlayAnotherGameTiles)),
            11);
    }
    // Yes and No, 2x2 tiles each, red and white. The white word is laid
    // straight over the red one, so both have an opaque black ground. The
    // ink sits inside the click rectangles of the two words.
    auto word = [&](const std::string& text, float cy, const LetterStyle& st, const int(&ids)[4]) {
        Picture pic(64, 64);
        pic.Fill(Hex(0x000000));
        Mask m = PlacedText(letters, text, 64, 64, 32, cy, 58, 30, 40);
        PaintLetters(pic, m, 0, 0, st);
        SaveTiles(pic, std::vector<int>(std::begin(ids), std::end(ids)), 2);
    };
    word("Yes", 28, kRedLetters, kYesRedTiles);
    word("Yes", 28, kWhiteLetters, kYesWhiteTiles);
    word("No", 25, kRedLetters, kNoRedTiles);
    word("No", 25, kWhiteLetters, kNoWhiteTiles);
}

void Cursors() {
    // Arrow with its tip on the hot spot (6, 7).
    const float tx = 6.2f, ty = 7.2f;
    const std::vector<std::pair<float, float>> arrow = {{tx, ty},
                                                        {tx, ty + 17},
                                                        {tx + 4.2f, ty + 13},
                                                        {tx + 7.2f, ty + 19.5f},
                                                        {tx + 10, ty + 18.3f},
                                                        {tx + 7, ty + 12},
                                                        {tx + 12.2f, ty + 12}};
    auto make = [&](const std::function<Rgbf(float, float)>& fill) {
        Picture pic(32, 32);
        // Soft shadow, dark outline, then the fill.
        PaintShape(
            pic,
            [&](float x, float y) { return PolygonDistance(x - 1.6f, y - 1.8f, arrow) - 0.6f; },
            [](float, float) { return Hex(0x000000); }, 0.35f);
        PaintShape(
            pic, [&](float x, float y) { return PolygonDistance(x, y, arrow) - 0.9f; },
            [](float, float) { return Hex(0x101010); });
        PaintShape(
            pic, [&](float x, float y) { return PolygonDistance(x, y, arrow) + 0.5f; }, fill);
        return pic;
    };
    const std::pair<int, const SeatColour*> seats[4] = {
        {143, &kOrange}, {144, &kBlue}, {146, &kPurple}, {147, &kGreen}};
    for (const auto& [id, c] : seats) {
        Save(id,
             make([c](float, float y) { return Mix(c->light, c->text, Clamp01((y - 8) / 14)); }));
    }
    // The hint's pointer: bands of the four colours.
    Save(148, make([](float x, float y) {
             const SeatColour* bands[4] = {&kOrange, &kBlue, &kPurple, &kGreen};
             const float t = Clamp01((y - 7 + (x - 6) * 0.4f) / 17.0f) * 3.999f;
             const int i = int(t);
             return Mix(bands[i]->light, bands[i]->text, 0.6f);
         }));
}

// The title lettering with a spiral piece as the o of "Vortle". Returns the
// mask of the letters (without the o) and where the o's centre lies in it.
struct Title {
    Mask letters;
    float oX = 0, oY = 0, oSize = 0;
};

Title MakeTitle(Letters& letters, int oSize) {
    const int w = 1200, h = 300;
    int cell = 60;
    {
        Box o = InkBox(letters.Text("o", cell, w, h, plat::kTextLeft), 0.3f);
        cell = std::max(10, int(std::lround(cell * float(oSize) / float(o.bottom - o.top))));
    }
    Mask full = letters.Text("QIRO Vortle", cell, w, h, plat::kTextLeft);
    const Box upToV = InkBox(letters.Text("QIRO V", cell, w, h, plat::kTextLeft), 0.05f);
    const Box upToO = InkBox(letters.Text("QIRO Vo", cell, w, h, plat::kTextLeft), 0.05f);
    const Box oOnly = InkBox(letters.Text("o", cell, w, h, plat::kTextLeft), 0.05f);
    Title t;
    const float oLeft = float(upToO.right - (oOnly.right - oOnly.left));
    t.oX = (oLeft + float(upToO.right)) / 2;
    t.oY = (oOnly.top + oOnly.bottom) / 2.0f;
    t.oSize = float(oOnly.bottom - oOnly.top);
    // Leave the o out: everything right of the V and left of the o's end.
    for (int y = 0; y < h; ++y) {
        for (int x = upToV.right + 1; x < upToO.right + 1; ++x) {
            full.Ref(x, y) = 0;
        }
    }
    t.letters = std::move(full);
    return t;
}

void Starfield(Picture& pic, unsigned seed, const std::vector<Box>& keepClear) {
    for (int i = 0; i < 170; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int((seed >> 8) % unsigned(pic.Width()));
        seed = seed * 1664525u + 1013904223u;
        const int y = int((seed >> 8) % unsigned(pic.Height()));
        seed = seed * 1664525u + 1013904223u;
        const float bright = 0.15f + 0.35f * float((seed >> 8) % 1000) / 1000.0f;
        bool clear = true;
        for (const Box& b : keepClear) {
            if (x >= b.left - 3 && x < b.right + 3 && y >= b.top - 3 && y < b.bottom + 3) {
                clear = false;
            }
        }
        if (clear) {
            pic.Over(x, y, Solid(Mix(Hex(0x8fa8ff), Hex(0xffe0b0), float(i % 3) / 2), bright));
        }
    }
}

void PlaceTitle(Picture& pic, const Title& t, float oCentreX, float oCentreY, float oRadius,
                const LetterStyle& st, int oColour) {
    const int dx = int(std::lround(oCentreX - t.oX)), dy = int(std::lround(oCentreY - t.oY));
    PaintLetters(pic, t.letters, dx, dy, st);
    PaintPiece(pic, kPieceStyles[oColour], oCentreX, oCentreY, oRadius, 0.4f);
}

// The credits item: a small spiral, the o of the title, inside the item's
// click region (329,22)-(350,43) as its picture is placed at (328,22).
constexpr float kCreditsX = 11.5f, kCreditsY = 10.5f, kCreditsRadius = 10.0f;

// The main-menu item rectangles (left, top, right, bottom) in the window.
const Box kMenuRects[10] = {{},
                            {11, 87, 85, 152},
                            {103, 139, 188, 197},
                            {197, 184, 280, 246},
                            {321, 186, 418, 249},
                            {425, 139, 523, 168},
                            {34, 229, 102, 287},
                            {482, 229, 560, 285},
                            {328, 22, 350, 45},
                            {530, 91, 586, 120}};

void MenuBackground(Letters& letters) {
    Picture pic(600, 350);
    pic.Fill(Hex(0x000000));
    std::vector<Box> clear(std::begin(kMenuRects) + 1, std::end(kMenuRects));
    clear.push_back({180, 0, 480, 70});
    clear.push_back({200, 75, 420, 150});
    Starfield(pic, 7u, clear);
    // Title across the top; its o is the credits spiral at (328,22)-(350,45).
    const Title t = MakeTitle(letters, 22);
    LetterStyle orange{Hex(0xffd070), Hex(0xff6a00), Hex(0x3a1000), Hex(0xff7a00), 0.6f, 1.4f};
    PlaceTitle(pic, t, 328 + kCreditsX, 22 + kCreditsY, kCreditsRadius, orange, 1);
    // The four pieces in the middle of the menu.
    for (int i = 0; i < 4; ++i) {
        PaintPiece(pic, kPieceStyles[i + 1], 246.0f + 44.0f * i, 112.0f + (i % 2 ? 6.0f : 0.0f),
                   17.0f, 0.7f * i);
    }
    // Our own line along the bottom edge.
    Mask line = PlacedText(letters, "Clear the board, one spinning group at a time", 600, 40, 300,
                           20, 560, 20, 20);
    LetterStyle dim{Hex(0xc08a50), Hex(0x8a5020), Hex(0x000000), Hex(0x803000), 0.25f, 0};
    PaintLetters(pic, line, 0, 305, dim);
    Save(200, pic);
}

void TitlePicture(Letters& letters) {
    Picture pic(600, 350);
    pic.Fill(Hex(0x000000));
    Starfield(pic, 11u, {{60, 40, 540, 300}});
    const Title t = MakeTitle(letters, 40);
    // Centre the whole title: find the ink of the letters and the o.
    const Box ink = InkBox(t.letters, 0.05f);
    const float titleCentre = (ink.left + ink.right) / 2.0f;
    LetterStyle purple{Hex(0xf8c8ff), Hex(0xa020d8), Hex(0x200030), Hex(0xc040ff), 0.7f, 1.8f};
    PlaceTitle(pic, t, 300.0f + (t.oX - titleCentre), 110.0f, t.oSize / 2 + 0.5f, purple, 3);
    for (int i = 0; i < 4; ++i) {
        PaintPiece(pic, kPieceStyles[i + 1], 234.0f + 44.0f * i, 200.0f, 16.0f, 0.9f * i);
    }
    LetterStyle soft{Hex(0xe0d0ff), Hex(0xa088d0), Hex(0x000000), Hex(0x6040a0), 0.3f, 0};
    Mask l1 = PlacedText(letters, "A puzzle of spinning Vortles", 600, 40, 300, 20, 540, 26, 30);
    Mask l2 = PlacedText(letters, "Click a group to pick it, click again to clear it", 600, 40, 300,
                         20, 540, 20, 22);
    PaintLetters(pic, l1, 0, 245, soft);
    PaintLetters(pic, l2, 0, 280, soft);
    Save(205, pic);
}

void MenuButtons(Letters& letters) {
    struct Item {
        int normal, highlighted, w, h;
        Box box;  // inside both the visible rectangle and the hit region
        const char* text;
        int cell;
        SeatColour colour;
    };
    const SeatColour red{Hex(0xff4a4a), Hex(0xffb0a0), Hex(0x400000)};
    const SeatColour magenta{Hex(0xff4cff), Hex(0xffc0ff), Hex(0x400040)};
    const SeatColour yellow{Hex(0xffe030), Hex(0xfff8c0), Hex(0x403000)};
    const SeatColour cyan{Hex(0x30e0ff), Hex(0xc0f8ff), Hex(0x003040)};
    const SeatColour amber{Hex(0xffaa30), Hex(0xffe0a0), Hex(0x402000)};
    const Item items[] = {
        {201, 203, 76, 67, {3, 4, 73, 62}, "Level\nMode", 26, red},
        {171, 172, 85, 58, {11, 2, 84, 55}, "Versus\nMode", 24, kGreen},
        {158, 159, 89, 69, {3, 6, 82, 61}, "Split\nScreen", 24, magenta},
        {160, 161, 101, 65, {4, 4, 96, 60}, "Practice\nMode", 24, kBlue},
        {166, 167, 98, 31, {1, 1, 97, 28}, "Options", 24, yellow},
        {173, 174, 68, 59, {2, 4, 67, 55}, "Vortle\nEmail", 22, kOrange},
        {175, 176, 80, 56, {3, 4, 77, 55}, "Top\nScores", 24, amber},
        {162, 163, 59, 30, {2, 1, 55, 26}, "Quit", 22, cyan},
    };
    for (const Item& it : items) {
        Save(it.normal,
             Button(letters, it.w, it.h, it.box, it.text, it.cell, it.colour, false, 80));
        Save(it.highlighted,
             Button(letters, it.w, it.h, it.box, it.text, it.cell, it.colour, true, 80));
    }
    // Credits: the small spiral standing for the o of the title.
    for (int white = 0; white <= 1; ++white) {
        Picture pic(23, 24);
        pic.Fill(Hex(0x000000));
        PaintPiece(pic, kPieceStyles[white ? 5 : 1], kCreditsX, kCreditsY, kCreditsRadius, 0.4f);
        Save(white ? 165 : 164, pic);
    }
}

void GameButtons(Letters& letters) {
    // Check, white (normal) and blue (hovered); shown 86x26.
    const SeatColour checkBlue{Hex(0x5a7dff), Hex(0xb8c8ff), Hex(0x0a1450)};
    Picture checkWhite = Button(letters, 87, 27, {1, 1, 85, 25}, "Check", 20, kWhite, true);
    Save(207, checkWhite);
    Save(208, Button(letters, 87, 27, {1, 1, 85, 25}, "Check", 20, checkBlue, false));

    // Goals: lettering, a black band for the count, then the Check button as
    // it sits on the screen (checkButtonRect starts 12,94 into the picture).
    Picture goals(111, 123);
    goals.Fill(Hex(0x000000));
    Mask g = PlacedText(letters, "Goals", 111, 50, 55, 25, 100, 40, 40);
    PaintLetters(goals, g, 0, 0, StyleOf(kBlue));
    goals.Over(Crop(checkWhite, 0, 0, 86, 26), 12, 94);
    Save(206, goals);

    // Confirm Move with the Send button (sendButtonRect is 14,70 to 108,106
    // in the picture); normal and highlighted; and the blank one.
    for (int hot = 0; hot <= 1; ++hot) {
        Picture pic(122, 109);
        pic.Fill(Hex(0x000000));
        Mask m = PlacedText(letters, "Confirm\nMove", 122, 68, 61, 33, 116, 62, 30, 85);
        PaintLetters(pic, m, 0, 0, StyleOf(kOrange));
        Picture send = Button(letters, 96, 38, {1, 1, 95, 37}, "Send", 26, kGreen, hot == 1);
        pic.Over(send, 13, 69);
        Save(hot ? 211 : 210, pic);
    }
    Picture blank(122, 109);
    blank.Fill(Hex(0x000000));
    Save(212, blank);
}

// ------------------------------------------------------------ player types

struct Limb {
    float ax, ay, bx, by;
};

// A stick figure: head and limbs as rounded strokes.
Picture Figure(const SeatColour& c, const std::vector<Limb>& limbs, float headX, float headY) {
    Picture pic(96, 96);
    pic.Fill(Hex(0x000000));
    auto distance = [&](float x, float y) {
        float d = CircleDistance(x, y, headX, headY, 9.5f);
        for (const Limb& l : limbs) {
            d = std::min(d, CapsuleDistance(x, y, l.ax, l.ay, l.bx, l.by, 4.2f));
        }
        return d;
    };
    // Glow, outline and a shaded fill.
    Mask glow(96, 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            glow.Ref(x, y) = Clamp01(0.5f - distance(x + 0.5f, y + 0.5f));
        }
    }
    PaintMask(pic, Blur(glow, 3), 0, 0, c.text, 0.45f);
    PaintShape(
        pic, [&](float x, float y) { return distance(x, y) - 1.2f; },
        [&](float, float) { return c.dark; });
    PaintShape(pic, distance, [&](float x, float y) {
        const float light = Clamp01(0.5f + ((headX - x) * 0.01f) + (headY + 30 - y) * 0.012f);
        return Mix(c.text, c.light, light);
    });
    return pic;
}

Picture Monitor(const SeatColour& c) {
    Picture pic(96, 96);
    pic.Fill(Hex(0x000000));
    auto fill = [&](float, float y) { return Mix(c.light, c.text, Clamp01((y - 8) / 60)); };
    // Stand and base.
    PaintShape(
        pic, [](float x, float y) { return RoundRectDistance(x, y, 42, 60, 54, 71, 1); },
        [&](float x, float y) { return Scale(fill(x, y), 0.75f); });
    PaintShape(
        pic, [](float x, float y) { return RoundRectDistance(x, y, 26, 69, 70, 75, 3); }, fill);
    // Keyboard.
    PaintShape(
        pic, [](float x, float y) { return RoundRectDistance(x, y, 16, 78, 80, 85, 2.5f); },
        [&](float x, float y) { return Scale(fill(x, y), 0.6f); });
    for (int k = 0; k < 7; ++k) {
        const float kx = 20.5f + 8.5f * k;
        PaintShape(
            pic,
            [kx](float x, float y) { return RoundRectDistance(x, y, kx, 80, kx + 5.5f, 83, 0.8f); },
            [&](float, float) { return c.dark; });
    }
    // Bezel with a black screen where the piece sits (32,22)-(64,54).
    PaintShape(
        pic, [](float x, float y) { return RoundRectDistance(x, y, 14, 8, 82, 63, 7); }, fill);
    PaintShape(
        pic, [](float x, float y) { return RoundRectDistance(x, y, 21, 14, 75, 58, 4); },
        [](float, float) { return Hex(0x000000); });
    // A thin reflection along the screen's top edge.
    PaintShape(
        pic, [](float x, float y) { return CapsuleDistance(x, y, 27, 16.5f, 69, 16.5f, 0.6f); },
        [](float, float) { return Hex(0x303848); });
    return pic;
}

Picture CrossedOut(Letters& letters, const std::string& text, const SeatColour& c) {
    Picture pic(96, 96);
    pic.Fill(Hex(0x000000));
    Mask m = PlacedText(letters, text, 96, 96, 48, 45, 56, 40, 48);
    PaintLetters(pic, m, 0, 0, StyleOf(c));
    // A ring with a bar across, in the same colour, over a dark edge.
    auto sign = [](float x, float y) {
        const float ring = std::abs(CircleDistance(x, y, 48, 45, 37)) - 4;
        const float bar = CapsuleDistance(x, y, 22, 71, 74, 19, 4);
        return std::min(ring, bar);
    };
    PaintShape(
        pic, [&](float x, float y) { return sign(x, y) - 1.3f; },
        [&](float, float) { return c.dark; });
    PaintShape(pic, sign, [&](float, float y) { return Mix(c.light, c.text, Clamp01(y / 96)); });
    return pic;
}

// The pictures of the lower seats stand just above the "Start Game" and
// "Main Menu" buttons, whose rectangles begin at the pictures' row 90: the
// bottom rows stay black, glow included, so the words stand alone.
constexpr int kClearBelowRow = 89;

Picture KeepButtonsClear(Picture pic) {
    for (int y = kClearBelowRow; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            pic.At(x, y) = Solid(Hex(0x000000));
        }
    }
    return pic;
}

void PlayerTypes(Letters& letters) {
    // Standing, arms a little out.
    const std::vector<Limb> standing = {
        {48, 31, 48, 57}, {48, 38, 31, 52}, {48, 38, 65, 52}, {48, 57, 38, 80}, {48, 57, 58, 80}};
    Save(178, KeepButtonsClear(Figure(kOrange, standing, 48, 19)));
    Save(181, KeepButtonsClear(Figure(kBlue, standing, 48, 19)));
    Save(182, KeepButtonsClear(Figure(kPurple, standing, 48, 19)));
    Save(183, KeepButtonsClear(Figure(kGreen, standing, 48, 19)));
    // The chosen seat's figure in white, a different pose for each seat.
    const std::vector<Limb> cheering = {
        {48, 33, 48, 58}, {48, 39, 30, 20}, {48, 39, 66, 20}, {48, 58, 38, 80}, {48, 58, 58, 80}};
    const std::vector<Limb> waving = {{48, 31, 48, 57}, {48, 38, 31, 52}, {48, 38, 62, 30},
                                      {62, 30, 68, 14}, {48, 57, 38, 80}, {48, 57, 58, 80}};
    const std::vector<Limb> hips = {{48, 31, 48, 57}, {48, 38, 34, 46}, {34, 46, 43, 56},
                                    {48, 38, 62, 46}, {62, 46, 53, 56}, {48, 57, 37, 80},
                                    {48, 57, 59, 80}};
    const std::vector<Limb> jumping = {
        {48, 29, 48, 54}, {48, 36, 24, 24}, {48, 36, 72, 24}, {48, 54, 26, 76}, {48, 54, 70, 76}};
    Save(199, KeepButtonsClear(Figure(kWhite, cheering, 48, 21)));
    Save(196, KeepButtonsClear(Figure(kWhite, waving, 48, 19)));
    Save(197, KeepButtonsClear(Figure(kWhite, hips, 48, 19)));
    Save(198, KeepButtonsClear(Figure(kWhite, jumping, 48, 17)));
    Save(192, KeepButtonsClear(Monitor(kOrange)));
    Save(188, KeepButtonsClear(Monitor(kBlue)));
    Save(189, KeepButtonsClear(Monitor(kPurple)));
    Save(190, KeepButtonsClear(Monitor(kGreen)));
    Save(185, KeepButtonsClear(CrossedOut(letters, "3P", kPurple)));
    Save(193, KeepButtonsClear(CrossedOut(letters, "3P", kWhite)));
    Save(186, KeepButtonsClear(CrossedOut(letters, "4P", kGreen)));
    Save(194, KeepButtonsClear(CrossedOut(letters, "4P", kWhite)));
}

}  // namespace

// The application icon for a desktop icon theme: <folder>/<n>x<n>/apps/vortle.png
// for each size n.
int PaintThemeIcons(const std::filesystem::path& folder, char** sizes, int count) {
    for (int i = 0; i < count; ++i) {
        const int n = std::atoi(sizes[i]);
        if (n < 1 || n > 1024) {
            std::fprintf(stderr, "vortle_paint_pictures: bad icon size %s\n", sizes[i]);
            return 2;
        }
        outDir = folder / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        Save("vortle", AppIcon(n));
    }
    return failed ? 1 : 0;
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--theme-icons")
        return PaintThemeIcons(argv[2], argv + 3, argc - 3);
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <resources folder> <font file> [stamp file]\n"
                     "       %s --theme-icons <folder> <size>...\n",
                     argv[0], argv[0]);
        return 2;
    }
    outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    Letters letters(argv[2]);

    Pieces();
    SmallIcons(letters);
    LetteringTiles(letters);
    Cursors();
    MenuBackground(letters);
    TitlePicture(letters);
    MenuButtons(letters);
    GameButtons(letters);
    PlayerTypes(letters);

    if (failed) {
        return 1;
    }
    if (argc > 3) {
        std::ofstream(argv[3]) << written << " pictures\n";
    }
    return 0;
}
