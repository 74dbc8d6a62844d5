/*
 * Draws pictures in floating point and converts them to 8-bit images. A shape reaches a Picture in
 * one of three ways: as a Mask of coverage values through PaintMask, as a signed distance function
 * through PaintShape, or as a shaded ball through PaintPiece. They all blend through
 * Picture::Over, which works on premultiplied colour, so later paint lies on top of earlier paint.
 * ToImage undoes the premultiplication at the end. Letters renders text into a scratch canvas and
 * hands it back as a Mask, which InkBox can measure and Dilate or Blur can turn into outlines and
 * soft shadows.
 */
#include "Art.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void Picture::Fill(Rgbf c) {
    std::fill(px_.begin(), px_.end(), Solid(c));
}

// Source-over blending with premultiplied colour. Pixels outside the picture are dropped, so
// callers may paint shapes that hang over an edge. Half-opaque white (0.5, alpha 0.5) on opaque
// black gives 0.5 with alpha 0.5 + 1 * 0.5 = 1.
void Picture::Over(int x, int y, Px s) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || s.a <= 0) {
        return;
    }
    Px& d = At(x, y);
    const float k = 1 - s.a;
    d = Px{s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
}

void Picture::Over(const Picture& src, int dx, int dy) {
    for (int y = 0; y < src.Height(); ++y) {
        for (int x = 0; x < src.Width(); ++x) {
            Over(x + dx, y + dy, src.At(x, y));
        }
    }
}

plat::Image Picture::ToImage() const {
    plat::Image img;
    img.width = w_;
    img.height = h_;
    img.pixels.resize(px_.size());
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Px& p = px_[i];
        const uint32_t a = byte(p.a);
        // An alpha that rounds to zero is stored as fully clear, which also keeps the division
        // below away from zero.
        if (a == 0) {
            img.pixels[i] = 0;
            continue;
        }
        // The image holds straight colour, so the premultiplied channels are divided by alpha: red
        // 0.25 at alpha 0.5 becomes 0.5, stored as 128.
        const float inv = 1.0f / p.a;
        img.pixels[i] = a << 24 | byte(p.r * inv) << 16 | byte(p.g * inv) << 8 | byte(p.b * inv);
    }
    return img;
}

// Right and bottom are exclusive. A mask without ink above the threshold returns left = w, top = h
// and right = bottom = 0, an inverted box that callers must expect.
Box InkBox(const Mask& m, float threshold) {
    Box b{m.w, m.h, 0, 0};
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            if (m.At(x, y) > threshold) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
        }
    }
    return b;
}

Mask Dilate(const Mask& m, float radius) {
    Mask out(m.w, m.h);
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const float weight =
                        Clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
                    best = std::max(best, m.At(x + dx, y + dy) * weight);
                }
            }
            out.Ref(x, y) = best;
        }
    }
    return out;
}

// Three box blurs in a row come close to a Gaussian. Each pass goes across from a to b and then
// down from b to a, so the result always ends in a. Ink spreads up to 3 * radius pixels, and the
// mask needs that much margin or the blur is cut off.
Mask Blur(const Mask& m, int radius) {
    Mask a = m;
    Mask b(m.w, m.h);
    const float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m.h; ++y) {
            for (int x = 0; x < m.w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k)
                    s += a.At(x + k, y);
                b.Ref(x, y) = s * norm;
            }
        }
        for (int y = 0; y < m.h; ++y) {
            for (int x = 0; x < m.w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k)
                    s += b.At(x, y + k);
                a.Ref(x, y) = s * norm;
            }
        }
    }
    return a;
}

// The colour function receives picture coordinates, not mask coordinates, so a gradient stays
// fixed to the picture wherever the mask is placed.
void PaintMask(Picture& pic, const Mask& m, int dx, int dy,
               const std::function<Rgbf(int x, int y)>& colour, float opacity) {
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            const float a = m.At(x, y) * opacity;
            if (a > 0) {
                pic.Over(x + dx, y + dy, Solid(colour(x + dx, y + dy), Clamp01(a)));
            }
        }
    }
}

void PaintMask(Picture& pic, const Mask& m, int dx, int dy, Rgbf colour, float opacity) {
    PaintMask(
        pic, m, dx, dy, [colour](int, int) { return colour; }, opacity);
}

// The scratch canvas is shared by all Text calls, whose width and height have to fit within its
// 1400x500.
Letters::Letters(const std::filesystem::path& fontFile) : scratch_(1400, 500) {
    scratch_.SetFontFile(plat::FontFace::Vortle, fontFile);
}

Mask Letters::Text(const std::string& text, int cellHeight, int width, int height, unsigned format,
                   int lineHeight, int weight, int charWidth) {
    // Clears what an earlier call left in the area that is read back below.
    scratch_.FillRect({0, 0, width, height}, plat::kBlack);
    plat::TextStyle style;
    style.font =
        scratch_.CreateFont(plat::FontSpec{cellHeight, charWidth, weight, plat::FontFace::Vortle});
    style.colour = plat::Rgb(255, 255, 255);
    if (lineHeight <= 0) {
        scratch_.DrawText(text, {0, 0, width, height}, format, style);
    } else {
        // Lines closer together than the face's own spacing.
        std::istringstream lines(text);
        std::string line;
        int top = 0;
        while (std::getline(lines, line)) {
            scratch_.DrawText(line, {0, top, width, height}, format, style);
            top += lineHeight;
        }
    }
    Mask m(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // White text on black makes any one channel the coverage, with smoothed edges as
            // values in between.
            m.Ref(x, y) = scratch_.PixelAt(x, y).r / 255.0f;
        }
    }
    return m;
}

// The distance is negative inside the shape and measured in pixels from the pixel's centre.
// Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel outside,
// which smooths the edge.
void PaintShape(Picture& pic, const std::function<float(float x, float y)>& distance,
                const std::function<Rgbf(float x, float y)>& colour, float opacity) {
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const float cover = Clamp01(0.5f - distance(cx, cy)) * opacity;
            if (cover > 0) {
                pic.Over(x, y, Solid(colour(cx, cy), cover));
            }
        }
    }
}

// Measures to an inner rectangle shrunk by the radius, then subtracts the radius. For a 10x6
// rectangle with radius 2 the centre gives max(-3, -1) - 2 = -3, the distance to the nearest side.
// The radius must not exceed half the shorter side.
float RoundRectDistance(float x, float y, float left, float top, float right, float bottom,
                        float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CapsuleDistance(float x, float y, float ax, float ay, float bx, float by, float radius) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    // Clamping keeps the nearest point between the two ends; when they coincide, the capsule
    // becomes a circle.
    const float t = len2 > 0 ? Clamp01((px * vx + py * vy) / len2) : 0.0f;
    const float dx = px - vx * t, dy = py - vy * t;
    return std::sqrt(dx * dx + dy * dy) - radius;
}

float CircleDistance(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

// The size is the distance to the nearest edge, and the sign comes from counting edges crossed by
// a ray to the right. Starting j at the last point closes the outline, so callers need not repeat
// the first point.
float PolygonDistance(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [ax, ay] = pts[j];
        const auto [bx, by] = pts[i];
        best = std::min(best, CapsuleDistance(x, y, ax, ay, bx, by, 0));
        // The first test skips horizontal edges, so the division never meets by == ay.
        if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

void PaintPiece(Picture& pic, const PieceStyle& st, float cx, float cy, float radius, float turn) {
    constexpr int kSub = 4;  // 4x4 samples per pixel
    // Light from the upper left, towards the viewer.
    const float lx = -0.48f, ly = -0.58f, lz = 0.66f;
    // The halfway vector between the light and the viewer at (0, 0, 1), used for the highlight.
    const float hx = lx, hy = ly, hz = lz + 1.0f;
    const float hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const int x0 = std::max(0, int(std::floor(cx - radius - 1)));
    const int x1 = std::min(pic.Width(), int(std::ceil(cx + radius + 1)));
    const int y0 = std::max(0, int(std::floor(cy - radius - 1)));
    const int y1 = std::min(pic.Height(), int(std::ceil(cy + radius + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Px sum;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const float dx = (x + (sx + 0.5f) / kSub - cx) / radius;
                    const float dy = (y + (sy + 0.5f) / kSub - cy) / radius;
                    const float r2 = dx * dx + dy * dy;
                    // Samples off the ball add neither colour nor alpha, and the square root for z
                    // stays real.
                    if (r2 >= 1)
                        continue;
                    const float r = std::sqrt(r2);
                    const float z = std::sqrt(1 - r2);
                    // The arms: centre lines where the phase is a multiple of 2 pi.
                    const float theta = std::atan2(dy, dx);
                    // The arm count should be whole, or a seam shows where atan2 jumps from pi to
                    // -pi. A turn of 2 pi / arms brings the pattern back onto itself.
                    const float phase = st.arms * (theta + turn) + 2 * kPi * st.twist * r;
                    const float wave = 0.5f + 0.5f * std::cos(phase);
                    // Arms fade into the core so the centre never flickers.
                    const float arm = SmoothStep(0.48f, 0.64f, wave) * SmoothStep(0.0f, 0.35f, r);
                    Rgbf c = Mix(st.deep, st.bright, arm);
                    c = Mix(c, st.core, std::exp(-r2 / 0.035f) * 0.9f);
                    // A ball lit from the upper left, with a darker rim.
                    const float diffuse = std::max(0.0f, dx * lx + dy * ly + z * lz);
                    float shade = 0.8f + 0.4f * diffuse;
                    shade *= 0.8f + 0.2f * SmoothStep(1.0f, 0.78f, r);
                    c = Scale(c, shade);
                    const float spec =
                        std::pow(std::max(0.0f, (dx * hx + dy * hy + z * hz) / hn), 60.0f) * 0.3f;
                    c = Rgbf{c.r + spec, c.g + spec, c.b + spec};
                    // Clamped per sample, so that an overbright highlight cannot push the
                    // premultiplied colour above its alpha.
                    sum.r += Clamp01(c.r);
                    sum.g += Clamp01(c.g);
                    sum.b += Clamp01(c.b);
                    sum.a += 1;
                }
            }
            if (sum.a > 0) {
                // Dividing by all 16 samples rather than by the hits yields premultiplied colour:
                // 8 hits of full red give red 0.5 with alpha 0.5.
                const float k = 1.0f / (kSub * kSub);
                pic.Over(x, y, Px{sum.r * k, sum.g * k, sum.b * k, sum.a * k});
            }
        }
    }
}

}  // namespace art
