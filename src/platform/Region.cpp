#include "platform/Geometry.h"

#include <cstddef>

namespace plat {

bool Region::Contains(Point p) const {
    // The pixel at p belongs to the region when its centre lies inside the
    // polygon by the non-zero winding rule; doubling the coordinates keeps the
    // test in whole numbers.
    const int px = 2 * p.x + 1;
    const int py = 2 * p.y + 1;
    int winding = 0;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point a{2 * points_[i].x, 2 * points_[i].y};
        const Point b{2 * points_[(i + 1) % n].x, 2 * points_[(i + 1) % n].y};
        // Which side of the edge a -> b the point lies on.
        const long long cross = static_cast<long long>(b.x - a.x) * (py - a.y) -
                                static_cast<long long>(px - a.x) * (b.y - a.y);
        if (a.y <= py) {
            if (b.y > py && cross > 0)
                ++winding;
        } else {
            if (b.y <= py && cross < 0)
                --winding;
        }
    }
    return winding != 0;
}

}  // namespace plat
