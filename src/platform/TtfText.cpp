// The desktop's text engine: SDL2_ttf on the faces of the resources folder. It
// is not linked: it is opened the first time text is measured or drawn (the
// title picture, the first frame, has no text), which keeps about ten
// libraries (FreeType, HarfBuzz, GLib, ...) out of the start.

#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_ttf.h>

#include <mutex>

#include "platform/SdlLibrary.h"
#include "platform/TextEngine.h"

namespace plat {

namespace {

constexpr char kTtfLibrary[] = "libSDL2_ttf-2.0.so.0";

// The functions of SDL2_ttf the engine calls.
struct Ttf {
    // decltype takes each pointer type from the SDL_ttf header without calling the function, so
    // signatures are checked yet nothing needs linking.
    decltype(&TTF_WasInit) wasInit;
    decltype(&TTF_Init) init;
    decltype(&TTF_OpenFont) openFont;
    decltype(&TTF_CloseFont) closeFont;
    decltype(&TTF_SetFontSize) setFontSize;
    decltype(&TTF_FontHeight) fontHeight;
    decltype(&TTF_SetFontStyle) setFontStyle;
    decltype(&TTF_SizeUTF8) sizeUtf8;
    decltype(&TTF_MeasureUTF8) measureUtf8;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended;
};

using sdl::Bind;
using sdl::LoadOnce;

const Ttf* LoadTtf() {
    static std::once_flag once;
    static Ttf ttf{};
    static bool loaded = false;
    return LoadOnce(once, ttf, loaded, kTtfLibrary, "text", [](void* library) {
        // The chain stops at the first name that fails to bind, so true means the whole table is
        // filled.
        return Bind(library, "TTF_WasInit", ttf.wasInit) && Bind(library, "TTF_Init", ttf.init) &&
               Bind(library, "TTF_OpenFont", ttf.openFont) &&
               Bind(library, "TTF_CloseFont", ttf.closeFont) &&
               Bind(library, "TTF_SetFontSize", ttf.setFontSize) &&
               Bind(library, "TTF_FontHeight", ttf.fontHeight) &&
               Bind(library, "TTF_SetFontStyle", ttf.setFontStyle) &&
               Bind(library, "TTF_SizeUTF8", ttf.sizeUtf8) &&
               Bind(library, "TTF_MeasureUTF8", ttf.measureUtf8) &&
               Bind(library, "TTF_RenderUTF8_Blended", ttf.renderUtf8Blended);
    });
}

// SDL_ttf is initialised once for the process, on the first font.
const Ttf* EnsureTtf() {
    // The table has to be loaded first, as even the check for initialisation goes through it.
    const Ttf* ttf = LoadTtf();
    if (!ttf)
        return nullptr;
    // Skips init when SDL_ttf is already running. The result is static, so a failure is remembered
    // and later fonts get null without another try.
    static const bool ok = ttf->wasInit() || ttf->init() == 0;
    return ok ? ttf : nullptr;
}

class TtfFont : public TextFont {
  public:
    // Takes ownership of the font, which the destructor closes.
    TtfFont(const Ttf& ttf, TTF_Font* font) : ttf_(ttf), font_(font) {}
    ~TtfFont() override { ttf_.closeFont(font_); }
    // A copy would close the same font twice.
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    bool SetSize(int points) override { return ttf_.setFontSize(font_, points) == 0; }
    int Height() const override { return ttf_.fontHeight(font_); }
    void SetBold(bool bold) override {
        ttf_.setFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
    bool Size(const std::string& text, int* width) override {
        // SDL_ttf reports the height as well; it is dropped here.
        int h = 0;
        return ttf_.sizeUtf8(font_, text.c_str(), width, &h) == 0;
    }
    bool Measure(const std::string& text, int maxWidth, int* extent, int* count) override {
        return ttf_.measureUtf8(font_, text.c_str(), maxWidth, extent, count) == 0;
    }
    bool Render(const std::string& text, GlyphCoverage& out) override {
        // Blended rendering puts the glyph coverage in the alpha channel, so opaque white text
        // yields alpha equal to the coverage. The result is null on failure, for instance for text
        // of zero width.
        SDL_Surface* raw =
            ttf_.renderUtf8Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        // A fixed format guarantees that alpha sits in the top byte of each pixel, which the loop
        // below relies on.
        SDL_Surface* surface =
            raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        // The converted surface is a separate copy, so the first one is freed whether or not the
        // conversion worked.
        if (raw)
            SDL_FreeSurface(raw);
        // Returning here leaves out untouched.
        if (!surface)
            return false;
        out.width = surface->w;
        out.height = surface->h;
        // Widened before multiplying, so the product is not computed in int.
        out.alpha.resize(static_cast<size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y) {
            // The pitch counts bytes and may include padding after the last pixel, so the row is
            // found on a byte pointer before the cast to pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            // The output rows are packed with no padding. A pixel of 0x80FFFFFF shifts down to
            // 0x80, a coverage of 128.
            for (int x = 0; x < surface->w; ++x)
                out.alpha[static_cast<size_t>(y) * surface->w + x] =
                    static_cast<uint8_t>(row[x] >> 24);
        }
        SDL_FreeSurface(surface);
        return true;
    }

  private:
    // Held by reference, so the function table must outlive every font, whose destructor still
    // calls through it.
    const Ttf& ttf_;
    TTF_Font* font_;
};

}  // namespace

// Null covers both a library that could not be loaded or initialised and a face that could not be
// opened; the caller cannot tell them apart.
std::unique_ptr<TextFont> OpenTextFont(const std::filesystem::path& file, int points) {
    const Ttf* ttf = EnsureTtf();
    if (!ttf)
        return nullptr;
    TTF_Font* font = ttf->openFont(file.c_str(), points);
    if (!font)
        return nullptr;
    return std::make_unique<TtfFont>(*ttf, font);
}

}  // namespace plat
