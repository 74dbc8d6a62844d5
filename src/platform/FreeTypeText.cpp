// The text engine of every edition (the desktop, the browser, Windows) and of
// the tests' headless platform: FreeType itself on the faces that ship with
// the game, so that all draw the same pixels. Sizes are points at 72 dpi, the
// line height is the ascender minus the descender, a pair is kerned by the
// face's kern table alone (no shaping: no GPOS kerning, no ligatures), and
// bold is the outline emboldened by a 24th of the em. The line's box and the
// blending of overlapping glyphs are those of SDL2_ttf 2.20, which drew the
// desktop's text before.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <memory>
#include <string>

#include "platform/System.h"
#include "platform/TextEngine.h"

namespace plat {

namespace {

// The one FreeType library of the run, made with the first face; null when it
// cannot be.
FT_Library Library() {
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Far above the faces the game draws with (a few hundred kilobytes).
constexpr std::size_t kMaxFaceBytes = 64 << 20;

int Floor(FT_Pos x) {
    return static_cast<int>((x & -64) / 64);
}
int Ceil(FT_Pos x) {
    return Floor(x + 63);
}

// The next code point of UTF-8 text; a malformed byte passes as itself.
unsigned NextCodePoint(const char*& s) {
    const auto c = static_cast<unsigned char>(*s++);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned cp = extra ? c & (0x3Fu >> extra) : c;
    while (extra-- && (static_cast<unsigned char>(*s) & 0xC0) == 0x80)
        cp = (cp << 6) | (static_cast<unsigned char>(*s++) & 0x3F);
    return cp;
}

class FreeTypeFont : public TextFont {
  public:
    // The face reads its file's bytes from memory for as long as it lives.
    FreeTypeFont(FT_Face face, std::unique_ptr<std::string> bytes)
        : face_(face), bytes_(std::move(bytes)) {}
    ~FreeTypeFont() override { FT_Done_Face(face_); }
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    bool SetSize(int points) override {
        if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(points) * 64, 0, 0) != 0)
            return false;
        const FT_Fixed scale = face_->size->metrics.y_scale;
        ascent_ = Ceil(FT_MulFix(face_->ascender, scale));
        height_ = Ceil(FT_MulFix(face_->ascender - face_->descender, scale));
        return true;
    }
    int Height() const override { return height_; }
    void SetBold(bool bold) override { bold_ = bold; }

    bool Size(const std::string& text, int* width) override {
        *width = Walk(text, false, [](const Placed&) { return true; }).Width();
        return true;
    }
    bool Measure(const std::string& text, int maxWidth, int* extent, int* count) override {
        int n = 0, width = 0;
        Walk(text, false, [&](const Placed& placed) {
            // The line up to and with this glyph, as wide as Size would make it;
            // a glyph that fills the width exactly is the last one.
            const int lineWidth =
                std::max(placed.line.right, Floor(placed.penAfter)) - placed.line.left;
            if (lineWidth <= maxWidth) {
                ++n;
                width = lineWidth;
            }
            return lineWidth < maxWidth;
        });
        *extent = width;
        *count = n;
        return true;
    }
    bool Render(const std::string& text, GlyphCoverage& out) override {
        const Box line = Walk(text, false, [](const Placed&) { return true; });
        const int w = line.Width(), h = line.bottom - line.top;
        if (w <= 0)
            return false;
        out.width = w;
        out.height = h;
        out.alpha.assign(static_cast<size_t>(w) * h, 0);
        Walk(text, true, [&](const Placed& placed) {
            const FT_GlyphSlot glyph = face_->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            const int left = Floor(placed.pen) + glyph->bitmap_left - line.left;
            const int top = ascent_ - glyph->bitmap_top - line.top;
            for (unsigned r = 0; r < bitmap.rows; ++r) {
                const int y = top + static_cast<int>(r);
                if (y < 0 || y >= h)
                    continue;
                for (unsigned c = 0; c < bitmap.width; ++c) {
                    const int x = left + static_cast<int>(c);
                    // Where glyphs overlap, their coverages are OR-ed, as
                    // SDL2_ttf blended them.
                    if (x >= 0 && x < w)
                        out.alpha[static_cast<size_t>(y) * w + x] |=
                            bitmap.buffer[r * bitmap.pitch + c];
                }
            }
            return true;
        });
        return true;
    }

  private:
    // A box in pixels, right and bottom excluded.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        int Width() const { return right - left; }
    };
    // A glyph placed on the line: the pen before and after it (26.6 units),
    // and the line's box so far, with this glyph.
    struct Placed {
        FT_Pos pen;
        FT_Pos penAfter;
        Box line;
    };

    // Loads a glyph, emboldened for the bold style, and returns its advance
    // in 26.6 units.
    FT_Pos Load(unsigned codePoint, bool render) {
        if (FT_Load_Char(face_, codePoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
            return 0;
        FT_GlyphSlot glyph = face_->glyph;
        // A face that is bold already is not emboldened again.
        if (bold_ && !(face_->style_flags & FT_STYLE_FLAG_BOLD) &&
            glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            const FT_Pos strength =
                FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24;
            FT_Outline_Embolden(&glyph->outline, strength);
            glyph->advance.x += strength;
            glyph->metrics.width += strength;
            glyph->metrics.height += strength;
            glyph->metrics.horiBearingY += strength;
        }
        if (render)
            FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL);
        return glyph->advance.x;
    }

    // Lays the text out as SDL2_ttf 2.20 did, without its shaping: the pen
    // advances by each glyph's hinted advance and the kern table's pairs; the
    // line's box runs from the pen's start to its end, the line height tall,
    // grown to hold every glyph's ink (the box of its hinted metrics), so that
    // no descender or overhang is cut off. Calls out(placed) for each glyph
    // until it returns false; returns the box (its left and top 0 or less).
    template <typename Out>
    Box Walk(const std::string& text, bool render, Out out) {
        Box line{0, 0, 0, height_};
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (const char* s = text.c_str(); *s;) {
            const unsigned cp = NextCodePoint(s);
            const FT_UInt index = FT_Get_Char_Index(face_, cp);
            if (previous && index && FT_HAS_KERNING(face_)) {
                FT_Vector kerning;
                if (FT_Get_Kerning(face_, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
                    pen += kerning.x;
            }
            const FT_Pos advance = Load(cp, render);
            const FT_Glyph_Metrics& m = face_->glyph->metrics;
            const int top = ascent_ - Floor(m.horiBearingY);
            line.left = std::min(line.left, Floor(pen) + Floor(m.horiBearingX));
            line.right = std::max(line.right, Floor(pen) + Ceil(m.horiBearingX + m.width));
            line.top = std::min(line.top, top);
            line.bottom = std::max(line.bottom, top + Ceil(m.height));
            if (!out(Placed{pen, pen + advance, line}))
                return line;
            pen += advance;
            previous = index;
        }
        line.right = std::max(line.right, Floor(pen));
        return line;
    }

    FT_Face face_;
    std::unique_ptr<std::string> bytes_;
    int height_ = 0;
    int ascent_ = 0;
    bool bold_ = false;
};

}  // namespace

std::unique_ptr<TextFont> OpenTextFont(const std::filesystem::path& file, int points) {
    FT_Library library = Library();
    if (!library)
        return nullptr;
    // Read by the system rather than by FreeType, which takes the file's
    // name in narrow characters: a path is wide on Windows. (Not by a file
    // stream either, whose library is a fifth of the browser's download.)
    SmallFile read = TheSystem().ReadSmallFile(file, kMaxFaceBytes);
    if (read.status != FileStatus::Read)
        return nullptr;
    auto bytes = std::make_unique<std::string>(std::move(read.bytes));
    FT_Face face = nullptr;
    if (bytes->empty() ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), 0, &face) != 0)
        return nullptr;
    auto font = std::make_unique<FreeTypeFont>(face, std::move(bytes));
    if (!font->SetSize(points))
        return nullptr;
    return font;
}

}  // namespace plat
