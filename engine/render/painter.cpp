// The canvas: compositing of paints through masks, and conversion to RGBA8.
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// drawImage relies on the transparent result outside the image: its bilinear neighbours can lie
// just past an edge.
Image::Rgba8 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    const uint8_t* p = &rgba[static_cast<size_t>(y * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// px_ is sized from the clamped members, which are declared before it and so initialised first. A
// negative size gives an empty canvas.
Painter::Painter(int w, int h) : w_(std::max(w, 0)), h_(std::max(h, 0)), px_(static_cast<size_t>(w_) * h_ * 4, 0.f) {}

Painter::Painter(const Image& image) : Painter(image.w, image.h) {
    if (image.rgba.size() != px_.size()) return;  // a malformed image starts a clear canvas
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = image.rgba[i + 3] / 255.f;
        // Colour is stored multiplied by alpha: a channel of 255 at alpha 51 becomes 0.2.
        for (size_t c = 0; c < 3; ++c) px_[i + c] = image.rgba[i + c] / 255.f * a;
        px_[i + 3] = a;
    }
}

namespace {

// Composites one premultiplied source pixel `s` into `d`.
void blendPixel(float* d, const float s[4], Blend blend) {
    switch (blend) {
        case Blend::Over:
            // Source alpha 0.25 over canvas alpha 0.5 gives 0.25 + 0.5 x 0.75 = 0.625.
            for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * (1 - s[3]);
            break;
        case Blend::Behind: {
            // On a canvas pixel of alpha 0.75 a quarter of the source is added; an opaque pixel
            // does not change.
            float keep = 1 - d[3];
            for (int c = 0; c < 4; ++c) d[c] += s[c] * keep;
            break;
        }
        case Blend::Erase:
            // Scaling all four channels alike thins the pixel but keeps its straight colour; the
            // source's own colour plays no part.
            for (int c = 0; c < 4; ++c) d[c] *= 1 - s[3];
            break;
        case Blend::Add:
            // Alpha goes first because the new value caps the colours, which keeps premultiplied
            // colour from exceeding alpha.
            d[3] = std::min(1.f, d[3] + s[3]);
            for (int c = 0; c < 3; ++c) d[c] = std::min(d[3], d[c] + s[c]);
            break;
    }
}

}  // namespace

// Walks only the overlap of the mask's box and the canvas, so masks may hang over the edges.
void Painter::fill(const Mask& mask, const Paint& paint, float opacity, Blend blend) {
    int x0 = std::max(mask.x0(), 0), y0 = std::max(mask.y0(), 0);
    int x1 = std::min(mask.x0() + mask.width(), w_), y1 = std::min(mask.y0() + mask.height(), h_);
    const bool solid = paint.isSolid();
    const Color flat = paint.at({0, 0});
    for (int y = y0; y < y1; ++y) {
        const float* cover = mask.row(y) - mask.x0();
        for (int x = x0; x < x1; ++x) {
            float k = cover[x] * opacity;
            if (k <= 0) continue;
            Color c = solid ? flat : paint.at({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Coverage times opacity is capped before the paint's alpha applies: coverage 0.5 at
            // opacity 3 counts as 1, so a paint of alpha 0.4 still lands at 0.4.
            float a = std::clamp(c.a * std::min(k, 1.f), 0.f, 1.f);
            if (a <= 0) continue;
            const float s[4] = {c.r * a, c.g * a, c.b * a, a};
            blendPixel(at(x, y), s, blend);
        }
    }
}

// The offset is rounded to whole pixels, halves away from zero: 2.5 moves the shadow by 3.
void Painter::dropShadow(const Mask& shape, Vec2 offset, float blurSigma, Color color, Blend blend) {
    Mask m = shape.blurred(blurSigma).shifted(static_cast<int>(std::lround(offset.x)),
                                              static_cast<int>(std::lround(offset.y)));
    fill(m, color, 1, blend);
}

void Painter::glow(const Mask& shape, float blurSigma, Color color, Blend blend) {
    fill(shape.blurred(blurSigma), color, 1, blend);
}

void Painter::highlight(Vec2 centre, float rx, float ry, float rotationDeg, float alpha) {
    // The soft edge scales with the shorter radius: radii 20 and 10 give a feather of 9.
    float soft = std::max(1.f, std::min(rx, ry) * 0.9f);
    fill(ellipse(centre, rx, ry, rotationDeg, soft), Color::white(alpha));
}

void Painter::grain(const Mask& where, float strength, float cell, uint32_t seed, Vec2 stretch) {
    int x0 = std::max(where.x0(), 0), y0 = std::max(where.y0(), 0);
    int x1 = std::min(where.x0() + where.width(), w_), y1 = std::min(where.y0() + where.height(), h_);
    // Factors from pixels to noise cells: a cell of 4 stretched by 8 spans 32 pixels. The floor
    // avoids dividing by zero.
    float sx = 1.f / std::max(cell * stretch.x, 1e-3f), sy = 1.f / std::max(cell * stretch.y, 1e-3f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float k = where.at(x, y);
            if (k <= 0) continue;
            // Centred on zero, the noise scales colour by 1 - strength to 1 + strength at full
            // coverage.
            float n = fractalNoise(static_cast<float>(x) * sx, static_cast<float>(y) * sy, 3, seed) - 0.5f;
            float f = 1 + 2 * strength * n * k;
            float* d = at(x, y);
            // The upper limit is the pixel's alpha, so colours stay valid premultiplied values and
            // clear pixels stay clear.
            for (int c = 0; c < 3; ++c) d[c] = std::clamp(d[c] * f, 0.f, d[3]);
        }
}

void Painter::drawImage(const Image& image, Rect dst, float opacity) {
    if (image.empty() || dst.w <= 0 || dst.h <= 0) return;
    // Filtering premultiplied values keeps the hidden colour of transparent neighbours from
    // bleeding into edges.
    auto premul = [&](int x, int y, float out[4]) {
        Image::Rgba8 p = image.pixel(x, y);
        float a = p.a / 255.f;
        out[0] = p.r / 255.f * a, out[1] = p.g / 255.f * a, out[2] = p.b / 255.f * a, out[3] = a;
    };
    int x0 = std::max(0, static_cast<int>(std::floor(dst.x))), y0 = std::max(0, static_cast<int>(std::floor(dst.y)));
    int x1 = std::min(w_, static_cast<int>(std::ceil(dst.x + dst.w)));
    int y1 = std::min(h_, static_cast<int>(std::ceil(dst.y + dst.h)));
    float su = static_cast<float>(image.w) / dst.w, sv = static_cast<float>(image.h) / dst.h;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Share of this pixel inside dst, so fractional placements keep soft edges.
            float fx = std::min(static_cast<float>(x + 1), dst.x + dst.w) - std::max(static_cast<float>(x), dst.x);
            float fy = std::min(static_cast<float>(y + 1), dst.y + dst.h) - std::max(static_cast<float>(y), dst.y);
            // With dst.x at 10.25, pixel column 10 gets a horizontal share of 0.75.
            float share = std::clamp(fx, 0.f, 1.f) * std::clamp(fy, 0.f, 1.f) * opacity;
            if (share <= 0) continue;
            // Maps pixel centres to pixel centres. Drawing 4 pixels across 8 from x = 0, the first
            // column gives u = 0.5 x 0.5 - 0.5 = -0.25.
            float u = (static_cast<float>(x) + 0.5f - dst.x) * su - 0.5f;
            float v = (static_cast<float>(y) + 0.5f - dst.y) * sv - 0.5f;
            // Floor, not a plain cast, which would round towards zero: u = -0.25 must give index
            // -1 and weight 0.75 for pixel 0.
            int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            float tu = u - static_cast<float>(iu), tv = v - static_cast<float>(iv);
            float p00[4], p10[4], p01[4], p11[4], s[4];
            premul(iu, iv, p00), premul(iu + 1, iv, p10), premul(iu, iv + 1, p01), premul(iu + 1, iv + 1, p11);
            for (int c = 0; c < 4; ++c) {
                float top = p00[c] + (p10[c] - p00[c]) * tu, bottom = p01[c] + (p11[c] - p01[c]) * tu;
                s[c] = (top + (bottom - top) * tv) * share;
            }
            if (s[3] > 0) blendPixel(at(x, y), s, Blend::Over);
        }
}

// The mask's box starts at (0, 0) and spans the canvas, so its coordinates match those of later
// fills.
Mask Painter::alpha() const {
    Mask m(0, 0, w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) m.ref(x, y) = px_[static_cast<size_t>(y * w_ + x) * 4 + 3];
    return m;
}

Color Painter::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    const float* p = &px_[static_cast<size_t>(y * w_ + x) * 4];
    // Guards the division that turns premultiplied colour back into straight colour.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

Image Painter::image() const {
    Image img{w_, h_, std::vector<uint8_t>(px_.size())};
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (size_t i = 0; i < px_.size(); i += 4) {
        uint8_t a = byte(px_[i + 3]);
        // The buffer starts zeroed, so skipping leaves 0, 0, 0, 0, even where a faint alpha merely
        // rounds to 0.
        if (a == 0) continue;
        for (size_t c = 0; c < 3; ++c) img.rgba[i + c] = byte(px_[i + c] / px_[i + 3]);
        img.rgba[i + 3] = a;
    }
    return img;
}

}  // namespace engine
