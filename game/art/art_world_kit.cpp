/*
 * Scenery brushes paint onto a Painter the caller owns, and three wrappers at the end turn a
 * finished canvas into an ArtSprite named by worldScenery. Scatter comes from hash01 instead of
 * random state, so the same seed gives the same picture. Shapes that must join across ground tiles
 * use tileWave or shifted copies. For a layered ground tile the caller first gets masks from
 * groundLayers, fills them, and then passes the top mask to surfaceLip, which traces the same wave
 * as that mask's upper edge.
 */
#include "game/art/art_world_kit.h"

#include <algorithm>
#include <cmath>

namespace game::artparts::worldkit {

float hash01(uint32_t i, uint32_t seed) {
    uint32_t h = i * 0x9e3779b1u ^ (seed + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1
    // itself is never returned.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

std::vector<Vec2> ridge(float w, float h, float base, const std::function<float(float)>& height, float step) {
    std::vector<Vec2> pts;
    // With w 640 and step 4 the outline is sampled from x 0 to 640 and closes through (644, h),
    // just off the canvas. A step of 0 would never end.
    for (float x = 0; x < w + step; x += step) pts.push_back({x, base + height(x)});
    pts.push_back({w + step, h});
    pts.push_back({0, h});
    return pts;
}

void cloud(Painter& p, Vec2 c, float s, Color top, Color belly, Color shadow) {
    struct Puff {
        float x, y, r;
    };
    const Puff puffs[] = {{0, -4, 20},   {-23, 4, 14}, {24, 4, 15}, {-11, -12, 14},
                          {12, -13, 17}, {-35, 10, 9}, {37, 10, 9}};
    Mask m;
    for (const Puff& q : puffs) m.unite(engine::circle(c + Vec2{q.x, q.y} * s, q.r * s));
    // Cuts the puffs off 18 * s below the centre; the bar added next spans 7 to 18 * s below it
    // and fills the dips between them along that flat edge.
    m.intersect(engine::roundRect({c.x - 100 * s, c.y - 100 * s, 200 * s, 118 * s}, 0));
    m.unite(engine::roundRect({c.x - 43 * s, c.y + 7 * s, 86 * s, 11 * s}, 5.5f * s));
    p.dropShadow(m, {0, 5 * s}, 4 * s, shadow);
    p.fill(m, Paint::linear({0, c.y - 30 * s}, {0, c.y + 18 * s}, top, belly));
}

void starField(Painter& p, Rect area, int count, uint32_t seed, Color c, float maxRadius, bool twinkle) {
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<uint32_t>(i);
        Vec2 at{area.x + area.w * hash01(u * 3, seed), area.y + area.h * hash01(u * 3 + 1, seed)};
        // k sets size and alpha together: at 0.5 a star has 0.51 of maxRadius and 0.73 of c's
        // alpha. Only k above 0.9, about one star in ten, earns a halo.
        float k = hash01(u * 3 + 2, seed);
        float r = maxRadius * (0.35f + 0.65f * k * k);
        p.fill(engine::circle(at, r, 1), withAlpha(c, c.a * (0.45f + 0.55f * k)));
        if (twinkle && k > 0.9f)
            p.fill(engine::circle(at, r * 3.5f, r * 3.5f), withAlpha(c, 0.18f * c.a), 1, engine::Blend::Add);
    }
}

namespace {

// A vertical gradient over rows y0 .. y1, one solid row at a time: the same pixels as a
// gradient fill (sampled at the row centres) for a fraction of the work, since every
// pixel of a row has the same colour.
void rows(Painter& p, int y0, int y1, const Paint& gradient) {
    const float w = static_cast<float>(p.width());
    for (int y = std::max(y0, 0); y < std::min(y1, p.height()); ++y) {
        const float fy = static_cast<float>(y);
        p.fill(engine::roundRect({0, fy, w, 1}, 0), gradient.at({0, fy + 0.5f}));
    }
}

}  // namespace

void sky(Painter& p, std::vector<engine::GradientStop> stops, float bottom) {
    rows(p, 0, p.height(), Paint::linear({0, 0}, {0, bottom}, std::move(stops)));
}

void glowDisc(Painter& p, Vec2 c, float r, Color core, Color edge, Color halo, float haloRadius) {
    p.fill(engine::circle(c, haloRadius, 2), Paint::radial(c, haloRadius, halo, withAlpha(halo, 0)));
    p.fill(engine::circle(c, r), Paint::radial(c + Vec2{-0.2f, -0.2f} * r, r * 1.3f, core, edge));
}

void haze(Painter& p, float y0, float y1, Color c) {
    rows(p, static_cast<int>(y0), static_cast<int>(y1), Paint::linear({0, y0}, {0, y1}, withAlpha(c, 0), c));
}

void strata(Painter& p, const std::vector<float>& depths, Color c, float width) {
    for (float y : depths) {
        std::vector<Vec2> line;
        // The 4 px overhang keeps the stroke's ends off the tile. Passing y as the phase gives
        // each depth its own wave.
        for (float x = -4; x <= kGroundW + 4; x += 4) line.push_back({x, y + tileWave(x, 3, 1.5f, y)});
        p.fill(engine::stroke(line, width), c);
    }
}

void surfaceLip(Painter& p, const Mask& top, Color c, float width) {
    std::vector<Vec2> lip;
    for (float x = -2; x <= kGroundW + 2; x += 2)
        lip.push_back({x, kGroundSurface + 1 + tileWave(x, 2, 1.2f, 0)});
    p.fill(engine::stroke(lip, width).intersect(top), c);
}

float tileWave(float x, float a, float b, float phase) {
    constexpr float kW = kGroundW;
    // 4 and 9 must stay whole numbers: then both sines return to the same height after 256 px and
    // neighbouring tiles join.
    return a * std::sin(kTau * x / kW * 4 + phase) + b * std::sin(kTau * x / kW * 9 + phase * 2);
}

GroundLayers groundLayers(float topThickness, float roughness) {
    constexpr float kW = kGroundW, kH = kGroundH;
    std::vector<Vec2> body;
    for (float x = 0; x <= kW; x += 2)
        body.push_back({x, kGroundSurface + topThickness * 0.75f + tileWave(x, 2.5f, 1.5f, 1)});
    body.push_back({kW, kH});
    body.push_back({0, kH});
    std::vector<Vec2> top;
    // The sixth power makes narrow tufts 8 px apart and up to 4 * roughness high: at x 4 it is 1,
    // at x 2 only 0.125. surfaceLip follows the same tileWave(x, 2, 1.2f, 0), so change both
    // together.
    for (float x = 0; x <= kW; x += 2)
        top.push_back({x, kGroundSurface - 2 + tileWave(x, 2, 1.2f, 0) -
                              roughness * 4 * std::pow(std::abs(std::sin(kTau * x / kW * 16)), 6.f)});
    for (float x = kW; x >= 0; x -= 2)
        top.push_back(
            {x, kGroundSurface + topThickness + tileWave(x, 4, 2.5f, 2) + 3 * std::sin(kTau * x / kW * 12)});
    return {engine::polygon(body), engine::polygon(top)};
}

void pebbles(Painter& p, const std::vector<Pebble>& stones, Color shadow) {
    for (const Pebble& q : stones)
        for (float shift : {-float(kGroundW), 0.f, float(kGroundW)}) {
            // A stone at x 250 with rx 10 also appears at -6, which supplies the part the right
            // edge cuts off.
            Vec2 c{q.x + shift, q.y};
            p.fill(engine::ellipse(c + Vec2{0, 2}, q.rx, q.ry), shadow);
            p.fill(engine::ellipse(c, q.rx, q.ry),
                   Paint::linear({0, c.y - q.ry}, {0, c.y + q.ry}, hex(q.tone),
                                 engine::shade(hex(q.tone), 0.75f)));
            p.fill(engine::ellipse(c + Vec2{-q.rx * 0.3f, -q.ry * 0.35f}, q.rx * 0.35f, q.ry * 0.3f, 0, 2),
                   Color::white(0.3f));
        }
}

void paintInOrder(std::vector<ArtSprite>& out, std::initializer_list<Painting> paintings) {
    for (Painting paint : paintings) out.push_back(paint());
}

ArtSprite backdropSprite(int world, const Painter& p) {
    ArtSprite s = uiSprite(worldScenery(world).backdrop, p);
    s.size = {1280, 720};
    s.edgeToEdge = true;
    return s;
}

ArtSprite groundSprite(int world, const Painter& p) {
    // Pivot y is 14 / 160 = 0.0875, so the anchor lies on the walkable line.
    ArtSprite s = worldSprite(worldScenery(world).ground, p, {0.5f, kGroundSurface / kGroundH});
    s.edgeToEdge = true;
    return s;
}

ArtSprite propSprite(int world, int index, const Painter& p) {
    ArtSprite s = worldSprite(worldScenery(world).props.at(static_cast<size_t>(index)), p, {0.5f, 1});
    s.size = Vec2{static_cast<float>(p.width()), static_cast<float>(p.height())} / kPropPixelsPerMetre;
    return s;
}

}  // namespace game::artparts::worldkit
