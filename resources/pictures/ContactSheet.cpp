// Renders the pictures of a resources folder onto two sheets for a look at a
// glance: every picture with its number, and each colour's 52 animation
// frames in a row. Not part of the build's output.
//
// Usage: vortle_contact_sheet <resources folder> <all.png> <frames.png> [screens.png]
//        vortle_contact_sheet --pieces <resources folder> <colour.png> <grey.png>
//
// The optional third sheet lays the pictures out where the screens put them:
// the main menu with the outlines of its click regions, the play-again prompt
// with its two click rectangles, and the player-type pictures.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "presentation/Sprites.h"

namespace {

// Loads the PNG files of a folder into a list, sorts it and draws each picture with its name on
// one sheet, then draws the animation frames of five colours on a second. The list and a parallel
// list of positions carry the data: positions are worked out first, because the height of the
// sheet depends on them, and the drawing walks both lists by the same index. Screen mock-ups and
// the piece comparison are separate paths, which fetch pictures by number through a canvas that
// must first be given the resource folder. Sheets are composed in memory and written out as PNG
// once they are complete.
struct Entry {
    std::string name;
    long id = 0;
    plat::Image image;
};

// Lays a picture over the canvas by its alpha.
void Blit(plat::Canvas& canvas, const plat::Image& img, int x0, int y0) {
    // Colours in the image are not premultiplied, so the blend below weights them by alpha itself.
    // Clipping is done per pixel, so a picture may hang over any edge of the canvas.
    uint32_t* px = canvas.MutablePixels();
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const int cx = x0 + x, cy = y0 + y;
            if (cx < 0 || cy < 0 || cx >= canvas.Width() || cy >= canvas.Height())
                continue;
            const uint32_t s = img.pixels[size_t(y) * img.width + x];
            const uint32_t a = s >> 24;
            uint32_t& d = px[size_t(cy) * canvas.Width() + cx];
            // Integer blend of one channel: source 200 at alpha 128 over 40 gives (200 * 128 + 40
            // * 127) / 255 = 120. Only the three colour channels are put back, which leaves the
            // top byte of the canvas pixel at zero.
            auto mix = [a](uint32_t sc, uint32_t dc) { return (sc * a + dc * (255 - a)) / 255; };
            d = mix((s >> 16) & 0xff, (d >> 16) & 0xff) << 16 |
                mix((s >> 8) & 0xff, (d >> 8) & 0xff) << 8 | mix(s & 0xff, d & 0xff);
        }
    }
}

// A checked ground, so that transparent and black pictures can be told apart.
void Checker(plat::Canvas& canvas, plat::Rect r) {
    for (int y = r.top; y < r.bottom; y += 4) {
        for (int x = r.left; x < r.right; x += 4) {
            // Cells are counted from the corner of the rectangle, not of the canvas, so each
            // ground starts with a dark cell at its top left. The min calls below cut the last
            // cells short: a width of 23 ends in a cell 3 pixels wide.
            const bool dark = ((x - r.left) / 4 + (y - r.top) / 4) % 2 == 0;
            canvas.FillRect({x, y, std::min(x + 4, r.right), std::min(y + 4, r.bottom)},
                            dark ? plat::Rgb(44, 44, 56) : plat::Rgb(60, 60, 74));
        }
    }
}

// Outline of a polygon, one pixel wide, by stepping along its edges.
void Outline(plat::Canvas& canvas, const std::vector<plat::Point>& pts, plat::Colour colour) {
    for (size_t i = 0; i < pts.size(); ++i) {
        // The modulo joins the last point back to the first, so callers don't repeat the starting
        // point.
        const plat::Point a = pts[i], b = pts[(i + 1) % pts.size()];
        // One step per pixel of the longer axis leaves no holes in the line. From (35,232) to
        // (102,229) there are 67 steps, and step 33 lands on (68,231). Multiplying before dividing
        // keeps the slope, which integer division would otherwise round to zero. Two equal points
        // give zero steps, hence the guards against dividing by it.
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        for (int s = 0; s <= steps; ++s) {
            const int x = a.x + (steps ? (b.x - a.x) * s / steps : 0);
            const int y = a.y + (steps ? (b.y - a.y) * s / steps : 0);
            canvas.FillRect({x, y, x + 1, y + 1}, colour);
        }
    }
}

void DrawScreens(const std::filesystem::path& dir, const char* out) {
    // Room for four panels of 598 by 348: columns start at 1 and 606, rows at 1 and 355. The grey
    // fill stays visible between them as a border.
    plat::Canvas c(1210, 710);
    c.SetResourceDir(dir);
    c.FillRect({0, 0, c.Width(), c.Height()}, plat::Rgb(40, 40, 40));
    // Main menu, normal and with every item highlighted.
    struct Item {
        // The rectangle says where the picture goes and the region which polygon takes the click,
        // both measured from the panel's corner. They need not agree: the third item's region
        // reaches x = 282 while its picture stops at 280.
        int normal, hot;
        plat::Rect rect;
        std::vector<plat::Point> region;
    };
    const Item items[] = {
        {201, 203, {11, 87, 85, 152}, {{13, 90}, {85, 90}, {85, 150}, {13, 150}}},
        {171, 172, {103, 139, 188, 197}, {{104, 140}, {188, 140}, {188, 195}, {113, 195}}},
        {158, 159, {197, 184, 280, 246}, {{199, 189}, {282, 189}, {282, 247}, {199, 247}}},
        {160, 161, {321, 186, 418, 249}, {{324, 189}, {418, 189}, {418, 247}, {324, 247}}},
        {166, 167, {425, 139, 523, 168}, {{424, 139}, {522, 139}, {522, 168}, {424, 168}}},
        {173, 174, {34, 229, 102, 287}, {{35, 232}, {102, 229}, {102, 285}, {35, 285}}},
        {175, 176, {482, 229, 560, 285}, {{484, 232}, {560, 229}, {560, 285}, {484, 285}}},
        {164, 165, {328, 22, 350, 45}, {{329, 22}, {350, 22}, {350, 43}, {329, 43}}},
        {162, 163, {530, 91, 586, 120}, {{531, 91}, {587, 91}, {587, 117}, {531, 117}}},
    };
    for (int variant = 0; variant < 2; ++variant) {
        const int ox = 1 + variant * 605, oy = 1;
        // Without a background picture the items are still drawn, on the plain grey.
        if (const plat::Image* bg = c.LoadImage(200)) {
            c.StretchBitmap(200, {0, 0, bg->width - 1, bg->height - 1},
                            {ox, oy, ox + 598, oy + 348});
        }
        for (const Item& it : items) {
            const plat::Rect r{it.rect.left + ox, it.rect.top + oy, it.rect.right + ox,
                               it.rect.bottom + oy};
            // The source rectangle has the size of the target, so the picture is copied unscaled
            // and whatever exceeds the rectangle is cut off. The first item's picture is 76 by 67,
            // of which 74 by 65 shows.
            c.StretchBitmap(variant ? it.hot : it.normal, {0, 0, r.Width(), r.Height()}, r);
            if (variant == 1) {
                std::vector<plat::Point> shifted;
                for (plat::Point p : it.region)
                    shifted.push_back({p.x + ox, p.y + oy});
                Outline(c, shifted, plat::Rgb(255, 0, 0));
            }
        }
    }
    // The play-again prompt, Yes hovered, over a black board with the
    // Level heading and the goals picture beside it.
    const int px = 1, py = 355;
    c.FillRect({px, py, px + 598, py + 348}, plat::kBlack);
    // Tiles run row by row, eleven to a row, in the order the generator cuts them. Index 13 is
    // column 2 of the second row.
    for (int i = 0; i < 22; ++i) {
        c.DrawIcon(px + 30 + 32 * (i % 11), py + (i < 11 ? 20 : 52), kPlayAnotherGameTiles[i]);
    }
    const int* yes = kYesRedTiles;
    const int* no = kNoRedTiles;
    // The same row-by-row order with two tiles to a row: k % 2 is the column and k / 2 the row, so
    // tile 2 sits at the lower left.
    for (int k = 0; k < 4; ++k) {
        c.DrawIcon(px + 105 + 32 * (k % 2), py + 100 + 32 * (k / 2), yes[k]);
        c.DrawIcon(px + 213 + 32 * (k % 2), py + 103 + 32 * (k / 2), no[k]);
    }
    for (int k = 0; k < 4; ++k) {
        c.DrawIcon(px + 105 + 32 * (k % 2), py + 200 + 32 * (k / 2), kYesWhiteTiles[k]);
        c.DrawIcon(px + 213 + 32 * (k % 2), py + 203 + 32 * (k / 2), kNoWhiteTiles[k]);
    }
    // Drawn after the tiles, whose opaque ground would otherwise cover the outline.
    Outline(
        c, {{px + 105, py + 110}, {px + 168, py + 110}, {px + 168, py + 145}, {px + 105, py + 145}},
        plat::Rgb(255, 0, 0));
    Outline(
        c, {{px + 213, py + 110}, {px + 276, py + 110}, {px + 276, py + 145}, {px + 213, py + 145}},
        plat::Rgb(255, 0, 0));
    // These have to go through DrawIcon. The generator stores the heading tiles under an "icon"
    // prefix because plain 193 and 194 are player-type pictures, and 194 is drawn as one of those
    // further down with DrawBitmap.
    c.DrawIcon(px + 400, py + 10, 195);
    c.DrawIcon(px + 432, py + 10, 194);
    c.DrawIcon(px + 464, py + 10, 193);
    c.DrawBitmap(px + 405, py + 60, 206);
    c.DrawBitmap(px + 410, py + 200, 210);
    // Player types.
    const int tx = 606, ty = 355;
    c.FillRect({tx, ty, tx + 598, ty + 348}, plat::kBlack);
    const int pics[][3] = {{20, 89, 199},   {120, 89, 192}, {20, 215, 181}, {120, 215, 188},
                           {250, 89, 182},  {350, 89, 189}, {475, 89, 185}, {250, 215, 198},
                           {350, 215, 190}, {475, 215, 194}};
    for (const auto& p : pics)
        c.DrawBitmap(tx + p[0], ty + p[1], p[2]);
    // Each piece lies 32 right of and 22 below the corner of a monitor picture, which is where the
    // black screen is: the monitor at (120,89) takes its piece at (152,111). They must follow the
    // bitmaps, or the monitors would cover them.
    const int pieces[][3] = {{152, 111, 5}, {152, 237, 2}, {382, 111, 3}, {382, 237, 6}};
    for (const auto& p : pieces)
        c.DrawIcon(tx + p[0], ty + p[1], FrameIconId(p[2], 1));
    c.SavePng(out);
}

// The five resting pieces (orange, blue, purple, green, selected) as the
// board shows them, then three times as large; the grey sheet keeps each
// pixel's luminance and drops its colour.
int DrawPieces(const std::filesystem::path& dir, const char* colourOut, const char* greyOut) {
    const int ids[5] = {PieceIconId(1), PieceIconId(2), PieceIconId(3), PieceIconId(4),
                        PieceIconId(5)};
    // An enlarged piece is 96 wide and takes 104 with its gap, so the sheet measures 528 by 154.
    const int big = 3, pitch = 34, bigPitch = 32 * big + 8;
    plat::Canvas c(8 + 5 * bigPitch, 8 + 34 + 8 + 32 * big + 8);
    c.SetResourceDir(dir);
    c.FillRect({0, 0, c.Width(), c.Height()}, plat::kBlack);
    for (int i = 0; i < 5; ++i) {
        const plat::Image* img = c.LoadImage(ids[i]);
        // A missing picture ends the run before either sheet is written.
        if (!img) {
            std::fprintf(stderr, "no picture %d in %s\n", ids[i], dir.c_str());
            return 1;
        }
        // Centres the small piece, in a cell of 34, above its enlargement: the first one starts at
        // x = 39, over a large piece spanning 8 to 104.
        const int sx = 8 + i * bigPitch + (bigPitch - 8 - pitch) / 2;
        Blit(c, *img, sx, 8);
        const int bx = 8 + i * bigPitch, by = 8 + 34 + 8;
        c.StretchBitmap(ids[i], {0, 0, 32, 32}, {bx, by, bx + 32 * big, by + 32 * big});
    }
    // Must be saved before the loop below, which turns the pixels of this same canvas grey in
    // place.
    if (!c.SavePng(colourOut)) {
        std::fprintf(stderr, "cannot write %s\n", colourOut);
        return 1;
    }
    // Undoes the sRGB curve, since the luminance weights hold for linear light and not for stored
    // channel values.
    auto linear = [](uint32_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    uint32_t* px = c.MutablePixels();
    for (int i = 0; i < c.Width() * c.Height(); ++i) {
        const uint32_t p = px[i];
        const double y = 0.2126 * linear(p >> 16 & 0xff) + 0.7152 * linear(p >> 8 & 0xff) +
                         0.0722 * linear(p & 0xff);
        // Back to the sRGB curve, so that the grey looks as light as the colour did. Pure green
        // comes out as 220 and pure blue as 76, though both have a channel at 255.
        const double g = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
        const uint32_t v = uint32_t(std::lround(std::clamp(g, 0.0, 1.0) * 255));
        px[i] = (p & 0xff000000u) | v << 16 | v << 8 | v;
    }
    if (!c.SavePng(greyOut)) {
        std::fprintf(stderr, "cannot write %s\n", greyOut);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be tested first: this form also has five arguments, and the ordinary path would take
    // "--pieces" for the resource folder.
    if (argc == 5 && std::string(argv[1]) == "--pieces") {
        return DrawPieces(argv[2], argv[3], argv[4]);
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <resources folder> <all.png> <frames.png>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<Entry> entries;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        if (file.path().extension() != ".png")
            continue;
        Entry e;
        e.name = file.path().stem().string();
        // A name starting with a digit is read whole; otherwise four characters are dropped, so
        // "icon195" yields 195. The number only serves the sorting, while the label shows the full
        // name.
        const std::string digits = e.name.substr(e.name.find_first_of("0123456789") == 0 ? 0 : 4);
        e.id = std::strtol(digits.c_str(), nullptr, 10);
        // A file that can't be decoded is left out, and so is not in the count printed at the end.
        if (!plat::ReadPng(file.path(), e.image))
            continue;
        entries.push_back(std::move(e));
    }
    // Small pictures first, then by number.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Directory order is unspecified, so the name as last tie-break makes the sheet come out
        // the same each time. Sorting by area also keeps rows even in height, and it parts 193, at
        // 96 by 96, from icon193, at 32 by 32.
        const int sa = a.image.width * a.image.height, sb = b.image.width * b.image.height;
        return sa != sb ? sa < sb : (a.id != b.id ? a.id < b.id : a.name < b.name);
    });

    // Flow the pictures into rows.
    const int sheetW = 1640, gap = 6, label = 14;
    struct Placed {
        int x, y;
    };
    // Entry i belongs to place i, so the entries must not be reordered from here on.
    std::vector<Placed> places;
    int x = gap, y = gap, rowH = 0;
    for (const Entry& e : entries) {
        // Narrow pictures still get 44 pixels, to leave room for the label. Pictures 32 wide
        // therefore advance by 50 and fit 32 to a row, and a row of them 32 high moves the next
        // one down by 52.
        const int w = std::max(e.image.width, 44);
        if (x + w + gap > sheetW) {
            x = gap;
            y += rowH + label + gap;
            rowH = 0;
        }
        places.push_back({x, y});
        x += w + gap;
        rowH = std::max(rowH, e.image.height);
    }
    // The loop adds a row's height only when it wraps, so the last row is added here. An empty
    // folder gives a sheet 26 high.
    const int sheetH = y + rowH + label + gap;

    plat::Canvas sheet(sheetW, sheetH);
    sheet.SetResourceDir(dir);
    sheet.FillRect({0, 0, sheetW, sheetH}, plat::Rgb(20, 20, 26));
    plat::TextStyle style;
    // The style is used again for the labels of the frames sheet.
    style.font = sheet.CreateFont({12, 0, 400, plat::FontFace::Times});
    style.colour = plat::Rgb(220, 220, 220);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const auto [px, py] = places[i];
        // The ground comes first, because the picture is blended with whatever is already on the
        // canvas. The label box reaches 2 pixels past the picture on both sides, which out of the
        // gap of 6 leaves 2 between neighbouring labels.
        Checker(sheet, {px, py, px + e.image.width, py + e.image.height});
        Blit(sheet, e.image, px, py);
        sheet.DrawText(e.name,
                       {px - 2, py + e.image.height, px + std::max(e.image.width, 44) + 2,
                        py + e.image.height + label},
                       plat::kTextCenter, style);
    }
    if (!sheet.SavePng(argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }

    // The frame families on black, as the game shows them, with the frame
    // numbers above.
    const int cellW = 36, left = 60, top = 20, rowStep = 44;
    plat::Canvas frames(left + cellW * kFramesPerFamily + 10, top + rowStep * 5 + 10);
    frames.SetResourceDir(dir);
    frames.FillRect({0, 0, frames.Width(), frames.Height()}, plat::kBlack);
    const char* names[5] = {"orange", "blue", "purple", "green", "white"};
    // Frames and colours are numbered from 1, hence the subtraction wherever a position or a name
    // is looked up.
    for (int f = 1; f <= kFramesPerFamily; ++f) {
        frames.DrawText(std::to_string(f), {left + cellW * (f - 1), 2, left + cellW * f, 16},
                        plat::kTextCenter, style);
    }
    for (int colour = 1; colour <= 5; ++colour) {
        const int rowY = top + rowStep * (colour - 1);
        frames.DrawText(names[colour - 1], {2, rowY + 8, left, rowY + 24}, plat::kTextLeft, style);
        for (int f = 1; f <= kFramesPerFamily; ++f) {
            const int fx = left + cellW * (f - 1);
            // The larger grey square, mostly covered by the black one, remains as a thin border.
            // It keeps a cell visible even when its frame is fully transparent, as the generator
            // leaves those after 42.
            frames.FillRect({fx - 1, rowY - 1, fx + 33, rowY + 33}, plat::Rgb(24, 24, 30));
            frames.FillRect({fx, rowY, fx + 32, rowY + 32}, plat::kBlack);
            frames.DrawIcon(fx, rowY, FrameIconId(colour, f));
        }
    }
    if (!frames.SavePng(argv[3])) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    if (argc > 4) {
        DrawScreens(dir, argv[4]);
    }
    std::printf("%zu pictures on %s, frames on %s\n", entries.size(), argv[2], argv[3]);
    return 0;
}
