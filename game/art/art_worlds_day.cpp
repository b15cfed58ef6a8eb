// The four daylight worlds: meadow, beach, desert and snow (worlds 1 to 4). Bright skies
// over pale distance; the pieces' wood, glass and stone are darker and more saturated
// than anything behind them.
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

// --- Shared plants.

// A leafy crown of overlapping balls, lit from the top left.
Mask crown(Vec2 c, float r, uint32_t seed, int balls = 7) {
    // Takes hash01 as 0 to 1: a ball's centre then sits at most 0.6 r from c, inside this 0.7 r
    // core, so every ball joins the core and the mask has no loose pieces. The furthest reach is
    // 0.6 r + 0.5 r = 1.1 r sideways, which a caller's canvas has to allow for.
    Mask m = circle(c, r * 0.7f);
    for (int i = 0; i < balls; ++i) {
        const auto u = static_cast<uint32_t>(i);
        // The random part moves a ball by at most half a step, so the balls keep their order
        // around the crown and can't all bunch on one side.
        float a = kTau * (static_cast<float>(i) + hash01(u, seed) * 0.5f) / static_cast<float>(balls);
        // The offsets 40 here and 80 below give distance and radius their own hash inputs. With
        // more than 40 balls the ranges would overlap and those values would start to repeat.
        float d = r * (0.35f + 0.25f * hash01(u + 40, seed));
        m.unite(circle(c + Vec2{std::cos(a) * d, std::sin(a) * d * 0.8f},
                       r * (0.38f + 0.12f * hash01(u + 80, seed))));
    }
    return m;
}

// The mask gives the shape, while c and r only place the shading. Callers may therefore pass a
// slightly different centre and radius from those the crown was built with, usually a few pixels
// higher so the light sits near the top.
void paintCrown(Painter& p, const Mask& m, Vec2 c, float r, Color light, Color dark) {
    // The wider mask goes down first and the crown covers its middle, leaving a 2 px rim. In the
    // other order the outline colour would hide the crown.
    p.fill(m.dilated(2), outlineOf(dark));
    p.fill(m, Paint::linear(c + Vec2{-r * 0.4f, -r}, c + Vec2{r * 0.3f, r}, light, dark));
    p.grain(m, 0.18f, 3, 17);
    p.fill(ellipse(c + Vec2{-r * 0.3f, -r * 0.45f}, r * 0.35f, r * 0.2f, -20, r * 0.2f).intersect(m),
           Color::white(0.22f));
}

// --- World 1: meadow.

// Tree on the middle hills: a trunk and a round crown, s = 1 is 24 px tall.
void hillTree(Painter& p, float x, float y, float s) {
    // y is the ground line. The trunk runs from 8 s above it to 3 s below, so its foot is set into
    // the slope and shows no gap where the hill falls away.
    p.fill(roundRect({x - 1.5f * s, y - 8 * s, 3 * s, 11 * s}, 1), hex(0x6b4423));
    Mask c = circle({x, y - 15 * s}, 8.5f * s)
                 .unite(circle({x - 5 * s, y - 10 * s}, 6 * s))
                 .unite(circle({x + 5 * s, y - 10 * s}, 6 * s));
    // The crown's top is at 15 s + 8.5 s = 23.5 s above y, so the gradient from 24 s to 4 s spans
    // its whole height at any scale.
    p.fill(c, Paint::linear({0, y - 24 * s}, {0, y - 4 * s}, hex(0x5fc04e), hex(0x2f8a3a)));
    p.fill(circle({x - 3 * s, y - 18 * s}, 3 * s, 2.5f * s), Color::white(0.25f));
}

// Painted strictly back to front: sky, sun, clouds, then three rows of hills. Each opaque row
// hides the lower part of the one before, so moving a fill changes what covers what.
ArtSprite meadowBackdrop() {
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x2f9cf0)}, {0.6f, hex(0x86cffb)}, {1, hex(0xd8f3ff)}}, 280);
    glowDisc(p, {530, 60}, 31, hex(0xfffbe0), hex(0xffd64a), hex(0xfff7c8, 0.75f), 130);
    // One cloud: its centre, its scale and its opacity. The opacity also multiplies the shade, so
    // a fainter cloud gets a fainter shadow, such as 0.18 * 0.55 = 0.099 for the last.
    struct Puff {
        Vec2 at;
        float s, a;
    };
    for (const Puff& c :
         {Puff{{125, 70}, 1.1f, 0.95f}, Puff{{350, 45}, 0.75f, 0.85f}, Puff{{450, 125}, 0.6f, 0.7f},
          Puff{{60, 165}, 0.55f, 0.65f}, Puff{{260, 150}, 0.45f, 0.55f}})
        cloud(p, c.at, c.s, Color::white(c.a), hex(0xd3e8fa, c.a), hex(0x3a78b8, 0.18f * c.a));
    // Two sines of unrelated wavelength, about 534 and 198 px, keep the outline from visibly
    // repeating. Their sum stays within 34 px, so around base 215 the ridge lies between 181 and
    // 249, which is why the gradient can start at 180.
    auto far = [](float x) { return 23 * std::sin(x / 85 + 0.6f) + 11 * std::sin(x / 31.5f + 2); };
    p.fill(polygon(ridge(kSkyW, kSkyH, 215, far)),
           Paint::linear({0, 180}, {0, 320}, hex(0xa8dcd0), hex(0x86c9b8)));
    auto mid = [](float x) { return 20 * std::sin(x / 105 + 2.2f) + 8 * std::sin(x / 45 + 0.4f); };
    Mask midHills = polygon(ridge(kSkyW, kSkyH, 260, mid));
    // The same hills moved up 3 px and drawn first show only as a thin dark line along the crest,
    // which parts this row from the paler one behind.
    p.fill(midHills.shifted(0, -3), hex(0x2d6a4a, 0.15f));
    p.fill(midHills, Paint::linear({0, 235}, {0, 360}, hex(0x8fdc6e), hex(0x4fa845)));
    // The trees stand on the ridge only because on() is given the same base 260 and the same
    // function as the mask above; change one and the other must follow. The size comes from x
    // itself: 45 * 0.74 = 33.3 leaves 0.3, so that tree is 0.8 + 0.4 * 0.3 = 0.92 in scale.
    for (float x : {45.f, 70.f, 210.f, 227.f, 380.f, 505.f, 525.f, 600.f})
        hillTree(p, x, on(260, mid, x), 0.8f + 0.4f * std::fmod(x * 0.74f, 1.f));
    auto nearHills = [](float x) { return 13 * std::sin(x / 80 + 4) + 6 * std::sin(x / 27.5f + 1); };
    Mask nearMask = polygon(ridge(kSkyW, kSkyH, 305, nearHills));
    p.fill(nearMask.shifted(0, -2), hex(0x1f5a2a, 0.2f));
    p.fill(nearMask, Paint::linear({0, 290}, {0, 360}, hex(0x6fcc52), hex(0x3c9a3a)));
    haze(p, 190, 260, Color::white(0.18f));
    return backdropSprite(1, p);
}

ArtSprite meadowGround() {
    Painter p(kGroundW, kGroundH);
    GroundLayers g = groundLayers(26, 1);
    // The ground is built from the inside out: body, strata and pebbles first, then the top layer
    // over them, so nothing buried can show on the grass.
    p.fill(g.body, Paint::linear({0, 30}, {0, kGroundH}, hex(0xc88a52), hex(0x7d4b27)));
    strata(p, {78, 118}, hex(0x6b3d1f, 0.25f));
    pebbles(p,
            {{30, 64, 9, 6, 0xe0b27c},
             {96, 98, 12, 7, 0xa8713f},
             {170, 70, 7, 5, 0xe8c08c},
             {220, 130, 11, 7, 0xa8713f},
             {60, 140, 8, 5, 0xe0b27c},
             {140, 136, 6, 4, 0xd9a878},
             {250, 90, 8, 5, 0xe0b27c},
             {120, 60, 5, 3.5f, 0x8e5a30}},
            hex(0x5a3318, 0.35f));
    // The shadow must come before the top layer's own fill: it falls on the body below, and the
    // fill then covers the part that lies under the grass.
    p.dropShadow(g.top, {0, 4}, 2.5f, hex(0x3a220c, 0.45f));
    p.fill(g.top, Paint::linear({0, 8}, {0, 46}, hex(0x9be85a), hex(0x4aa92f)));
    surfaceLip(p, g.top, Color{1, 1, 0.85f, 0.45f});
    // Soft light tufts, clipped to the top layer so that none spills onto the soil or above the
    // surface.
    for (float x = 8; x < kGroundW; x += 32)
        p.fill(ellipse({x, 28 + tileWave(x, 3, 1, 2)}, 6, 2.5f, 0, 2).intersect(g.top), hex(0xc8ff8a, 0.5f));
    return groundSprite(1, p);
}

// A round bush, darker and bluer than the grass so green bottles stand out in front.
ArtSprite meadowBush() {
    Painter p(132, 84);
    // The rounded box runs down to the canvas edge at 52 + 32 = 84 and gives the round crown a
    // broad, level foot to stand on.
    Mask m = crown({66, 50}, 34, 3, 8).unite(roundRect({20, 52, 92, 32}, 14));
    paintCrown(p, m, {66, 46}, 36, hex(0x5fae5a), hex(0x2e6e45));
    for (Vec2 f : {Vec2{40, 40}, Vec2{78, 30}, Vec2{96, 56}, Vec2{56, 62}}) {
        p.fill(circle(f, 3.4f), hex(0xfff6f0));
        p.fill(circle(f, 1.4f), hex(0xffc640));
    }
    return propSprite(1, 0, p);
}

ArtSprite meadowFlowers() {
    Painter p(120, 96);
    // Stems are 16 px apart with up to 6 px of jitter, so neighbours stay at least 10 px apart.
    // Heads sit between 26 and 66 px from the top, given hash01 in 0 to 1.
    for (int i = 0; i < 7; ++i) {
        const auto u = static_cast<uint32_t>(i);
        float x = 12 + 16 * static_cast<float>(i) + 6 * hash01(u, 5), top = 26 + 40 * hash01(u, 6);
        // The middle point is pushed sideways by at most 3 px, using the sine of x as a cheap
        // fixed variation, while foot and head stay on the same vertical.
        const Vec2 stem[] = {{x, 96}, {x + 3 * std::sin(x), (96 + top) / 2}, {x, top}};
        p.fill(stroke(stem, 3), hex(0x3f8f3a));
        p.fill(ellipse({x + 5, (96 + top) / 2 + 8}, 6, 2.5f, -30), hex(0x4fa845));
        const uint32_t petals[] = {0xffffff, 0xffd84a, 0xff9ad0, 0xb9a8ff};
        // Seven flowers over four colours: the first three colours come up twice and the last
        // once.
        const Color petal = hex(petals[i % 4]);
        // The position needs the angle in radians and the ellipse's tilt needs it in degrees, so
        // both a and k * 60 are worked out from k. They have to stay the same angle for each petal
        // to point away from the centre.
        for (int k = 0; k < 6; ++k) {
            float a = kTau * static_cast<float>(k) / 6;
            p.fill(ellipse({x + 6 * std::cos(a), top + 6 * std::sin(a)}, 4.5f, 3, static_cast<float>(k) * 60),
                   petal);
        }
        p.fill(circle({x, top}, 3.2f), hex(0xf0a020));
    }
    outlineAll(p, 1.5f, hex(0x2a4a2a, 0.8f));
    return propSprite(1, 1, p);
}

ArtSprite meadowTree() {
    Painter p(150, 220);
    const Vec2 trunk[] = {{75, 220}, {73, 160}, {77, 110}};
    // The trunk is stroked twice, first 2 px wider in the dark colour, which leaves a rim on both
    // sides.
    p.fill(stroke(trunk, 16).dilated(2), hex(0x3d2614));
    p.fill(stroke(trunk, 16), Paint::linear({66, 0}, {86, 0}, hex(0x8e6240), hex(0x5a3a20)));
    // The branch ends at {108, 96}, about 38 px from the crown's centre and so within its 43 px
    // core. The crown, painted afterwards, hides that end and the trunk's top.
    const Vec2 branch[] = {{76, 140}, {98, 118}, {108, 96}};
    p.fill(stroke(branch, 7), hex(0x6b4528));
    Mask m = crown({75, 78}, 62, 11, 9);
    paintCrown(p, m, {75, 72}, 64, hex(0x6cbf5c), hex(0x2f7444));
    return propSprite(1, 2, p);
}

// --- World 2: beach.

ArtSprite beachBackdrop() {
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x1e9ee0)}, {0.55f, hex(0x7fd3f4)}, {1, hex(0xd6f6fb)}}, 215);
    glowDisc(p, {110, 62}, 28, hex(0xfffde8), hex(0xffe27a), hex(0xfff6c0, 0.7f), 120);
    for (Vec2 c : {Vec2{300, 58}, Vec2{520, 96}, Vec2{420, 30}})
        cloud(p, c, 0.55f, Color::white(0.8f), hex(0xd9f0fa, 0.8f), hex(0x3a88b8, 0.12f));
    // Sea: deep at the horizon, turquoise towards the shore, with sun glints.
    p.fill(
        roundRect({0, 205, float(kSkyW), 155}, 0),
        Paint::linear({0, 205}, {0, 290}, {{0, hex(0x1f7fb8)}, {0.5f, hex(0x2fb3c9)}, {1, hex(0x6fe0d6)}}));
    // Glints lie between y 210 and 280, below the sea's upper edge at 205 and above the highest
    // dune at 300 - 15 = 285. Fixed hash seeds put them in the same places on every run.
    for (int i = 0; i < 40; ++i) {
        const auto u = static_cast<uint32_t>(i);
        float y = 210 + 70 * hash01(u, 21), x = kSkyW * hash01(u, 22), w = 6 + 14 * hash01(u, 23);
        p.fill(capsule({x, y}, {x + w, y}, 0.9f), Color::white(0.35f + 0.3f * hash01(u, 24)));
    }
    // An island on the horizon with two palms, and a sail.
    Mask island = ellipse({470, 207}, 62, 9).intersect(roundRect({400, 190, 140, 17}, 0));
    p.fill(island, hex(0x4f9a8a));
    for (float x : {452.f, 478.f}) {
        const Vec2 trunk[] = {{x, 206}, {x + 2, 192}, {x + 5, 182}};
        p.fill(stroke(trunk, 2), hex(0x3f7a6c));
        // Each frond's centre is moved out by 8, its own half length, so its inner end meets the
        // trunk's top. The angle is negated for rotate but not for ellipse; the two signs must
        // stay opposite or offset and tilt no longer agree.
        for (float a : {-150.f, -110.f, -60.f, -20.f, 20.f})
            p.fill(ellipse(Vec2{x + 5, 182} + engine::rotate({8, 0}, -a), 8, 1.8f, a), hex(0x3f7a6c));
    }
    p.fill(polygon(std::vector<Vec2>{{236, 202}, {236, 176}, {252, 201}}), Color::white(0.9f));
    p.fill(roundRect({228, 202, 30, 4}, 2), hex(0x3a5a7a));
    haze(p, 190, 215, Color::white(0.3f));
    // Dunes and the wet sand line.
    auto dune = [](float x) { return 10 * std::sin(x / 70 + 1) + 5 * std::sin(x / 23 + 0.5f); };
    Mask sand = polygon(ridge(kSkyW, kSkyH, 300, dune));
    // The widened white mask is covered by the sand except for its outer 3 px, which stays as a
    // foam line along the shore.
    p.fill(sand.dilated(3), hex(0xffffff, 0.8f));
    p.fill(sand, Paint::linear({0, 285}, {0, 360}, hex(0xfbe7b4), hex(0xe9c98a)));
    // Each tuft is four strokes fanned from one root, set 4 px below the dune's edge so it grows
    // out of sand and not out of the water line.
    for (float x : {40.f, 150.f, 330.f, 560.f}) {
        float y = on(300, dune, x) + 4;
        for (float a : {-30.f, -12.f, 6.f, 22.f})
            p.fill(stroke(std::vector<Vec2>{{x, y}, Vec2{x, y} + engine::rotate({0, -16}, -a)}, 2),
                   hex(0x9aa85a));
    }
    return backdropSprite(2, p);
}

ArtSprite beachGround() {
    Painter p(kGroundW, kGroundH);
    GroundLayers g = groundLayers(22, 0);
    p.fill(g.body, Paint::linear({0, 30}, {0, kGroundH}, hex(0xe2b878), hex(0xb0824a)));
    strata(p, {70, 112}, hex(0x8a6030, 0.2f));
    pebbles(p,
            {{40, 70, 6, 4, 0xf6f0e4},
             {120, 104, 8, 5, 0xd9c8b0},
             {200, 78, 5, 3.5f, 0xffd8c8},
             {228, 132, 7, 4, 0xf6f0e4},
             {80, 138, 6, 4, 0xe8d0b8}},
            hex(0x6a4a20, 0.3f));
    // A shell and a starfish in the body.
    p.fill(ellipse({160, 120}, 9, 6), Paint::linear({0, 114}, {0, 126}, hex(0xfff0e6), hex(0xf0b8a0)));
    // The ribs fan out downwards because the lower offset is 1.4 times the upper: the one at -5
    // starts at x 155 and ends at x 153.
    for (float dx : {-5.f, -2.f, 1.f, 4.f})
        p.fill(capsule({160 + dx, 116}, {160 + dx * 1.4f, 125}, 0.6f), hex(0xc88070, 0.7f));
    p.fill(polygon(engine::starPoints({60, 100}, 9, 4, 5, -90)), hex(0xff8a5a));
    p.dropShadow(g.top, {0, 3}, 2, hex(0x7a5020, 0.35f));
    p.fill(g.top, Paint::linear({0, 8}, {0, 40}, hex(0xfff2c8), hex(0xf0d090)));
    // Grain goes on after the fill but before the lip, so the bright edge stays smooth.
    p.grain(g.top, 0.12f, 1.5f, 31);
    surfaceLip(p, g.top, Color::white(0.6f));
    return groundSprite(2, p);
}

ArtSprite beachPalm() {
    Painter p(170, 250);
    // The trunk is a curve from root to top, turned into a band that narrows from 18 to 11. The
    // point list is kept because the bark rings below are placed on it.
    std::vector<Vec2> trunk = engine::cubicCurve({70, 250}, {72, 180}, {90, 120}, {104, 66}, 24);
    Mask t = polygon(taperedBand(trunk, 18, 11));
    p.fill(t.dilated(2), hex(0x4a3018));
    p.fill(t, Paint::linear({60, 0}, {110, 0}, hex(0xc9a070), hex(0x8a6438)));
    // Every third curve point gets a slightly slanted ring. The strokes are 16 px long at any
    // height, and clipping them to the trunk fits them to its taper.
    for (size_t i = 2; i < trunk.size(); i += 3)
        p.fill(capsule(trunk[i] + Vec2{-8, 0}, trunk[i] + Vec2{8, -2}, 1).intersect(t), hex(0x6a4a28, 0.8f));
    // Two pixels above the trunk's end at y 66, so the fronds' roots and the nuts cover the cut.
    const Vec2 top{104, 64};
    // Each frond arches and then droops, since its control point is raised by 14 and its tip
    // lowered by 24. At 0 degrees the control point would be {144, 50} and the tip {170, 88}.
    // Fronds later in the list lie over earlier ones.
    for (float a : {-170.f, -140.f, -105.f, -70.f, -35.f, -8.f, 18.f}) {
        Vec2 tip = top + engine::rotate({66, 0}, -a) + Vec2{0, 24};
        std::vector<Vec2> frond =
            engine::quadCurve(top, top + engine::rotate({40, 0}, -a) + Vec2{0, -14}, tip, 16);
        Mask leaf = polygon(taperedBand(frond, 14, 2));
        p.fill(leaf.dilated(1.5f), hex(0x1f4a2a));
        p.fill(leaf, Paint::linear(top, tip, hex(0x5cbf5a), hex(0x2f8040)));
        p.fill(stroke(frond, 1.4f), hex(0x2a6a34, 0.8f));
    }
    for (Vec2 c : {Vec2{98, 72}, Vec2{108, 74}, Vec2{103, 80}})
        p.fill(circle(c, 5.5f), Paint::radial(c - Vec2{2, 2}, 7, hex(0x9a7a4a), hex(0x4a3418)));
    return propSprite(2, 0, p);
}

ArtSprite beachUmbrella() {
    Painter p(170, 190);
    // The pole goes first so the canopy hides its upper end: at the centre the canopy spans y 29
    // to 56, and the pole starts at 40.
    p.fill(capsule({85, 40}, {85, 190}, 3), hex(0x5a6472));
    // The curve doesn't reach its control point at y -10; halfway along it is at 68 / 2 - 10 / 2 =
    // 29, the real top of the canopy.
    std::vector<Vec2> canopy = engine::quadCurve({8, 68}, {85, -10}, {162, 68}, 24);
    // This extra point, 12 px above the two rims, closes the outline with a raised underside, so
    // the canopy looks hollow and not like a filled dome.
    canopy.push_back({85, 56});
    Mask m = polygon(canopy);
    p.fill(m.dilated(2), hex(0x1f4a5a));
    // Six wedges share one apex, and 6 * 25.7 = 154.2 takes them from the left rim at 8 to the
    // right rim at 162. They reach down past the rim, to y 70, and the intersection trims them to
    // the canopy's curved underside.
    for (int k = 0; k < 6; ++k) {
        float x0 = 8 + 25.7f * static_cast<float>(k);
        Mask slice = polygon(std::vector<Vec2>{{85, 10}, {x0, 70}, {x0 + 25.7f, 70}}).intersect(m);
        p.fill(slice, k % 2 ? Color::white() : hex(0x2fb6c0));
    }
    // One translucent gradient over all the wedges, light above and dark below, makes the flat
    // stripes read as a single curved surface.
    p.fill(m, Paint::linear({0, 10}, {0, 70}, Color::white(0.2f), Color{0, 0.1f, 0.2f, 0.15f}));
    p.fill(circle({85, 22}, 4), hex(0x1f4a5a));
    return propSprite(2, 1, p);
}

ArtSprite beachGrass() {
    Painter p(110, 70);
    for (int i = 0; i < 11; ++i) {
        const auto u = static_cast<uint32_t>(i);
        float x = 14 + 8 * static_cast<float>(i), lean = -18 + 36 * hash01(u, 41),
              h = 34 + 30 * hash01(u, 42);
        // The control point has 60 percent of the height but only 30 percent of the lean, so a
        // blade rises nearly upright and bends towards its tip.
        std::vector<Vec2> blade =
            engine::quadCurve({x, 70}, {x + lean * 0.3f, 70 - h * 0.6f}, {x + lean, 70 - h}, 10);
        p.fill(polygon(taperedBand(blade, 4, 0.8f)), i % 2 ? hex(0x9aa85a) : hex(0x7f9048));
    }
    outlineAll(p, 1.2f, hex(0x4a5a2a, 0.8f));
    return propSprite(2, 2, p);
}

// --- World 3: desert. Pale, pinkish sand, so the orange wood of shelves and slingshot
// keeps its edge.

ArtSprite desertBackdrop() {
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x5fb0e6)}, {0.5f, hex(0xb9dcec)}, {0.8f, hex(0xfbe6c0)}, {1, hex(0xffeccb)}}, 240);
    glowDisc(p, {470, 58}, 24, hex(0xffffff), hex(0xfff0b0), hex(0xfff4d0, 0.8f), 150);
    // Mesas: flat tops, steep sides, paler with distance.
    auto mesa = [](float x, float x0, float x1, float top, float base) {
        // The result is an offset from the ridge's base line, where smaller is higher. The sides
        // are 10 px ramps outside x0 and x1: for the mesa from 60 to 150 with top -48, x = 55
        // gives -48 * 5 / 10 = -24. The early return keeps both ramp formulas from running beyond
        // their ends.
        float rise = 10;
        if (x < x0 - rise || x > x1 + rise) return base;
        if (x < x0) return base + (top - base) * (x - x0 + rise) / rise;
        if (x > x1) return top + (base - top) * (x - x1) / rise;
        return top;
    };
    auto far = [&](float x) {
        // The minimum picks the higher of the two mesas, and away from both it is 0, the plain.
        // The small sine roughens tops and plain alike.
        return std::min(mesa(x, 60, 150, -48, 0), mesa(x, 380, 420, -30, 0)) + 3 * std::sin(x / 19);
    };
    p.fill(polygon(ridge(kSkyW, kSkyH, 232, far, 2)),
           Paint::linear({0, 180}, {0, 260}, hex(0xe8b49a), hex(0xdca58a)));
    auto nearMesa = [&](float x) { return mesa(x, 500, 590, -62, 0) + 2 * std::sin(x / 11); };
    Mask butte = polygon(ridge(kSkyW, kSkyH, 250, nearMesa, 2));
    p.fill(butte, Paint::linear({0, 180}, {0, 260}, hex(0xd9906c), hex(0xc47c5c)));
    // The bands are wider than the butte, which runs from 490 to 600 at its foot, and get their
    // ends from the intersection. A change to the mesa's sides needs no change here.
    p.fill(roundRect({490, 200, 120, 3}, 1).intersect(butte), hex(0xffffff, 0.2f));
    p.fill(roundRect({490, 222, 120, 2}, 1).intersect(butte), hex(0x8a4a3a, 0.2f));
    // The haze comes after the mesas and before the dunes, so only the distance is veiled.
    haze(p, 200, 262, hex(0xfff0d8, 0.5f));
    // Used three times: for the dune mask, for its shade, and for the height of the cacti. The
    // shade reads it 14 px further on and sits 10 px lower in all, so it leaves a lit strip of
    // changing width along each crest.
    auto dunes = [](float x) { return 12 * std::sin(x / 90 + 0.3f) + 6 * std::sin(x / 37 + 1.7f); };
    Mask mid = polygon(ridge(kSkyW, kSkyH, 270, dunes));
    p.fill(mid, Paint::linear({0, 255}, {0, 360}, hex(0xf6d8a4), hex(0xe6bc84)));
    // The dunes' lee sides in soft lavender shade.
    p.fill(polygon(ridge(kSkyW, kSkyH, 276, [&](float x) { return dunes(x + 14) + 4; })).intersect(mid),
           hex(0xb88aa0, 0.18f));
    for (float x : {120.f, 300.f, 585.f}) {
        // The scale, 0.6 to 0.9, is hashed from the cactus's own x, so adding or reordering
        // entries leaves the others as they were.
        float y = on(270, dunes, x) + 2, s = 0.6f + 0.3f * hash01(static_cast<uint32_t>(x), 3);
        p.fill(capsule({x, y}, {x, y - 22 * s}, 2.6f * s), hex(0x7a9a6a));
        p.fill(capsule({x - 7 * s, y - 10 * s}, {x - 7 * s, y - 16 * s}, 1.8f * s)
                   .unite(capsule({x - 7 * s, y - 10 * s}, {x, y - 10 * s}, 1.8f * s)),
               hex(0x7a9a6a));
    }
    auto nearDunes = [](float x) { return 9 * std::sin(x / 60 + 2.4f) + 4 * std::sin(x / 21); };
    p.fill(polygon(ridge(kSkyW, kSkyH, 312, nearDunes)),
           Paint::linear({0, 300}, {0, 360}, hex(0xfbe2b0), hex(0xefc890)));
    return backdropSprite(3, p);
}

ArtSprite desertGround() {
    Painter p(kGroundW, kGroundH);
    GroundLayers g = groundLayers(20, 0);
    p.fill(g.body, Paint::linear({0, 30}, {0, kGroundH}, hex(0xc07a56), hex(0x7e4434)));
    strata(p, {64, 96, 130}, hex(0x5a2a20, 0.25f), 2.5f);
    // Dry cracks in the clay.
    const std::vector<Vec2> cracks[] = {{{30, 50}, {42, 66}, {38, 82}},
                                        {{150, 56}, {140, 76}, {152, 90}, {146, 110}},
                                        {{220, 90}, {232, 104}, {226, 124}}};
    for (const auto& c : cracks) p.fill(stroke(c, 1.6f), hex(0x6a3a24, 0.6f));
    pebbles(p, {{90, 80, 8, 5, 0xe8c0a0}, {190, 128, 10, 6, 0xc89070}, {60, 130, 6, 4, 0xf0d0b0}},
            hex(0x5a3020, 0.3f));
    p.dropShadow(g.top, {0, 3}, 2, hex(0x6a3a20, 0.35f));
    p.fill(g.top, Paint::linear({0, 8}, {0, 36}, hex(0xf8cf94), hex(0xdc9a62)));
    p.grain(g.top, 0.1f, 1.5f, 33);
    surfaceLip(p, g.top, Color::white(0.45f));
    return groundSprite(3, p);
}

// Ribs along a cactus limb: light stripes.
void cactusLimb(Painter& p, Vec2 a, Vec2 b, float r, Mask& all) {
    Mask m = capsule(a, b, r);
    all.unite(m);
    // The shading runs across the limb from a.x - r to a.x + r, which suits upright limbs only.
    // The slanting joints are therefore plain capsules in the cactus below.
    p.fill(m, Paint::linear({a.x - r, 0}, {a.x + r, 0}, hex(0x8fc06a), hex(0x4f8a4a)));
    // Ribs sit at the middle and at 0.45 r to each side, 7.65 px for the trunk's radius of 17.
    // Clipping rounds their ends to the limb's.
    for (float dx : {-r * 0.45f, 0.f, r * 0.45f})
        p.fill(capsule(a + Vec2{dx, 0}, b + Vec2{dx, 0}, 1.1f).intersect(m), hex(0x3f7040, 0.55f));
}

ArtSprite desertCactus() {
    Painter p(130, 210);
    Mask all;
    cactusLimb(p, {65, 206}, {65, 30}, 17, all);
    cactusLimb(p, {28, 120}, {28, 70}, 11, all);
    // Each joint is painted after the trunk and its arm and overlaps both: this one ends at x 56,
    // inside the trunk, whose left side is at 65 - 17 = 48. That hides the seams.
    p.fill(capsule({28, 122}, {56, 132}, 10), hex(0x6fa85a));
    cactusLimb(p, {104, 100}, {104, 60}, 10, all);
    p.fill(capsule({104, 104}, {74, 112}, 9), hex(0x6fa85a));
    p.fill(circle({65, 32}, 7), hex(0xff8ab0));
    p.fill(circle({65, 32}, 3), hex(0xffe08a));
    outlineAll(p, 2, hex(0x2a4a2a));
    return propSprite(3, 0, p);
}

ArtSprite desertBarrel() {
    Painter p(90, 70);
    Mask m = ellipse({45, 44}, 34, 26).unite(roundRect({13, 44, 64, 26}, 6));
    p.fill(m, Paint::radial({36, 34}, 44, hex(0x9ccc72), hex(0x4f8a4a)));
    // The three factors bend each rib round the body: for dx 22 it passes x 58.2 at the top, 67 in
    // the middle and 68.1 at the foot. The middle rib stays straight.
    for (float dx : {-22.f, -11.f, 0.f, 11.f, 22.f})
        p.fill(stroke(std::vector<Vec2>{{45 + dx * 0.6f, 20}, {45 + dx, 44}, {45 + dx * 1.05f, 70}}, 1.4f)
                   .intersect(m),
               hex(0x3f7040, 0.6f));
    for (float dx : {-10.f, 0.f, 10.f}) p.fill(ellipse({45 + dx, 18}, 5, 7, dx * 2), hex(0xffc43a));
    outlineAll(p, 2, hex(0x2a4a2a));
    return propSprite(3, 1, p);
}

ArtSprite desertAgave() {
    Painter p(120, 80);
    for (float a : {-80.f, -55.f, -30.f, -10.f, 10.f, 30.f, 55.f, 80.f}) {
        // Leaves get shorter as they lean out: 70 - 80 * 0.35 = 42 px for the outermost against
        // 66.5 for the innermost, so the rosette stays rounded.
        Vec2 base{60, 78}, tip = base + engine::rotate({0, -70 + std::abs(a) * 0.35f}, -a);
        // The bend grows with the angle and keeps its sign, 8 px at 80 degrees and 1 px at 10, so
        // the two halves mirror each other.
        std::vector<Vec2> leaf = engine::quadCurve(base, (base + tip) * 0.5f + Vec2{a * 0.1f, 0}, tip, 10);
        p.fill(polygon(taperedBand(leaf, 12, 1)), Paint::linear(base, tip, hex(0x6a9a8a), hex(0x9cc4b0)));
    }
    outlineAll(p, 1.6f, hex(0x2a4a40));
    return propSprite(3, 2, p);
}

// --- World 4: snow.

// Snow crystals: three thin strokes crossing at 60 degrees, each turned at random.
void snowCrystals(Painter& p, Rect area, int count, uint32_t seed, Color c, float maxArm) {
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<uint32_t>(i);
        // Each crystal takes four hash inputs in a row, u * 4 to u * 4 + 3, so no value is shared
        // with its neighbour. A fifth random property would need a wider stride.
        const Vec2 at{area.x + area.w * hash01(u * 4, seed), area.y + area.h * hash01(u * 4 + 1, seed)};
        // One value drives both size and opacity, so small crystals are also faint and seem
        // further off: at 0 a crystal has half the arm length and 45 percent of the alpha, at 1 it
        // has both in full.
        const float k = hash01(u * 4 + 2, seed);
        const float arm = maxArm * (0.5f + 0.5f * k);
        const float turn = kTau * hash01(u * 4 + 3, seed);
        const Color tone = withAlpha(c, c.a * (0.45f + 0.55f * k));
        // Each stroke passes through the centre and makes two arms, so three strokes at 0, 60 and
        // 120 degrees from turn are enough for six.
        for (int a = 0; a < 3; ++a) {
            const float angle = turn + kTau * static_cast<float>(a) / 6;
            const Vec2 d{std::cos(angle) * arm, std::sin(angle) * arm};
            p.fill(capsule(at - d, at + d, 0.3f, 0.6f), tone);
        }
    }
}

// A pine, s = 1 is 100 px tall, snow on the upper side of each tier.
void pine(Painter& p, Vec2 foot, float s, Color light, Color dark, Color snow) {
    p.fill(roundRect({foot.x - 4 * s, foot.y - 16 * s, 8 * s, 16 * s}, 1), hex(0x5a3a2a));
    for (int tier = 0; tier < 3; ++tier) {
        float t = static_cast<float>(tier);
        // In units of s above the foot, the tiers run from 12 to 56, 36 to 74 and 60 to 92, with
        // half widths 34, 26 and 18. Each starts below the top of the one before and is painted
        // over it, so no gap opens between them.
        float base = foot.y - (12 + 24 * t) * s, top = base - (44 - 6 * t) * s, half = (34 - 8 * t) * s;
        std::vector<Vec2> tri{{foot.x, top}, {foot.x + half, base}, {foot.x - half, base}};
        Mask m = polygon(tri);
        p.fill(m, Paint::linear({foot.x - half, 0}, {foot.x + half, 0}, light, dark));
        std::vector<Vec2> cap{{foot.x, top},
                              {foot.x + half * 0.7f, base - 10 * s},
                              {foot.x + half * 0.2f, base - 14 * s},
                              {foot.x - half * 0.3f, base - 8 * s},
                              {foot.x - half * 0.8f, base - 4 * s}};
        // The clip matters on the top tier: 10 s above its base the triangle is 12.4 s wide to the
        // right, while the cap's corner lies at 0.7 * 18 = 12.6 s.
        p.fill(polygon(cap).intersect(m), snow);
    }
}

ArtSprite snowBackdrop() {
    Painter p(kSkyW, kSkyH);
    sky(p, {{0, hex(0x6fa6da)}, {0.6f, hex(0xb4d4f0)}, {1, hex(0xeaf3fb)}}, 250);
    glowDisc(p, {150, 70}, 22, hex(0xffffff), hex(0xfff4d8), hex(0xfffaf0, 0.6f), 110);
    // Mountains: lit snow on the left faces, blue shade on the right.
    struct Peak {
        // Summit position and half the width at the foot; all the feet lie at y 250.
        float x, top, half;
    };
    // The mountains overlap and the later one is in front: the first reaches x 240 while the
    // second begins at 160.
    for (const Peak& k : {Peak{90, 120, 150}, Peak{330, 90, 170}, Peak{560, 130, 140}}) {
        std::vector<Vec2> hill{{k.x, k.top}, {k.x + k.half, 250}, {k.x - k.half, 250}};
        Mask m = polygon(hill);
        p.fill(m, Paint::linear({0, k.top}, {0, 250}, hex(0xf4f8ff), hex(0xc4d6ec)));
        // The shade's inner corner is 0.12 of the half width right of the summit, so the ridge
        // line slants: for the first mountain it runs from x 90 down to x 108.
        std::vector<Vec2> shade{{k.x, k.top}, {k.x + k.half, 250}, {k.x + k.half * 0.12f, 250}};
        p.fill(polygon(shade).intersect(m), hex(0x9ab0d0, 0.45f));
        for (float dx : {-0.35f, 0.3f}) {
            const Vec2 gully[] = {{k.x + dx * 40, k.top + 30}, {k.x + dx * k.half * 0.8f, 250}};
            p.fill(stroke(gully, 2.5f).intersect(m), hex(0x9ab0d0, 0.35f));
        }
    }
    haze(p, 170, 250, hex(0xeef6ff, 0.7f));
    auto mid = [](float x) { return 8 * std::sin(x / 70 + 1.2f) + 4 * std::sin(x / 25); };
    p.fill(polygon(ridge(kSkyW, kSkyH, 262, mid)),
           Paint::linear({0, 250}, {0, 360}, hex(0xe4eef8), hex(0xc8d8ea)));
    // Steps of 40 px with up to 14 px of jitter keep the trunks at least 26 px apart, in a row
    // from 20 to at most 634.
    for (int i = 0; i < 16; ++i) {
        const auto u = static_cast<uint32_t>(i);
        float x = 20 + 40 * static_cast<float>(i) + 14 * hash01(u, 51);
        pine(p, {x, on(262, mid, x) + 4}, 0.32f + 0.18f * hash01(u, 52), hex(0x5f8aa0), hex(0x3f6480),
             hex(0xf2f7ff));
    }
    auto drift = [](float x) { return 8 * std::sin(x / 55 + 3) + 3 * std::sin(x / 17 + 1); };
    Mask near = polygon(ridge(kSkyW, kSkyH, 308, drift));
    p.fill(near.shifted(0, -2), hex(0x5a7aa8, 0.2f));
    p.fill(near, Paint::linear({0, 298}, {0, 360}, hex(0xffffff), hex(0xd6e4f4)));
    // Falling snow, faint enough that nothing of the level hides in it, and drawn as
    // six-armed crystals rather than discs, so no flake passes for a dot of the aim.
    snowCrystals(p, {0, 0, float(kSkyW), 300}, 90, 61, Color::white(0.7f), 2.2f);
    return backdropSprite(4, p);
}

ArtSprite snowGround() {
    Painter p(kGroundW, kGroundH);
    GroundLayers g = groundLayers(22, 0.3f);
    p.fill(g.body, Paint::linear({0, 30}, {0, kGroundH}, hex(0x7a6a72), hex(0x4a3e4a)));
    strata(p, {74, 116}, hex(0x2a2230, 0.25f));
    pebbles(p,
            {{40, 78, 9, 6, 0x9a8e9a},
             {130, 110, 11, 6, 0x8a7e8a},
             {210, 72, 7, 5, 0xa89ca8},
             {80, 136, 8, 5, 0x9a8e9a}},
            hex(0x1a1420, 0.35f));
    // Ice under the snow.
    p.fill(roundRect({0, 36, float(kGroundW), 8}, 0).intersect(g.body), hex(0xbfe6ff, 0.5f));
    // Cast after the ice band is painted, so the snow's shadow darkens the ice as well as the
    // earth.
    p.dropShadow(g.top, {0, 3}, 2.5f, hex(0x2a3a5a, 0.45f));
    p.fill(g.top, Paint::linear({0, 8}, {0, 40}, hex(0xffffff), hex(0xc6d8ee)));
    surfaceLip(p, g.top, Color::white(0.9f), 3);
    for (float x = 20; x < kGroundW; x += 44)
        p.fill(circle({x, 24 + tileWave(x, 3, 1, 1)}, 1.3f), hex(0x9fc4ff, 0.9f));
    return groundSprite(4, p);
}

ArtSprite snowPine() {
    Painter p(150, 230);
    // The lowest tier is 2 * 34 * 2.2 = 149.6 px wide on a 150 px canvas, so a larger scale needs
    // a wider canvas. The tip is at 230 - 92 * 2.2 = 27.6.
    pine(p, {75, 230}, 2.2f, hex(0x4f8a7a), hex(0x2f5a5a), hex(0xf6faff));
    outlineAll(p, 2, hex(0x1f3a40));
    return propSprite(4, 0, p);
}

ArtSprite snowSmallPine() {
    Painter p(90, 130);
    // At this scale the tree spans x 2.5 to 87.5 and its tip is at y 15.
    pine(p, {45, 130}, 1.25f, hex(0x5f9a86), hex(0x33625e), hex(0xf6faff));
    outlineAll(p, 1.6f, hex(0x1f3a40));
    return propSprite(4, 1, p);
}

ArtSprite snowBush() {
    Painter p(120, 70);
    Mask m = crown({60, 44}, 30, 7, 7).unite(roundRect({18, 44, 84, 26}, 12));
    paintCrown(p, m, {60, 40}, 32, hex(0x6a8a8a), hex(0x3a5a62));
    // Two flat ellipses at different heights make an uneven snow cap, and the clip gives it the
    // bush's own outline wherever they reach past the leaves.
    Mask snow = ellipse({46, 24}, 26, 10).unite(ellipse({80, 30}, 20, 8)).intersect(m);
    p.fill(snow, Paint::linear({0, 14}, {0, 38}, hex(0xffffff), hex(0xd6e4f4)));
    return propSprite(4, 2, p);
}

}  // namespace

// The painters above are local to this source, so this list is their one way out: a new one draws
// nothing until it is entered here. Within a world the props stand in the order of the slot
// numbers, 0 to 2, that they pass to propSprite.
void paintDaylightWorlds(std::vector<ArtSprite>& out) {
    // Each world in turn: backdrop, ground, props.
    paintInOrder(out, {
                          meadowBackdrop, meadowGround, meadowBush,   meadowFlowers, meadowTree,
                          beachBackdrop,  beachGround,  beachPalm,    beachUmbrella, beachGrass,
                          desertBackdrop, desertGround, desertCactus, desertBarrel,  desertAgave,
                          snowBackdrop,   snowGround,   snowPine,     snowSmallPine, snowBush,
                      });
}

}  // namespace game::artparts
