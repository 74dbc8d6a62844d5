#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle whose left and top edges are inside and whose right and bottom
// edges are outside, like a Windows RECT.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool operator==(const Rect&) const = default;
};

struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Colour&) const = default;
};

constexpr Colour Rgb(int r, int g, int b) {
    return Colour{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

constexpr Colour kBlack = Rgb(0, 0, 0);

// A closed polygon region filled with the non-zero winding rule. Contains()
// answers the way PtInRegion does for a polygon region: the pixel whose
// top-left corner is the point belongs to the region when its centre is
// inside the polygon.
class Region {
  public:
    Region() = default;
    explicit Region(std::vector<Point> points) : points_(std::move(points)) {}

    bool Contains(Point p) const;
    const std::vector<Point>& Points() const { return points_; }

  private:
    std::vector<Point> points_;
};

}  // namespace plat
