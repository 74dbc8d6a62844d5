#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace plat {

// Text formats, with the meanings of DrawText's DT_LEFT, DT_CENTER, DT_RIGHT
// and DT_WORDBREAK. Text is placed from the top of its rectangle; a line feed
// always starts a new line.
enum TextFormat : unsigned {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextWordBreak = 0x10,
};

enum class BkMode { Transparent, Opaque };

enum class FontFace { Vortle, Times };

// Height is the cell height in pixels and width the average character width,
// as CreateFont means them; 0 picks the face's default for that dimension.
struct FontSpec {
    int height = 0;
    int width = 0;
    int weight = 400;
    FontFace face = FontFace::Vortle;
    auto operator<=>(const FontSpec&) const = default;
};

using FontHandle = int;

// What a drawing context carries between calls: the selected font, the text
// colour and the ground behind the text.
struct TextStyle {
    FontHandle font = 0;
    Colour colour = Rgb(255, 255, 255);
    BkMode bkMode = BkMode::Transparent;
    Colour bkColour = kBlack;
};

// An RGBA picture, loaded from a PNG.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, row after row
};

class Font;

// A colour as the canvas stores it in a pixel: 0x00RRGGBB.
constexpr uint32_t PixelOf(Colour c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

// The persistent framebuffer of the main window and everything that draws
// into it. Drawing is immediate: every call changes the pixels at once, and
// later drawing covers earlier. Pixels are 0x00RRGGBB (PixelOf).
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint32_t* Pixels() const { return pixels_.data(); }
    uint32_t* MutablePixels() { return pixels_.data(); }
    Colour PixelAt(int x, int y) const;

    // Drawing outside the clip rectangle is dropped (the client area).
    void SetClip(Rect clip) { clip_ = clip; }
    Rect Clip() const { return clip_; }

    // Pictures are PNG files named by their id ("31235.png") in the resources
    // folder, loaded on first use and kept.
    void SetResourceDir(std::filesystem::path dir);
    const std::filesystem::path& ResourceDir() const { return resourceDir_; }
    // Returns null for a missing id (and says so on stderr once per id).
    const Image* LoadImage(int id);
    // Icons and bitmaps have separate numberings that overlap in a few ids:
    // an icon is "icon<id>.png" when that file exists, else "<id>.png".
    const Image* LoadIcon(int id);

    // A 32x32 icon blended by its alpha with its top-left corner at (x, y).
    void DrawIcon(int x, int y, int id);
    // A bitmap copied as it is (its alpha is ignored), top-left at (x, y).
    void DrawBitmap(int x, int y, int id);
    // Copies the source rectangle of a bitmap onto the destination rectangle,
    // scaled by nearest neighbour.
    void StretchBitmap(int id, Rect src, Rect dst);
    void FillRect(Rect rect, Colour colour);

    // Fonts are created once for each distinct spec and live as long as the
    // canvas; a font's face is opened when it is first measured or drawn
    // with. A face whose file is missing falls back to the other face.
    FontHandle CreateFont(const FontSpec& spec);
    void SetFontFile(FontFace face, std::filesystem::path file);
    // Draws text into the rectangle with the style and format; returns the
    // height of the text drawn.
    int DrawText(std::string_view text, Rect rect, unsigned format, const TextStyle& style);
    // Width and height of one line of text in the font.
    Point MeasureText(std::string_view text, FontHandle font);
    // The lines DrawText shows for the text in a rectangle of this width.
    std::vector<std::string> LayOutText(std::string_view text, int width, bool wordBreak,
                                        FontHandle font);

    bool SavePng(const std::filesystem::path& file) const;

  private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    Rect clip_;
    std::filesystem::path resourceDir_;
    const Image* LoadFile(std::map<int, std::unique_ptr<Image>>& cache, int id,
                          const std::string& name, bool quiet);
    std::map<int, std::unique_ptr<Image>> images_;
    std::map<int, std::unique_ptr<Image>> icons_;
    std::map<FontFace, std::filesystem::path> fontFiles_;
    std::map<FontSpec, FontHandle> fontIds_;
    // By handle: the spec, and the font once opened.
    std::vector<FontSpec> fontSpecs_;
    std::vector<std::unique_ptr<Font>> fonts_;
    const Font* FontAt(FontHandle handle);
    std::unique_ptr<Font> OpenFont(const FontSpec& spec);
};

// PNG reading and writing shared by the canvas, the resource tools and tests.
bool ReadPng(const std::filesystem::path& file, Image& out);
bool WritePng(const std::filesystem::path& file, const Image& image);

}  // namespace plat
