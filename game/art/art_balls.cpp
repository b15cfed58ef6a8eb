// The ten ball looks. Every look shares one silhouette (the ball's collider is a
// circle) and one light, so any of them sits well in any level.
#include <cmath>
#include <functional>

#include "game/art/art_kit.h"
#include "game/art/art_parts.h"

namespace game::artparts {
namespace {

using namespace artkit;
using engine::circle;
using engine::ellipse;
using engine::ring;

constexpr int kSize = 96;  // 0.6 m across at 160 px/m
constexpr Vec2 kC{48, 48};
// The disc spans 4 to 92, leaving 4 px clear on each side of the canvas.
constexpr float kR = 44;

// What sets one ball apart from the next. The pattern must be set, since paintBall calls it
// unchecked and an empty std::function throws.
struct Look {
    Color base;  // main colour, also sets the outline tone
    float shadeStrength = 1;
    float shine = 0.8f;
    std::function<void(Painter&, const Mask&)> pattern;
};

// The order matters: the pattern goes down first so that shade and shine fall over it, and the
// outline comes last to cover the rim of all three. The index becomes the sprite's name, such as
// ball/3.
ArtSprite paintBall(int index, const Look& look) {
    Painter p(kSize, kSize);
    Mask body = circle(kC, kR);
    look.pattern(p, body);
    sphereShade(p, body, kC, kR, look.shadeStrength);
    sphereShine(p, kC, kR, look.shine);
    p.fill(ring(kC, kR, 3.4f), outlineOf(look.base));
    return worldSprite("ball/" + std::to_string(index), p);
}

// Takes the mask by value, so the caller's own mask is left uncut.
Mask clipped(Mask m, const Mask& body) { return m.intersect(body); }

void plain(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 62, hex(0xff7a6e), hex(0xc9162b)));
    // A pale belt keeps the spin readable without turning it into another look.
    Mask belt = clipped(ellipse(kC, 60, 9, -20), body);
    p.fill(belt, hex(0xffd9d2, 0.55f));
}

void skull(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-10, -14}, 64, hex(0xfffbf0), hex(0xd9ccae)));
    const Color socket = hex(0x3b2740);
    for (int side : {-1, 1}) {
        // The sockets mirror each other at x 34 and 62. The glints below use the same offset for
        // both eyes, because the light comes from one side.
        Vec2 eye = kC + Vec2{14.f * static_cast<float>(side), -1};
        float tilt = 14.f * static_cast<float>(side);
        p.fill(ellipse(eye + Vec2{0, 1.5f}, 12.5f, 13.5f, tilt, 3), Color{0.35f, 0.22f, 0.12f, 0.25f});
        p.fill(ellipse(eye, 11, 12.5f, tilt), Paint::radial(eye + Vec2{0, 4}, 14, hex(0x5a3a5e), socket));
        p.fill(circle(eye + Vec2{-3.5f, -4}, 3.6f), Color::white(0.95f));
        p.fill(circle(eye + Vec2{3, 3.5f}, 1.6f), Color::white(0.8f));
    }
    const Vec2 nose[] = {{44.5f, 60}, {51.5f, 60}, {48, 66}};
    p.fill(engine::polygon(nose).unite(engine::stroke(nose, 2.5f, true)), socket);
    auto smile = engine::quadCurve({31, 72}, {48, 80}, {65, 72}, 12);
    p.fill(clipped(engine::stroke(smile, 2.6f), body), socket);
    for (float x : {38.f, 43.f, 48.f, 53.f, 58.f}) {
        // The height of the smile at x, so each tooth line is centred on it. A quadratic curve
        // rises only half way to its control point, hence the 0.5: x = 48 gives 76, x = 38 about
        // 74.6.
        float y = 72 + 8 * (1 - std::pow((x - 48) / 17, 2.f)) * 0.5f;
        const Vec2 tooth[] = {{x, y - 4}, {x, y + 4}};
        p.fill(engine::stroke(tooth, 1.8f), socket);
    }
    const Vec2 crack[] = {{63, 8}, {59, 14}, {63, 18}, {58, 25}};
    p.fill(clipped(engine::stroke(crack, 1.8f), body), withAlpha(socket, 0.75f));
}

struct Patch {
    Vec2 centre;
    std::vector<Vec2> corners;
};

// Patch k of the ring around the middle one, squeezed along the radius as patches
// near the rim of a sphere look.
Patch rimPatch(int k) {
    // The patches sit at -54, 18, 90, 162 and 234 degrees, so each corner direction of the middle
    // patch (-90, -18 and so on) falls half way between two of them.
    float a = -54.f + 72.f * static_cast<float>(k);
    Vec2 at = kC + Vec2{std::cos(a * engine::kDegToRad), std::sin(a * engine::kDegToRad)} * 36;
    auto pts = engine::regularPolygon(at, 13, 5, a + 270);
    // Turned by -a, the radius lies along x, where the 0.62 squeezes it; the second call also
    // turns the patch back by a.
    return {at, engine::transformed(engine::transformed(pts, at, -a), at, a, {0.62f, 1})};
}

void football(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 64, hex(0xffffff), hex(0xcfd6e2)));
    Vec2 mid = kC + Vec2{0, 2};
    auto middle = engine::regularPolygon(mid, 13, 5);
    std::vector<Patch> rim;
    for (int k = 0; k < 5; ++k) rim.push_back(rimPatch(k));
    Mask patches = engine::polygon(middle);
    Mask seams = engine::stroke(middle, 1.6f, true);
    auto seam = [&](Vec2 a, Vec2 b) {
        const Vec2 line[] = {a, b};
        seams.unite(engine::stroke(line, 1.6f));
    };
    // Seams run from each corner of the middle patch to a knot, on to the nearest
    // corners of the two rim patches beside it, and from the rim patches to the edge.
    for (size_t k = 0; k < 5; ++k) {
        const Patch& here = rim[k];
        // The previous patch, wrapping round: k = 0 takes patch 4.
        const Patch& before = rim[(k + 4) % 5];
        patches.unite(engine::polygon(here.corners));
        // Corners lie 13 from the middle, so the factor puts the knot 25 px out on the same line.
        Vec2 knot = mid + (middle[k] - mid) * (25.f / 13.f);
        seam(middle[k], knot);
        seam(knot, here.corners[1]);
        seam(knot, before.corners[4]);
        // Corners 2 and 3 face outwards. Tripling their offset carries the seam well past the rim,
        // where the clip cuts it.
        for (size_t j : {2u, 3u}) seam(here.corners[j], here.corners[j] + (here.corners[j] - here.centre) * 3.f);
    }
    // Seams go down before the patches, which hide the seam ends that run into them.
    p.fill(clipped(seams, body), hex(0x8c93a3, 0.9f));
    p.fill(clipped(patches, body), Paint::radial(kC + Vec2{-10, -12}, 60, hex(0x3d4352), hex(0x23262f)));
}

void basketball(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 64, hex(0xffa54d), hex(0xd45a12)));
    p.grain(body, 0.14f, 1.3f, 31);
    // Each curve starts and ends outside the ball, so after clipping the lines reach the rim
    // without showing an end.
    Mask lines;
    lines.unite(engine::stroke(engine::quadCurve({51, 0}, {41, 48}, {51, 96}), 2.8f));
    lines.unite(engine::stroke(engine::quadCurve({0, 44}, {48, 56}, {96, 44}), 2.8f));
    lines.unite(engine::stroke(engine::quadCurve({16, 8}, {42, 48}, {16, 88}), 2.8f));
    lines.unite(engine::stroke(engine::quadCurve({82, 8}, {58, 48}, {82, 88}), 2.8f));
    p.fill(clipped(lines, body), hex(0x3a1a0c));
}

void tennis(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 64, hex(0xeeff6a), hex(0xa9c40c)));
    p.grain(body, 0.22f, 1.1f, 47);
    Mask seams;
    for (int side : {-1, 1}) {
        // The two seams are arcs of circles centred 58 px either side of the ball, on a line
        // tilted by 28 degrees. With a radius of 38 they come within about 20 px of the middle.
        Vec2 offset = engine::rotate({58.f * static_cast<float>(side), 0}, 28);
        seams.unite(ring(kC + offset, 38, 4.2f));
    }
    // The same seams one pixel down and right, painted first, leave a thin shadow beside the pale
    // ones.
    p.fill(clipped(seams.shifted(1, 1), body), Color{0.3f, 0.35f, 0, 0.35f});
    p.fill(clipped(seams, body), hex(0xfdfdf5));
}

void eightBall(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 62, hex(0x565c6c), hex(0x090a0e)));
    Vec2 spot = kC + Vec2{-5, -7};
    p.fill(circle(spot, 17.5f), Paint::radial(spot + Vec2{-4, -4}, 22, hex(0xffffff), hex(0xdcdcdc)));
    const Color ink = hex(0x15161b);
    // The figure is two stacked rings. Their centres are 9.8 apart and their radii add up to 9.6,
    // so the strokes meet at the waist; the lower ring is the larger.
    p.fill(ring(spot + Vec2{0, -5.2f}, 4.2f, 3.2f), ink);
    p.fill(ring(spot + Vec2{0, 4.6f}, 5.4f, 3.4f), ink);
}

void planet(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 64, hex(0x5fd0ff), hex(0x1456b8)));
    Rect box{kC.x - kR, kC.y - kR, 2 * kR, 2 * kR};
    // Land is where the noise passes 0.53. The divisor sets how sharp the coast is: the value goes
    // from 0 to 1 as the noise climbs from 0.53 to 0.555.
    Mask land = maskFrom(box, [](Vec2 q) { return (engine::fractalNoise(q.x / 17, q.y / 17, 4, 5) - 0.53f) / 0.025f; });
    land.intersect(body);
    // Grown from the land and painted under it, so only a 1.5 px strip of sand stays visible.
    // Growing can cross the rim, hence the second cut.
    Mask shore = land.dilated(1.5f).intersect(body);
    p.fill(shore, hex(0xf2e19b));
    p.fill(land, Paint::radial(kC + Vec2{-10, -12}, 60, hex(0x8fe35c), hex(0x2e8a34)));
    // Dividing x by 24 but y by 7 stretches the noise sideways, which draws the clouds out into
    // bands.
    Mask clouds = maskFrom(box, [](Vec2 q) { return (engine::fractalNoise(q.x / 24, q.y / 7, 3, 17) - 0.6f) / 0.04f; });
    p.fill(clouds.intersect(body), Color::white(0.8f));
    p.fill(clipped(ring(kC, kR - 2, 9, 7), body), hex(0x9ff0ff, 0.45f));
}

void watermelon(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 64, hex(0xa8e86a), hex(0x4f9a2c)));
    Rect box{kC.x - kR, kC.y - kR, 2 * kR, 2 * kR};
    // Stripes follow the meridians of a sphere seen from the side, so they pinch
    // together towards the top and the bottom.
    Mask stripes = maskFrom(box, [](Vec2 q) {
        float u = (q.x - kC.x) / kR, v = (q.y - kC.y) / kR;
        // Half the width of the sphere at this height. The floor keeps c at 0.01 or more, so the
        // division below holds at the poles and in the corners of the box.
        float c = std::sqrt(std::max(1e-4f, 1 - v * v));
        // Points outside the disc give a ratio beyond 1, for which asin has no value; the clamp
        // puts them on the edge.
        float lon = std::asin(std::clamp(u / c, -1.f, 1.f));
        float wobble = 0.5f * (engine::valueNoise(q.y / 5.f, lon * 3, 9) - 0.5f);
        // Before the wobble, lon covers half a turn and t runs from -3.5 to 3.5, which makes seven
        // stripes, centred on -3 to 3.
        float t = lon * 7.f / 3.14159f + wobble;
        float d = std::abs(t - std::round(t));  // 0 on a stripe's centre line, 0.5 between
        // A stripe reaches 0.22 to each side of its centre line, a little under half the spacing.
        // The divisor grows from 0.02 at the middle to about 0.5 at the poles, blurring the edges
        // where the stripes crowd together.
        return (0.22f - d) / (0.02f + 0.5f * (1 - c));
    });
    p.fill(stripes.intersect(body), hex(0x1d5a1c));
    p.fill(circle(kC + Vec2{0, -kR + 5}, 4.5f, 2), hex(0xc9b14a, 0.9f));
}

void golden(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-13, -15}, 66,
                               {{0, hex(0xfff6c2)}, {0.35f, hex(0xffd447)}, {0.8f, hex(0xd08d0e)}, {1, hex(0x9c5d05)}}));
    auto star = engine::starPoints(kC + Vec2{0, 1}, 23, 10, 5);
    // The closed stroke thickens the star and softens its points. Even so it stays well inside the
    // ball, so no clip is needed.
    Mask starMask = engine::polygon(star).unite(engine::stroke(star, 3, true));
    // Painted from the back forwards: soft shadow, dark edge, then the bright face.
    p.fill(starMask.shifted(1, 2).blurred(1.2f), Color{0.45f, 0.25f, 0, 0.45f});
    p.fill(starMask.dilated(1.5f), hex(0xa8680a));
    p.fill(starMask, Paint::linear({48, 24}, {48, 72}, hex(0xfff1a1), hex(0xf1ae22)));
    sparkle(p, {70, 24}, 8);
    sparkle(p, {26, 70}, 5, 0.8f);
}

void lava(Painter& p, const Mask& body) {
    p.fill(body, Paint::radial(kC + Vec2{-12, -14}, 64, hex(0x5a3430), hex(0x1c0d0c)));
    p.fill(body, Paint::radial(kC + Vec2{6, 40}, 70, hex(0xff5a00, 0.45f), hex(0xff5a00, 0)));
    Rect box{kC.x - kR, kC.y - kR, 2 * kR, 2 * kR};
    // Peaks at 1 where the noise is 0.5 and falls off to both sides, which turns a smooth field
    // into thin branching lines.
    auto ridge = [](Vec2 q) { return 1 - std::abs(2 * engine::fractalNoise(q.x / 15, q.y / 15, 3, 77) - 1); };
    Mask cracks = maskFrom(box, [&](Vec2 q) { return (ridge(q) - 0.86f) / 0.05f; }).intersect(body);
    // The same ridge with a higher threshold: cracks need noise within 0.07 of 0.5, cores within
    // 0.03, so the cores run along the middle of the cracks.
    Mask cores = maskFrom(box, [&](Vec2 q) { return (ridge(q) - 0.94f) / 0.03f; }).intersect(body);
    // The glow is added to the rock under the cracks. Blurring spreads it over the rim, so it is
    // cut to the ball again.
    p.fill(cracks.blurred(2.5f).intersect(body), hex(0xff4d00, 0.7f), 1, engine::Blend::Add);
    p.fill(cracks, hex(0xff7a12));
    p.fill(cores, hex(0xffe066));
}

}  // namespace

void paintBalls(std::vector<ArtSprite>& out) {
    // A row's place is its sprite number: football is third and becomes ball/2. Add new looks at
    // the end to keep the existing names, and raise kBallLooks with them; a row too few would
    // leave a look without a pattern.
    const Look looks[kBallLooks] = {
        {hex(0xe02a35), 1, 0.8f, plain},       {hex(0xd8c9a6), 0.9f, 0.7f, skull},
        {hex(0xb9c0cc), 0.9f, 0.75f, football}, {hex(0xe06a1a), 1, 0.55f, basketball},
        {hex(0xb7d11a), 0.9f, 0.5f, tennis},    {hex(0x2a2e3a), 0.8f, 0.95f, eightBall},
        {hex(0x1c6ac8), 1, 0.7f, planet},       {hex(0x3f8a26), 1, 0.75f, watermelon},
        {hex(0xc88410), 0.8f, 0.95f, golden},   {hex(0x4a1a10), 0.9f, 0.45f, lava},
    };
    for (int i = 0; i < kBallLooks; ++i) out.push_back(paintBall(i, looks[i]));
}

}  // namespace game::artparts
