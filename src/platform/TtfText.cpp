// The desktop's text engine: SDL2_ttf, and fontconfig to find the system's
// faces.

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "platform/TextEngine.h"

namespace plat {

namespace {

// SDL_ttf is initialised once for the process, on the first font.
bool EnsureTtf() {
    static bool ok = TTF_WasInit() || TTF_Init() == 0;
    return ok;
}

class TtfFont : public TextFont {
  public:
    explicit TtfFont(TTF_Font* font) : font_(font) {}
    ~TtfFont() override { TTF_CloseFont(font_); }
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    bool SetSize(int points) override { return TTF_SetFontSize(font_, points) == 0; }
    int Height() const override { return TTF_FontHeight(font_); }
    void SetBold(bool bold) override {
        TTF_SetFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
    bool Size(const std::string& text, int* width) override {
        int h = 0;
        return TTF_SizeUTF8(font_, text.c_str(), width, &h) == 0;
    }
    bool Measure(const std::string& text, int maxWidth, int* extent, int* count) override {
        return TTF_MeasureUTF8(font_, text.c_str(), maxWidth, extent, count) == 0;
    }
    bool Render(const std::string& text, GlyphCoverage& out) override {
        SDL_Surface* raw =
            TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* surface =
            raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (raw)
            SDL_FreeSurface(raw);
        if (!surface)
            return false;
        out.width = surface->w;
        out.height = surface->h;
        out.alpha.resize(static_cast<size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x)
                out.alpha[static_cast<size_t>(y) * surface->w + x] =
                    static_cast<uint8_t>(row[x] >> 24);
        }
        SDL_FreeSurface(surface);
        return true;
    }

  private:
    TTF_Font* font_;
};

}  // namespace

std::unique_ptr<TextFont> OpenTextFont(const std::filesystem::path& file, int points) {
    if (!EnsureTtf())
        return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), points);
    if (!font)
        return nullptr;
    return std::make_unique<TtfFont>(font);
}

std::filesystem::path FindSystemFont(const char* family) {
    std::filesystem::path found;
    if (!FcInit())
        return found;
    // Fontconfig keeps its configuration until FcFini: give it back at exit.
    static const bool releasedAtExit = std::atexit([] { FcFini(); }) == 0;
    (void)releasedAtExit;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern)
        return found;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace plat
