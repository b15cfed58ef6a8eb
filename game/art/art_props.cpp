// What the ball plays against besides bottles, and the effects of a level.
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

// Angles are in whole turns from the +x axis. Since y grows downwards, larger values go clockwise
// on screen: a radius of 10 at 0.25 turns lands 10 px straight below c.
Vec2 polar(Vec2 c, float radius, float turns) {
    return {c.x + radius * std::cos(turns * kTau), c.y + radius * std::sin(turns * kTau)};
}

// --- Balloons.

Color balloonColour(const std::string& name) {
    // Names other than these two come out red, so a colour added to balloonColours() needs its own
    // branch here to look different.
    if (name == "blue") return hex(0x3b8cff);
    if (name == "yellow") return hex(0xffcf2e);
    return hex(0xff3b4e);
}

// Painted from back to front: string, knot, then body. The knot hides the start of the string, and
// the body hides the top of the knot, which reaches up to y 136 while the body ends at 140.
ArtSprite balloon(const std::string& colour) {
    constexpr int W = 128, H = 208;
    Painter p(W, H);
    Color base = balloonColour(colour);
    // Four curves run clockwise from the top, through the right side, the bottom and the left.
    // Each starts at the point where the one before ended, and the last returns to (64, 8), so the
    // ring is closed and mirrored about x = 64.
    std::vector<Vec2> body = engine::cubicCurve({64, 8}, {100, 8}, {118, 44}, {116, 72});
    engine::appendPoints(body, engine::cubicCurve({116, 72}, {114, 108}, {84, 132}, {64, 140}));
    engine::appendPoints(body, engine::cubicCurve({64, 140}, {44, 132}, {14, 108}, {12, 72}));
    engine::appendPoints(body, engine::cubicCurve({12, 72}, {10, 44}, {28, 8}, {64, 8}));
    Mask m = polygon(body);
    std::vector<Vec2> string;
    // The sway starts at sin(0), so the string leaves the knot at x = 64 and then swings up to 5
    // px to either side.
    for (float y = 148; y <= 204; y += 2) string.push_back({64 + 5 * std::sin((y - 148) / 9), y});
    p.fill(stroke(string, 2.2f), hex(0x6a6f7d, 0.9f));
    const std::vector<Vec2> knot = {{64, 136}, {73, 152}, {55, 152}};
    Mask knotMask = polygon(knot).unite(stroke(knot, 3, true));
    p.fill(knotMask.dilated(2.5f), outlineOf(base));
    p.fill(knotMask, engine::shade(base, 0.85f));
    Vec2 c{64, 74};
    p.fill(m, Paint::radial(c + Vec2{-20, -26}, 110, engine::shade(base, 1.3f), engine::shade(base, 0.88f)));
    sphereShade(p, m, c, 56, 0.45f);
    // Light through thin rubber: a warm glow in the lower belly.
    p.fill(ellipse(c + Vec2{10, 30}, 30, 22, 0, 20).intersect(m), withAlpha(engine::shade(base, 1.5f), 0.35f));
    p.highlight(c + Vec2{-22, -30}, 15, 24, 25, 0.85f);
    p.fill(circle(c + Vec2{-30, 2}, 4, 1.5f), Color::white(0.75f));
    // Subtracting the body leaves a 3 px ring outside it, so the outline can be painted last
    // without covering the shading or the shine.
    p.fill(m.dilated(3).subtract(m), outlineOf(base));
    // The pivot is the middle of the body, not of the canvas, which also holds the string: 74 of
    // 208 px is about 0.36 down from the top. It matches the centre c used for the shading.
    ArtSprite s = worldSprite("level/balloon_" + colour, p, {0.5f, 74.f / H});
    return s;
}

ArtSprite balloonPop(const std::string& colour) {
    constexpr int S = 160;
    Painter p(S, S);
    Vec2 c{80, 80};
    Color base = balloonColour(colour);
    std::vector<Vec2> burst;
    // One length for each of the ten tips, taken by the even steps below; the odd steps are the
    // valleys at radius 30. The longest tip, 74, plus the 3 px outline reaches 77 of the 80 px
    // available, so a longer one would soon be cut off by the canvas.
    const float outer[] = {70, 58, 74, 62, 68, 72, 56, 70, 64, 74};
    for (int i = 0; i < 20; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / 20.f;
        burst.push_back(polar(c, i % 2 ? 30.f : outer[i / 2], t));
    }
    Mask star = polygon(burst);
    p.fill(star.dilated(3), outlineOf(base));
    p.fill(star, Paint::radial(c, 72, engine::shade(base, 1.4f), base));
    auto core = engine::starPoints(c, 34, 16, 8, 10);
    p.fill(polygon(core), Color::white(0.95f));
    // Seven scraps of rubber fly around the burst, at radius 62 and 70 in turn, each turned 47
    // degrees further than the last so that they don't look copied. A corner lies at most about
    // 5.8 px from the scrap's middle, so with its outline the farthest reaches about 77 px from
    // the centre, still on the canvas.
    for (int i = 0; i < 7; ++i) {
        float t = static_cast<float>(i) / 7.f + 0.05f;
        Vec2 at = polar(c, 62 + 8 * static_cast<float>(i % 2), t + 0.035f);
        auto bit = engine::transformed({{-5, -3}, {5, -2}, {0, 5}}, {}, static_cast<float>(i) * 47.f, {1, 1}, at);
        p.fill(polygon(bit).dilated(1.2f), outlineOf(base));
        p.fill(polygon(bit), engine::shade(base, 1.2f));
    }
    return worldSprite("level/balloon_pop_" + colour, p);
}

// --- Holes.

ArtSprite hole(bool exit) {
    // Entrance and exit share their geometry, so they fit the same place in a level; the colours,
    // the gradient of the disc and the direction of the swirl tell them apart. The disc and swirl
    // are painted first and the rim last, because the 14 px rim around radius 60 starts at 53 and
    // so covers the edge of the disc at 54.
    constexpr int S = 144;
    Painter p(S, S);
    Vec2 c{72, 72};
    const Color rimLight = exit ? hex(0x6ff2cf) : hex(0xa884ff), rimDark = exit ? hex(0x0f7d66) : hex(0x3d2390);
    Mask inner = circle(c, 54);
    if (exit) {
        p.fill(inner, Paint::radial(c, 54, {{0, hex(0xffffff)}, {0.25f, hex(0xb9fff0)}, {0.7f, hex(0x1fbf9a)}, {1, hex(0x0b4f44)}}));
    } else {
        p.fill(inner, Paint::radial(c, 54, {{0, hex(0x05020d)}, {0.45f, hex(0x1c0b40)}, {0.85f, hex(0x4a27a0)}, {1, hex(0x6a40d0)}}));
    }
    Mask arms;
    // Four arms start a quarter turn apart. Each winds from radius 6 out to 54 while turning 0.55
    // of a turn, about 198 degrees, clockwise for the entrance and anticlockwise for the exit.
    // Gathering them in one mask keeps the translucent fill even where they meet near the centre.
    for (int k = 0; k < 4; ++k) {
        std::vector<Vec2> spiral;
        for (int i = 0; i <= 30; ++i) {
            float t = static_cast<float>(i) / 30.f;
            float turn = static_cast<float>(k) / 4.f + (exit ? -0.55f : 0.55f) * t;
            spiral.push_back(polar(c, 6 + 48 * t, turn));
        }
        arms.unite(stroke(spiral, 4.5f));
    }
    // The blur spreads the arms beyond the disc, so the clipping has to come after it.
    p.fill(arms.blurred(1).intersect(inner), exit ? Color::white(0.45f) : withAlpha(hex(0xc9a8ff), 0.45f));
    // The sparkles climb outwards as they go round: radius 18, 24, 30, 36 and 42, each 0.21 of a
    // turn after the last.
    for (int i = 0; i < 5; ++i) sparkle(p, polar(c, 18 + 6 * static_cast<float>(i), 0.13f + 0.21f * static_cast<float>(i)), 3.5f, 0.8f);
    Mask rim = ring(c, 60, 14);
    p.fill(rim, Paint::linear({20, 20}, {124, 124}, rimLight, rimDark));
    p.fill(ring(c, 63, 4, 2).intersect(rim), Color::white(0.3f));
    // Studs sit on the middle of the rim, starting at 1/16 of a turn (22.5 degrees), so none falls
    // on the horizontal or vertical axis.
    for (int i = 0; i < 8; ++i) {
        Vec2 at = polar(c, 60, static_cast<float>(i) / 8.f + 1.f / 16.f);
        p.fill(circle(at, 3.5f), Paint::radial(at + Vec2{-1, -1}, 4.5f, Color::white(0.95f), engine::shade(rimLight, 0.9f)));
    }
    p.fill(ring(c, 67, 3), outlineOf(rimDark));
    p.fill(ring(c, 53, 2.5f), withAlpha(outlineOf(rimDark), 0.8f));
    return worldSprite(exit ? "level/hole_exit" : "level/hole", p);
}

// --- Windmill.

ArtSprite windmill() {
    constexpr int S = 384;
    Painter p(S, S);
    Vec2 c{192, 192};
    const Color colours[] = {hex(0xff5a4e), hex(0xffd23b), hex(0xff5a4e), hex(0xffd23b)};
    // One blade is drawn pointing along +x with the hub at the origin, then turned into place four
    // times. Its root at x = 26 lies under the hub of radius 32. The curved end reaches x = 181.5
    // at its middle, (168 + 3 * 186 + 3 * 186 + 168) / 8, which with the 3.5 px outline stays
    // within the 192 px from centre to edge.
    std::vector<Vec2> blade = engine::cubicCurve({26, -10}, {80, -16}, {130, -34}, {168, -30});
    engine::appendPoints(blade, engine::cubicCurve({168, -30}, {186, -28}, {186, 28}, {168, 30}));
    engine::appendPoints(blade, engine::cubicCurve({168, 30}, {130, 34}, {80, 16}, {26, 10}));
    // The union of the blades gets one shadow and one outline. Outlining the blades one by one
    // would draw dark lines over their neighbours near the hub.
    Mask all;
    std::vector<Mask> blades;
    for (int k = 0; k < 4; ++k) {
        auto pts = engine::transformed(blade, {}, 90.f * static_cast<float>(k), {1, 1}, c);
        blades.push_back(polygon(pts));
        all.unite(blades.back());
    }
    p.dropShadow(all, {4, 6}, 4, Color{0.1f, 0.05f, 0.2f, 0.3f});
    p.fill(all.dilated(3.5f), hex(0x4a1e2a));
    // Gradient, light stripe and shaded edge are turned by the same angle as their blade, so the
    // four blades look alike apart from colour. The stripe and shade shapes are cut to the blade
    // because the shade runs out to y = 40, beyond the blade's edge.
    for (int k = 0; k < 4; ++k) {
        Color col = colours[k];
        Vec2 tip = c + engine::rotate({180, 0}, 90.f * static_cast<float>(k));
        p.fill(blades[static_cast<size_t>(k)], Paint::linear(c, tip, engine::shade(col, 0.8f), engine::shade(col, 1.15f)));
        auto stripe = engine::transformed({{60, -4}, {160, -14}, {160, -6}, {60, 2}}, {}, 90.f * static_cast<float>(k), {1, 1}, c);
        p.fill(polygon(stripe).intersect(blades[static_cast<size_t>(k)]), Color::white(0.45f));
        auto shade = engine::transformed({{40, 6}, {170, 18}, {170, 40}, {40, 20}}, {}, 90.f * static_cast<float>(k), {1, 1}, c);
        p.fill(polygon(shade).intersect(blades[static_cast<size_t>(k)]), Color{0.3f, 0, 0.1f, 0.2f});
    }
    Mask hub = circle(c, 32);
    p.fill(hub.dilated(3.5f), hex(0x2a2e3a));
    p.fill(hub, Paint::radial(c + Vec2{-10, -10}, 44, hex(0xf4f6fa), hex(0x7c8696)));
    // Six bolts on radius 21, between the yellow cap of radius 9 and the hub's edge at 32.
    for (int i = 0; i < 6; ++i) {
        Vec2 at = polar(c, 21, static_cast<float>(i) / 6.f);
        p.fill(circle(at, 3.2f), hex(0x4a5262));
    }
    p.fill(circle(c, 9), Paint::radial(c + Vec2{-3, -3}, 11, hex(0xffe58a), hex(0xc98a12)));
    p.fill(ring(c, 9, 2), hex(0x5a3a08));
    return worldSprite("level/windmill", p);
}

// --- Movers, breakers, crates.

ArtSprite platform() {
    constexpr int W = 256, H = 48;
    Painter p(W, H);
    // The inset of 2 and 3 px leaves room on the canvas for the outline that is painted around
    // this rectangle at the end.
    Rect r{2, 3, W - 4.f, H - 6.f};
    Mask m = roundRect(r, 10);
    p.fill(m, Paint::linear({0, r.y}, {0, r.y + r.h}, {{0, hex(0x8fdcff)}, {0.45f, hex(0x3fa2ef)}, {1, hex(0x1f66c2)}}));
    p.fill(roundRect({r.x + 6, r.y + 3, r.w - 12, 6}, 3), Color::white(0.45f));
    Mask groove = roundRect({34, 18, W - 68.f, 14}, 7);
    p.fill(groove, hex(0x174f96, 0.85f));
    // Three arrows on either side of the middle point away from it: x is 22, 42 and 62 px from the
    // centre, and the tip is moved 4 px in the direction of side. The outermost tips, at 62 and
    // 194, stay inside the groove, which runs from 34 to 222.
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            float x = 128 + static_cast<float>(side) * (22 + 20 * static_cast<float>(i));
            const Vec2 chevron[] = {{x - 4.f * static_cast<float>(side), 20}, {x + 4.f * static_cast<float>(side), 25}, {x - 4.f * static_cast<float>(side), 30}};
            p.fill(stroke(chevron, 3.2f), hex(0xffd23b));
        }
    }
    for (float x : {16.f, float(W) - 16}) {
        p.fill(circle({x, 24}, 5), Paint::radial({x - 1.5f, 22.5f}, 7, hex(0xffffff), hex(0x8aa0b8)));
        p.fill(ring({x, 24}, 5, 1.4f), hex(0x123d6b));
    }
    p.fill(engine::roundRectOutline(r, 10, 3), hex(0x0f3460));
    ArtSprite s = worldSprite("level/platform", p);
    // Taken in canvas pixels, 28 lies between the end bolt, which stops near 22, and the groove,
    // which starts at 34, so a cut there goes through neither. Moving the bolts or the groove
    // means checking this number again.
    s.sliceX = 28;
    return s;
}

ArtSprite breaker() {
    constexpr int W = 256, H = 64;
    Painter p(W, H);
    // A zigzag of eight spikes, 31 px wide, from x = 4 to 252, with tips at y = 5 and feet at y =
    // 40. The closing edge runs along the feet.
    std::vector<Vec2> spikes;
    spikes.push_back({4, 40});
    for (int i = 0; i < 8; ++i) {
        float x0 = 4 + 31 * static_cast<float>(i);
        spikes.push_back({x0 + 15.5f, 5});
        spikes.push_back({x0 + 31, 40});
    }
    Mask spikeMask = polygon(spikes);
    Rect bar{3, 34, W - 6.f, 27};
    Mask base = roundRect(bar, 9);
    // Spikes and bar are outlined as one shape, so no dark line separates them. The bar is filled
    // after the spikes and begins at y = 34, which hides their feet.
    p.fill(spikeMask.dilated(2.5f).unite(base.dilated(3)), hex(0x23262f));
    p.fill(spikeMask, Paint::linear({0, 5}, {0, 40}, hex(0xf6f8fb), hex(0x7e8a9a)));
    // The right flank of each spike is darkened and the left one gets a thin glint, in keeping
    // with light from the top left.
    for (int i = 0; i < 8; ++i) {
        float x0 = 4 + 31 * static_cast<float>(i);
        const std::vector<Vec2> facet = {{x0 + 15.5f, 5}, {x0 + 31, 40}, {x0 + 20, 40}};
        p.fill(polygon(facet), Color{0.15f, 0.18f, 0.25f, 0.35f});
        const Vec2 glint[] = {{x0 + 14.5f, 10}, {x0 + 8, 32}};
        p.fill(stroke(glint, 1.6f), Color::white(0.7f));
    }
    p.fill(base, hex(0xffd23b));
    Mask stripes;
    // Slanted stripes 12 px wide, repeated at 24 px, leave equal gaps of yellow. They lean 14 px
    // to the right towards the top, so the first starts left of the bar to fill its lower left
    // corner; the clipping then trims what sticks out.
    for (float x = -20; x < W + 20; x += 24) stripes.unite(polygon(std::vector<Vec2>{{x, 61}, {x + 12, 61}, {x + 26, 34}, {x + 14, 34}}));
    p.fill(stripes.intersect(base), hex(0x2b2b33));
    p.fill(roundRect({bar.x + 6, bar.y + 3, bar.w - 12, 4}, 2), Color::white(0.4f));
    p.fill(roundRect({bar.x, bar.y + bar.h - 7, bar.w, 7}, 3).intersect(base), Color{0, 0, 0, 0.25f});
    return worldSprite("level/breaker", p);
}

// Builds the letters T, N, T from bars, with `at` as the top left corner and h as the height. A
// letter is 0.8 h wide with 0.08 h between letters, so h = 33 gives 3 * 26.4 + 2 * 2.64, about
// 84.5 px in all.
void blockLetters(Painter& p, Vec2 at, float h, Color fill, Color edge) {
    const float w = h * 0.8f, t = h * 0.27f;
    Mask letters;
    auto rect = [&](float x, float y, float rw, float rh) { letters.unite(roundRect({at.x + x, at.y + y, rw, rh}, 1.5f)); };
    rect(0, 0, w, t);
    rect((w - t) / 2, 0, t, h);
    float nx = w + h * 0.08f;
    rect(nx, 0, t, h);
    rect(nx + w - t, 0, t, h);
    // The diagonal of the N, from the top of its left post to the foot of its right one, both ends
    // as wide as a post.
    letters.unite(polygon(std::vector<Vec2>{{at.x + nx, at.y}, {at.x + nx + t, at.y}, {at.x + nx + w, at.y + h}, {at.x + nx + w - t, at.y + h}}));
    float tx = nx + w + h * 0.08f;
    rect(tx, 0, w, t);
    rect(tx + (w - t) / 2, 0, t, h);
    // All three letters are in one mask by now, so strokes that overlap show no inner edges. The
    // gap at h = 33 is under 3 px while the edge grows 2.5 px from both sides, so the edges of
    // neighbouring letters run together into one dark backing.
    p.fill(letters.dilated(2.5f).shifted(0, 2), Color{0.2f, 0, 0, 0.5f});
    p.fill(letters.dilated(2.5f), edge);
    p.fill(letters, fill);
}

ArtSprite tnt() {
    constexpr int S = 128;
    Painter p(S, S);
    Rect r{4, 4, S - 8.f, S - 8.f};
    Mask crate = roundRect(r, 10);
    p.fill(crate, Paint::linear({0, 0}, {0, S}, hex(0xe6ad66), hex(0xb8773a)));
    p.grain(crate, 0.3f, 4, 17, {8, 1});
    // Plank seams. The panel painted next covers them from x = 16 to 112, so they show at the
    // sides of the crate.
    for (float y : {40.f, 88.f}) p.fill(roundRect({r.x, y, r.w, 2}, 0), hex(0x6b3d1a, 0.6f));
    Rect panel{16, 30, S - 32.f, 68};
    p.fill(roundRect(panel, 6).dilated(2.5f), hex(0x5a1010));
    p.fill(roundRect(panel, 6), Paint::linear({0, panel.y}, {0, panel.y + panel.h}, hex(0xff5a4a), hex(0xc21f24)));
    p.fill(roundRect({panel.x + 4, panel.y + 3, panel.w - 8, 8}, 4), Color::white(0.3f));
    blockLetters(p, {22.5f, 47}, 33, Color::white(), hex(0x5a1010));
    // Metal corners with legs of 20 px; the comparisons with 64 make both legs point inwards
    // whichever corner it is. They are cut to the crate because its corners are rounded. The bolt
    // is a weighted mean that leans to the corner: for (4, 4) the legs end at (24, 4) and (4, 24),
    // which puts it at (9, 9).
    for (Vec2 corner : {Vec2{4, 4}, Vec2{124, 4}, Vec2{124, 124}, Vec2{4, 124}}) {
        Vec2 in = corner + Vec2{corner.x < 64 ? 20.f : -20.f, 0};
        Vec2 down = corner + Vec2{0, corner.y < 64 ? 20.f : -20.f};
        const std::vector<Vec2> bracket = {corner, in, down};
        p.fill(polygon(bracket).intersect(crate), Paint::linear(corner, (in + down) * 0.5f, hex(0xdfe5ec), hex(0x7e8a9a)));
        Vec2 bolt = (corner * 2 + in + down) / 4;
        p.fill(circle(bolt, 2.5f), hex(0x3d4452));
    }
    p.fill(engine::roundRectOutline(r, 10, 3.2f), hex(0x4a2a10));
    return worldSprite("level/tnt", p);
}

ArtSprite enemy() {
    constexpr int S = 128;
    Painter p(S, S);
    const Color skin = hex(0x9b6bff), edge = outlineOf(skin);
    std::vector<Vec2> hornL = {{30, 34}, {22, 8}, {46, 26}}, hornR = {{98, 34}, {106, 8}, {82, 26}};
    // The closed strokes thicken the triangles by 2 px all round, which blunts their sharp points.
    Mask horns = polygon(hornL).unite(polygon(hornR)).unite(stroke(hornL, 4, true)).unite(stroke(hornR, 4, true));
    // An ellipse cut off flat at y = 116, joined with a wide rounded block for the foot, so the
    // figure stands on a level base instead of a curved one.
    Mask body = ellipse({64, 72}, 54, 50).intersect(roundRect({0, 0, 128, 116}, 0)).unite(roundRect({14, 84, 100, 32}, 14));
    // unite() changes the mask it is called on, so from here on `horns` holds the body as well.
    // The horn gradient below therefore paints the whole figure, and the body fill has to come
    // after it to cover that part.
    p.fill(horns.unite(body).dilated(3.2f), edge);
    p.fill(horns, Paint::linear({0, 8}, {0, 34}, hex(0xfff1c9), hex(0xe0b25a)));
    p.fill(body, Paint::radial({46, 46}, 90, hex(0xc6a6ff), hex(0x6a3fd6)));
    sphereShade(p, body, {64, 72}, 54, 0.6f);
    p.fill(ellipse({64, 112}, 40, 5, 0, 3).intersect(body), Color{0.2f, 0, 0.3f, 0.25f});
    // Side mirrors the eyes, brows and cheeks about x = 64, with the eyes at 44 and 84. The pupils
    // and glints use the same offset on both sides instead, so both eyes look the same way.
    for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        Vec2 eye{64 + 20 * s, 60};
        p.fill(ellipse(eye, 15, 17).dilated(2.2f), edge);
        p.fill(ellipse(eye, 15, 17), Paint::radial(eye + Vec2{-3, -4}, 20, Color::white(), hex(0xdcd6f0)));
        Vec2 pupil = eye + Vec2{-5, 3};
        p.fill(circle(pupil, 7.5f), hex(0x1b1230));
        p.fill(circle(pupil + Vec2{-2.5f, -3}, 2.6f), Color::white());
        // Brows low on the inside: up to no good.
        const Vec2 brow[] = {{eye.x - 12 * s, 42}, {eye.x + 10 * s, 35}};
        p.fill(stroke(brow, 4.5f), edge);
        p.fill(ellipse({64 + 38 * s, 84}, 8, 5, 0, 3), hex(0xff7ab8, 0.55f));
    }
    auto mouth = engine::quadCurve({50, 88}, {64, 98}, {78, 88}, 10);
    p.fill(stroke(mouth, 3.5f), edge);
    // Painted after the mouth and starting above its lowest stretch, so the tooth seems to hang
    // over the lip.
    const std::vector<Vec2> fang = {{68, 92}, {74, 90}, {71, 99}};
    p.fill(polygon(fang).unite(stroke(fang, 1.2f, true)), Color::white());
    p.highlight({44, 34}, 12, 7, -30, 0.6f);
    return worldSprite("level/enemy", p);
}

// --- Effects.

ArtSprite explosion() {
    constexpr int S = 256;
    Painter p(S, S);
    Vec2 c{128, 128};
    // Builds a star by alternating outer and inner radius, shortened by noise: with rOut 120 and
    // jitter 0.25, a noise value of 0 gives 90 and a value of 1 the full 120. The seed is fixed,
    // so the same call gives the same star whenever the art is painted.
    auto burst = [&](float rOut, float rIn, int tips, float jitter, uint32_t seed) {
        std::vector<Vec2> pts;
        for (int i = 0; i < tips * 2; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(tips * 2);
            float n = engine::valueNoise(static_cast<float>(i) * 1.7f, 0.5f, seed);
            float r = (i % 2 == 0 ? rOut : rIn) * (1 - jitter + jitter * n);
            pts.push_back(polar(c, r, t));
        }
        return polygon(pts);
    };
    // Smoke goes down before the flames, so it shows in the gaps between their tips.
    for (int i = 0; i < 6; ++i) {
        Vec2 at = polar(c, 84, static_cast<float>(i) / 6.f + 0.08f);
        Mask puff = circle(at, 22, 6).unite(circle(at + Vec2{12, -8}, 16, 6));
        p.fill(puff, Paint::radial(at + Vec2{-6, -8}, 30, hex(0x9aa0ab, 0.9f), hex(0x5c6170, 0.8f)));
    }
    // The layers go from large and dark to small and bright, since each one covers the middle of
    // the one before. The outer star's longest possible tip, 120, plus 3 px of outline stays
    // within the 128 px from centre to edge.
    Mask outer = burst(120, 72, 12, 0.25f, 3);
    p.fill(outer.dilated(3), hex(0xb3260e));
    p.fill(outer, Paint::radial(c, 120, hex(0xff9a2e), hex(0xf0471a)));
    Mask mid = burst(88, 54, 10, 0.3f, 8);
    p.fill(mid, Paint::radial(c, 88, hex(0xfff06a), hex(0xffb52e)));
    p.fill(circle(c, 42, 14), Color::white(0.95f));
    // Ten sparks, drawn last so that they lie over the flames, from radius 96 to 114.
    for (int i = 0; i < 10; ++i) {
        float t = static_cast<float>(i) / 10.f + 0.03f;
        Vec2 a = polar(c, 96, t), b = polar(c, 114, t);
        p.fill(capsule(a, b, 2.5f), hex(0xfff3a0));
    }
    return worldSprite("level/explosion", p);
}

ArtSprite trailPuff() {
    Painter p(64, 64);
    // The four soft circles are joined before filling. Filled one by one, their translucent
    // overlaps would add up and show as denser patches.
    Mask puff = circle({32, 34}, 16, 5).unite(circle({22, 38}, 11, 5)).unite(circle({42, 38}, 11, 5)).unite(circle({30, 24}, 11, 5));
    p.fill(puff, Paint::linear({0, 14}, {0, 52}, Color::white(0.9f), hex(0xd6e4f2, 0.75f)));
    return worldSprite("level/trail_puff", p);
}

}  // namespace

// Appends to `out` without touching what is already there, in a fixed order: the whole balloons of
// all colours, then their bursts, then the single sprites. Both loops go through the same
// balloonColours() list, so a whole balloon has a burst of the same name ending.
void paintProps(std::vector<ArtSprite>& out) {
    for (const std::string& colour : balloonColours()) out.push_back(balloon(colour));
    for (const std::string& colour : balloonColours()) out.push_back(balloonPop(colour));
    out.push_back(hole(false));
    out.push_back(hole(true));
    out.push_back(windmill());
    out.push_back(platform());
    out.push_back(breaker());
    out.push_back(tnt());
    out.push_back(enemy());
    out.push_back(explosion());
    out.push_back(trailPuff());
}

}  // namespace game::artparts
