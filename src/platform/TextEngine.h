#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The coverage of a rendered line of text: one byte a pixel, 0 (none) to 255
// (full), row after row.
struct GlyphCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// One opened TrueType face at one size: what the canvas asks of a text
// engine. Every edition has the same one, FreeType (FreeTypeText.cpp), so
// that all draw the same pixels.
class TextFont {
  public:
    virtual ~TextFont() = default;
    // Sets the size in points (at 72 dpi); false when the face refuses it.
    virtual bool SetSize(int points) = 0;
    // The line height in pixels at the current size.
    virtual int Height() const = 0;
    // Bold draws emboldened glyphs, unless the face is bold already.
    virtual void SetBold(bool bold) = 0;
    // The width in pixels of a line of UTF-8 text; false on failure.
    virtual bool Size(const std::string& text, int* width) = 0;
    // How many characters from the start fit in maxWidth pixels, and their
    // width; false on failure.
    virtual bool Measure(const std::string& text, int maxWidth, int* extent, int* count) = 0;
    // The line rendered as coverage; false when there is nothing to draw.
    virtual bool Render(const std::string& text, GlyphCoverage& out) = 0;
};

// Opens a face file at a size in points; null when it cannot be opened.
std::unique_ptr<TextFont> OpenTextFont(const std::filesystem::path& file, int points);

}  // namespace plat
