#include "platform/Canvas.h"
#include "platform/Paths.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/System.h"
#include "platform/TextEngine.h"

namespace plat {

namespace {

constexpr int kDefaultCellHeight = 16;
// Far above the largest picture of the game (a few tens of kilobytes).
constexpr std::size_t kMaxPictureBytes = 16 << 20;

// Mixes a colour into a pixel with weight a out of 255. Adding 127 rounds to the nearest value: 10
// at weight 200 over 0 is 2127 / 255 = 8, where plain division of 2000 would give 7. The result
// has a zero top byte, as canvas pixels need.
uint32_t Blend(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 255) {
        return (r << 16) | (g << 8) | b;
    }
    uint32_t dr = (dst >> 16) & 0xff, dg = (dst >> 8) & 0xff, db = dst & 0xff;
    dr = (r * a + dr * (255 - a) + 127) / 255;
    dg = (g * a + dg * (255 - a) + 127) / 255;
    db = (b * a + db * (255 - a) + 127) / 255;
    return (dr << 16) | (dg << 8) | db;
}

// Areas that do not meet give a width or height of zero, never a negative one: spans 0..10 and
// 20..30 give left 20 and right 10, and right is then raised to 20. Loops over the result simply
// do not run.
Rect Intersect(Rect a, Rect b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

}  // namespace

// One opened face at one size, with the horizontal scale that gives it the
// requested average character width.
class Font {
  public:
    Font(std::unique_ptr<TextFont> font, int cellHeight, double xScale)
        : font_(std::move(font)), cellHeight_(cellHeight), xScale_(xScale) {}

    TextFont* Get() const { return font_.get(); }
    int CellHeight() const { return cellHeight_; }
    double XScale() const { return xScale_; }

    // Scales the measured width of the whole text and rounds once: 33 units at scale 0.75 give 25.
    // Because of the rounding, the widths of parts need not add up to the width of the whole.
    // Without an opened face the width is 0, so any text seems to fit.
    int Width(std::string_view text) const {
        if (!font_ || text.empty())
            return 0;
        int w = 0;
        if (!font_->Size(std::string(text), &w))
            return 0;
        return static_cast<int>(std::lround(w * xScale_));
    }

  private:
    std::unique_ptr<TextFont> font_;
    // The height asked for, used as the line spacing even if the face itself measures a little
    // differently.
    int cellHeight_;
    double xScale_;
};

// The canvas starts black with the clip open to all of it. The cast makes the multiplication run
// in size_t rather than int.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, 0),
      clip_{0, 0, width, height} {}

// Defined here because destroying the font pointers needs the complete Font class, which this file
// holds.
Canvas::~Canvas() = default;

// Reads outside the canvas give black, which a caller cannot tell from a black pixel. The clip
// plays no part in reading.
Colour Canvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kBlack;
    uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
    return Rgb((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}

// Dropping the caches also forgets failed loads, so those ids are tried again in the new
// directory. Image pointers handed out before are invalid afterwards. Fonts already opened stay
// open, so a face that comes from this directory needs it set before its first use.
void Canvas::SetResourceDir(std::filesystem::path dir) {
    resourceDir_ = std::move(dir);
    images_.clear();
    icons_.clear();
}

const Image* Canvas::LoadFile(std::map<int, std::unique_ptr<Image>>& cache, int id,
                              const std::string& name, bool quiet) {
    auto it = cache.find(id);
    if (it != cache.end())
        return it->second.get();
    auto image = std::make_unique<Image>();
    std::filesystem::path file = resourceDir_ / name;
    if (!ReadPng(file, *image)) {
        if (!quiet)
            std::fprintf(stderr, "vortle: missing picture %d (%s)\n", id,
                         PrintableName(file).c_str());
        image.reset();
    }
    const Image* result = image.get();
    cache[id] = std::move(image);
    return result;
}

const Image* Canvas::LoadImage(int id) {
    return LoadFile(images_, id, std::to_string(id) + ".png", false);
}

// Icon 7 is icon7.png if that exists, else the ordinary picture 7.png. The first lookup is quiet
// because the icon file is optional; the miss is remembered, and later calls go straight to
// LoadImage.
const Image* Canvas::LoadIcon(int id) {
    auto it = icons_.find(id);
    if (it != icons_.end())
        return it->second ? it->second.get() : LoadImage(id);
    const Image* icon = LoadFile(icons_, id, "icon" + std::to_string(id) + ".png", true);
    return icon ? icon : LoadImage(id);
}

void Canvas::DrawIcon(int x, int y, int id) {
    const Image* image = LoadIcon(id);
    if (!image)
        return;
    Rect area = Intersect(clip_, Rect{x, y, x + image->width, y + image->height});
    for (int py = area.top; py < area.bottom; ++py) {
        // Source rows and columns count from the unclipped corner, so an icon at x = -3 starts at
        // canvas column 0 with its own column 3.
        const uint32_t* src = &image->pixels[static_cast<size_t>(py - y) * image->width];
        uint32_t* dst = &pixels_[static_cast<size_t>(py) * width_];
        for (int px = area.left; px < area.right; ++px) {
            uint32_t s = src[px - x];
            uint32_t a = s >> 24;
            if (a == 0)
                continue;
            dst[px] = Blend(dst[px], (s >> 16) & 0xff, (s >> 8) & 0xff, s & 0xff, a);
        }
    }
}

// Unlike DrawIcon, this copies without blending: the alpha byte is masked off, so transparent
// parts of the picture are painted in their stored colour.
void Canvas::DrawBitmap(int x, int y, int id) {
    const Image* image = LoadImage(id);
    if (!image)
        return;
    Rect area = Intersect(clip_, Rect{x, y, x + image->width, y + image->height});
    for (int py = area.top; py < area.bottom; ++py) {
        const uint32_t* src = &image->pixels[static_cast<size_t>(py - y) * image->width];
        uint32_t* dst = &pixels_[static_cast<size_t>(py) * width_];
        for (int px = area.left; px < area.right; ++px) {
            dst[px] = src[px - x] & 0x00ffffff;
        }
    }
}

// Each target pixel takes one source pixel, with no smoothing: 10 source columns over 4 target
// columns pick 0, 2, 5 and 7. Positions count from dst and not from the clipped area, so clipping
// does not shift the picture. Where src reaches past the picture, the clamp repeats its edge
// pixels.
void Canvas::StretchBitmap(int id, Rect src, Rect dst) {
    const Image* image = LoadImage(id);
    if (!image || dst.Width() <= 0 || dst.Height() <= 0 || src.Width() <= 0 || src.Height() <= 0) {
        return;
    }
    Rect area = Intersect(clip_, dst);
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    // The source column of each target column, worked out once for all rows.
    std::vector<int> columns(static_cast<size_t>(area.Width()));
    for (int px = area.left; px < area.right; ++px) {
        // The product is formed in 64 bits, since offset times width could overflow an int.
        const int sx = src.left + static_cast<int>(static_cast<int64_t>(px - dst.left) *
                                                   src.Width() / dst.Width());
        columns[static_cast<size_t>(px - area.left)] = std::clamp(sx, 0, image->width - 1);
    }
    for (int py = area.top; py < area.bottom; ++py) {
        int sy = src.top +
                 static_cast<int>(static_cast<int64_t>(py - dst.top) * src.Height() / dst.Height());
        sy = std::clamp(sy, 0, image->height - 1);
        const uint32_t* from = &image->pixels[static_cast<size_t>(sy) * image->width];
        uint32_t* row = &pixels_[static_cast<size_t>(py) * width_ + area.left];
        for (const int sx : columns)
            *row++ = from[sx] & 0x00ffffff;
    }
}

void Canvas::FillRect(Rect rect, Colour colour) {
    Rect area = Intersect(clip_, rect);
    uint32_t value = PixelOf(colour);
    for (int py = area.top; py < area.bottom; ++py) {
        std::fill_n(&pixels_[static_cast<size_t>(py) * width_ + area.left], area.Width(), value);
    }
}

// Takes effect for fonts opened from now on; one already opened keeps its file.
void Canvas::SetFontFile(FontFace face, std::filesystem::path file) {
    fontFiles_[face] = std::move(file);
}

// Equal specs share a handle. The handle is an index into both fonts_ and fontSpecs_, so the two
// must grow together and in the same order. The empty slot is filled by FontAt on first use.
FontHandle Canvas::CreateFont(const FontSpec& spec) {
    auto it = fontIds_.find(spec);
    if (it != fontIds_.end())
        return it->second;
    const FontHandle handle = static_cast<FontHandle>(fonts_.size());
    fonts_.emplace_back();
    fontSpecs_.push_back(spec);
    fontIds_[spec] = handle;
    return handle;
}

// Null is returned for a handle out of range only. When no face can be opened, OpenFont still
// returns a Font, one without a face, so the attempt is not repeated at each call.
const Font* Canvas::FontAt(FontHandle handle) {
    if (handle < 0 || handle >= static_cast<int>(fonts_.size()))
        return nullptr;
    if (!fonts_[handle])
        fonts_[handle] = OpenFont(fontSpecs_[handle]);
    return fonts_[handle].get();
}

std::unique_ptr<Font> Canvas::OpenFont(const FontSpec& spec) {
    auto fileFor = [this](FontFace face) {
        auto f = fontFiles_.find(face);
        if (f != fontFiles_.end())
            return f->second;
        return resourceDir_ / (face == FontFace::Vortle ? "vortle.ttf" : "times.ttf");
    };

    int cellHeight = spec.height > 0 ? spec.height : kDefaultCellHeight;
    std::unique_ptr<TextFont> font;
    {
        std::filesystem::path file = fileFor(spec.face);
        if (!std::filesystem::exists(file)) {
            file = fileFor(spec.face == FontFace::Vortle ? FontFace::Times : FontFace::Vortle);
        }
        font = OpenTextFont(file, cellHeight);
        if (font) {
            // Point sizes and cell heights differ from face to face: scale the
            // size so that the line height is the cell height asked for.
            for (int attempt = 0; attempt < 3; ++attempt) {
                int h = font->Height();
                if (h == cellHeight || h <= 0)
                    break;
                int pt = 0;
                pt = std::max(1, static_cast<int>(std::lround(static_cast<double>(cellHeight) *
                                                              cellHeight / h)));
                if (attempt > 0)
                    pt = h > cellHeight ? pt - 1 : pt + 1;
                font->SetSize(pt);
            }
            if (spec.weight >= 700)
                font->SetBold(true);
        }
    }

    double xScale = 1.0;
    if (font && spec.width > 0) {
        // The average character width of the face at this height, measured
        // over the lower-case letters.
        int w = 0;
        if (font->Size("abcdefghijklmnopqrstuvwxyz", &w) && w > 0) {
            xScale = spec.width / (w / 26.0);
        }
    }
    return std::make_unique<Font>(std::move(font), cellHeight, xScale);
}

// Measures the text as a single line, without breaking at line feeds; the height is one cell even
// for empty text. LayOutText is the one that gives the lines.
Point Canvas::MeasureText(std::string_view text, FontHandle handle) {
    const Font* font = FontAt(handle);
    if (!font)
        return {};
    return Point{font->Width(text), font->CellHeight()};
}

namespace {

// The length of the UTF-8 character that starts at text[i].
size_t CharLength(std::string_view text, size_t i) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Breaks a word wider than the line: after a folder separator where it has
// one in the line, else between letters. The text engine says how many
// letters fit from a given point, measuring no further than that, so the
// whole word costs about one pass. Whole pieces go to lines; the last one is
// returned to go on with.
std::string BreakWord(std::string_view word, int width, const Font& font,
                      std::vector<std::string>& lines) {
    if (!font.Get())
        return std::string(word);
    const int rawWidth = std::max(0, static_cast<int>(width / font.XScale()));
    // Enough bytes for a line of the narrowest letters; more when needed.
    size_t window = static_cast<size_t>(rawWidth) * 4 + 64;
    size_t pos = 0;
    for (;;) {
        const std::string part(word.substr(pos, window));
        int extent = 0, count = 0;
        if (!font.Get()->Measure(part, rawWidth, &extent, &count))
            count = 1;
        size_t bytes = 0;
        for (int k = 0; k < count && bytes < part.size(); ++k)
            bytes += CharLength(part, bytes);
        if (bytes == part.size() && pos + bytes < word.size()) {
            window *= 2;  // all of it fits: the line may take more
            continue;
        }
        // At least one letter a line; rounding to the output width can cost
        // the last letter.
        if (bytes == 0)
            bytes = CharLength(part, 0);
        while (bytes > CharLength(part, 0) && font.Width(part.substr(0, bytes)) > width) {
            do
                --bytes;
            while (bytes > 0 && (static_cast<unsigned char>(part[bytes]) & 0xC0) == 0x80);
        }
        if (pos + bytes >= word.size())
            return part.substr(0, bytes);
        // A path breaks after the last folder separator that fits, so that
        // a name is broken only where it is wider than a line itself.
        const size_t separator = part.find_last_of("/\\", bytes - 1);
        if (separator != std::string::npos && separator > 0)
            bytes = separator + 1;
        lines.push_back(part.substr(0, bytes));
        pos += bytes;
    }
}

// Breaks text into the lines DrawText shows: a line feed always breaks, and
// with word wrap a line breaks before the word that would overflow the
// width. A single word wider than the rectangle is broken (see BreakWord).
// The work grows with the length of the text, never faster.
std::vector<std::string> LayoutLines(std::string_view text, int width, bool wordBreak,
                                     const Font& font) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes start == size, so empty text gives one empty line and "a\n" gives "a" and
    // an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view para = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!para.empty() && para.back() == '\r')
            para.remove_suffix(1);
        // A paragraph that fits is kept as it stands, spaces included; in a wrapped one, runs of
        // spaces between words become one space. With room for ten equal letters, "one two three"
        // becomes "one two" and "three".
        if (!wordBreak || font.Width(para) <= width) {
            lines.emplace_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t wordEnd = para.find(' ', i);
                if (wordEnd == std::string_view::npos)
                    wordEnd = para.size();
                const std::string_view word = para.substr(i, wordEnd - i);
                if (!line.empty()) {
                    std::string candidate = line + " ";
                    candidate += word;
                    if (font.Width(candidate) <= width) {
                        line = std::move(candidate);
                    } else {
                        lines.push_back(std::move(line));
                        // A moved-from string has no certain content, and the test below relies on
                        // the line being empty.
                        line.clear();
                    }
                }
                if (line.empty()) {
                    line = font.Width(word) <= width ? std::string(word)
                                                     : BreakWord(word, width, font, lines);
                }
                i = wordEnd;
                while (i < para.size() && para[i] == ' ')
                    ++i;
            }
            lines.push_back(line);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Uses the same layout as DrawText, so for the same font, width and wrapping the lines match those
// drawn. An unknown font handle gives no lines.
std::vector<std::string> Canvas::LayOutText(std::string_view text, int width, bool wordBreak,
                                            FontHandle font) {
    const Font* opened = FontAt(font);
    if (!opened)
        return {};
    return LayoutLines(text, width, wordBreak, *opened);
}

// Starts at the top of rect and returns the height of all lines, including any that fall below
// rect and are clipped away: three lines of 16 give 48. An unknown font handle draws nothing and
// returns 0.
int Canvas::DrawText(std::string_view text, Rect rect, unsigned format, const TextStyle& style) {
    const Font* opened = FontAt(style.font);
    if (!opened)
        return 0;
    const Font& font = *opened;
    auto lines = LayoutLines(text, rect.Width(), (format & kTextWordBreak) != 0, font);
    Rect area = Intersect(clip_, rect);
    int lineHeight = font.CellHeight();
    int y = rect.top;
    for (const std::string& line : lines) {
        int w = font.Width(line);
        int x = rect.left;
        if (format & kTextCenter) {
            x = rect.left + (rect.Width() - w) / 2;
        } else if (format & kTextRight) {
            x = rect.right - w;
        }
        if (style.bkMode == BkMode::Opaque && w > 0) {
            // FillRect knows only clip_, so the clip is narrowed to the text's area for this one
            // call and then put back. The background covers the width of the line, not of rect.
            Rect saved = clip_;
            clip_ = area;
            FillRect(Rect{x, y, x + w, y + lineHeight}, style.bkColour);
            clip_ = saved;
        }
        if (font.Get() && !line.empty()) {
            GlyphCoverage glyphs;
            if (font.Get()->Render(line, glyphs) && glyphs.width > 0) {
                // Glyphs are laid out unscaled and squeezed or widened to the
                // requested character width as they are blended in.
                int outW = w;
                // Centres the glyph bitmap in the line: 12 rows in a cell of 16 start 2 rows down.
                int top = y + (lineHeight - glyphs.height) / 2;
                for (int py = std::max(top, area.top);
                     py < std::min(top + glyphs.height, area.bottom); ++py) {
                    const uint8_t* src =
                        &glyphs.alpha[static_cast<size_t>(py - top) * glyphs.width];
                    uint32_t* dst = &pixels_[static_cast<size_t>(py) * width_];
                    for (int px = std::max(x, area.left); px < std::min(x + outW, area.right);
                         ++px) {
                        // Maps an output column to a glyph column: with 50 glyph columns shown in
                        // 40, output column 39 reads 39 * 50 / 40 = 48. As px - x stays below
                        // outW, the result stays below the glyph width.
                        int sx = static_cast<int>(static_cast<int64_t>(px - x) * glyphs.width /
                                                  std::max(1, outW));
                        uint32_t a = src[sx];
                        if (a == 0)
                            continue;
                        dst[px] = Blend(dst[px], style.colour.r, style.colour.g, style.colour.b, a);
                    }
                }
            }
        }
        y += lineHeight;
    }
    return static_cast<int>(lines.size()) * lineHeight;
}

bool Canvas::SavePng(const std::filesystem::path& file) const {
    Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(pixels_.size());
    // Canvas pixels have a zero top byte, which a PNG would take as fully transparent, so each is
    // made opaque in a copy.
    std::transform(pixels_.begin(), pixels_.end(), image.pixels.begin(),
                   [](uint32_t p) { return p | 0xff000000u; });
    return WritePng(file, image);
}

bool ReadPng(const std::filesystem::path& path, Image& out) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // The file is read by the system rather than by libpng, which takes its
    // name in narrow characters: a path is wide on Windows. (Not by a file
    // stream either, whose library is a fifth of the browser's download.)
    const SmallFile file = TheSystem().ReadSmallFile(path, kMaxPictureBytes);
    const std::string& bytes = file.bytes;
    if (file.status != FileStatus::Read || bytes.empty() ||
        !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return false;
    png.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
    std::vector<uint32_t> pixels(static_cast<size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.pixels = std::move(pixels);
    return true;
}

bool WritePng(const std::filesystem::path& file, const Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr))
        return false;
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(size));
    out.close();
    return !out.fail();
}

}  // namespace plat
