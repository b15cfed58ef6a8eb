/*
 * Turns painted canvases into named sprites and supplies the brushes and shape builders used while
 * painting them. The brushes write straight to the Painter they are given, over or under what it
 * already holds, so the order of calls decides the picture. outlineAll and shadowAll take their
 * shape from the alpha painted so far, so they belong after the parts they surround. The builders
 * return masks or closed point rings and leave the canvas alone.
 */
#include "game/art/art_kit.h"

#include <algorithm>
#include <cmath>

namespace game::artkit {

// Bits above the low 24 are ignored and alpha comes in separately: 0x3b8cff gives about 0.23,
// 0.55, 1.
Color hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
            static_cast<float>(rgb & 0xff) / 255.f, alpha};
}

Color outlineOf(Color c) {
    // Pull the colour towards a deep violet-brown so outlines of different objects
    // still read as one family.
    Color deep = engine::mix(engine::shade(c, 0.38f), hex(0x2a1a33), 0.35f);
    // An outline stays opaque even when the colour it is made from is translucent.
    deep.a = 1;
    return deep;
}

namespace {

// The painted canvas as a sprite, `pixelsPerUnit` canvas pixels to a unit of its space.
ArtSprite sprite(std::string name, const Painter& p, Vec2 pivot, ArtSpace space, float pixelsPerUnit) {
    ArtSprite s;
    s.name = std::move(name);
    s.image = p.image();
    s.pivot = pivot;
    s.space = space;
    // With one pixel per unit, a 64 px wide UI canvas gets a size of 64.
    s.size = {static_cast<float>(p.width()) / pixelsPerUnit, static_cast<float>(p.height()) / pixelsPerUnit};
    return s;
}

}  // namespace

ArtSprite worldSprite(std::string name, const Painter& p, Vec2 pivot) {
    return sprite(std::move(name), p, pivot, ArtSpace::World, kWorldPixelsPerMetre);
}

ArtSprite uiSprite(std::string name, const Painter& p, Vec2 pivot) {
    return sprite(std::move(name), p, pivot, ArtSpace::Ui, 1);
}

Mask maskFrom(Rect box, const std::function<float(Vec2)>& coverage) {
    // Rounding outwards keeps partly covered pixels: a box from 2.3 to 5.1 gives columns 2 to 5.
    int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
    int x1 = static_cast<int>(std::ceil(box.x + box.w)), y1 = static_cast<int>(std::ceil(box.y + box.h));
    Mask m(x0, y0, x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m.ref(x, y) = std::clamp(coverage({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 0.f, 1.f);
    return m;
}

Mask everything(const Painter& p) { return Mask(0, 0, p.width(), p.height(), 1); }

// The light centre lies about 0.53 r from the middle, so the far edge is 1.53 r away, almost at
// the end of the 1.55 r gradient, where the shadow is strongest. The near edge is 0.47 r away,
// inside the clear first half.
void sphereShade(Painter& p, const Mask& body, Vec2 c, float r, float strength) {
    Vec2 light = c + Vec2{-0.35f, -0.4f} * r;
    p.fill(body,
           Paint::radial(light, 1.55f * r,
                         {{0, Color{0, 0, 0, 0}},
                          {0.5f, Color{0, 0, 0, 0}},
                          {0.85f, Color{0.1f, 0.02f, 0.12f, 0.22f * strength}},
                          {1, Color{0.1f, 0.02f, 0.12f, 0.42f * strength}}}));
    p.fill(body, Paint::radial(light, 0.85f * r, Color::white(0.3f * strength), Color::white(0)));
    Mask rim = engine::ring(c, r - 1.5f, 5, 4);
    p.fill(rim.intersect(body), Color{0, 0, 0, 0.12f * strength});
    Mask bounce = engine::ellipse(c + Vec2{0.12f, 0.74f} * r, 0.5f * r, 0.14f * r, -12, 0.12f * r);
    p.fill(bounce.intersect(body), Color::white(0.16f * strength));
}

void sphereShine(Painter& p, Vec2 c, float r, float alpha) {
    p.highlight(c + Vec2{-0.3f, -0.44f} * r, 0.36f * r, 0.2f * r, -32, alpha);
    p.fill(engine::circle(c + Vec2{-0.6f, -0.12f} * r, 0.075f * r, 1.2f), Color::white(alpha));
}

// Call it before shadowAll: the other way round, the soft shadow would be part of the alpha and
// get outlined too.
void outlineAll(Painter& p, float width, Color color) {
    p.fill(p.alpha().dilated(width), color, 1, engine::Blend::Behind);
}

void shadowAll(Painter& p, Vec2 offset, float sigma, Color color) {
    p.dropShadow(p.alpha(), offset, sigma, color, engine::Blend::Behind);
}

void sparkle(Painter& p, Vec2 c, float size, float alpha) {
    p.fill(engine::circle(c, size * 0.55f, size * 0.6f), Color::white(0.45f * alpha), 1, engine::Blend::Add);
    auto star = engine::starPoints(c, size, size * 0.2f, 4);
    p.fill(engine::polygon(star), Color::white(alpha));
}

std::vector<Vec2> arcBand(Vec2 c, float radius, float width, float a0, float a1, int segments) {
    std::vector<Vec2> pts;
    // The outer edge runs forwards and the inner one backwards, so the points form one ring that
    // does not cross itself. 32 segments give 66 points; segments must be at least 1, being the
    // divisor.
    for (int pass = 0; pass < 2; ++pass) {
        float r = pass == 0 ? radius + width / 2 : radius - width / 2;
        for (int i = 0; i <= segments; ++i) {
            float t = static_cast<float>(pass == 0 ? i : segments - i) / static_cast<float>(segments);
            float a = (a0 + (a1 - a0) * t) * engine::kDegToRad;
            pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
    }
    return pts;
}

std::vector<Vec2> taperedBand(const std::vector<Vec2>& line, float w0, float w1) {
    std::vector<Vec2> left, right;
    size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 t = line[std::min(i + 1, n - 1)] - line[i > 0 ? i - 1 : 0];
        // Repeated points give a zero direction; the floor avoids dividing by zero, and both sides
        // then meet on the line.
        float len = std::max(t.length(), 1e-6f);
        Vec2 normal{-t.y / len, t.x / len};
        float w = w0 + (w1 - w0) * (n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f);
        left.push_back(line[i] + normal * (w / 2));
        right.push_back(line[i] - normal * (w / 2));
    }
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

}  // namespace game::artkit
