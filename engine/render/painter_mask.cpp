// Mask storage and the operations that combine, blur and grow coverage.
#include <algorithm>
#include <cmath>

#include "engine/render/painter.h"

namespace engine {

Mask::Mask(int x0, int y0, int w, int h, float value)
    : x0_(x0), y0_(y0), w_(std::max(w, 0)), h_(std::max(h, 0)), v_(static_cast<size_t>(w_) * h_, value) {}

float Mask::at(int x, int y) const {
    if (x < x0_ || y < y0_ || x >= x0_ + w_ || y >= y0_ + h_) return 0;
    return v_[static_cast<size_t>((y - y0_) * w_ + (x - x0_))];
}

Mask& Mask::intersect(const Mask& other) {
    int nx0 = std::max(x0_, other.x0_), ny0 = std::max(y0_, other.y0_);
    int nx1 = std::min(x0_ + w_, other.x0_ + other.w_), ny1 = std::min(y0_ + h_, other.y0_ + other.h_);
    Mask out(nx0, ny0, nx1 - nx0, ny1 - ny0);
    for (int y = ny0; y < ny1; ++y)
        for (int x = nx0; x < nx1; ++x) out.ref(x, y) = at(x, y) * other.at(x, y);
    *this = std::move(out);
    return *this;
}

Mask& Mask::subtract(const Mask& other) {
    for (int y = y0_; y < y0_ + h_; ++y)
        for (int x = x0_; x < x0_ + w_; ++x) ref(x, y) *= 1 - other.at(x, y);
    return *this;
}

Mask& Mask::unite(const Mask& other) {
    if (other.empty()) return *this;
    if (empty()) return *this = other;
    int nx0 = std::min(x0_, other.x0_), ny0 = std::min(y0_, other.y0_);
    int nx1 = std::max(x0_ + w_, other.x0_ + other.w_), ny1 = std::max(y0_ + h_, other.y0_ + other.h_);
    Mask out(nx0, ny0, nx1 - nx0, ny1 - ny0);
    for (int y = ny0; y < ny1; ++y)
        for (int x = nx0; x < nx1; ++x) {
            float a = at(x, y), b = other.at(x, y);
            out.ref(x, y) = a + b - a * b;
        }
    *this = std::move(out);
    return *this;
}

namespace {

// One box pass of half-width r over n values spaced `stride` apart; zeros beyond the ends.
void boxPass(float* data, int n, int stride, int r, std::vector<float>& tmp) {
    tmp.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) tmp[static_cast<size_t>(i)] = data[static_cast<ptrdiff_t>(i) * stride];
    const float inv = 1.f / static_cast<float>(2 * r + 1);
    float sum = 0;
    for (int i = 0; i < std::min(r, n); ++i) sum += tmp[static_cast<size_t>(i)];
    for (int i = 0; i < n; ++i) {
        int in = i + r, out = i - r - 1;
        if (in < n) sum += tmp[static_cast<size_t>(in)];
        if (out >= 0) sum -= tmp[static_cast<size_t>(out)];
        data[static_cast<ptrdiff_t>(i) * stride] = std::max(sum, 0.f) * inv;
    }
}

}  // namespace

Mask Mask::blurred(float sigma) const {
    if (sigma <= 0 || empty()) return *this;
    // Three box passes of width 2r+1 have variance 3((2r+1)^2 - 1)/12 = sigma^2.
    int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    int grow = 3 * r;
    Mask out(x0_ - grow, y0_ - grow, w_ + 2 * grow, h_ + 2 * grow);
    for (int y = 0; y < h_; ++y)
        std::copy_n(&v_[static_cast<size_t>(y * w_)], w_, &out.v_[static_cast<size_t>((y + grow) * out.w_ + grow)]);
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass)
        for (int y = 0; y < out.h_; ++y) boxPass(&out.v_[static_cast<size_t>(y * out.w_)], out.w_, 1, r, tmp);
    for (int pass = 0; pass < 3; ++pass)
        for (int x = 0; x < out.w_; ++x) boxPass(&out.v_[static_cast<size_t>(x)], out.h_, out.w_, r, tmp);
    return out;
}

Mask Mask::dilated(float radius) const {
    if (radius <= 0 || empty()) return *this;
    // A coverage v says the edge lies about v - 0.5 px beyond that pixel's centre, so a
    // pixel at distance d from it is covered by v + radius - d of the grown shape.
    struct Tap {
        int dx, dy;
        float dist;
    };
    std::vector<Tap> taps;
    int reach = static_cast<int>(std::ceil(radius + 1));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (d < radius + 1) taps.push_back({dx, dy, d});
        }
    Mask out(x0_ - reach, y0_ - reach, w_ + 2 * reach, h_ + 2 * reach);
    // A fully covered pixel whose eight neighbours are full too adds nothing that a
    // neighbour nearer the target does not add already, so only the rim scatters.
    auto solid = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(x + dx, y + dy) < 1) return false;
        return true;
    };
    for (int y = y0_; y < y0_ + h_; ++y)
        for (int x = x0_; x < x0_ + w_; ++x) {
            float v = at(x, y);
            if (v <= 0) continue;
            if (v >= 1 && solid(x, y)) {
                out.ref(x, y) = 1;
                continue;
            }
            for (const Tap& t : taps) {
                float& o = out.ref(x + t.dx, y + t.dy);
                o = std::max(o, std::clamp(v + radius - t.dist, 0.f, 1.f));
            }
        }
    return out;
}

Mask Mask::shifted(int dx, int dy) const {
    Mask out = *this;
    out.x0_ += dx;
    out.y0_ += dy;
    return out;
}

}  // namespace engine
