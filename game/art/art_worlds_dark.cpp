// The four dim worlds: forest at dusk, night city, caves and volcano (worlds 5 to 8).
// Dim, never black: the skies stay mid-toned where the pieces fly, so dark bottles and
// their outlines still read, and the darkest silhouettes keep to the lowest band.
#include <cmath>

#include "game/art/art_parts.h"
#include "game/art/art_world_kit.h"

namespace game::artparts {
namespace {

using namespace worldkit;
using engine::capsule;
using engine::circle;
using engine::ellipse;
using engine::polygon;
using engine::roundRect;
using engine::stroke;

// A row of pointed tree tops along a ridge: a forest edge against the sky.
std::vector<Vec2> treeLine(float base, float height, float spacing, uint32_t seed) {
    // Each tree adds a foot on base and a tip half a spacing further on, 60 to 100 percent of
    // height above it: treeLine(238, 38, 18, 5) puts its tips between y 200 and about 215.
    // Starting one spacing left of the canvas and ending past its right edge keeps the outline's
    // side walls out of sight.
    std::vector<Vec2> pts;
    for (float x = -spacing; x < kSkyW + spacing; x += spacing) {
        // x + spacing starts at 0, so the cast never meets a negative float, which would be
        // undefined. With spacings of whole pixels each tree gets its own index.
        const auto u = static_cast<uint32_t>(x + spacing);
        float h = height * (0.6f + 0.4f * hash01(u, seed));
        pts.push_back({x, base});
        pts.push_back({x + spacing * 0.5f, base - h});
    }
    pts.push_back({kSkyW + spacing, kSkyH});
    pts.push_back({-spacing, kSkyH});
    return pts;
}

// Fireflies and embers: small soft dots with a halo that adds light.
void glowDots(Painter& p, Rect area, int count, uint32_t seed, Color c, float radius) {
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<uint32_t>(i);
        // x and y take separate hash indices, 2i and 2i + 1, so raising count adds dots without
        // moving the earlier ones. Centres stay inside the area, but halos reach up to three radii
        // beyond it.
        Vec2 at{area.x + area.w * hash01(u * 2, seed), area.y + area.h * hash01(u * 2 + 1, seed)};
        p.fill(circle(at, radius * 3, radius * 3), withAlpha(c, 0.25f), 1, engine::Blend::Add);
        p.fill(circle(at, radius), c);
    }
}

// Fireflies in flight: a bright head with a short fading streak behind it, so none of
// them passes for a round dot of the aim.
void fireflies(Painter& p, Rect area, int count, uint32_t seed, Color c, float radius) {
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<uint32_t>(i);
        const Vec2 at{area.x + area.w * hash01(u * 3, seed), area.y + area.h * hash01(u * 3 + 1, seed)};
        const float heading = kTau * hash01(u * 3 + 2, seed);
        const Vec2 back{-std::cos(heading) * radius * 4, -std::sin(heading) * radius * 2.5f};
        p.fill(circle(at, radius * 3, radius * 3), withAlpha(c, 0.2f), 1, engine::Blend::Add);
        p.fill(capsule(at, at + back, radius * 0.55f), withAlpha(c, 0.45f));
        p.fill(capsule(at + back * 0.5f, at + back, radius * 0.35f), withAlpha(c, 0.25f));
        p.fill(circle(at, radius), c);
    }
}

// --- World 5: forest at dusk.

ArtSprite forestBackdrop() {
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x4a3f86)}, {0.4f, hex(0x8a5a9a)}, {0.75f, hex(0xe88a7a)}, {1, hex(0xffc48a)}}, 260);
    starField(p, {0, 0, float(kSkyW), 90}, 26, 71, hex(0xfff4e0, 0.8f), 1.3f);
    glowDisc(p, {410, 236}, 44, hex(0xfff0c0), hex(0xffa860), hex(0xffb070, 0.55f), 170);
    for (Vec2 c : {Vec2{140, 120}, Vec2{520, 80}})
        cloud(p, c, 0.7f, hex(0xffb4a0, 0.55f), hex(0x9a6aa0, 0.55f), hex(0x3a2a5a, 0.1f));
    p.fill(polygon(treeLine(238, 38, 18, 5)), hex(0x9a6a9a));
    haze(p, 200, 250, hex(0xffb890, 0.35f));
    p.fill(polygon(treeLine(268, 52, 24, 6)),
           Paint::linear({0, 210}, {0, 300}, hex(0x6a4a80), hex(0x5a3f70)));
    // Trunks between the nearest trees.
    for (int i = 0; i < 9; ++i) {
        float x = 30 + 72 * static_cast<float>(i) + 20 * hash01(static_cast<uint32_t>(i), 7);
        p.fill(roundRect({x, 280, 6, 50}, 2), hex(0x4a3462));
    }
    p.fill(polygon(treeLine(312, 46, 34, 8)),
           Paint::linear({0, 260}, {0, 360}, hex(0x4f3a66), hex(0x3f2f58)));
    fireflies(p, {0, 230, float(kSkyW), 110}, 22, 9, hex(0xfff08a, 0.9f), 1.4f);
    return backdropSprite(5, p);
}

// The soil, its lines and its stones come first, then the shadow of the moss, then the moss
// itself, so the surface layer overlaps everything below it. With a thickness of 22 the body
// begins around y 30 and the moss ends around y 36, which leaves soil under the wavy foot.
ArtSprite forestGround() {
    Painter p(kGroundW, kGroundH);
    GroundLayers g = groundLayers(22, 1);
    p.fill(g.body, Paint::linear({0, 30}, {0, kGroundH}, hex(0x7a5a5a), hex(0x4a3440)));
    strata(p, {78, 118}, hex(0x2a1a2a, 0.25f));
    pebbles(p,
            {{30, 70, 8, 5, 0x9a8a9a},
             {110, 104, 10, 6, 0x8a7088},
             {200, 80, 7, 4, 0xa890a0},
             {230, 132, 9, 6, 0x8a7088}},
            hex(0x1a1020, 0.35f));
    p.dropShadow(g.top, {0, 4}, 2.5f, hex(0x1a1020, 0.45f));
    p.fill(g.top, Paint::linear({0, 8}, {0, 42}, hex(0x8ab85a), hex(0x4a7a44)));
    surfaceLip(p, g.top, hex(0xffd0a0, 0.5f));
    // Fallen leaves in the moss.
    for (float x = 14; x < kGroundW; x += 38)
        p.fill(ellipse({x, 26 + tileWave(x, 3, 1, 2)}, 5, 2.2f, x).intersect(g.top), hex(0xe8883a, 0.8f));
    return groundSprite(5, p);
}

ArtSprite forestFern() {
    Painter p(130, 90);
    for (float a : {-70.f, -45.f, -20.f, 5.f, 30.f, 55.f, 75.f}) {
        // Fronds fan out from the middle of the bottom edge and get shorter as they lean: 80 px at
        // 5 degrees, 54 px at -70. The control point shifts sideways by 0.15 of the angle, so the
        // outer fronds also bend more.
        Vec2 base{65, 90}, tip = base + engine::rotate({0, -82 + std::abs(a) * 0.4f}, -a);
        std::vector<Vec2> frond = engine::quadCurve(base, (base + tip) * 0.5f + Vec2{a * 0.15f, -6}, tip, 12);
        // Starting at 2 leaves the foot of the stem bare, and stopping one short of the end keeps
        // frond[i + 1] in range.
        for (size_t i = 2; i + 1 < frond.size(); ++i) {
            Vec2 d = frond[i + 1] - frond[i - 1];
            // n is the direction across the stem, taken from the two neighbouring points, and is
            // scaled so the leaflets taper: 7.5 px to each side at i 2, 4.5 at i 6. The 0.01 floor
            // avoids dividing by zero if the neighbours coincide.
            Vec2 n = Vec2{-d.y, d.x} / std::max(d.length(), 0.01f) * (9 * (1 - static_cast<float>(i) / 12.f));
            p.fill(capsule(frond[i] - n, frond[i] + n, 1.8f), hex(0x5a9a5a));
        }
        // The stem goes over the leaflets to cover the place where their two halves meet.
        p.fill(stroke(frond, 2), hex(0x3a6a3a));
    }
    outlineAll(p, 1.5f, hex(0x1f2f2a));
    return propSprite(5, 0, p);
}

ArtSprite forestMushrooms() {
    Painter p(130, 84);
    // x is the stem's centre, h the height of the cap's centre above the bottom edge and r half
    // the cap's width; the stem and the spots scale with r.
    struct Cap {
        float x, h, r;
    };
    for (const Cap& c : {Cap{36, 44, 20}, Cap{70, 64, 26}, Cap{96, 30, 13}}) {
        p.fill(roundRect({c.x - c.r * 0.28f, 84 - c.h, c.r * 0.56f, c.h}, c.r * 0.2f),
               Paint::linear({c.x - 8, 0}, {c.x + 8, 0}, hex(0xfff4e0), hex(0xd8c8b0)));
        // The rectangle ends 3 px under the cap's centre and gives the dome a flat underside. For
        // the first mushroom the centre is at y 40, so the cap stops at 43 where the whole ellipse
        // would reach about 52.
        Mask cap = ellipse({c.x, 84 - c.h}, c.r, c.r * 0.62f)
                       .intersect(roundRect({c.x - c.r, 84 - c.h - c.r, 2 * c.r, c.r + 3}, 0));
        p.fill(cap, Paint::radial({c.x - c.r * 0.3f, 84 - c.h - c.r * 0.4f}, c.r * 1.4f, hex(0xffd070),
                                  hex(0xe0702a)));
        for (float dx : {-0.45f, 0.1f, 0.5f})
            p.fill(circle({c.x + dx * c.r, 84 - c.h - c.r * 0.3f}, c.r * 0.1f), hex(0xfff4d0));
    }
    outlineAll(p, 1.6f, hex(0x4a2a1a));
    // Taken from the canvas's own alpha once the outline is on, so the halo follows the finished
    // silhouette.
    p.glow(p.alpha(), 6, hex(0xffb040, 0.45f));
    return propSprite(5, 1, p);
}

ArtSprite forestReeds() {
    Painter p(90, 150);
    for (int i = 0; i < 7; ++i) {
        const auto u = static_cast<uint32_t>(i);
        // Seeds 81 and 82 keep lean and height independent. Leans run from -12 to 12 px and
        // heights from 80 to 140, so the tips stay within the 90 x 150 canvas.
        float x = 14 + 10 * static_cast<float>(i), lean = -12 + 24 * hash01(u, 81),
              h = 80 + 60 * hash01(u, 82);
        // The control point is straight above the root, so a stalk leaves the ground upright and
        // bends only towards its tip.
        std::vector<Vec2> stalk = engine::quadCurve({x, 150}, {x, 150 - h * 0.6f}, {x + lean, 150 - h}, 10);
        p.fill(polygon(taperedBand(stalk, 3.5f, 1)), hex(0x6a7a4a));
        if (i % 2 == 0)
            p.fill(capsule(stalk.back() + Vec2{0, 6}, stalk.back() + Vec2{lean * 0.1f, 22}, 4),
                   hex(0x7a4a2a));
    }
    outlineAll(p, 1.3f, hex(0x2a2a1a));
    // Added after outlineAll so that the fireflies get no dark outline.
    glowDots(p, {0, 0, 90, 80}, 4, 83, hex(0xfff08a), 2);
    return propSprite(5, 2, p);
}

// --- World 6: night city. A navy sky, lit windows, the street's lamps.

void skyline(Painter& p, float base, float minH, float maxH, float minW, float maxW, uint32_t seed,
             Color wall, Color window, float lit) {
    // Buildings run from x -10 until one would start beyond the canvas, and the last may hang over
    // the right edge. Offsets of 100, 200 and 300 give height, mast and gap their own hash
    // indices; these stay apart while a row has fewer than 100 buildings, and with widths from 24
    // px up there are at most about 25.
    float x = -10;
    for (uint32_t i = 0; x < kSkyW; ++i) {
        float w = minW + (maxW - minW) * hash01(i, seed), h = minH + (maxH - minH) * hash01(i + 100, seed);
        Rect r{x, base - h, w, h + 1};
        p.fill(roundRect(r, 0), wall);
        // About two buildings in five carry a mast, since the hash is spread over 0 to 1.
        if (hash01(i + 200, seed) > 0.6f) p.fill(roundRect({x + w * 0.4f, base - h - 8, 2, 8}, 0), wall);
        // Windows sit on an 8 x 7 px grid. The limits stop them short of the base and the right
        // wall, so a 3.5 x 4.5 px window does not stick out of its building.
        for (float wy = r.y + 5; wy < base - 6; wy += 8)
            for (float wx = x + 4; wx < x + w - 5; wx += 7) {
                // The first column is at x -6, which contributes -78, so wy must be above about 11
                // for the cast to stay defined. The tallest tower possible in cityBackdrop starts
                // at y 152, well clear of that.
                const auto k = static_cast<uint32_t>(wx * 13 + wy * 7);
                if (hash01(k, seed + 1) < lit) p.fill(roundRect({wx, wy, 3.5f, 4.5f}, 0), window);
            }
        x += w + 2 + 6 * hash01(i + 300, seed);
    }
}

ArtSprite cityBackdrop() {
    // The stars come before the moon so that its disc covers those behind it, and the two darker
    // spots go on top of the disc.
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x1f2a66)}, {0.55f, hex(0x3c4a96)}, {0.85f, hex(0x7a62a8)}, {1, hex(0xb07aa8)}}, 270);
    starField(p, {0, 0, float(kSkyW), 170}, 70, 91, hex(0xf0f4ff, 0.85f), 1.4f);
    glowDisc(p, {120, 66}, 22, hex(0xfffbea), hex(0xe6e0c8), hex(0xd8e0ff, 0.45f), 90);
    p.fill(circle({128, 60}, 5), hex(0xd0c8b0, 0.5f));
    p.fill(circle({112, 74}, 3.5f), hex(0xd0c8b0, 0.5f));
    skyline(p, 262, 40, 110, 24, 46, 11, hex(0x4a4a8a), hex(0xffe6a0, 0.55f), 0.2f);
    // The band ends at 262, the base line of the far skyline. The near skyline comes after it and
    // so stays darker and sharper.
    haze(p, 190, 262, hex(0xc890c0, 0.3f));
    skyline(p, 300, 30, 90, 30, 60, 12, hex(0x2e3266), hex(0xffd87a, 0.9f), 0.35f);
    // A bridge's lamps along the bottom.
    p.fill(roundRect({0, 300, float(kSkyW), 60}, 0),
           Paint::linear({0, 300}, {0, 360}, hex(0x2a2c5a), hex(0x1f2248)));
    for (float x = 12; x < kSkyW; x += 46) {
        p.fill(circle({x, 306}, 8, 8), hex(0xffd27a, 0.3f), 1, engine::Blend::Add);
        p.fill(circle({x, 306}, 1.8f), hex(0xfff0c0));
    }
    return backdropSprite(6, p);
}

// Built from straight strips instead of groundLayers. The kerb spans y 11 to 27 and the road
// starts at 27, so the two meet without a gap, and the floor line at 14 lies just inside the kerb.
ArtSprite cityGround() {
    Painter p(kGroundW, kGroundH);
    // The kerb stone on top, asphalt with lane paint below.
    Mask kerb = roundRect({0, kGroundSurface - 3, float(kGroundW), 16}, 0);
    Mask road = roundRect({0, kGroundSurface + 13, float(kGroundW), kGroundH - kGroundSurface - 13}, 0);
    p.fill(road, Paint::linear({0, 30}, {0, kGroundH}, hex(0x4a4a5e), hex(0x2a2a3a)));
    p.grain(road, 0.25f, 1.5f, 101);
    // The dashes cover x 20 to 110 and 148 to 238. The gap between them is 38 px, and so is the
    // one across the seam (18 + 20), so the lane paint keeps its rhythm from tile to tile.
    p.fill(roundRect({20, 84, 90, 7}, 2), hex(0xf0e0a0, 0.8f));
    p.fill(roundRect({148, 84, 90, 7}, 2), hex(0xf0e0a0, 0.8f));
    p.fill(roundRect({0, kGroundSurface + 13, float(kGroundW), 4}, 0), hex(0x101018, 0.5f));
    p.fill(kerb,
           Paint::linear({0, kGroundSurface - 3}, {0, kGroundSurface + 13}, hex(0xb8b8cc), hex(0x7a7a90)));
    // 64 divides the tile width, so the joint at x 0 also serves as the one at the seam.
    for (float x = 0; x < kGroundW; x += 64)
        p.fill(roundRect({x, kGroundSurface - 3, 2, 16}, 0), hex(0x4a4a5a, 0.7f));
    p.fill(roundRect({0, kGroundSurface - 3, float(kGroundW), 2.5f}, 0), Color::white(0.5f));
    return groundSprite(6, p);
}

// The post stands at x 35 to leave room for the arm and the light, whose glow spans x 36 to 108 of
// the 110 px canvas. The pivot is at x 55, so the post is 20 px, or about 0.2 m, left of where the
// prop is placed.
ArtSprite cityLamp() {
    Painter p(110, 260);
    p.fill(roundRect({30, 60, 10, 200}, 3), Paint::linear({30, 0}, {40, 0}, hex(0x5a5a78), hex(0x2a2a40)));
    p.fill(roundRect({24, 240, 22, 20}, 4), hex(0x3a3a52));
    const Vec2 arm[] = {{35, 64}, {36, 34}, {52, 26}, {68, 30}};
    p.fill(stroke(arm, 6), hex(0x3a3a52));
    p.fill(polygon(std::vector<Vec2>{{58, 30}, {86, 30}, {80, 42}, {64, 42}}), hex(0x3a3a52));
    p.fill(ellipse({72, 44}, 9, 5), hex(0xfff4c8));
    // The outline must come before the glow; otherwise the soft disc would count as part of the
    // lamp's shape. Blend::Behind then lays the light under the pixels already there.
    outlineAll(p, 1.6f, hex(0x14142a));
    // The light's glow, under the lamp and around it.
    p.fill(circle({72, 50}, 36, 30), hex(0xffd27a, 0.4f), 1, engine::Blend::Behind);
    return propSprite(6, 0, p);
}

ArtSprite cityHydrant() {
    Painter p(60, 80);
    p.fill(roundRect({14, 24, 32, 56}, 6), Paint::linear({14, 0}, {46, 0}, hex(0xf05a4a), hex(0xa02a2a)));
    // The rectangle ends at y 24, the ellipse's centre line, so only the upper half remains as a
    // dome resting on the body.
    p.fill(ellipse({30, 24}, 16, 12).intersect(roundRect({10, 8, 40, 16}, 0)), hex(0xd8443a));
    p.fill(roundRect({6, 40, 48, 10}, 4), hex(0xc03a32));
    p.fill(roundRect({8, 74, 44, 6}, 2), hex(0x8a2424));
    p.fill(circle({30, 10}, 4), hex(0xc03a32));
    p.fill(roundRect({18, 28, 5, 40}, 2), Color::white(0.25f));
    outlineAll(p, 1.6f, hex(0x3a0f14));
    return propSprite(6, 1, p);
}

ArtSprite cityCone() {
    Painter p(60, 76);
    Mask cone = polygon(std::vector<Vec2>{{24, 4}, {36, 4}, {50, 68}, {10, 68}});
    p.fill(cone, Paint::linear({10, 0}, {50, 0}, hex(0xffa040), hex(0xd05a1a)));
    // The bands are as wide as the canvas and get their slanted ends from the cone's mask, so they
    // still fit if the cone's outline changes.
    p.fill(roundRect({0, 24, 60, 10}, 0).intersect(cone), Color::white(0.9f));
    p.fill(roundRect({0, 46, 60, 10}, 0).intersect(cone), Color::white(0.9f));
    // Covers the cone's foot, which ends at y 68, with a plate from 66 to the bottom edge.
    p.fill(roundRect({4, 66, 52, 10}, 3), hex(0x3a3a4a));
    outlineAll(p, 1.6f, hex(0x3a1a0a));
    return propSprite(6, 2, p);
}

// --- World 7: caves. A lit cavern: warm rock, a shaft of daylight, glowing crystals.

ArtSprite cavesBackdrop() {
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x3a3048)}, {0.5f, hex(0x5a4a64)}, {1, hex(0x7a6478)}});
    // Lighter and darker patches of rock: large soft ovals, cheaper than noise over the
    // whole canvas.
    for (int i = 0; i < 6; ++i) {
        const auto u = static_cast<uint32_t>(i);
        // Separate seeds for x, y and radius. Radii run from 50 to 100 px, and odd and even
        // patches alternate between lighter and darker than the rock.
        Vec2 c{kSkyW * hash01(u, 111), kSkyH * hash01(u, 112)};
        float r = 50 + 50 * hash01(u, 113);
        p.fill(ellipse(c, r, r * 0.6f, 0, r * 0.5f), i % 2 ? hex(0x8a7088, 0.18f) : hex(0x221a2c, 0.2f));
    }
    // Daylight falling in from an opening in the roof: nested beams, each fainter and wider.
    for (float k : {1.f, 0.6f, 0.3f}) {
        // The spreads are 0, 24 and 42 px. The beams have the same strength and add up, so the
        // middle is lit three times and the outer margin once.
        const float spread = 60 * (1 - k);
        p.fill(polygon(std::vector<Vec2>{{262 - spread * 0.3f, 0},
                                         {318 + spread * 0.3f, 0},
                                         {410 + spread, 360},
                                         {250 - spread, 360}}),
               hex(0xd8f0ff, 0.09f), 1, engine::Blend::Add);
    }
    // The opening spans x 244 to 336 and covers the top of the widest beam, which runs from about
    // 249 to 331. Its upper half is off the canvas.
    p.fill(ellipse({290, 0}, 46, 16), hex(0xeaf8ff, 0.8f));
    // Far rock columns.
    for (float x : {70.f, 190.f, 470.f, 590.f}) {
        // The size comes from the column's own x, so moving a column also changes its width,
        // between 26 and 40 px.
        float w = 26 + 14 * hash01(static_cast<uint32_t>(x), 113);
        p.fill(polygon(std::vector<Vec2>{
                   {x - w * 0.35f, 0}, {x + w * 0.35f, 0}, {x + w * 0.5f, 360}, {x - w * 0.5f, 360}}),
               hex(0x6a5670, 0.55f));
    }
    // Miners' lanterns on two columns: warm light against the cold rock.
    for (Vec2 c : {Vec2{190, 150}, Vec2{470, 120}}) {
        // The lanterns' x values, 190 and 470, repeat those of two columns above; move them
        // together. The cord starts at y 0, and the roof painted later covers its upper end.
        p.fill(circle(c, 60, 60), hex(0xffa850, 0.22f), 1, engine::Blend::Add);
        p.fill(capsule({c.x, 0}, {c.x, c.y - 8}, 0.7f), hex(0x2a2030, 0.8f));
        p.fill(roundRect({c.x - 3, c.y - 5, 6, 8}, 2), hex(0xffd890, 0.85f));
        p.fill(roundRect({c.x - 4, c.y - 8, 8, 3}, 1), hex(0x2a2030));
    }
    // Stalactites hanging from the roof.
    std::vector<Vec2> roof{{-10, 0}};
    // Each step adds one spike 12 px wide and leaves 10 px of plain roof before the next. The roof
    // line waves between y 8 and 20 and the tips hang at 34 to 78, so a spike never turns upwards.
    for (float x = -10; x < kSkyW + 20; x += 22) {
        // x + 10 starts at 0, which keeps the cast from seeing a negative value.
        float len = 20 + 44 * hash01(static_cast<uint32_t>(x + 10), 115);
        roof.push_back({x + 5, 14 + 6 * std::sin(x / 40)});
        roof.push_back({x + 11, 14 + len});
        roof.push_back({x + 17, 14 + 6 * std::sin((x + 17) / 40)});
    }
    roof.push_back({kSkyW + 20, 0});
    p.fill(polygon(roof), Paint::linear({0, 0}, {0, 80}, hex(0x2a2236), hex(0x3f3450)));
    // Shared by the ledge and the stalagmites, so both follow one outline; the base of 286 must
    // also match in both calls.
    auto floor = [](float x) { return 10 * std::sin(x / 60 + 1) + 5 * std::sin(x / 19); };
    Mask ledge = polygon(ridge(kSkyW, kSkyH, 286, floor));
    p.fill(ledge, Paint::linear({0, 270}, {0, 360}, hex(0x5a4860), hex(0x453850)));
    // Stalagmites and crystals on the far floor.
    for (float x : {40.f, 120.f, 360.f, 540.f, 610.f}) {
        // Sinks the foot 4 px into the ledge. The floor's slope is at most 10 / 60 + 5 / 19, about
        // 0.43, or under 3.9 px over the 9 px to a corner, so neither corner hangs in the air.
        float y = on(286, floor, x) + 4, h = 24 + 30 * hash01(static_cast<uint32_t>(x), 117);
        p.fill(polygon(std::vector<Vec2>{{x - 9, y}, {x, y - h}, {x + 9, y}}), hex(0x4a3c56));
    }
    // The positions are set by hand and do not follow the floor function, so a change to the ledge
    // means checking them. glow colours the halo and core the crystal itself.
    struct Cluster {
        Vec2 at;
        uint32_t glow, core;
    };
    for (const Cluster& k :
         {Cluster{{160, 292}, 0x6ff2e8, 0x9ffcf4}, Cluster{{470, 296}, 0xd88aff, 0xf0c8ff},
          Cluster{{580, 290}, 0x6ff2e8, 0x9ffcf4}, Cluster{{300, 300}, 0xd88aff, 0xf0c8ff}}) {
        for (float a : {-25.f, 0.f, 20.f}) {
            // Each crystal is a thin triangle 6 px wide at the foot and 18 px long; only its tip
            // turns with the angle.
            Vec2 tip = k.at + engine::rotate({0, -18}, -a);
            Mask crystal = polygon(std::vector<Vec2>{k.at + Vec2{-3, 0}, tip, k.at + Vec2{3, 0}});
            // The additive halo goes first so that the solid core stays crisp on top of it.
            p.glow(crystal, 5, hex(k.glow, 0.7f), engine::Blend::Add);
            p.fill(crystal, hex(k.core));
        }
    }
    return backdropSprite(7, p);
}

// Grain goes on the body before the lines and stones, which therefore stay free of it; the top
// layer gets its own after its fill. A roughness of 0.4 limits the bumps to 1.6 px, for worn rock
// instead of grass.
ArtSprite cavesGround() {
    Painter p(kGroundW, kGroundH);
    GroundLayers g = groundLayers(18, 0.4f);
    p.fill(g.body, Paint::linear({0, 30}, {0, kGroundH}, hex(0x6a5466), hex(0x3a2e40)));
    p.grain(g.body, 0.18f, 3, 121);
    strata(p, {70, 110}, hex(0x1a1424, 0.3f));
    pebbles(p,
            {{40, 76, 9, 6, 0x8a7890},
             {120, 110, 11, 6, 0x7a6880},
             {200, 70, 7, 5, 0x9a88a0},
             {90, 140, 8, 5, 0x8a7890}},
            hex(0x100a18, 0.4f));
    p.dropShadow(g.top, {0, 3}, 2, hex(0x100a18, 0.45f));
    p.fill(g.top, Paint::linear({0, 8}, {0, 36}, hex(0xa8909a), hex(0x7a6478)));
    p.grain(g.top, 0.15f, 2, 123);
    surfaceLip(p, g.top, hex(0xffe8d0, 0.35f));
    return groundSprite(7, p);
}

ArtSprite cavesStalagmite() {
    Painter p(90, 170);
    Mask m =
        polygon(std::vector<Vec2>{{10, 170}, {30, 90}, {42, 20}, {48, 4}, {54, 30}, {66, 100}, {84, 170}});
    // In the tones of the cave's own rock, so it reads as the cave and not as a stone of
    // the level.
    p.fill(m, Paint::linear({10, 0}, {84, 0}, hex(0x76607a), hex(0x4a3a52)));
    p.grain(m, 0.2f, 3, 131, {1, 4});
    // The bands are wider than the upper part of the spire and are clipped to it, so their length
    // follows the outline.
    for (float y : {60.f, 110.f, 150.f}) p.fill(ellipse({48, y}, 30, 3).intersect(m), hex(0x2a2030, 0.25f));
    outlineAll(p, 1.4f, hex(0x3a2c44));
    return propSprite(7, 0, p);
}

ArtSprite cavesCrystals() {
    Painter p(110, 100);
    // x is the foot on the bottom edge, a the lean in degrees and h the length. Later shards are
    // painted over earlier ones, so the two short outer ones lie in front.
    struct Shard {
        float x, a, h;
    };
    for (const Shard& s :
         {Shard{40, -28, 60}, Shard{56, -4, 86}, Shard{72, 22, 58}, Shard{30, -50, 36}, Shard{86, 45, 34}}) {
        Vec2 base{s.x, 100}, tip = base + engine::rotate({0, -s.h}, -s.a);
        // Turned by the same angle as the shard, so its width is measured across its own axis and
        // not across the canvas.
        Vec2 side = engine::rotate({7, 0}, -s.a);
        // The shard narrows from 7 px either side of the axis at the foot to 2.8 px at the
        // shoulders, then closes in a point 4 px above them. The tallest, 86 px, reaches y 10 and
        // stays on the canvas.
        Mask m = polygon(std::vector<Vec2>{base - side, tip - side * 0.4f, tip + Vec2{0, -4},
                                           tip + side * 0.4f, base + side});
        p.fill(m, Paint::linear(base - side, base + side, hex(0xb8f4ff), hex(0x3aa0d8)));
        p.fill(polygon(std::vector<Vec2>{base - side * 0.2f, tip + Vec2{0, -4}, base + side * 0.3f})
                   .intersect(m),
               Color::white(0.35f));
    }
    outlineAll(p, 1.4f, hex(0x1a3a5a));
    p.glow(p.alpha(), 6, hex(0x6fdcff, 0.5f));
    return propSprite(7, 1, p);
}

ArtSprite cavesGlowcaps() {
    Painter p(90, 60);
    for (Vec2 c : {Vec2{24, 30}, Vec2{48, 18}, Vec2{68, 36}}) {
        // The radius, 10 to 14 px, hangs on the cap's x, so moving a cap also resizes it.
        float r = 10 + 4 * hash01(static_cast<uint32_t>(c.x), 141);
        p.fill(roundRect({c.x - 2.5f, c.y, 5, 60 - c.y}, 2), hex(0xc8d0e0));
        // Keeps the dome down to 2 px below its centre, which hides the top of the stem behind the
        // cap.
        Mask cap = ellipse(c, r, r * 0.55f).intersect(roundRect({c.x - r, c.y - r, 2 * r, r + 2}, 0));
        p.fill(cap, Paint::radial(c + Vec2{-3, -4}, r * 1.3f, hex(0xd8f6ff), hex(0x4a9ae0)));
    }
    outlineAll(p, 1.3f, hex(0x1a2a4a));
    p.glow(p.alpha(), 6, hex(0x8ad8ff, 0.5f));
    return propSprite(7, 2, p);
}

// --- World 8: volcano. Smoke and dark rock; the fire stays on the mountain and in thin
// cracks, away from the red and orange of balloons and bottles.

ArtSprite volcanoBackdrop() {
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x3f2a4a)}, {0.5f, hex(0x7a4a5e)}, {0.85f, hex(0xc47a6a)}, {1, hex(0xe8a07a)}}, 270);
    // The smoke plume, drifting right.
    for (int i = 0; i < 9; ++i) {
        // t runs from 0 to 1 along the plume. The drift grows with its square, so the smoke rises
        // almost straight at first: halfway up it has moved 37.5 px sideways, at the top 150,
        // while the puffs grow from 22 to 52 px and thin out.
        float t = static_cast<float>(i) / 8;
        Vec2 c{360 + 150 * t * t, 120 - 100 * t};
        float r = 22 + 30 * t;
        p.fill(circle(c, r, r * 0.5f), hex(0x5a4658, 0.5f - 0.25f * t));
    }
    // The mountain, its glowing crater and two lava runs.
    std::vector<Vec2> cone{{170, 300}, {330, 140}, {392, 140}, {560, 300}};
    // Painted after the smoke, so the mountain hides the lowest puff where it reaches below the
    // crater's rim at y 140.
    Mask mountain = polygon(cone);
    p.fill(mountain, Paint::linear({0, 140}, {0, 300}, hex(0x5a3e4a), hex(0x3f2c3c)));
    // Darkens the right flank from the crater's middle outwards, which leaves the left side as the
    // lit one.
    p.fill(polygon(std::vector<Vec2>{{362, 140}, {392, 140}, {560, 300}, {430, 300}}).intersect(mountain),
           hex(0x2a1a2a, 0.35f));
    p.glow(ellipse({361, 140}, 32, 6), 10, hex(0xffa040, 0.55f), engine::Blend::Add);
    p.fill(ellipse({361, 141}, 30, 5), hex(0xffd070));
    // Both runs start at y 142, inside the bright crater, so no gap shows between the pool and the
    // lava.
    for (const auto& run : {std::vector<Vec2>{{352, 142}, {340, 180}, {326, 214}, {300, 262}},
                            std::vector<Vec2>{{372, 142}, {386, 186}, {404, 230}}}) {
        p.glow(stroke(run, 4), 4, hex(0xff7a2a, 0.6f), engine::Blend::Add);
        p.fill(stroke(run, 3), hex(0xffb050));
    }
    // Drawn over the lava as well, so the lower ends of the runs fade with the mountain's foot;
    // the hills come afterwards and stay clear.
    haze(p, 220, 300, hex(0xe89a7a, 0.35f));
    auto hills = [](float x) { return 14 * std::sin(x / 75 + 0.8f) + 6 * std::sin(x / 26 + 2); };
    p.fill(polygon(ridge(kSkyW, kSkyH, 296, hills)),
           Paint::linear({0, 280}, {0, 360}, hex(0x4a3440), hex(0x33242f)));
    // Embers about the plume, above where the pieces usually stand.
    glowDots(p, {300, 30, 220, 100}, 14, 151, hex(0xffb060, 0.9f), 1.1f);
    return backdropSprite(8, p);
}

ArtSprite volcanoGround() {
    Painter p(kGroundW, kGroundH);
    GroundLayers g = groundLayers(18, 0.5f);
    p.fill(g.body, Paint::linear({0, 30}, {0, kGroundH}, hex(0x4a3a44), hex(0x251c26)));
    p.grain(g.body, 0.2f, 3, 161);
    // The cracks keep away from both sides of the tile, so unlike pebbles they need no copies
    // across the seam. They start at y 52 or lower, below the deepest reach of the top layer's
    // foot at about 42.
    const std::vector<Vec2> cracks[] = {{{20, 60}, {36, 78}, {30, 100}, {44, 124}},
                                        {{130, 52}, {120, 80}, {136, 104}},
                                        {{200, 90}, {214, 112}, {206, 140}}};
    for (const auto& c : cracks) {
        p.glow(stroke(c, 2.5f), 3, hex(0xff7a2a, 0.7f), engine::Blend::Add);
        p.fill(stroke(c, 2), hex(0xffb050));
    }
    // From here on the surface layer covers the body, so work on the body has to be finished
    // first.
    p.dropShadow(g.top, {0, 3}, 2, hex(0x0a0508, 0.5f));
    p.fill(g.top, Paint::linear({0, 8}, {0, 36}, hex(0x7a6a72), hex(0x4a3c48)));
    p.grain(g.top, 0.18f, 2, 163);
    surfaceLip(p, g.top, hex(0xffc8a0, 0.3f));
    return groundSprite(8, p);
}

ArtSprite volcanoDeadTree() {
    Painter p(150, 200);
    const Vec2 trunk[] = {{70, 200}, {72, 140}, {66, 90}, {74, 40}};
    p.fill(stroke(trunk, 14), hex(0x3a2a30));
    // The last branch starts at (40, 92), the middle point of the first one, and makes it fork;
    // the others start on or inside the 14 px trunk.
    const std::vector<Vec2> branches[] = {{{70, 120}, {40, 92}, {22, 86}},
                                          {{68, 96}, {104, 66}, {124, 62}},
                                          {{72, 60}, {52, 30}, {48, 14}},
                                          {{74, 50}, {96, 26}},
                                          {{40, 92}, {30, 66}}};
    for (const auto& b : branches) p.fill(stroke(b, 6), hex(0x3a2a30));
    // Recolours the whole silhouette in one go. The strokes before it serve mainly to build the
    // shape, and a single gradient over trunk and branches hides the joints between them.
    p.fill(p.alpha(), Paint::linear({50, 0}, {100, 0}, hex(0x6a5058), hex(0x2f2228)));
    outlineAll(p, 1.6f, hex(0x140a10));
    return propSprite(8, 0, p);
}

ArtSprite volcanoVent() {
    Painter p(110, 130);
    for (int i = 0; i < 5; ++i) {
        // From first to last puff the smoke moves 10 px right and 56 px up, widens from 12 to 22
        // px and fades from 0.55 to 0.25.
        float t = static_cast<float>(i) / 4;
        p.fill(circle({55 + 10 * t, 70 - 56 * t}, 12 + 10 * t, 8 + 6 * t), hex(0x8a7a84, 0.55f - 0.3f * t));
    }
    Mask rock = polygon(std::vector<Vec2>{{6, 130}, {20, 96}, {44, 80}, {66, 80}, {92, 100}, {104, 130}});
    // The rock follows the smoke and hides the bottom of the first puff, which reaches y 82 while
    // the rim is at 80.
    p.fill(rock, Paint::linear({0, 80}, {0, 130}, hex(0x5a4a52), hex(0x2f2430)));
    p.glow(ellipse({55, 82}, 12, 3), 5, hex(0xff8a2a, 0.8f), engine::Blend::Add);
    p.fill(ellipse({55, 82}, 10, 2.5f), hex(0xffc060));
    // Clipped to the rock so that the crack cannot spill past its outline if either shape is
    // changed.
    p.fill(stroke(std::vector<Vec2>{{55, 84}, {48, 104}, {58, 126}}, 2).intersect(rock), hex(0xff9a40));
    return propSprite(8, 1, p);
}

ArtSprite volcanoObsidian() {
    Painter p(100, 80);
    for (const auto& s :
         {std::vector<Vec2>{{10, 80}, {26, 30}, {40, 80}}, std::vector<Vec2>{{30, 80}, {52, 8}, {70, 80}},
          std::vector<Vec2>{{60, 80}, {78, 40}, {92, 80}}}) {
        // Each outline must list left foot, tip and right foot in this order, because the gradient
        // and the facet below index the points directly.
        Mask m = polygon(s);
        p.fill(m, Paint::linear(s[0], s[2], hex(0x4a3a5a), hex(0x1f1828)));
        // The light facet runs from 6 px inside the left foot to the tip and down to the middle of
        // the base: (16, 80), (26, 30), (25, 80) for the first shard.
        p.fill(polygon(std::vector<Vec2>{s[0] + Vec2{6, 0}, s[1], (s[0] + s[2]) * 0.5f}).intersect(m),
               hex(0xb8a0d0, 0.35f));
    }
    outlineAll(p, 1.4f, hex(0x0f0a14));
    return propSprite(8, 2, p);
}

}  // namespace

// Appends twenty sprites, five for each world, and leaves what is already in out untouched. The
// world number and prop index that select a sprite's name are fixed inside each function, so
// reordering this list changes the order in out but not the names.
void paintDimWorlds(std::vector<ArtSprite>& out) {
    // Each world in turn: backdrop, ground, props.
    paintInOrder(out, {
                          forestBackdrop,  forestGround,  forestFern,      forestMushrooms, forestReeds,
                          cityBackdrop,    cityGround,    cityLamp,        cityHydrant,     cityCone,
                          cavesBackdrop,   cavesGround,   cavesStalagmite, cavesCrystals,   cavesGlowcaps,
                          volcanoBackdrop, volcanoGround, volcanoDeadTree, volcanoVent,     volcanoObsidian,
                      });
}

}  // namespace game::artparts
