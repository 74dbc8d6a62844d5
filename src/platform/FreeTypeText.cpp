// The text engine of the browser and Windows editions: FreeType itself,
// laying out and rendering as SDL2_ttf 2.20 does (72 dpi sizes, ascender
// minus descender as the line height, kerning, the same emboldening), so that
// they draw the pixels of the desktop game. The faces ship with the game.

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

FT_Library library = nullptr;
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
        *width = Walk(text, false, [](int, FT_GlyphSlot, int) { return true; });
        return true;
    }
    bool Measure(const std::string& text, int maxWidth, int* extent, int* count) override {
        int n = 0, width = 0;
        Walk(text, false, [&](int, FT_GlyphSlot, int right) {
            if (right > maxWidth)
                return false;
            ++n;
            width = right;
            return true;
        });
        *extent = width;
        *count = n;
        return true;
    }
    bool Render(const std::string& text, GlyphCoverage& out) override {
        int w = 0;
        Size(text, &w);
        if (w <= 0)
            return false;
        out.width = w;
        out.height = height_;
        out.alpha.assign(static_cast<size_t>(w) * height_, 0);
        Walk(text, true, [&](int penX, FT_GlyphSlot glyph, int) {
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (unsigned r = 0; r < bitmap.rows; ++r) {
                const int y = ascent_ - glyph->bitmap_top + static_cast<int>(r);
                if (y < 0 || y >= height_)
                    continue;
                for (unsigned c = 0; c < bitmap.width; ++c) {
                    const int x = penX + glyph->bitmap_left + static_cast<int>(c);
                    if (x < 0 || x >= w)
                        continue;
                    uint8_t& a = out.alpha[static_cast<size_t>(y) * w + x];
                    a = std::max(a, bitmap.buffer[r * bitmap.pitch + c]);
                }
            }
            return true;
        });
        return true;
    }

  private:
    // Loads a glyph, emboldened for the bold style, and returns its advance
    // in 26.6 units.
    FT_Pos Load(unsigned codePoint, bool render) {
        if (FT_Load_Char(face_, codePoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
            return 0;
        FT_GlyphSlot glyph = face_->glyph;
        // As SDL_ttf: a face that is bold already is not emboldened again.
        if (bold_ && !(face_->style_flags & FT_STYLE_FLAG_BOLD) &&
            glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            const FT_Pos strength =
                FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24;
            FT_Outline_Embolden(&glyph->outline, strength);
            glyph->advance.x += strength;
        }
        if (render)
            FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL);
        return glyph->advance.x;
    }

    // Walks the text: for each glyph calls out(pen x, glyph, right edge), in
    // pixels, until it returns false. Returns the width in pixels.
    template <typename Out>
    int Walk(const std::string& text, bool render, Out out) {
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
            if (!out(Floor(pen), face_->glyph, Floor(pen + advance)))
                break;
            pen += advance;
            previous = index;
        }
        return Ceil(pen);
    }

    FT_Face face_;
    std::unique_ptr<std::string> bytes_;
    int height_ = 0;
    int ascent_ = 0;
    bool bold_ = false;
};

}  // namespace

std::unique_ptr<TextFont> OpenTextFont(const std::filesystem::path& file, int points) {
    if (!library && FT_Init_FreeType(&library) != 0)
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
