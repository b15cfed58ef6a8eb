#pragma once
// A small CPU raster painter for the art the game draws by code at start-up.
//
// Coordinates are pixels, x right and y down, with pixel (x, y) covering the square
// [x, x+1) x [y, y+1) and sampled at its centre. Angles are degrees; with y down, a
// positive angle turns clockwise on screen. Every shape first becomes a Mask (an
// anti-aliased coverage map over a pixel box), so shapes can be clipped, combined,
// grown and blurred before they are painted with a Paint (solid colour, gradient or a
// function of position). The painter keeps premultiplied float colour while drawing, so
// stacked translucent layers do not lose precision, and hands out straight-alpha RGBA8.
//
// No SDL here: the painter is plain C++ and tests run without a display.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Straight (not premultiplied) alpha, 8 bits per channel, bytes R, G, B, A per pixel,
// rows top to bottom with no padding: SDL_PIXELFORMAT_RGBA32 (ABGR8888 on little-endian
// machines), ready for SDL_CreateRGBSurfaceWithFormatFrom. A pixel with alpha 0 is
// stored as 0, 0, 0, 0.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return w <= 0 || h <= 0; }
    struct Rgba8 {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        constexpr bool operator==(const Rgba8&) const = default;
    };
    // Out-of-range reads give transparent black.
    Rgba8 pixel(int x, int y) const;
};

enum class FillRule { NonZero, EvenOdd };

// Coverage 0..1 of a box of pixels; reads outside the box are 0.
class Mask {
public:
    Mask() = default;
    Mask(int x0, int y0, int w, int h, float value = 0);

    int x0() const { return x0_; }
    int y0() const { return y0_; }
    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ <= 0 || h_ <= 0; }

    float at(int x, int y) const;
    float& ref(int x, int y) { return v_[static_cast<size_t>((y - y0_) * w_ + (x - x0_))]; }
    // Coverage of row y (which must be inside the box), indexed from x0().
    const float* row(int y) const { return &v_[static_cast<size_t>((y - y0_) * w_)]; }

    // In-place combinations; each returns *this so they chain.
    Mask& intersect(const Mask& other);  // a * b, box shrinks to the overlap
    Mask& subtract(const Mask& other);   // a * (1 - b)
    Mask& unite(const Mask& other);      // a + b - a b, box grows to hold both

    // Gaussian-like blur (three box passes); sigma in pixels. The box grows to hold it.
    Mask blurred(float sigma) const;
    // Morphological growth by a disc of the given radius in pixels.
    Mask dilated(float radius) const;
    Mask shifted(int dx, int dy) const;

private:
    int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    std::vector<float> v_;
};

// --- Shapes. `feather` is the width of the soft edge in pixels: 1 is a crisp
// anti-aliased edge, larger values give soft blobs without a blur pass.
Mask circle(Vec2 centre, float radius, float feather = 1);
Mask ellipse(Vec2 centre, float rx, float ry, float rotationDeg = 0, float feather = 1);
// A band of `width` centred on the circle of `radius`.
Mask ring(Vec2 centre, float radius, float width, float feather = 1);
// With no corner radius and a crisp edge the coverage is the exact overlap area.
Mask roundRect(Rect r, float cornerRadius, float feather = 1);
// The band of `width` just inside the rounded rectangle's edge.
Mask roundRectOutline(Rect r, float cornerRadius, float width, float feather = 1);
// A thick segment with round caps; `radius` is half the thickness.
Mask capsule(Vec2 a, Vec2 b, float radius, float feather = 1);
// Exact horizontal and 16-level vertical coverage; concave shapes and holes are fine.
Mask polygon(std::span<const Vec2> points, FillRule rule = FillRule::NonZero);
Mask polygons(const std::vector<std::vector<Vec2>>& contours, FillRule rule = FillRule::NonZero);
// A polyline of the given total width with round joins and caps.
Mask stroke(std::span<const Vec2> points, float width, bool closed = false);

// --- Point lists for the polygon makers.
std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, int tips, float rotationDeg = 0);
std::vector<Vec2> regularPolygon(Vec2 centre, float radius, int sides, float rotationDeg = 0);
std::vector<Vec2> roundRectPoints(Rect r, float cornerRadius, int segmentsPerCorner = 8);
// Points from `a` to `b` (both included) along a quadratic or cubic Bezier curve.
std::vector<Vec2> quadCurve(Vec2 a, Vec2 control, Vec2 b, int segments = 16);
std::vector<Vec2> cubicCurve(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int segments = 20);
// Appends `more` to `path`, dropping its first point when it repeats the last one.
void appendPoints(std::vector<Vec2>& path, const std::vector<Vec2>& more);
std::vector<Vec2> transformed(std::vector<Vec2> points, Vec2 pivot, float rotationDeg, Vec2 scale = {1, 1},
                              Vec2 translate = {});

// --- Noise for grain: smooth value noise in 0..1, the same for the same seed on every
// machine.
float valueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, normalised to 0..1.
float fractalNoise(float x, float y, int octaves, uint32_t seed);

struct GradientStop {
    float at = 0;  // 0..1 along the gradient
    Color color;
};

// What fills the covered pixels. Gradients interpolate premultiplied colour, so a stop
// that fades to transparent does not darken on the way.
class Paint {
public:
    // Implicit on purpose: anywhere a paint goes, a plain colour does.
    Paint(Color c) : kind_(Kind::Solid), stops_{{0, c}} {}
    static Paint linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
    static Paint linear(Vec2 from, Vec2 to, Color a, Color b) { return linear(from, to, {{0, a}, {1, b}}); }
    static Paint radial(Vec2 centre, float radius, std::vector<GradientStop> stops);
    static Paint radial(Vec2 centre, float radius, Color inner, Color outer) {
        return radial(centre, radius, {{0, inner}, {1, outer}});
    }
    // Any colour as a function of the pixel centre.
    static Paint custom(std::function<Color(Vec2)> fn);

    Color at(Vec2 p) const;
    bool isSolid() const { return kind_ == Kind::Solid; }

private:
    enum class Kind { Solid, Linear, Radial, Custom };
    Paint() = default;
    Color lookup(float t) const;
    Kind kind_ = Kind::Solid;
    Vec2 a_, b_;
    float radius_ = 1;
    std::vector<GradientStop> stops_;
    std::function<Color(Vec2)> fn_;
};

// Colour helpers for art code.
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float a);
// Multiplies r, g, b by k (k < 1 darkens, k > 1 lightens towards white).
Color shade(Color c, float k);

enum class Blend {
    Over,    // source over what is there
    Behind,  // what is there over the source: paints only where the canvas is not yet opaque
    Erase,   // removes coverage from the canvas
    Add,     // adds light, for glows and sparkles
};

class Painter {
public:
    Painter(int w, int h);
    explicit Painter(const Image& image);

    int width() const { return w_; }
    int height() const { return h_; }

    void fill(const Mask& mask, const Paint& paint, float opacity = 1, Blend blend = Blend::Over);
    // A blurred copy of `shape` moved by `offset`. Paint it Over before the thing that
    // casts it, or Behind once that thing is already on the canvas.
    void dropShadow(const Mask& shape, Vec2 offset, float blurSigma, Color color, Blend blend = Blend::Over);
    // A blurred halo of `shape`; Behind keeps it out from under the shape itself, Add
    // makes it light up what is there.
    void glow(const Mask& shape, float blurSigma, Color color, Blend blend = Blend::Behind);
    // A soft white oval, for the specular shine on glossy things.
    void highlight(Vec2 centre, float rx, float ry, float rotationDeg = 0, float alpha = 0.8f);
    // Brightens and darkens the colour already under `where` by smooth noise, keeping
    // alpha: wood grain, stone speckle. `cell` is the noise feature size in pixels; the
    // x and y stretch make streaks (a wood grain stretches x by 8 or so).
    void grain(const Mask& where, float strength, float cell, uint32_t seed, Vec2 stretch = {1, 1});
    // Draws `image` scaled into `dst` with bilinear filtering.
    void drawImage(const Image& image, Rect dst, float opacity = 1);

    // Coverage of everything painted so far, for clipping later layers to it.
    Mask alpha() const;
    // Straight colour of one pixel; transparent outside the canvas.
    Color pixel(int x, int y) const;
    Image image() const;

private:
    float* at(int x, int y) { return &px_[static_cast<size_t>(y * w_ + x) * 4]; }
    int w_ = 0, h_ = 0;
    std::vector<float> px_;  // premultiplied r, g, b, a
};

}  // namespace engine
