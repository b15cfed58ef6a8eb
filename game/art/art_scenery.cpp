// The level's set: wooden shelves, stones, the slingshot and the aiming marks. The sky
// and the ground are the worlds' (art_worlds_day.cpp, art_worlds_dark.cpp).
#include <cmath>

#include "game/art/art_kit.h"
#include "game/art/art_parts.h"

namespace game::artparts {
namespace {

using namespace artkit;
using engine::capsule;
using engine::circle;
using engine::ellipse;
using engine::polygon;
using engine::ring;
using engine::roundRect;
using engine::stroke;

constexpr float kTau = 6.2831853f;

// --- Wood and stone.

void woodGrain(Painter& p, const Mask& plank, uint32_t seed, float cell = 6) {
    // The last argument stretches the grain nine times along x, to suit planks that lie flat;
    // paintLimb stretches it along y for upright wood.
    p.grain(plank, 0.32f, cell, seed, {9, 1});
}

ArtSprite shelf() {
    constexpr int W = 256, H = 48;
    Painter p(W, H);
    Rect r{2, 3, W - 4.f, H - 6.f};
    Mask plank = roundRect(r, 8);
    p.fill(plank, Paint::linear({0, r.y}, {0, r.y + r.h}, hex(0xe9ad68), hex(0xb46e35)));
    woodGrain(p, plank, 21);
    // Two wavy lines of wood grain. Adding y inside the sine gives them different phases, so they
    // don't run parallel. They span the full canvas and are cut to the plank, which leaves no
    // loose ends.
    for (float y : {16.f, 29.f}) {
        std::vector<Vec2> line;
        for (float x = 0; x <= W; x += 4) line.push_back({x, y + 2.2f * std::sin(x / 23 + y)});
        p.fill(stroke(line, 1.4f).intersect(plank), hex(0x7a4319, 0.35f));
    }
    // A knot in the wood: the smaller ellipse is cut out of the larger one, leaving a ring.
    p.fill(ellipse({150, 24}, 9, 4.5f).subtract(ellipse({150, 24}, 5, 2.2f)).intersect(plank), hex(0x7a4319, 0.45f));
    p.fill(roundRect({r.x + 4, r.y + 2, r.w - 8, 5}, 2.5f), Color::white(0.35f));
    p.fill(roundRect({r.x, r.y + r.h - 9, r.w, 9}, 4).intersect(plank), Color{0.3f, 0.12f, 0, 0.28f});
    for (float x : {16.f, float(W) - 16}) {
        p.fill(circle({x, 23}, 4.5f), Paint::radial({x - 1.5f, 21.5f}, 6, hex(0xeef2f6), hex(0x7d8794)));
        p.fill(ring({x, 23}, 4.5f, 1.3f), hex(0x3d4452));
    }
    p.fill(engine::roundRectOutline(r, 8, 3), hex(0x5a2f12));
    ArtSprite s = worldSprite("level/shelf", p);
    // In canvas pixels this lies beyond the left nail, which ends near x = 21, so the cut does not
    // go through it.
    s.sliceX = 26;
    return s;
}

ArtSprite stoneBlock() {
    constexpr int S = 128;
    Painter p(S, S);
    Rect r{3, 3, S - 6.f, S - 6.f};
    Mask block = roundRect(r, 16);
    p.fill(block, Paint::linear({0, 0}, {S, S}, hex(0xb8c2d0), hex(0x7a8598)));
    p.grain(block, 0.22f, 2.5f, 61);
    // Bevel: light along the top and left, shade along the bottom and right.
    Mask inner = roundRect({r.x + 9, r.y + 9, r.w - 18, r.h - 18}, 10);
    // subtract() works in place, so the block is copied to keep it whole for the steps below. The
    // inner shape sits 9 px in; moved by 6, it leaves a light strip of 15 px at the top and left
    // but 3 px at the bottom and right. The next line mirrors this for the shade.
    p.fill(Mask(block).subtract(inner.shifted(6, 6)), Color::white(0.28f));
    p.fill(Mask(block).subtract(inner.shifted(-6, -6)), Color{0.1f, 0.12f, 0.2f, 0.3f});
    const Vec2 crack[] = {{84, 10}, {78, 30}, {88, 44}, {80, 58}};
    p.fill(stroke(crack, 2.2f), hex(0x4a5262, 0.8f));
    // A light copy moved one pixel down and right gives the crack a lit far edge, so it looks cut
    // into the stone.
    p.fill(stroke(crack, 1.2f).shifted(1, 1), Color::white(0.35f));
    const Vec2 chip[] = {{18, 90}, {30, 96}, {26, 106}};
    p.fill(stroke(chip, 2), hex(0x4a5262, 0.7f));
    // The circles hang over the block's edge, so they are clipped to it before filling. Moss comes
    // after the bevel, which would otherwise tint it.
    Mask moss = circle({20, 12}, 12).unite(circle({38, 8}, 9)).unite(circle({8, 26}, 8)).unite(circle({54, 5}, 6));
    moss.intersect(block);
    p.fill(moss, Paint::linear({0, 0}, {0, 30}, hex(0x9be85a), hex(0x4f9e35)));
    p.fill(engine::roundRectOutline(r, 16, 3.2f), hex(0x343a48));
    return worldSprite("level/stone_block", p);
}

ArtSprite rollingStone() {
    constexpr int S = 128;
    Painter p(S, S);
    Vec2 c{64, 64};
    float r = 60;
    Mask body = circle(c, r);
    p.fill(body, Paint::radial(c + Vec2{-18, -20}, 90, hex(0xc9c1b3), hex(0x80776a)));
    p.grain(body, 0.25f, 2.2f, 91);
    struct Dent {
        Vec2 at;
        float rx, ry;
    };
    const Dent dents[] = {{{42, 50}, 11, 8}, {{84, 80}, 14, 10}, {{80, 36}, 7, 5}, {{38, 92}, 8, 6}};
    // The pale ellipse goes first and sits slightly lower right, so what remains visible of it is
    // a lit lip. The dent itself runs from dark at the top to lighter at the bottom, which makes
    // it read as a hollow.
    for (const Dent& d : dents) {
        p.fill(ellipse(d.at + Vec2{1.5f, 2}, d.rx, d.ry).intersect(body), Color::white(0.3f));
        p.fill(ellipse(d.at, d.rx, d.ry), Paint::linear(d.at - Vec2{0, d.ry}, d.at + Vec2{0, d.ry}, hex(0x5e564b), hex(0x8e8578)));
    }
    // The round shading follows the dents so that it falls on them too and they belong to the same
    // ball.
    sphereShade(p, body, c, r, 0.9f);
    sphereShine(p, c, r, 0.35f);
    p.fill(ring(c, r, 3.4f), hex(0x3f3a33));
    return worldSprite("level/rolling_stone", p);
}

// --- Slingshot.

constexpr int kSlingW = 176, kSlingH = 320;
// Shared by both slingshot sprites, whose wood has to match where they overlap.
const Color kWood = hex(0xb8722f), kWoodLight = hex(0xeaa45e), kWoodDark = hex(0x7a4319), kWoodLine = hex(0x4a2810);

// Side is -1 for the left arm and 1 for the right, mirrored about x = 88, the middle of the
// canvas. The points go from root to tip, ending at (30, 42) or (146, 42); limb and paintWraps
// rely on that order when they use front() and back().
std::vector<Vec2> armLine(int side) {
    float s = static_cast<float>(side);
    return engine::cubicCurve({88 + 4 * s, 196}, {88 + 30 * s, 160}, {88 + 58 * s, 120}, {88 + 58 * s, 42}, 24);
}

// The discs round off the flat ends of the band, with w0 at the first point and w1 at the last.
Mask limb(const std::vector<Vec2>& line, float w0, float w1) {
    return polygon(taperedBand(line, w0, w1)).unite(circle(line.back(), w1 / 2)).unite(circle(line.front(), w0 / 2));
}

// Round wood: a light streak on the left, shade on the right, grain along the limb.
// Outlines are painted once for the whole fork (outlineLimbs), so joints show no seams.
void paintLimb(Painter& p, const std::vector<Vec2>& line, float w0, float w1, uint32_t seed, float tone = 1) {
    Mask m = limb(line, w0, w1);
    p.fill(m, engine::shade(kWood, tone));
    p.grain(m, 0.3f, 3, seed, {1, 5});
    // Moves the centre line sideways on the canvas, not across the limb, so the light stays on the
    // left however the limb leans.
    auto shifted = [&](float dx) { return engine::transformed(line, {}, 0, {1, 1}, {dx, 0}); };
    // Clipped twice: the blur softens the streak but also spreads it over the edge of the limb,
    // and the second clipping removes that.
    p.fill(polygon(taperedBand(shifted(-w1 * 0.22f), w0 * 0.28f, w1 * 0.28f)).intersect(m).blurred(1.5f).intersect(m),
           withAlpha(engine::shade(kWoodLight, tone), 0.9f));
    p.fill(polygon(taperedBand(shifted(w1 * 0.3f), w0 * 0.35f, w1 * 0.35f)).intersect(m).blurred(2).intersect(m),
           withAlpha(kWoodDark, 0.7f));
}

void paintWraps(Painter& p, const std::vector<Vec2>& line) {
    Vec2 tip = line.back();
    // Three straps below the tip, 8 px apart. With its outline a strap is about 10 px thick, so
    // each one overlaps the strap above it slightly.
    for (float dy : {22.f, 30.f, 38.f}) {
        const Vec2 strap[] = {{tip.x - 13, tip.y + dy - 3}, {tip.x + 13, tip.y + dy + 3}};
        p.fill(stroke(strap, 7.5f).dilated(1.4f), hex(0x2a1608));
        p.fill(stroke(strap, 7.5f), Paint::linear({0, tip.y + dy - 6}, {0, tip.y + dy + 6}, hex(0x8a5a3a), hex(0x4a2c18)));
    }
}

// Runs from bottom to top. It ends at y = 186, above the arms' roots at 196, so the limbs overlap
// at the fork. The round foot goes past the canvas, 320 px high, and is cut flat there, at the
// ground pivot.
const std::vector<Vec2> kTrunk = {{88, 318}, {88, 280}, {88, 236}, {88, 186}};
constexpr float kArmW0 = 28, kArmW1 = 20, kTrunkW0 = 40, kTrunkW1 = 32;

// The order gives the depth: the right arm first and darker, then the trunk, then the left arm
// over both.
ArtSprite slingBack() {
    Painter p(kSlingW, kSlingH);
    Mask fork = limb(armLine(1), kArmW0, kArmW1).unite(limb(armLine(-1), kArmW0, kArmW1)).unite(limb(kTrunk, kTrunkW0, kTrunkW1));
    p.fill(fork.dilated(3), kWoodLine);
    paintLimb(p, armLine(1), kArmW0, kArmW1, 7, 0.85f);
    paintWraps(p, armLine(1));
    paintLimb(p, kTrunk, kTrunkW0, kTrunkW1, 5);
    p.fill(ellipse({95, 262}, 6, 4, 0, 1.5f), withAlpha(kWoodDark, 0.8f));
    p.fill(ellipse({95, 262}, 3, 2, 0, 1.5f), withAlpha(kWoodLine, 0.8f));
    paintLimb(p, armLine(-1), kArmW0, kArmW1, 9);
    paintWraps(p, armLine(-1));
    return worldSprite("level/sling_back", p, {0.5f, 1});
}

// Repeats the left arm of slingBack with the same canvas, pivot, widths and grain seed. All of
// these must stay equal in the two functions, or the arm would show double where one sprite lies
// over the other.
ArtSprite slingFront() {
    Painter p(kSlingW, kSlingH);
    p.fill(limb(armLine(-1), kArmW0, kArmW1).dilated(3), kWoodLine);
    paintLimb(p, armLine(-1), kArmW0, kArmW1, 9);
    paintWraps(p, armLine(-1));
    // Fade the foot of the arm away: the back sprite draws the same wood there, so the
    // join is invisible while the upper arm covers the ball.
    Mask fade = roundRect({0, 130, float(kSlingW), 120}, 0);
    // Erasing starts at y = 150 and is complete from 180 down. The arm with its outline ends near
    // 213, inside the box that reaches 250, so nothing of the foot is left.
    p.fill(fade, Paint::linear({0, 150}, {0, 180}, Color::white(0), Color::white(1)), 1, engine::Blend::Erase);
    return worldSprite("level/sling_front", p, {0.5f, 1});
}

ArtSprite band() {
    Painter p(64, 20);
    Mask m = capsule({8, 10}, {56, 10}, 6);
    p.fill(m.dilated(1.5f), hex(0x2a0c08));
    p.fill(m, Paint::linear({0, 4}, {0, 16}, engine::shade(kBandColor, 1.5f), engine::shade(kBandColor, 0.7f)));
    p.fill(capsule({10, 7.5f}, {54, 7.5f}, 1.5f, 1.5f), Color::white(0.3f));
    ArtSprite s = worldSprite("level/band", p);
    // The round cap ends and the straight part begins at x = 8, so this cut lies in the straight
    // part.
    s.sliceX = 10;
    return s;
}

ArtSprite pouch() {
    Painter p(80, 44);
    auto shape = engine::cubicCurve({4, 10}, {18, 44}, {62, 44}, {76, 10}, 20);
    // The first curve forms the deep lower edge from left to right, the second a shallower upper
    // edge back to the start, which together make a crescent. The closed stroke then thickens it
    // and rounds its two tips.
    engine::appendPoints(shape, engine::cubicCurve({76, 10}, {60, 30}, {20, 30}, {4, 10}, 20));
    Mask m = polygon(shape).unite(stroke(shape, 5, true));
    p.fill(m.dilated(2), hex(0x2a1608));
    p.fill(m, Paint::linear({0, 10}, {0, 40}, hex(0x9a6440), hex(0x4e2c16)));
    p.grain(m, 0.3f, 2, 3);
    const Vec2 stitch[] = {{14, 24}, {26, 31}, {40, 33}, {54, 31}, {66, 24}};
    p.fill(stroke(stitch, 1.2f), hex(0xf0d4a0, 0.7f));
    return worldSprite("level/pouch", p);
}

// --- Aiming marks.

ArtSprite trajectoryDot() {
    Painter p(64, 64);
    Vec2 c{32, 32};
    // A dark rim around a light fill, so a dot reads on every backdrop: the rim against
    // snow, sand and pale skies, the fill against night, rock and lava. The rim is a third
    // of the radius, so even the last, smallest dot of the path keeps 1.5 px of it.
    p.fill(circle(c, 30, 2), hex(0x10182e));
    p.fill(circle(c, 20, 2), Paint::radial(c + Vec2{-5, -5}, 22, Color::white(1), hex(0xdce8ff)));
    ArtSprite s = worldSprite("level/trajectory_dot", p);
    // The level draws the dots at scale 0.13 down to 0.065 along the path (GameController);
    // at scale 1 a dot is 2 m, so a dot of the path is 0.26 to 0.13 m across.
    s.size = {2, 2};
    return s;
}

// Painted in faint white throughout, so that the level stays visible through it.
ArtSprite touchRing() {
    Painter p(256, 256);
    Vec2 c{128, 128};
    p.fill(circle(c, 122), Paint::radial(c, 122, Color::white(0.02f), Color::white(0.12f)));
    p.fill(ring(c, 121, 5, 1.5f), Color::white(0.4f));
    // 24 ticks, one each 15 degrees, from radius 108 to 112, just inside the outer ring.
    for (int i = 0; i < 24; ++i) {
        float a = kTau * static_cast<float>(i) / 24;
        Vec2 d{std::cos(a), std::sin(a)};
        p.fill(capsule(c + d * 108, c + d * 112, 2), Color::white(0.3f));
    }
    ArtSprite s = worldSprite("level/touch_ring", p);
    s.size = {4, 4};  // its width sets the pull radius: 4 m wide gives 1.7 m of pull
    return s;
}

}  // namespace

// Appends the set's sprites to `out` in a fixed order and leaves earlier entries as they are.
void paintScenery(std::vector<ArtSprite>& out) {
    out.push_back(shelf());
    out.push_back(stoneBlock());
    out.push_back(rollingStone());
    out.push_back(slingBack());
    out.push_back(slingFront());
    out.push_back(band());
    out.push_back(pouch());
    out.push_back(trajectoryDot());
    out.push_back(touchRing());
}

}  // namespace game::artparts
