// Small UI pieces: stars, coins, locks, page dots, level tiles, bars, the gift and the
// store's tags and slots.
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

// The inner corners lie at 0.48 of r, and the closed stroke along the same points makes the shape
// reach a little past r, so callers must leave room around it.
Mask starShape(Vec2 c, float r) {
    auto pts = engine::starPoints(c, r, r * 0.48f, 5);
    // The stroke rounds the tips, as a soft toy star has.
    return polygon(pts).unite(stroke(pts, r * 0.16f, true));
}

// Draws into a painter the caller owns, layering from the back: the outline, the body, then the
// lights. Sizes and offsets are fractions of r, so the star keeps its look at other sizes.
void paintStar(Painter& p, Vec2 c, float r, bool filled) {
    Mask star = starShape(c, r);
    if (filled) {
        // The widened star goes down first and the body covers its middle, so only a rim is left
        // as the outline. With r = 56 the rim is about 3.9 px.
        p.fill(star.dilated(r * 0.07f), hex(0xb8560a));
        p.fill(star, Paint::linear({0, c.y - r}, {0, c.y + r}, hex(0xfff27a), hex(0xffa81c)));
        Mask inner = starShape(c + Vec2{0, r * 0.02f}, r * 0.62f);
        p.fill(inner, Paint::linear({0, c.y - r}, {0, c.y + r}, hex(0xfffbd0, 0.7f), hex(0xffd23b, 0.2f)));
        // Works on a copy so that star keeps its full shape. The band runs from c.y - r to c.y -
        // 0.1 r, which lightens the part above the centre and stops just short of it.
        Mask top = Mask(star).intersect(roundRect({c.x - r, c.y - r, 2 * r, r * 0.9f}, 0));
        p.fill(top, Color::white(0.25f));
        sparkle(p, c + Vec2{-r * 0.25f, -r * 0.4f}, r * 0.16f, 0.9f);
    } else {
        p.fill(star.dilated(r * 0.07f), hex(0x3a3f5c));
        p.fill(star, Paint::linear({0, c.y - r}, {0, c.y + r}, hex(0x6e7596), hex(0x9aa2c0)));
        // Subtracting the same star moved further down leaves slivers along the upper edges, which
        // read as a shadow inside a hollow. With r = 56 the two offsets are about 4.5 and 9 px, so
        // the slivers are about 4.5 px deep.
        p.fill(starShape(c + Vec2{0, r * 0.08f}, r * 0.8f).subtract(starShape(c + Vec2{0, r * 0.16f}, r * 0.8f)), Color{0, 0, 0.1f, 0.25f});
    }
}

ArtSprite star(bool filled) {
    Painter p(128, 128);
    paintStar(p, {64, 66}, 56, filled);
    return uiSprite(filled ? "ui/star_full" : "ui/star_empty", p);
}

// Shared by the coin sprite and the price tag, so a change here shows in both. Sizes follow r, and
// the darker disc 0.08 r lower gives the coin its thickness.
void paintCoin(Painter& p, Vec2 c, float r) {
    Mask disc = circle(c, r);
    // The outline wraps both the face and the lowered edge. For the coin sprite (centre y 46, r =
    // 40) it ends at 46 + 3.2 + 40 + 2.4 = 91.6, inside the 96 px canvas.
    p.fill(circle(c + Vec2{0, r * 0.08f}, r).unite(disc).dilated(r * 0.06f), hex(0x7a4a00));
    p.fill(circle(c + Vec2{0, r * 0.08f}, r), hex(0xc07a0a));
    p.fill(disc, Paint::radial(c + Vec2{-r * 0.3f, -r * 0.35f}, r * 1.5f, hex(0xfff3a6), hex(0xf0a417)));
    p.fill(ring(c, r * 0.74f, r * 0.09f), hex(0xd48a0e));
    p.fill(ring(c + Vec2{0, r * 0.03f}, r * 0.74f, r * 0.05f), hex(0xffe27a, 0.7f));
    Mask emblem = starShape(c, r * 0.44f);
    // Mask shifts are in whole pixels, hence the rounding: r = 40 gives 2 px and r = 24 gives 1
    // px. For r below 10 the shift rounds to 0 and the emblem hides its own shadow.
    p.fill(emblem.shifted(0, static_cast<int>(std::lround(r * 0.05f))), hex(0xb06a00, 0.8f));
    p.fill(emblem, Paint::linear({0, c.y - r * 0.45f}, {0, c.y + r * 0.45f}, hex(0xfff8c8), hex(0xffc83a)));
    p.highlight(c + Vec2{-r * 0.32f, -r * 0.42f}, r * 0.3f, r * 0.16f, -35, 0.7f);
}

ArtSprite coin() {
    Painter p(96, 96);
    paintCoin(p, {48, 46}, 40);
    return uiSprite("ui/coin", p);
}

ArtSprite lock() {
    Painter p(96, 96);
    const Color edge = hex(0x3a2a10);
    // The arc from 180 to 360 degrees is the upper half, because y grows downwards. Its band is
    // centred 20 px from x = 48, at x = 28 and 68, and the 9 px wide legs are centred on the same
    // two lines. They start at y = 38, above the arc's ends at 40, so no seam shows.
    Mask shackle = engine::polygon(artkit::arcBand({48, 40}, 20, 9, 180, 360, 24))
                       .unite(roundRect({23.5f, 38, 9, 16}, 0))
                       .unite(roundRect({63.5f, 38, 9, 16}, 0));
    // The shackle must be painted before the body, which starts at y = 44 and hides the lower ends
    // of the legs.
    p.fill(shackle.dilated(3), edge);
    p.fill(shackle, Paint::linear({24, 0}, {72, 0}, {{0, hex(0x9aa3b5)}, {0.35f, hex(0xf4f6fa)}, {1, hex(0x7c8698)}}));
    Rect body{14, 44, 68, 46};
    p.fill(roundRect(body, 10).dilated(3), edge);
    p.fill(roundRect(body, 10), Paint::linear({0, body.y}, {0, body.y + body.h}, hex(0xffd95a), hex(0xe09612)));
    p.fill(roundRect({body.x + 6, body.y + 4, body.w - 12, 10}, 5), Color::white(0.4f));
    // The keyhole is a round top joined to a slot that widens from 8 px at y = 64 to 12 px at y =
    // 80. The slot starts inside the circle, so the two read as one hole.
    Mask hole = circle({48, 62}, 7).unite(polygon(std::vector<Vec2>{{44, 64}, {52, 64}, {54, 80}, {42, 80}}));
    p.fill(hole, hex(0x4a2e08));
    return uiSprite("ui/lock", p);
}

// Both states use the same canvas and centre, so swapping them does not move the dot. The lit one
// is larger, with radius 13 against 10.
ArtSprite pageDot(bool on) {
    Painter p(32, 32);
    Vec2 c{16, 16};
    if (on) {
        p.fill(circle(c, 13), hex(0x2d3a6b));
        p.fill(circle(c, 10.5f), Paint::radial(c + Vec2{-3, -4}, 14, hex(0xfff6b0), hex(0xffb81c)));
        p.fill(circle(c + Vec2{-3, -4}, 3, 1.5f), Color::white(0.8f));
    } else {
        p.fill(circle(c, 10), Color{0.1f, 0.12f, 0.3f, 0.45f});
        p.fill(ring(c, 9, 2), Color::white(0.5f));
    }
    return uiSprite(on ? "ui/dot_on" : "ui/dot_off", p);
}

ArtSprite levelTile(bool unlocked) {
    constexpr int S = 144;
    Painter p(S, S);
    const Color base = unlocked ? hex(0x3d9bff) : hex(0x8f97aa), edge = outlineOf(base);
    Rect face{8, 6, S - 16.f, S - 22.f};
    // The lip is the face moved 8 px down, and the part that shows below the face gives the tile
    // its depth. It ends at y = 136, and the 3.5 px outline brings that to 139.5 of 144.
    Mask top = roundRect(face, 26), lip = roundRect({8, 14, S - 16.f, S - 22.f}, 26);
    // unite changes the mask it is called on, so top is copied here. Without the copy the face
    // fill below would also cover the lip.
    p.fill(Mask(top).unite(lip).dilated(3.5f), edge);
    p.fill(lip, engine::shade(base, 0.6f));
    p.fill(top, Paint::linear({0, face.y}, {0, face.y + face.h}, engine::shade(base, 1.4f), engine::shade(base, 0.9f)));
    // Inset by 6 with a corner radius of 26 - 6 = 20, so the inner line stays parallel to the
    // tile's edge round the corners.
    p.fill(engine::roundRectOutline({face.x + 6, face.y + 6, face.w - 12, face.h - 12}, 20, 3, 1.5f), Color::white(0.25f));
    p.fill(roundRect({face.x + 12, face.y + 6, face.w - 24, 36}, 18), Paint::linear({0, face.y + 6}, {0, face.y + 42}, Color::white(0.5f), Color::white(0.04f)));
    if (!unlocked) {
        // Reuses the finished lock picture and drops the rest of that sprite. It is drawn at 68 px
        // instead of 96, centred across the tile because 72 - 34 = 38 px remain on either side.
        Image padlock = lock().image;
        p.drawImage(padlock, {S / 2.f - 34, 28, 68, 68});
    }
    return uiSprite(unlocked ? "ui/level_tile" : "ui/level_tile_locked", p);
}

ArtSprite progressFrame() {
    constexpr int W = 512, H = 48;
    Painter p(W, H);
    Rect r{4, 4, W - 8.f, H - 8.f};
    p.fill(roundRect(r, 20), hex(0x2d3a6b));
    // The track is 30 px high with a corner radius of 15, so its ends are half circles.
    Mask track = roundRect({r.x + 5, r.y + 5, r.w - 10, r.h - 10}, 15);
    p.fill(track, Paint::linear({0, r.y}, {0, r.y + r.h}, hex(0x1c2448), hex(0x39457a)));
    // The track minus itself moved 4 px down leaves a strip along the top edge, which makes the
    // track look sunken. The copy keeps track whole while it is also used for the shift.
    p.fill(Mask(track).subtract(track.shifted(0, 4)), Color{0, 0, 0, 0.35f});
    ArtSprite s = uiSprite("ui/progress_frame", p);
    // The outer shape curves until x = 4 + 20 and the track until x = 9 + 15, both 24. Change this
    // value together with the insets or radii, or the rounded ends will fall into the middle
    // slice.
    s.sliceX = 24;
    return s;
}

ArtSprite progressFill() {
    // Sized to sit inside the frame's track.
    constexpr int W = 502, H = 30;
    Painter p(W, H);
    Mask bar = roundRect({0.5f, 0.5f, W - 1.f, H - 1.f}, 14);
    p.fill(bar, Paint::linear({0, 0}, {0, H}, hex(0x9cf06a), hex(0x36b042)));
    p.fill(roundRect({8, 3, W - 16.f, 9}, 4.5f), Color::white(0.5f));
    Mask stripes;
    // Each stripe is 12 px wide, leans 18 px to the right and repeats after 28 px, leaving 16 px
    // gaps. The loop starts and ends 30 px outside the canvas so that the lean leaves no bare
    // corners, and the intersection below trims the excess.
    for (float x = -30; x < W + 30; x += 28) stripes.unite(polygon(std::vector<Vec2>{{x, H}, {x + 12, H}, {x + 30, 0}, {x + 18, 0}}));
    p.fill(stripes.intersect(bar), Color::white(0.14f));
    ArtSprite s = uiSprite("ui/progress_fill", p);
    // The left end curves until x = 0.5 + 14 = 14.5, rounded up to a whole pixel.
    s.sliceX = 15;
    return s;
}

// The order of painting makes the overlaps work: the bow first, then body and lid over its foot,
// then the straps, and the knot last to hide where loops and strap meet.
ArtSprite giftBox() {
    constexpr int S = 192;
    Painter p(S, S);
    const Color red = hex(0xff4b5c), ribbon = hex(0xffd23b), edge = hex(0x5a0a1a), ribbonEdge = hex(0x8a5200);
    Rect box{30, 86, 132, 96}, lid{20, 64, 152, 34};
    // Bow: two loops and knot above the lid.
    for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        // Each loop leaves the knot at (96, 66), and the second curve returns there from the first
        // one's end, which closes the outline. Multiplying the x offsets by s mirrors it about x =
        // 96: the far ends lie at 146 and 46.
        std::vector<Vec2> loop = engine::cubicCurve({96, 66}, {96 + 20 * s, 20}, {96 + 64 * s, 22}, {96 + 50 * s, 54}, 20);
        engine::appendPoints(loop, engine::cubicCurve({96 + 50 * s, 54}, {96 + 40 * s, 70}, {96 + 16 * s, 68}, {96, 66}, 12));
        Mask m = polygon(loop);
        p.fill(m.dilated(3), ribbonEdge);
        p.fill(m, Paint::linear({0, 20}, {0, 68}, hex(0xfff08a), ribbon));
        p.fill(ellipse({96 + 34 * s, 44}, 9, 6, 30 * s, 3).intersect(m), Color{0.5f, 0.25f, 0, 0.35f});
    }
    // The lid reaches down to y = 98 and the body starts at y = 86, so they overlap by 12 px and
    // leave no gap.
    Mask body = roundRect(box, 10), top = roundRect(lid, 10);
    p.fill(Mask(body).unite(top).dilated(3.5f), edge);
    p.fill(body, Paint::linear({0, box.y}, {0, box.y + box.h}, engine::shade(red, 1.1f), engine::shade(red, 0.75f)));
    p.fill(roundRect({box.x, box.y, box.w, 10}, 0).intersect(body), Color{0.3f, 0, 0.05f, 0.35f});
    p.fill(top, Paint::linear({0, lid.y}, {0, lid.y + lid.h}, engine::shade(red, 1.35f), red));
    p.fill(roundRect({lid.x + 8, lid.y + 4, lid.w - 16, 9}, 4.5f), Color::white(0.45f));
    // Clipping to body and lid together lets the strap run over both without leaving the box.
    Mask strapV = roundRect({84, lid.y, 24, box.y + box.h - lid.y}, 0).intersect(Mask(body).unite(top));
    Mask strapH = roundRect({box.x, 122, box.w, 20}, 0).intersect(body);
    Mask straps = Mask(strapV).unite(strapH);
    p.fill(straps, Paint::linear({84, 0}, {108, 0}, {{0, hex(0xf0b020)}, {0.4f, hex(0xfff08a)}, {1, hex(0xe09a12)}}));
    // Only the two long sides of the upright strap get an edge line. The clip cuts off what the
    // strokes would add beyond the lid's top and the box's foot.
    p.fill(stroke(std::vector<Vec2>{{84, lid.y}, {84, box.y + box.h}}, 2).unite(stroke(std::vector<Vec2>{{108, lid.y}, {108, box.y + box.h}}, 2))
               .intersect(Mask(body).unite(top)),
           ribbonEdge);
    p.fill(circle({96, 66}, 12).dilated(3), ribbonEdge);
    p.fill(circle({96, 66}, 12), Paint::radial({92, 62}, 16, hex(0xfff6b0), ribbon));
    sparkle(p, {160, 40}, 10);
    sparkle(p, {30, 56}, 7, 0.85f);
    return uiSprite("ui/gift_box", p);
}

ArtSprite priceTag() {
    constexpr int W = 200, H = 72;
    Painter p(W, H);
    Rect r{4, 8, W - 8.f, 54};
    p.fill(roundRect(r, 27).dilated(3), hex(0x2d3a6b));
    p.fill(roundRect({r.x, r.y + 5, r.w, r.h}, 27), hex(0x1f7a2c));
    p.fill(roundRect(r, 27), Paint::linear({0, r.y}, {0, r.y + r.h}, hex(0x8de86a), hex(0x3fae3c)));
    p.fill(roundRect({r.x + 44, r.y + 4, r.w - 60, 16}, 8), Color::white(0.35f));
    // Painted after the gloss, whose left end starts at x = 48, because the coin's face reaches x
    // = 34 + 24 = 58 and has to cover it.
    paintCoin(p, {34, 34}, 24);
    ArtSprite s = uiSprite("ui/price_tag", p);
    return s;
}

ArtSprite checkMark() {
    Painter p(80, 80);
    Vec2 c{40, 40};
    p.fill(circle(c, 35), hex(0x1f5a1f));
    p.fill(circle(c, 32), Paint::linear({0, 8}, {0, 72}, hex(0x8de86a), hex(0x2f9e34)));
    p.fill(ellipse(c + Vec2{0, -14}, 22, 12).intersect(circle(c, 32)), Color::white(0.3f));
    const Vec2 tick[] = {{24, 41}, {35, 52}, {56, 29}};
    // The tick's shadow is the same stroke moved 2 px down and softened, so it must go down before
    // the white one.
    p.fill(stroke(tick, 11).shifted(0, 2).blurred(1), Color{0, 0.2f, 0, 0.4f});
    p.fill(stroke(tick, 11), Color::white());
    return uiSprite("ui/check", p);
}

ArtSprite storeSlot(bool selected) {
    constexpr int S = 200;
    Painter p(S, S);
    Rect r{10, 10, S - 20.f, S - 20.f};
    // The glow has to go under the slot, so that only its rim shows. The slot keeps a 10 px
    // margin: the glow widens by 6 px, which leaves 4 px for the blur before the canvas ends.
    if (selected) p.fill(roundRect(r, 30).dilated(6).blurred(4), hex(0xffd23b, 0.9f));
    p.fill(roundRect(r, 30).dilated(3.5f), selected ? hex(0xc07a0a) : hex(0x2d3a6b));
    p.fill(roundRect(r, 30), Paint::linear({0, r.y}, {0, r.y + r.h}, hex(0xffffff), selected ? hex(0xfff0b8) : hex(0xdfeaff)));
    // The light fades to nothing at 58 px, which is also the circle's radius, so no edge shows.
    p.fill(circle({100, 96}, 58), Paint::radial({100, 96}, 58, Color::white(0.9f), Color::white(0)));
    p.fill(ellipse({100, 150}, 40, 8, 0, 6), Color{0.1f, 0.1f, 0.3f, 0.2f});
    if (selected) p.fill(engine::roundRectOutline(r, 30, 6, 1.5f), hex(0xffc21c));
    return uiSprite(selected ? "ui/store_slot_selected" : "ui/store_slot", p);
}

ArtSprite counterPill() {
    constexpr int W = 200, H = 64;
    Painter p(W, H);
    Rect r{4, 6, W - 8.f, 50};
    p.fill(roundRect(r, 25).dilated(3), Color{0.05f, 0.07f, 0.2f, 0.8f});
    p.fill(roundRect(r, 25), Paint::linear({0, r.y}, {0, r.y + r.h}, Color{0.18f, 0.24f, 0.48f, 0.85f}, Color{0.1f, 0.13f, 0.3f, 0.85f}));
    p.fill(roundRect({r.x + 20, r.y + 4, r.w - 40, 12}, 6), Color::white(0.18f));
    ArtSprite s = uiSprite("ui/counter_pill", p);
    // The pill's end curves until x = 4 + 25 = 29, so 30 keeps the whole curve in the end slice.
    s.sliceX = 30;
    return s;
}

}  // namespace

// The one function here that other files can reach. It appends to out without clearing it, so a
// new sprite must be pushed here to be delivered, once for each state and under a name of its own.
void paintUiBits(std::vector<ArtSprite>& out) {
    out.push_back(star(true));
    out.push_back(star(false));
    out.push_back(coin());
    out.push_back(lock());
    out.push_back(pageDot(true));
    out.push_back(pageDot(false));
    out.push_back(levelTile(true));
    out.push_back(levelTile(false));
    out.push_back(progressFrame());
    out.push_back(progressFill());
    out.push_back(giftBox());
    out.push_back(priceTag());
    out.push_back(checkMark());
    out.push_back(storeSlot(false));
    out.push_back(storeSlot(true));
    out.push_back(counterPill());
}

}  // namespace game::artparts
