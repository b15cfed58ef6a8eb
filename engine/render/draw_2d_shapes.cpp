// The soft shapes of Draw2D: meshes of triangles with per-vertex colour, each edge
// faded out over a feather ring.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/draw_2d.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

SDL_Color toSdl(Color c) {
    auto ch = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color fade(Color c, float k) {
    return {c.r, c.g, c.b, c.a * k};
}

Color shaded(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Triangles collected for one SDL_RenderGeometry call.
class Mesh {
  public:
    void clear() {
        verts_.clear();
        idx_.clear();
    }
    int add(Vec2 p, Color c) {
        verts_.push_back({{p.x, p.y}, toSdl(c), {0, 0}});
        return static_cast<int>(verts_.size()) - 1;
    }
    void tri(int a, int b, int c) { idx_.insert(idx_.end(), {a, b, c}); }
    void quad(int a, int b, int c, int d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    void draw(SDL_Renderer* r) const {
        if (idx_.empty()) return;
        SDL_RenderGeometry(r, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                           static_cast<int>(idx_.size()));
    }

    void reserve(size_t verts, size_t indices) {
        verts_.reserve(verts);
        idx_.reserve(indices);
    }

  private:
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
};

// The buffers every shape builds in. Drawing runs on one thread, one shape at a time, and
// a shape needs them only until its SDL_RenderGeometry call; they are kept across frames
// and made with room for more than the game's largest shape (the aiming line, ~850
// vertices), so drawing allocates nothing.
struct Scratch {
    static constexpr size_t kVertices = 4096, kIndices = 3 * kVertices, kPathPoints = 128;
    Scratch() {
        mesh.reserve(kVertices, kIndices);
        for (auto& p : paths) p.reserve(kPathPoints);
    }
    Mesh mesh;
    std::vector<Vec2> paths[5];
};

Scratch& scratch() {
    static thread_local Scratch s;
    return s;
}

Mesh& freshMesh() {
    Mesh& m = scratch().mesh;
    m.clear();
    return m;
}

// The outline of a rounded rectangle grown by `offset` (negative shrinks it), as a
// closed convex path. Paths of one rectangle with different offsets have the same
// number of points, point i of each lying on the same normal, so rings between two
// offsets are plain quad strips.
void roundRectPath(std::vector<Vec2>& out, Rect r, float radius, float offset, int perCorner) {
    float rr = radius + offset;
    float inset = 0;
    if (rr < 0) {  // shrunk past the corner arcs: a sharp rectangle, moved in further
        inset = -rr;
        rr = 0;
    }
    const Vec2 centres[4] = {{r.x + radius + inset, r.y + radius + inset},
                             {r.x + r.w - radius - inset, r.y + radius + inset},
                             {r.x + r.w - radius - inset, r.y + r.h - radius - inset},
                             {r.x + radius + inset, r.y + r.h - radius - inset}};
    out.clear();
    for (int c = 0; c < 4; ++c) {
        float a0 = kPi + c * kPi / 2;  // top-left arc starts pointing left (y down)
        // Samples at the middle of each step: no two neighbouring ring quads then share
        // an exactly horizontal or vertical edge, which SDL's software rasteriser (the
        // headless one) leaves a one-pixel crack along. The sides move in by
        // radius x (1 - cos(45 / perCorner degrees)): well under a pixel.
        for (int i = 0; i < perCorner; ++i) {
            float a = a0 + (kPi / 2) * (i + 0.5f) / perCorner;
            out.push_back({centres[c].x + std::cos(a) * rr, centres[c].y + std::sin(a) * rr});
        }
    }
}

int cornerSegments(float radius) {
    return std::clamp(static_cast<int>(radius / 2.5f), 2, 16);
}

float clampRadius(Rect r, float radius) {
    return std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
}

// A ring between two paths of equal length, colours given per point.
template <class InColor, class OutColor>
void ring(Mesh& m, const std::vector<Vec2>& inner, const std::vector<Vec2>& outer,
          InColor&& inColor, OutColor&& outColor) {
    size_t n = inner.size();
    int first = -1, prevIn = -1, prevOut = -1;
    for (size_t i = 0; i <= n; ++i) {
        size_t k = i % n;
        int a, b;
        if (i < n) {
            a = m.add(inner[k], inColor(inner[k]));
            b = m.add(outer[k], outColor(outer[k]));
            if (i == 0) first = a;
        } else {
            a = first;
            b = first + 1;
        }
        if (i > 0) m.quad(prevIn, prevOut, b, a);
        prevIn = a;
        prevOut = b;
    }
}

// A convex path filled from its centre.
template <class ColorAt>
void fan(Mesh& m, const std::vector<Vec2>& path, Vec2 centre, ColorAt&& colorAt) {
    int c = m.add(centre, colorAt(centre));
    int first = m.add(path[0], colorAt(path[0]));
    int prev = first;
    for (size_t i = 1; i < path.size(); ++i) {
        int p = m.add(path[i], colorAt(path[i]));
        m.tri(c, prev, p);
        prev = p;
    }
    m.tri(c, prev, first);
}

struct VerticalGradient {
    Rect r;
    Color top, bottom;
    Color operator()(Vec2 p) const {
        float t = r.h > 0 ? std::clamp((p.y - r.y) / r.h, 0.f, 1.f) : 0.f;
        return lerp(top, bottom, t);
    }
};

void fillRounded(Mesh& m, Rect r, float radius, Color top, Color bottom, float feather) {
    if (r.w <= 0 || r.h <= 0) return;
    feather = std::max(feather, 0.01f);
    radius = clampRadius(r, radius);
    int seg = cornerSegments(radius + feather);
    VerticalGradient g{r, top, bottom};
    auto solid = [&](Vec2 p) { return g(p); };
    auto clear = [&](Vec2 p) { return fade(g(p), 0); };
    std::vector<Vec2>& in = scratch().paths[0];
    std::vector<Vec2>& out = scratch().paths[1];
    roundRectPath(in, r, radius, -feather * 0.5f, seg);
    roundRectPath(out, r, radius, feather * 0.5f, seg);
    fan(m, in, {r.x + r.w / 2, r.y + r.h / 2}, solid);
    ring(m, in, out, solid, clear);
}

// One straight piece of a thick line: a solid core between two feather strips.
void segment(Mesh& m, Vec2 a, Vec2 b, float ha, float hb, Color ca, Color cb, float feather) {
    Vec2 d = b - a;
    float len = d.length();
    Vec2 n{-d.y / len, d.x / len};
    float ia = std::max(ha - feather * 0.5f, 0.f), oa = ha + feather * 0.5f;
    float ib = std::max(hb - feather * 0.5f, 0.f), ob = hb + feather * 0.5f;
    int a0 = m.add(a + n * oa, fade(ca, 0)), a1 = m.add(a + n * ia, ca), a2 = m.add(a - n * ia, ca),
        a3 = m.add(a - n * oa, fade(ca, 0));
    int b0 = m.add(b + n * ob, fade(cb, 0)), b1 = m.add(b + n * ib, cb), b2 = m.add(b - n * ib, cb),
        b3 = m.add(b - n * ob, fade(cb, 0));
    m.quad(a0, b0, b1, a1);
    m.quad(a1, b1, b2, a2);
    m.quad(a2, b2, b3, a3);
}

}  // namespace

void Draw2D::clear(Color c) {
    SDL_Color s = toSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_RenderClear(renderer_);
}

void Draw2D::fillRect(Rect r, Color c) {
    gradientRect(r, c, c);
}

void Draw2D::gradientRect(Rect r, Color top, Color bottom) {
    if (r.w <= 0 || r.h <= 0) return;
    Mesh& m = freshMesh();
    int a = m.add({r.x, r.y}, top), b = m.add({r.x + r.w, r.y}, top);
    int c = m.add({r.x + r.w, r.y + r.h}, bottom), d = m.add({r.x, r.y + r.h}, bottom);
    m.quad(a, b, c, d);
    m.draw(renderer_);
}

void Draw2D::roundRect(Rect r, float radius, Color top, Color bottom, float feather) {
    Mesh& m = freshMesh();
    fillRounded(m, r, radius, top, bottom, feather);
    m.draw(renderer_);
}

void Draw2D::roundRectOutline(Rect r, float radius, float width, Color c, float feather) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    radius = clampRadius(r, radius);
    feather = std::max(feather, 0.01f);
    width = std::min(width, std::min(r.w, r.h) * 0.5f);
    int seg = cornerSegments(radius + feather);
    auto solid = [&](Vec2) { return c; };
    auto clear = [&](Vec2) { return fade(c, 0); };
    float h = feather * 0.5f;
    // Offsets from the edge: fade in, solid band, fade out.
    float o0 = -width - h, o1 = -width + h, o2 = -h, o3 = h;
    if (o1 > o2) o1 = o2 = (o1 + o2) * 0.5f;
    std::vector<Vec2>(&paths)[5] = scratch().paths;
    std::vector<Vec2>&p0 = paths[0], &p1 = paths[1], &p2 = paths[2], &p3 = paths[3];
    roundRectPath(p0, r, radius, o0, seg);
    roundRectPath(p1, r, radius, o1, seg);
    roundRectPath(p2, r, radius, o2, seg);
    roundRectPath(p3, r, radius, o3, seg);
    Mesh& m = freshMesh();
    ring(m, p0, p1, clear, solid);
    ring(m, p1, p2, solid, solid);
    ring(m, p2, p3, solid, clear);
    m.draw(renderer_);
}

void Draw2D::softShadow(Rect r, float radius, float blur, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    blur = std::max(blur, 1.f);
    radius = clampRadius(r, radius);
    int seg = cornerSegments(radius + blur);
    // Steps of a smooth fall-off across the blur width.
    const float offsets[] = {-0.5f, -0.25f, 0.f, 0.25f, 0.5f};
    const float alphas[] = {1.f, 0.84f, 0.5f, 0.16f, 0.f};
    Mesh& m = freshMesh();
    std::vector<Vec2>(&paths)[5] = scratch().paths;
    for (size_t i = 0; i < std::size(offsets); ++i) roundRectPath(paths[i], r, radius, offsets[i] * blur, seg);
    fan(m, paths[0], {r.x + r.w / 2, r.y + r.h / 2}, [&](Vec2) { return c; });
    for (size_t i = 0; i + 1 < std::size(offsets); ++i) {
        Color a = fade(c, alphas[i]), b = fade(c, alphas[i + 1]);
        ring(
            m, paths[i], paths[i + 1], [&](Vec2) { return a; }, [&](Vec2) { return b; });
    }
    m.draw(renderer_);
}

void Draw2D::box(Rect r, const BoxStyle& s, float opacity) {
    if (r.w <= 0 || r.h <= 0 || opacity <= 0) return;
    if (s.shadowBlur > 0 && s.shadow.a > 0) {
        Rect sh{r.x + s.shadowOffset.x, r.y + s.shadowOffset.y, r.w, r.h};
        softShadow(sh, s.radius, s.shadowBlur, fade(s.shadow, opacity));
    }
    // The whole box stays inside r: the outline runs along r's edge and the lip shows
    // between the bottom of the face and the bottom outline.
    float lip = std::clamp(s.lip, 0.f, r.h * 0.4f);
    Rect face = r;
    if (lip > 0) {
        Color lipColor = fade(shaded(s.bottom, 0.62f), opacity);
        roundRect(r, s.radius, lipColor, lipColor);
        face.h -= lip + s.outlineWidth * 0.5f;
    }
    roundRect(face, s.radius, fade(s.top, opacity), fade(s.bottom, opacity));
    if (s.gloss > 0) {
        float inset = s.outlineWidth + 3;
        Rect shine{face.x + inset, face.y + inset, face.w - 2 * inset,
                   (face.h - 2 * inset) * 0.46f};
        Color hi = Color::white(0.55f * s.gloss * opacity),
              lo = Color::white(0.08f * s.gloss * opacity);
        roundRect(shine, std::max(s.radius - inset, 2.f), hi, lo, 1.5f);
    }
    if (s.outlineWidth > 0) roundRectOutline(r, s.radius, s.outlineWidth, fade(s.outline, opacity));
}

void Draw2D::circle(Vec2 centre, float radius, Color c, float feather) {
    roundRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, c, c,
              feather);
}

void Draw2D::polyline(std::span<const Vec2> pts, float startWidth, float endWidth, Color start,
                      Color end) {
    if (pts.empty() || (startWidth <= 0 && endWidth <= 0)) return;
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).length();
    auto t = [&](float d) { return total > 0 ? d / total : 0.f; };
    auto colorAt = [&](float d) { return lerp(start, end, t(d)); };
    auto halfAt = [&](float d) {
        return std::max((startWidth + (endWidth - startWidth) * t(d)) * 0.5f, 0.5f);
    };
    const float feather = 1;
    Mesh& m = freshMesh();
    float along = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        float len = (pts[i + 1] - pts[i]).length();
        if (len > 1e-4f)
            segment(m, pts[i], pts[i + 1], halfAt(along), halfAt(along + len), colorAt(along),
                    colorAt(along + len), feather);
        along += len;
    }
    // Round joins and caps.
    along = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) along += (pts[i] - pts[i - 1]).length();
        Color c = colorAt(along);
        float h = halfAt(along);
        fillRounded(m, {pts[i].x - h, pts[i].y - h, 2 * h, 2 * h}, h, c, c, feather);
    }
    m.draw(renderer_);
}

}  // namespace engine
