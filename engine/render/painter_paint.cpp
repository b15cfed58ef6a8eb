// Paints (colour sources), colour helpers and value noise.
#include <algorithm>
#include <cmath>

#include "engine/render/painter.h"

namespace engine {

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.a_ = from;
    p.b_ = to;
    p.stops_ = std::move(stops);
    // lookup() needs ascending positions. A stable sort also keeps two stops at the same position
    // in the order given, which makes a hard edge: with B and C both at 0.5, t = 0.5 gives B and
    // anything just above starts from C.
    std::stable_sort(p.stops_.begin(), p.stops_.end(), [](auto& x, auto& y) { return x.at < y.at; });
    // lookup() reads front() and back() unconditionally, so a gradient without stops gets one
    // transparent stop.
    if (p.stops_.empty()) p.stops_.push_back({0, Color{0, 0, 0, 0}});
    return p;
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<GradientStop> stops) {
    // Borrows the sorting and the empty-list fallback of linear(); at() then measures from a_
    // alone.
    Paint p = linear(centre, centre, std::move(stops));
    p.kind_ = Kind::Radial;
    // at() divides by this radius, so it must stay above zero.
    p.radius_ = std::max(radius, 1e-3f);
    return p;
}

Paint Paint::custom(std::function<Color(Vec2)> fn) {
    Paint p;
    p.kind_ = Kind::Custom;
    p.fn_ = std::move(fn);
    return p;
}

Color Paint::lookup(float t) const {
    if (t <= stops_.front().at) return stops_.front().color;
    if (t >= stops_.back().at) return stops_.back().color;
    // The returns above leave t strictly between the first and last positions, so the scan stops
    // at the last stop at the latest.
    size_t i = 1;
    while (stops_[i].at < t) ++i;
    const GradientStop& s0 = stops_[i - 1];
    const GradientStop& s1 = stops_[i];
    float span = s1.at - s0.at;
    float k = span > 0 ? (t - s0.at) / span : 1.f;
    const Color &c0 = s0.color, &c1 = s1.color;
    float a = c0.a + (c1.a - c0.a) * k;
    if (a <= 0) return {0, 0, 0, 0};
    // Channels are blended weighted by alpha, then divided by the blended alpha. Halfway from
    // opaque red to transparent blue, red is (1 + (0 - 1) * 0.5) / 0.5 = 1 and blue is 0, so the
    // fade stays pure red.
    auto channel = [&](float v0, float v1) { return (v0 * c0.a + (v1 * c1.a - v0 * c0.a) * k) / a; };
    return {channel(c0.r, c1.r), channel(c0.g, c1.g), channel(c0.b, c1.b), a};
}

Color Paint::at(Vec2 p) const {
    switch (kind_) {
        case Kind::Solid:
            return stops_.front().color;
        case Kind::Linear: {
            Vec2 d = b_ - a_, q = p - a_;
            float len2 = d.x * d.x + d.y * d.y;
            // Projects p onto the axis: from (0,0) to (10,0), the point (5,7) gives 50 / 100 =
            // 0.5. An axis of zero length takes the colour at 0.
            return lookup(len2 > 0 ? (q.x * d.x + q.y * d.y) / len2 : 0.f);
        }
        case Kind::Radial:
            return lookup((p - a_).length() / radius_);
        case Kind::Custom:
            return fn_(p);
    }
    return {};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Color shade(Color c, float k) {
    // Up to 1, k scales towards black; above 1 it moves towards white, which it reaches at 2. A
    // channel of 0.8 becomes 0.4 for k = 0.5 and 0.9 for k = 1.5.
    auto f = [k](float v) { return std::clamp(k <= 1 ? v * k : v + (1 - v) * (k - 1), 0.f, 1.f); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

namespace {

float hash01(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float valueNoise(float x, float y, uint32_t seed) {
    // floor, unlike a plain cast, keeps cells continuous below zero: -0.25 lies in cell -1 at
    // 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = smooth(x - fx), ty = smooth(y - fy);
    float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float fractalNoise(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x * freq, y * freq, seed + static_cast<uint32_t>(i) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        freq *= 2;
    }
    // Dividing by the summed weights keeps the range of a single octave; three octaves weigh 1 +
    // 0.5 + 0.25 = 1.75.
    return norm > 0 ? sum / norm : 0.f;
}

}  // namespace engine
