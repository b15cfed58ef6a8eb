// Shape rasterisers. Round shapes use signed distances (exact, cheap anti-aliasing);
// polygons use a scanline coverage pass; strokes use the distance to each segment.
#include <algorithm>
#include <cmath>

#include "engine/render/painter.h"

namespace engine {
namespace {

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The edge itself gets 0.5, and the ramp is feather wide, centred on it: with feather 1, coverage
// is full at -0.5 and gone at +0.5. The lower limit on feather avoids a division by zero and
// leaves a nearly hard edge.
float coverage(float dist, float feather) { return std::clamp(0.5f - dist / std::max(feather, 1e-3f), 0.f, 1.f); }

// Rasterises a signed distance (negative inside) over the box [x0, x1) x [y0, y1).
template <class Dist>
Mask distanceMask(float x0, float y0, float x1, float y1, float feather, Dist dist) {
    // The ramp ends half a feather outside the shape, so padding by a whole feather keeps the soft
    // rim from being cut off at the mask's border.
    int ix0 = static_cast<int>(std::floor(x0 - feather)), iy0 = static_cast<int>(std::floor(y0 - feather));
    int ix1 = static_cast<int>(std::ceil(x1 + feather)), iy1 = static_cast<int>(std::ceil(y1 + feather));
    Mask m(ix0, iy0, ix1 - ix0, iy1 - iy0);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x)
            m.ref(x, y) = coverage(dist(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), feather);
    return m;
}

float roundRectDistance(Vec2 p, Rect r, float radius) {
    // A radius beyond half the shorter side would make the corner circles overlap, so it is
    // limited to that; a very large radius therefore gives a pill shape.
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    Vec2 half{r.w / 2, r.h / 2};
    // abs folds the four quadrants into one, and q is the offset from that quadrant's
    // corner-circle centre. For a 10 x 10 rect at the origin with radius 2, the point (5, 0) gives
    // q = (-3, 2), then 2 + 0 - 2 = 0: on the edge. The middle gives q = (-3, -3), then 0 - 3 - 2
    // = -5.
    Vec2 q{std::abs(p.x - (r.x + half.x)) - (half.x - radius), std::abs(p.y - (r.y + half.y)) - (half.y - radius)};
    Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = dot(ab, ab);
    // Clamping t makes points past an end measure to that end, which is what gives capsules and
    // strokes their round caps. A segment of zero length measures to a.
    float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).length();
}

}  // namespace

Mask circle(Vec2 c, float radius, float feather) {
    return distanceMask(c.x - radius, c.y - radius, c.x + radius, c.y + radius, feather,
                        [&](Vec2 p) { return (p - c).length() - radius; });
}

Mask ellipse(Vec2 c, float rx, float ry, float rotationDeg, float feather) {
    // The larger radius on both axes bounds the ellipse at every rotation, so the box needs no
    // trigonometry.
    float reach = std::max(rx, ry);
    float inner = std::max(std::min(rx, ry), 1e-3f);
    rx = std::max(rx, 1e-3f);
    ry = std::max(ry, 1e-3f);
    // First-order distance: the implicit |q / r| - 1 divided by its gradient length.
    return distanceMask(c.x - reach, c.y - reach, c.x + reach, c.y + reach, feather, [&](Vec2 p) {
        // Turning the sample back by the rotation lets the rest work with an axis-aligned ellipse.
        Vec2 q = rotate(p - c, -rotationDeg);
        Vec2 n{q.x / rx, q.y / ry};
        float f = n.length();
        // The gradient is undefined at the centre; the nearest edge there is the smaller radius
        // away.
        if (f < 1e-6f) return -inner;
        Vec2 g{n.x / rx / f, n.y / ry / f};
        // For a circle this is exact: with rx = ry = 10 and q = (12, 0), f is 1.2 and the gradient
        // length 0.1, so the distance is 0.2 / 0.1 = 2. For other ellipses it is an estimate that
        // is best near the edge, where coverage needs it.
        return (f - 1) / std::max(g.length(), 1e-6f);
    });
}

Mask ring(Vec2 c, float radius, float width, float feather) {
    // The band straddles radius, so half of width lies outside it.
    float reach = radius + width / 2;
    return distanceMask(c.x - reach, c.y - reach, c.x + reach, c.y + reach, feather,
                        [&](Vec2 p) { return std::abs((p - c).length() - radius) - width / 2; });
}

Mask roundRect(Rect r, float cornerRadius, float feather) {
    // Square corners with a one-pixel feather take a direct path: coverage is the exact area of
    // each pixel inside the rect, the product of its overlaps in x and y. For r.x = 1.25 and r.w =
    // 2, columns 1, 2 and 3 get 0.75, 1 and 0.25.
    if (cornerRadius <= 0 && feather == 1) {
        int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
        Mask m(x0, y0, x1 - x0, y1 - y0);
        auto overlap = [](int i, float lo, float hi) {
            return std::clamp(std::min(static_cast<float>(i + 1), hi) - std::max(static_cast<float>(i), lo), 0.f, 1.f);
        };
        for (int y = y0; y < y1; ++y) {
            float cy = overlap(y, r.y, r.y + r.h);
            for (int x = x0; x < x1; ++x) m.ref(x, y) = cy * overlap(x, r.x, r.x + r.w);
        }
        return m;
    }
    return distanceMask(r.x, r.y, r.x + r.w, r.y + r.h, feather,
                        [&](Vec2 p) { return roundRectDistance(p, r, cornerRadius); });
}

Mask roundRectOutline(Rect r, float cornerRadius, float width, float feather) {
    return distanceMask(r.x, r.y, r.x + r.w, r.y + r.h, feather, [&](Vec2 p) {
        float d = roundRectDistance(p, r, cornerRadius);
        // Intersects the inside of the rect with the outside of the same shape inset by width, so
        // the band lies wholly within r and the box need not grow. With width 2, d = -1 gives -1
        // (in the band) and d = -3 gives 1 (in the hole).
        return std::max(d, -d - width);
    });
}

Mask capsule(Vec2 a, Vec2 b, float radius, float feather) {
    return distanceMask(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
                        std::max(a.y, b.y) + radius, feather,
                        [&](Vec2 p) { return segmentDistance(p, a, b) - radius; });
}

Mask polygon(std::span<const Vec2> points, FillRule rule) {
    return polygons({std::vector<Vec2>(points.begin(), points.end())}, rule);
}

// Winding is summed over all contours together. Under NonZero an inner contour cuts a hole only if
// it runs opposite to the outer one; otherwise, nesting alone alternates filled and empty.
Mask polygons(const std::vector<std::vector<Vec2>>& contours, FillRule rule) {
    // Stored with a.y < b.y whatever the contour's direction; dir keeps the original direction for
    // the winding count.
    struct Edge {
        Vec2 a, b;
        int dir;
    };
    std::vector<Edge> edges;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            // The modulo closes each contour, so callers need not repeat the first point.
            Vec2 a = c[i], b = c[(i + 1) % c.size()];
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
            // Horizontal edges add no crossing, and leaving them out keeps the slope division
            // below from dividing by zero.
            if (a.y != b.y) edges.push_back(a.y < b.y ? Edge{a, b, 1} : Edge{b, a, -1});
        }
    }
    // Also reached when there are no points, where the limits are still infinite and must not be
    // cast to int.
    if (edges.empty()) return {};
    int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    int x1 = static_cast<int>(std::ceil(maxX)), y1 = static_cast<int>(std::ceil(maxY));
    Mask m(x0, y0, x1 - x0, y1 - y0);
    const int w = x1 - x0;

    // Each pixel row is sampled by kSub horizontal lines; along each line the covered
    // length of every pixel is exact, and full pixels go through a difference array.
    constexpr int kSub = 16;
    constexpr float kWeight = 1.f / kSub;
    // A span ending at the right border writes to index w, so the buffers must be longer than the
    // row.
    std::vector<float> partial(static_cast<size_t>(w) + 2), full(static_cast<size_t>(w) + 2);
    struct Crossing {
        float x;
        int dir;
    };
    std::vector<Crossing> xs;
    auto addSpan = [&](float a, float b) {
        a = std::clamp(a - static_cast<float>(x0), 0.f, static_cast<float>(w));
        b = std::clamp(b - static_cast<float>(x0), 0.f, static_cast<float>(w));
        if (b <= a) return;
        int ia = static_cast<int>(a), ib = static_cast<int>(b);
        if (ia == ib) {
            partial[static_cast<size_t>(ia)] += (b - a) * kWeight;
            return;
        }
        // A span from 1.25 to 3.5 adds 0.75 to partial[1] and 0.5 to partial[3], and marks pixel 2
        // as full with +1 at full[2] and -1 at full[3], all times kWeight. When the ends are in
        // neighbouring pixels, the two marks cancel.
        partial[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - a) * kWeight;
        full[static_cast<size_t>(ia + 1)] += kWeight;
        full[static_cast<size_t>(ib)] -= kWeight;
        partial[static_cast<size_t>(ib)] += (b - static_cast<float>(ib)) * kWeight;
    };
    auto inside = [rule](int winding) { return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0; };

    for (int y = y0; y < y1; ++y) {
        std::fill(partial.begin(), partial.end(), 0.f);
        std::fill(full.begin(), full.end(), 0.f);
        for (int s = 0; s < kSub; ++s) {
            // Lines run through the middle of their strips, at 1/32, 3/32 and so on of the pixel.
            float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * kWeight;
            xs.clear();
            // The test below includes an edge's upper end but not its lower one, so a line through
            // a vertex shared by two descending edges counts one crossing, not two.
            for (const Edge& e : edges)
                if (sy >= e.a.y && sy < e.b.y)
                    xs.push_back({e.a.x + (sy - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y), e.dir});
            std::sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
            int winding = 0;
            // Closed contours bring the winding back to zero at the last crossing, so only gaps
            // between neighbours are filled. Writing i + 1 on the left avoids unsigned wraparound
            // when xs is empty.
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += xs[i].dir;
                if (inside(winding)) addSpan(xs[i].x, xs[i + 1].x);
            }
        }
        float run = 0;
        for (int x = 0; x < w; ++x) {
            // The running sum turns the +/- marks back into the weight of lines that cover the
            // pixel fully; the clamp absorbs rounding.
            run += full[static_cast<size_t>(x)];
            m.ref(x0 + x, y) = std::clamp(run + partial[static_cast<size_t>(x)], 0.f, 1.f);
        }
    }
    return m;
}

Mask stroke(std::span<const Vec2> points, float width, bool closed) {
    if (points.empty()) return {};
    float half = width / 2;
    if (points.size() == 1) return circle(points[0], half);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The extra pixel leaves room for the one-pixel soft edge around the line.
    int x0 = static_cast<int>(std::floor(minX - half - 1)), y0 = static_cast<int>(std::floor(minY - half - 1));
    int x1 = static_cast<int>(std::ceil(maxX + half + 1)), y1 = static_cast<int>(std::ceil(maxY + half + 1));
    Mask m(x0, y0, x1 - x0, y1 - y0);
    // A closed path has one more segment, from the last point back to the first through the modulo
    // below.
    size_t segments = closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % points.size()];
        // Only pixels this segment can reach are visited, clipped to the mask because ref() is
        // written directly.
        int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
        int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
        int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
        int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
        for (int y = sy0; y < sy1; ++y)
            for (int x = sx0; x < sx1; ++x) {
                Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float& v = m.ref(x, y);
                // Taking the maximum keeps overlapping segments from adding up at joints, where
                // soft edges would otherwise show as heavier spots. The round ends of neighbouring
                // segments also form the joins.
                v = std::max(v, coverage(segmentDistance(p, a, b) - half, 1));
            }
    }
    return m;
}

// --- Point lists.

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int tips, float rotationDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < tips * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate every 180 / tips degrees, 36 for five tips. The -90 puts the
        // first tip at the smallest y when rotationDeg is 0.
        float a = (rotationDeg - 90.f + 180.f * static_cast<float>(i) / static_cast<float>(tips)) * kDegToRad;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> regularPolygon(Vec2 c, float radius, int sides, float rotationDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) {
        float a = (rotationDeg - 90.f + 360.f * static_cast<float>(i) / static_cast<float>(sides)) * kDegToRad;
        pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> roundRectPoints(Rect r, float radius, int segmentsPerCorner) {
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    // Listed in the order the angles below visit them, from -90 degrees in quarter turns; changing
    // one order without the other would twist the outline.
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    std::vector<Vec2> pts;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            float a = (-90.f + 90.f * static_cast<float>(corner) +
                       90.f * static_cast<float>(i) / static_cast<float>(segmentsPerCorner)) *
                      kDegToRad;
            pts.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    return pts;
}

// The control point c comes between the ends in the argument list. Both ends are part of the
// result, and segments must be at least 1. At t = 0.5 the weights of a, c and b are 0.25, 0.5 and
// 0.25.
std::vector<Vec2> quadCurve(Vec2 a, Vec2 c, Vec2 b, int segments) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments), u = 1 - t;
        pts.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
    }
    return pts;
}

std::vector<Vec2> cubicCurve(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int segments) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments), u = 1 - t;
        pts.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t));
    }
    return pts;
}

void appendPoints(std::vector<Vec2>& path, const std::vector<Vec2>& more) {
    // Curves include both their ends, so chaining them would repeat the joint; one copy is dropped
    // when the two points compare equal.
    size_t start = (!path.empty() && !more.empty() && path.back() == more.front()) ? 1 : 0;
    path.insert(path.end(), more.begin() + static_cast<ptrdiff_t>(start), more.end());
}

std::vector<Vec2> transformed(std::vector<Vec2> points, Vec2 pivot, float rotationDeg, Vec2 scale, Vec2 translate) {
    for (Vec2& p : points) {
        Vec2 d = p - pivot;
        // The order matters: scaling acts along the unrotated axes about the pivot, then the
        // result is turned, and translate is applied last, unaffected by either.
        p = pivot + rotate({d.x * scale.x, d.y * scale.y}, rotationDeg) + translate;
    }
    return points;
}

}  // namespace engine
