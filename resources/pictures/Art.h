#pragma once

// Small painting kit for the picture generator: float RGBA pictures with
// premultiplied alpha, anti-aliased shapes from distance functions, lettering
// masks rendered with the game's own face, and the spiral piece.

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace art {

struct Px {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

struct Rgbf {
    float r = 0, g = 0, b = 0;
};

constexpr Rgbf Hex(unsigned rgb) {
    return Rgbf{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f};
}
inline Rgbf Mix(Rgbf a, Rgbf b, float t) {
    return Rgbf{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgbf Scale(Rgbf c, float k) {
    return Rgbf{c.r * k, c.g * k, c.b * k};
}
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline Px Solid(Rgbf c, float alpha = 1) {
    return Px{c.r * alpha, c.g * alpha, c.b * alpha, alpha};
}

class Picture {
  public:
    Picture(int width, int height) : w_(width), h_(height), px_(size_t(width) * height) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    Px& At(int x, int y) { return px_[size_t(y) * w_ + x]; }
    const Px& At(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    void Fill(Rgbf c);
    // Lays a premultiplied colour over one pixel.
    void Over(int x, int y, Px src);
    // Lays another picture over this one with its corner at (dx, dy).
    void Over(const Picture& src, int dx, int dy);
    plat::Image ToImage() const;

  private:
    int w_, h_;
    std::vector<Px> px_;
};

// A coverage mask, 0..1 per pixel.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    Mask() = default;
    Mask(int width, int height) : w(width), h(height), v(size_t(width) * height, 0.0f) {}
    float At(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : v[size_t(y) * w + x];
    }
    float& Ref(int x, int y) { return v[size_t(y) * w + x]; }
};

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
    bool Empty() const { return right <= left || bottom <= top; }
};

// Bounding box of the pixels above the threshold.
Box InkBox(const Mask& m, float threshold = 0.2f);
// Grows a mask by a disc of the radius (soft-edged).
Mask Dilate(const Mask& m, float radius);
// Box blur, three passes (close to a Gaussian).
Mask Blur(const Mask& m, int radius);

// Paints a mask into a picture with its corner at (dx, dy); the colour of
// each pixel comes from the function (picture coordinates).
void PaintMask(Picture& pic, const Mask& m, int dx, int dy,
               const std::function<Rgbf(int x, int y)>& colour, float opacity = 1);
void PaintMask(Picture& pic, const Mask& m, int dx, int dy, Rgbf colour, float opacity = 1);

// Lettering with the Vortle face.
class Letters {
  public:
    explicit Letters(const std::filesystem::path& fontFile);
    // The coverage of a text in a box of the given size, laid out as the
    // game's DrawText does (kTextLeft/kTextCenter/kTextRight, lines split at
    // '\n'). Cell height is the font height in pixels.
    // A character width other than 0 narrows or widens the face as the
    // game's fonts do (average character width in pixels).
    Mask Text(const std::string& text, int cellHeight, int width, int height,
              unsigned format = plat::kTextCenter, int lineHeight = 0, int weight = 700,
              int charWidth = 0);

  private:
    plat::Canvas scratch_;
};

// Anti-aliased coverage of a distance function (negative inside) over a
// picture: shader gives the colour at each pixel centre.
void PaintShape(Picture& pic, const std::function<float(float x, float y)>& distance,
                const std::function<Rgbf(float x, float y)>& colour, float opacity = 1);
float RoundRectDistance(float x, float y, float left, float top, float right, float bottom,
                        float radius);
float CapsuleDistance(float x, float y, float ax, float ay, float bx, float by, float radius);
float CircleDistance(float x, float y, float cx, float cy, float radius);
float PolygonDistance(float x, float y, const std::vector<std::pair<float, float>>& points);

// The spiral piece: a glossy ball whose arms wind in to the centre.
struct PieceStyle {
    Rgbf deep;    // between the arms
    Rgbf bright;  // the arms
    Rgbf core;    // glow at the centre
    int arms = 2;
    float twist = 1.2f;  // turns of an arm from the rim to the centre
};

// Paints one piece into a picture, centred at (cx, cy) with the radius, the
// spiral turned by the angle (radians). Supersampled; transparent outside.
void PaintPiece(Picture& pic, const PieceStyle& style, float cx, float cy, float radius,
                float turn);

}  // namespace art
