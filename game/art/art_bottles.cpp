// The target bottles B1..B6 and the shards of each. A shard is cut out of its own
// bottle's picture along the cells of a Voronoi split, so the pieces of a cracked
// bottle lie together as that bottle and fly apart as straight-edged glass.
#include <algorithm>
#include <cmath>
#include <functional>

#include "game/art/art_kit.h"
#include "game/art/art_parts.h"

namespace game::artparts {
namespace {

using namespace artkit;
using engine::capsule;
using engine::circle;
using engine::ellipse;
using engine::polygon;
using engine::roundRect;
using engine::stroke;

// A smooth curve through the nodes (Catmull-Rom), end nodes included.
std::vector<Vec2> smoothThrough(const std::vector<Vec2>& nodes, int steps = 8) {
    // Every span gives steps points starting on its first node, so n nodes give (n - 1) * steps +
    // 1 points: ten nodes at 8 steps make 73. The list must not be empty, since back() is read
    // below.
    std::vector<Vec2> out;
    size_t n = nodes.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The first and last spans lack an outer neighbour, so the end node stands in for it: p0
        // equals p1 on the first span and p3 equals p2 on the last.
        Vec2 p0 = nodes[i > 0 ? i - 1 : 0], p1 = nodes[i], p2 = nodes[i + 1], p3 = nodes[std::min(i + 2, n - 1)];
        for (int s = 0; s < steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                           (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                          0.5f);
        }
    }
    // s stops short of steps, so t never reaches 1 and no node is emitted twice; the last node
    // therefore has to be added by hand.
    out.push_back(nodes.back());
    return out;
}

// The recipe for one bottle. Lengths are pixels of its w by h picture with y growing downwards,
// and the silhouette is mirrored about x = w / 2.
struct Bottle {
    std::string name;
    int w, h;
    // Right half of the silhouette as (half width, y) nodes from the lip to the bottom.
    std::vector<Vec2> profile;
    Color glass;
    float glassAlpha;
    float liquidTop;  // y of the liquid surface; past the bottom means empty
    Color liquid;
    // Each seed's position in this list becomes the number in its shard's name. Seeds must differ:
    // two equal ones would not cut each other and would both get the same cell.
    std::vector<Vec2> seeds;  // where the shards are centred, as fractions of w and h
    // Called after the liquid and before the reflections, so the glass shines over the label. The
    // shape is the full silhouette, for clipping; an empty function is skipped.
    std::function<void(Painter&, const Bottle&, const Mask& shape)> label;
    // Called last, over the outline, and handed no silhouette, so a cap may stick out past the
    // glass.
    std::function<void(Painter&, const Bottle&)> cap;
};

// Looks at the nodes only; the smoothed curve can swell slightly beyond them. That is close enough
// for placing the shading and the reflections.
float maxHalfWidth(const Bottle& b) {
    float m = 0;
    for (Vec2 n : b.profile) m = std::max(m, n.x);
    return m;
}

// Builds one closed loop: down the right side from lip to bottom, then back up the mirrored left
// side. A positive inset draws both sides in and moves the whole line down by half as much.
std::vector<Vec2> outline(const Bottle& b, float inset = 0) {
    float cx = static_cast<float>(b.w) / 2;
    auto right = smoothThrough(b.profile);
    std::vector<Vec2> pts;
    // Profiles end at half width 0, where an inset would make the width negative and cross the two
    // sides. The floor of 0.5 keeps them a pixel apart.
    for (Vec2 q : right) pts.push_back({cx + std::max(q.x - inset, 0.5f), q.y + inset * 0.5f});
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        pts.push_back({cx - std::max(it->x - inset, 0.5f), it->y + inset * 0.5f});
    return pts;
}

// Light through a cylinder of glass: dark at the sides, bright a little left of centre.
Paint cylinder(const Bottle& b, Color c, float alpha) {
    float cx = static_cast<float>(b.w) / 2, hw = maxHalfWidth(b);
    // Both ends share the same y, so the shade changes only across the bottle. Glass and liquid
    // use the same stops over the same width, which keeps their bright streaks in line.
    return Paint::linear({cx - hw, 0}, {cx + hw, 0},
                         {{0, withAlpha(engine::shade(c, 0.5f), alpha)},
                          {0.2f, withAlpha(c, alpha)},
                          {0.4f, withAlpha(engine::shade(c, 1.35f), alpha)},
                          {0.72f, withAlpha(c, alpha)},
                          {1, withAlpha(engine::shade(c, 0.45f), alpha)}});
}

// Paints from back to front: glass, liquid, label, reflections, outline, cap. The order matters
// because each layer covers the ones before it, and the shards later inherit the finished result,
// label and cap included.
Image paintBottle(const Bottle& b) {
    Painter p(b.w, b.h);
    float cx = static_cast<float>(b.w) / 2, hw = maxHalfWidth(b);
    auto edge = outline(b);
    Mask shape = polygon(edge);
    p.fill(shape, cylinder(b, b.glass, b.glassAlpha));
    if (b.liquidTop < static_cast<float>(b.h)) {
        // The inset of 3.5 leaves a rim of bare glass showing around the liquid.
        Mask inside = polygon(outline(b, 3.5f));
        // The cut is made on a copy, so the uncut inside mask is still there for the surface line.
        // The rectangle runs past the bottom of the picture and the mask trims it.
        Mask liquid = Mask(inside).intersect(roundRect({0, b.liquidTop, float(b.w), float(b.h)}, 0));
        p.fill(liquid, cylinder(b, b.liquid, 0.92f));
        // A strip 3 pixels high, centred on liquidTop, lightens the surface of the liquid.
        Mask surface = Mask(inside).intersect(roundRect({0, b.liquidTop - 1.5f, float(b.w), 3}, 0));
        p.fill(surface, withAlpha(engine::shade(b.liquid, 1.5f), 0.8f));
    }
    if (b.label) b.label(p, b, shape);
    // Reflections of a window on the left, a faint one on the right.
    float top = b.profile.front().y + 6, bottom = b.profile.back().y - 10;
    // For B1, top is 8, bottom is 227 and hw is 31, so this streak stands at about x = 19.9 and
    // runs from y = 78 to 223.
    Mask shineLeft = capsule({cx - hw * 0.52f, top + (bottom - top) * 0.32f}, {cx - hw * 0.52f, bottom - 4},
                             std::max(2.5f, hw * 0.11f), 2.5f);
    // The streak is placed from the widest part of the body, so its upper end can fall outside
    // narrow shoulders. On B1 it is 16 pixels from the centre at y = 78, where the glass is only
    // about 11 wide on each side; the clip removes that part.
    p.fill(Mask(shineLeft).intersect(shape), Color::white(0.55f));
    Mask shineRight = capsule({cx + hw * 0.6f, top + (bottom - top) * 0.45f}, {cx + hw * 0.6f, bottom - 8},
                              std::max(1.2f, hw * 0.05f), 1.5f);
    p.fill(Mask(shineRight).intersect(shape), Color::white(0.28f));
    // The neck gets its own streak, scaled by the lip's half width, because the body's streaks lie
    // too far out to reach it.
    float neckHw = b.profile.front().x;
    Mask neckShine = capsule({cx - neckHw * 0.45f, top + 10}, {cx - neckHw * 0.45f, top + (bottom - top) * 0.2f},
                             std::max(1.5f, neckHw * 0.16f), 1.5f);
    p.fill(Mask(neckShine).intersect(shape), Color::white(0.45f));
    p.fill(stroke(edge, 3.2f, true), outlineOf(b.glass));
    if (b.cap) b.cap(p, b);
    return p.image();
}

// --- Labels and caps.

Mask band(const Bottle& b, float y0, float y1, const Mask& shape) {
    // Clipping by the silhouette makes a full-width strip follow the sides of the bottle, so
    // labels need only give a top and a bottom.
    return roundRect({0, y0, float(b.w), y1 - y0}, 0).intersect(shape);
}

// The heights are fixed pixels chosen against B1's profile, where the sides are straight from y =
// 134 to 226. Changing that profile means checking these numbers too.
void wineLabel(Painter& p, const Bottle& b, const Mask& shape) {
    float cx = float(b.w) / 2;
    Mask l = band(b, 142, 200, shape);
    p.fill(l, Paint::linear({0, 142}, {0, 200}, hex(0xfff6dc), hex(0xe9d7a8)));
    p.fill(band(b, 146, 148.5f, shape), hex(0xc9a227));
    p.fill(band(b, 193.5f, 196, shape), hex(0xc9a227));
    p.fill(ellipse({cx, 171}, 13, 10), hex(0x8e1b2f));
    // Taking the smaller ellipse out of the larger leaves a ring 2.5 pixels wide around the seal.
    p.fill(ellipse({cx, 171}, 13, 10).subtract(ellipse({cx, 171}, 10.5f, 7.5f)), hex(0xc9a227));
    p.fill(engine::polygon(engine::starPoints({cx, 171}, 6, 2.6f, 5)), hex(0xf6d77a));
}

void foilCap(Painter& p, const Bottle& b) {
    float cx = float(b.w) / 2;
    // The foil reaches 9 pixels to each side of the centre, one more than B1's neck nodes, so it
    // wraps over the glass.
    Rect foil{cx - 9, 2, 18, 42};
    p.fill(roundRect(foil, 4), Paint::linear({cx - 9, 0}, {cx + 9, 0},
                                             {{0, hex(0x5a0f1d)}, {0.35f, hex(0xd2425a)}, {1, hex(0x6b1222)}}));
    p.fill(roundRect({cx - 9, 36, 18, 4}, 1), hex(0xe6c25a));
    p.fill(engine::roundRectOutline(foil, 4, 2.2f), hex(0x3a0a14));
}

void beerLabel(Painter& p, const Bottle& b, const Mask& shape) {
    float cx = float(b.w) / 2;
    p.fill(band(b, 112, 170, shape), Paint::linear({0, 112}, {0, 170}, hex(0xe5383b), hex(0xb51d2a)));
    p.fill(band(b, 116, 119, shape), hex(0xffe08a));
    p.fill(band(b, 163, 166, shape), hex(0xffe08a));
    p.fill(ellipse({cx, 141}, 17, 15), hex(0xfff4d6));
    p.fill(engine::polygon(engine::starPoints({cx, 142}, 10, 4.3f, 5)), hex(0xe5383b));
    // The second, smaller label sits on the neck; band narrows it to the neck's width there.
    p.fill(band(b, 48, 62, shape), hex(0xfff4d6));
    p.fill(band(b, 53, 57, shape), hex(0xe5383b));
}

void crownCap(Painter& p, const Bottle& b) {
    float cx = float(b.w) / 2;
    std::vector<Vec2> crown;
    // Eleven points 2 pixels apart run from cx - 10 to cx + 10, with y switching between 13.5 and
    // 16, which gives the crimped lower edge. The two points after the loop close the shape along
    // the top, right to left.
    for (int i = 0; i <= 10; ++i) {
        float x = cx - 10 + 2.f * static_cast<float>(i);
        crown.push_back({x, i % 2 ? 16.f : 13.5f});
    }
    crown.push_back({cx + 9, 4});
    crown.push_back({cx - 9, 4});
    Mask m = polygon(crown).unite(roundRect({cx - 9, 2, 18, 10}, 3));
    // The widened shape goes down first, so that only a rim of 1.6 pixels stays visible once the
    // cap covers it.
    p.fill(m.dilated(1.6f), hex(0x6b4a00));
    p.fill(m, Paint::linear({cx - 10, 0}, {cx + 10, 0}, {{0, hex(0xb8860b)}, {0.35f, hex(0xfff0a0)}, {1, hex(0xa0700a)}}));
}

void waterLabel(Painter& p, const Bottle& b, const Mask& shape) {
    float cx = float(b.w) / 2;
    // The ribs keep clear of the label, which spans y = 100 to 150.
    for (float y : {60.f, 74.f, 170.f, 184.f}) p.fill(band(b, y, y + 3, shape), Color{1, 1, 1, 0.35f});
    p.fill(band(b, 100, 150, shape), Paint::linear({0, 100}, {0, 150}, hex(0xffffff, 0.95f), hex(0xdff4ff, 0.95f)));
    std::vector<Vec2> wave;
    // The wave swings 4 pixels around y = 128 and repeats about every 44 pixels, so B3's width of
    // 80 holds nearly two waves. The corners added at y = 150 close it into an area that can be
    // filled.
    for (int i = 0; i <= 24; ++i) {
        float x = float(i) / 24 * float(b.w);
        wave.push_back({x, 128 + 4 * std::sin(x / 7)});
    }
    wave.push_back({float(b.w), 150});
    wave.push_back({0, 150});
    p.fill(polygon(wave).intersect(band(b, 100, 150, shape)), hex(0x2f8fe0));
    // An ellipse joined to a triangle with its tip at y = 102 makes a drop; milkLabel builds its
    // drop the same way.
    p.fill(ellipse({cx, 115}, 5, 7).unite(polygon(std::vector<Vec2>{{cx - 4.3f, 112}, {cx + 4.3f, 112}, {cx, 102}})),
           hex(0x2f8fe0));
}

void screwCap(Painter& p, const Bottle& b) {
    float cx = float(b.w) / 2;
    Rect cap{cx - 15, 2, 30, 24};
    p.fill(roundRect(cap, 5), Paint::linear({cx - 15, 0}, {cx + 15, 0}, {{0, hex(0x143f8a)}, {0.35f, hex(0x4f93f0)}, {1, hex(0x123a80)}}));
    for (float x = cx - 11; x <= cx + 11; x += 4.4f) p.fill(roundRect({x - 0.8f, 6, 1.6f, 16}, 0.8f), Color{0, 0.05f, 0.2f, 0.35f});
    // The collar is 2 pixels wider than the cap on each side and overlaps its lower edge, so it
    // has to be filled after the cap. Both outlines follow, so neither fill hides them.
    p.fill(roundRect({cx - 17, 24, 34, 5}, 2.5f), hex(0x2a66c8));
    p.fill(engine::roundRectOutline(cap, 5, 2.4f), hex(0x0d2656));
    p.fill(engine::roundRectOutline({cx - 17, 24, 34, 5}, 2.5f, 1.6f), hex(0x0d2656));
}

void milkLabel(Painter& p, const Bottle& b, const Mask& shape) {
    float cx = float(b.w) / 2;
    p.fill(band(b, 96, 140, shape), Paint::linear({0, 96}, {0, 140}, hex(0x4aa3ff), hex(0x2a6fd6)));
    p.fill(band(b, 99, 101.5f, shape), Color::white(0.9f));
    p.fill(band(b, 134.5f, 137, shape), Color::white(0.9f));
    p.fill(ellipse({cx, 118}, 6.5f, 8).unite(polygon(std::vector<Vec2>{{cx - 5.6f, 114}, {cx + 5.6f, 114}, {cx, 103}})),
           Color::white(0.95f));
}

void milkCap(Painter& p, const Bottle& b) {
    float cx = float(b.w) / 2;
    Rect cap{cx - 19, 3, 38, 16};
    p.fill(roundRect(cap, 6), Paint::linear({0, 3}, {0, 19}, hex(0xff6b6b), hex(0xc62828)));
    p.fill(roundRect({cx - 15, 6, 30, 4}, 2), Color::white(0.45f));
    p.fill(engine::roundRectOutline(cap, 6, 2.4f), hex(0x5c0d12));
}

void potionLabel(Painter& p, const Bottle& b, const Mask& shape) {
    float cx = float(b.w) / 2;
    // The positions are fixed, so repeated paintings match, and all five bubbles lie below B5's
    // liquid surface at y = 94.
    const Vec2 bubbles[] = {{cx - 14, 130}, {cx + 10, 116}, {cx + 2, 140}, {cx - 4, 106}, {cx + 18, 134}};
    const float radii[] = {5, 3.5f, 4, 2.5f, 2.5f};
    for (int i = 0; i < 5; ++i) {
        p.fill(circle(bubbles[i], radii[i]).intersect(shape), Color::white(0.35f));
        // A small glint, shifted up and to the left by 0.35 of the radius, makes each bubble look
        // round.
        p.fill(circle(bubbles[i] + Vec2{-radii[i] * 0.35f, -radii[i] * 0.35f}, radii[i] * 0.35f), Color::white(0.7f));
    }
    // A heart sticker says "drink me" without words.
    Vec2 h{cx + 1, 84};
    Mask heart = circle(h + Vec2{-5, 0}, 5.5f).unite(circle(h + Vec2{5, 0}, 5.5f));
    // unite changes heart in place. The triangle's top edge nearly matches the outer edges of the
    // two circles, so the lobes run into the point without a step.
    heart.unite(polygon(std::vector<Vec2>{{h.x - 10.3f, h.y + 2}, {h.x + 10.3f, h.y + 2}, {h.x, h.y + 13}}));
    p.fill(heart.dilated(2.2f), Color::white(0.95f));
    p.fill(heart, hex(0xff3d6e));
}

void corkCap(Painter& p, const Bottle& b) {
    float cx = float(b.w) / 2;
    // B5 and B6 share this cap, so its width comes from the lip: half widths 10 and 9 give corks
    // 18 and 16 pixels wide, one pixel inside the glass on each side.
    float hw = b.profile.front().x - 1;
    Rect cork{cx - hw, 1, 2 * hw, 24};
    p.fill(roundRect(cork, 4), Paint::linear({cx - hw, 0}, {cx + hw, 0}, {{0, hex(0x8a5a2b)}, {0.4f, hex(0xe0b27a)}, {1, hex(0x7a4a22)}}));
    p.grain(roundRect(cork, 4), 0.35f, 2, 13);
    p.fill(engine::roundRectOutline(cork, 4, 2.4f), hex(0x4a2a12));
}

void ginLabel(Painter& p, const Bottle& b, const Mask& shape) {
    float cx = float(b.w) / 2;
    auto diamond = std::vector<Vec2>{{cx, 104}, {cx + 24, 130}, {cx, 156}, {cx - 24, 130}};
    // The dark diamond is 2.5 pixels larger and painted first, leaving a border around the gold
    // one.
    p.fill(polygon(diamond).dilated(2.5f).intersect(shape), hex(0x3a1456));
    p.fill(polygon(diamond), Paint::linear({0, 104}, {0, 156}, hex(0xfff1b0), hex(0xe0a92a)));
    p.fill(polygon(engine::starPoints({cx, 130}, 9, 3.6f, 4)), hex(0x6a2c91));
}

// --- Shards.

std::vector<Vec2> clipHalfPlane(const std::vector<Vec2>& poly, Vec2 mid, Vec2 normal) {
    // Keeps the part of a convex polygon that lies on the line through mid or on the side away
    // from normal. Corners keep their order, and a polygon wholly on the other side comes back
    // empty.
    std::vector<Vec2> out;
    auto side = [&](Vec2 q) { return (q.x - mid.x) * normal.x + (q.y - mid.y) * normal.y; };
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], c = poly[(i + 1) % poly.size()];
        float sa = side(a), sc = side(c);
        if (sa <= 0) out.push_back(a);
        // An edge that changes sides gets a new corner where it meets the line. With sa = -1 and
        // sc = 3 the fraction is -1 / -4, a quarter of the way from a to c. The signs must differ,
        // so the divisor is not zero.
        if ((sa < 0) != (sc < 0) && sa != sc) out.push_back(a + (c - a) * (sa / (sa - sc)));
    }
    return out;
}

// The Voronoi cell of seed i within the bottle's box.
std::vector<Vec2> cell(const std::vector<Vec2>& seeds, size_t i, float w, float h) {
    // Starts one pixel outside the picture on every side, so pixels at its border still fall
    // within some cell.
    std::vector<Vec2> poly{{-1, -1}, {w + 1, -1}, {w + 1, h + 1}, {-1, h + 1}};
    for (size_t j = 0; j < seeds.size() && !poly.empty(); ++j) {
        if (j == i) continue;
        // The line halfway between the two seeds, with its normal pointing at the other one, keeps
        // what is nearer to seed i. For seeds at x = 20 and 60 on one height, the point x = 30
        // gives (30 - 40) * 40 = -400 and stays.
        poly = clipHalfPlane(poly, (seeds[i] + seeds[j]) * 0.5f, seeds[j] - seeds[i]);
    }
    return poly;
}

// Appends one sprite per seed whose cell covers some of the bottle. Each sprite's offset is
// measured from the bottle's centre, which is what lets the pieces be laid out as the whole bottle
// again.
void addShards(std::vector<ArtSprite>& out, const Bottle& b, const Image& whole) {
    std::vector<Vec2> seeds;
    for (Vec2 f : b.seeds) seeds.push_back({f.x * float(b.w), f.y * float(b.h)});
    Painter wholeCanvas(whole);
    // Taken from the finished picture rather than the silhouette, so the cap and the outer half of
    // the outline are cut up as well.
    Mask glass = wholeCanvas.alpha();
    const Color edgeDark = outlineOf(b.glass);
    constexpr int kPad = 3;
    for (size_t i = 0; i < seeds.size(); ++i) {
        auto poly = cell(seeds, i, float(b.w), float(b.h));
        Mask piece = polygon(poly).intersect(glass);
        // Tight box of what the piece covers.
        int x0 = b.w, y0 = b.h, x1 = 0, y1 = 0;
        // x1 and y1 are exclusive, hence the + 1. Coverage of 0.02 or less is ignored, so faint
        // edge pixels do not enlarge the box.
        for (int y = piece.y0(); y < piece.y0() + piece.height(); ++y)
            for (int x = piece.x0(); x < piece.x0() + piece.width(); ++x)
                if (piece.at(x, y) > 0.02f) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        // An untouched box still has x1 = 0 and x0 = w, which means the piece is empty. Skipping
        // it leaves a gap in the shard numbers; later shards keep their seed's number.
        if (x1 <= x0 || y1 <= y0) continue;
        int sw = x1 - x0 + 2 * kPad, sh = y1 - y0 + 2 * kPad;
        // Moves the box's corner to (kPad, kPad). A piece covering x = 10 up to 40 gets a canvas
        // 36 wide and dx = -7, so pixel 10 lands on 3.
        int dx = kPad - x0, dy = kPad - y0;
        Painter s(sw, sh);
        s.drawImage(whole, {float(dx), float(dy), float(b.w), float(b.h)});
        Mask keep = piece.shifted(dx, dy);
        // The whole picture was drawn at its full size, so the neighbours' parts must be erased.
        // This comes before the rim is painted, and both rim strokes are clipped to keep so that
        // nothing returns outside the piece.
        s.fill(everything(s).subtract(keep), Color::white(), 1, engine::Blend::Erase);
        // The fresh break: a dark rim with a bright glint just inside it.
        auto local = engine::transformed(poly, {}, 0, {1, 1}, {float(dx), float(dy)});
        // The stroke follows the cell's edges, and keep cuts away what lies off the glass. The
        // dark rim therefore shows along the breaks, while the bottle's own outline stays as
        // painted.
        s.fill(stroke(local, 2.6f, true).intersect(keep), withAlpha(edgeDark, 0.9f));
        // The average of the corners lies inside the cell because the cell is convex, so moving a
        // corner towards it always leads inwards.
        Vec2 mid{};
        for (Vec2 q : local) mid = mid + q;
        mid = mid / static_cast<float>(local.size());
        std::vector<Vec2> inner;
        for (Vec2 q : local) {
            Vec2 d = mid - q;
            // The lower limit avoids a division by zero when a corner coincides with mid.
            float len = std::max(d.length(), 1e-3f);
            // Moves the corner 3 pixels inwards, but at most halfway, so small cells do not turn
            // inside out: a corner 20 pixels from mid moves 3, one 4 pixels away moves 2.
            inner.push_back(q + d * (std::min(3.f, len * 0.5f) / len));
        }
        s.fill(stroke(inner, 1.3f, true).intersect(keep), Color::white(0.65f));
        ArtSprite sprite = worldSprite("shard/" + b.name + "/" + std::to_string(i), s);
        float cxp = float(x0 - kPad) + float(sw) / 2, cyp = float(y0 - kPad) + float(sh) / 2;
        // Picture y grows downwards and the offset's y upwards, hence the minus sign. On B1, 72
        // wide, a shard centred at x = 25 sits 11 pixels left of the middle before the division
        // into metres.
        sprite.offset = {(cxp - float(b.w) / 2) / kWorldPixelsPerMetre, -(cyp - float(b.h) / 2) / kWorldPixelsPerMetre};
        out.push_back(std::move(sprite));
    }
}

// The values follow the field order of Bottle, so a new or moved field means changing every entry.
// Each profile must run from the lip down to half width 0: paintBottle reads its first and last
// nodes as top and bottom, and the two sides meet there.
std::vector<Bottle> bottles() {
    std::vector<Bottle> list;
    // B1: green wine bottle, tall with sloping shoulders and a foil top.
    list.push_back({"B1", 72, 240,
                    {{8, 2}, {8, 40}, {9, 70}, {16, 96}, {27, 118}, {31, 134}, {31, 200}, {31, 226}, {28, 236}, {0, 237}},
                    hex(0x2f9a42), 0.93f, 126, hex(0x1c4f22),
                    {{0.5f, 0.12f}, {0.38f, 0.4f}, {0.66f, 0.46f}, {0.3f, 0.7f}, {0.7f, 0.74f}, {0.5f, 0.93f}},
                    wineLabel, foilCap});
    // B2: brown beer bottle, short neck, round shoulders, crown cap.
    list.push_back({"B2", 72, 200,
                    {{8, 6}, {8, 14}, {9, 40}, {12, 62}, {24, 86}, {29, 104}, {29, 170}, {28, 190}, {24, 197}, {0, 198}},
                    hex(0x94501a), 0.94f, 82, hex(0x4a2208),
                    {{0.5f, 0.14f}, {0.34f, 0.42f}, {0.7f, 0.46f}, {0.36f, 0.74f}, {0.68f, 0.8f}}, beerLabel, crownCap});
    // B3: blue water bottle, ribbed plastic with a screw cap.
    list.push_back({"B3", 80, 210,
                    {{12, 24}, {12, 30}, {20, 44}, {33, 62}, {35, 80}, {30, 96}, {34, 110}, {35, 170}, {35, 196}, {31, 206}, {0, 207}},
                    hex(0x45b4f0), 0.72f, 70, hex(0x8fdcff),
                    {{0.5f, 0.13f}, {0.32f, 0.36f}, {0.7f, 0.4f}, {0.3f, 0.66f}, {0.7f, 0.68f}, {0.48f, 0.9f}},
                    waterLabel, screwCap});
    // B4: clear milk bottle, wide and short, full of milk.
    list.push_back({"B4", 84, 180,
                    {{16, 8}, {17, 22}, {16, 34}, {20, 52}, {33, 74}, {37, 92}, {37, 160}, {35, 172}, {31, 177}, {0, 178}},
                    hex(0xdcecff), 0.55f, 42, hex(0xfcfbf4),
                    {{0.5f, 0.14f}, {0.3f, 0.45f}, {0.72f, 0.42f}, {0.4f, 0.78f}, {0.74f, 0.76f}}, milkLabel, milkCap});
    // B5: red potion flask, round belly and a thin neck with a cork.
    list.push_back({"B5", 112, 170,
                    {{10, 6}, {10, 28}, {11, 52}, {18, 66}, {36, 78}, {50, 100}, {53, 122}, {48, 146}, {32, 162}, {0, 167}},
                    hex(0xffd9e4), 0.5f, 94, hex(0xe8244f),
                    {{0.5f, 0.16f}, {0.3f, 0.58f}, {0.7f, 0.56f}, {0.42f, 0.86f}, {0.76f, 0.84f}}, potionLabel, corkCap});
    // B6: purple square spirit bottle with a cork and a gold diamond label.
    list.push_back({"B6", 84, 200,
                    {{9, 4}, {9, 26}, {10, 42}, {14, 52}, {34, 62}, {36, 70}, {36, 186}, {35, 194}, {32, 197}, {0, 198}},
                    hex(0x9b4fd0), 0.9f, 150, hex(0x5a1f86),
                    {{0.5f, 0.14f}, {0.3f, 0.42f}, {0.72f, 0.4f}, {0.3f, 0.74f}, {0.66f, 0.7f}, {0.52f, 0.92f}},
                    ginLabel, corkCap});
    return list;
}

}  // namespace

// Appends each bottle's whole sprite followed directly by its shards. Both come from the same
// painted image, so their pixels agree.
void paintBottles(std::vector<ArtSprite>& out) {
    for (const Bottle& b : bottles()) {
        Image whole = paintBottle(b);
        Painter canvas(whole);
        out.push_back(worldSprite(bottleArtName(b.name), canvas));
        addShards(out, b, whole);
    }
}

}  // namespace game::artparts
