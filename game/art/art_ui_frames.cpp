// Panels, buttons and the icons on the round buttons. UI sprites are painted at their
// size on the 1280 x 720 canvas, with their shadows inside their own bounds.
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
using engine::ring;
using engine::roundRect;
using engine::stroke;

// --- Icon glyphs: one-colour shapes centred on c, about s across.

using Glyph = std::function<Mask(Vec2 c, float s)>;

// Returns sharp corners; callers round them by uniting a closed stroke along the same points. The
// tip lies 0.36 s right of c and the back edge 0.26 s left, and dx, in pixels rather than a
// fraction of s, slides the whole triangle.
std::vector<Vec2> roundedTriangle(Vec2 c, float s, float dx = 0) {
    return {{c.x - 0.26f * s + dx, c.y - 0.34f * s}, {c.x + 0.36f * s + dx, c.y}, {c.x - 0.26f * s + dx, c.y + 0.34f * s}};
}

Mask playGlyph(Vec2 c, float s) {
    auto tri = roundedTriangle(c, s, 0.03f * s);
    return polygon(tri).unite(stroke(tri, 0.14f * s, true));
}

Mask pauseGlyph(Vec2 c, float s) {
    // The bars mirror each other about c: one spans -0.27 s to -0.07 s, the other 0.07 s to 0.27
    // s. At s = 64 that is two bars of 12.8 px with a gap of about 9 px.
    return roundRect({c.x - 0.27f * s, c.y - 0.32f * s, 0.2f * s, 0.64f * s}, 0.06f * s)
        .unite(roundRect({c.x + 0.07f * s, c.y - 0.32f * s, 0.2f * s, 0.64f * s}, 0.06f * s));
}

Mask retryGlyph(Vec2 c, float s) {
    // The angle -40 is the same direction as 320, where the arc below ends. The two must change
    // together, or the arrowhead comes off the arc.
    const float r = 0.27f * s, a1 = -40.f * engine::kDegToRad;
    Mask m = polygon(arcBand(c, r, 0.13f * s, 70, 320));
    // With y growing downwards, tangent points the way the angle increases, which is clockwise on
    // screen. The head therefore points onwards from the arc's end into the open part of the ring.
    Vec2 radial{std::cos(a1), std::sin(a1)}, tangent{-std::sin(a1), std::cos(a1)};
    Vec2 at = c + radial * r;
    // The base of the head spans 0.17 s to either side of the band's middle, wider than the 0.13 s
    // band, and the tip lies 0.2 s ahead.
    std::vector<Vec2> head = {at + radial * (0.17f * s), at - radial * (0.17f * s), at + tangent * (0.2f * s)};
    return m.unite(polygon(head).unite(stroke(head, 0.04f * s, true)));
}

Mask homeGlyph(Vec2 c, float s) {
    std::vector<Vec2> roof = {{c.x, c.y - 0.38f * s}, {c.x + 0.4f * s, c.y}, {c.x - 0.4f * s, c.y}};
    Mask m = polygon(roof).unite(stroke(roof, 0.1f * s, true));
    m.unite(roundRect({c.x - 0.27f * s, c.y - 0.1f * s, 0.54f * s, 0.46f * s}, 0.05f * s));
    // The chimney's foot at -0.14 s lies just under the roof slope, which is at about -0.15 s by
    // the chimney's outer side, so no gap opens between them.
    m.unite(roundRect({c.x + 0.14f * s, c.y - 0.36f * s, 0.1f * s, 0.22f * s}, 0.02f * s));
    // The door is cut last, because a later unite over the same spot would fill it again. It
    // reaches 0.37 s, just past the wall's foot at 0.36 s, so it is open at the bottom.
    m.subtract(roundRect({c.x - 0.08f * s, c.y + 0.1f * s, 0.16f * s, 0.27f * s}, 0.06f * s));
    return m;
}

Mask nextGlyph(Vec2 c, float s) {
    // The triangle is scaled to 0.9 and moved left to make room for the bar. Its tip ends at 0.324
    // s - 0.07 s = 0.254 s, inside the bar that starts at 0.2 s, so the two join.
    auto tri = roundedTriangle(c, s * 0.9f, -0.07f * s);
    return polygon(tri).unite(stroke(tri, 0.12f * s, true)).unite(roundRect({c.x + 0.2f * s, c.y - 0.32f * s, 0.14f * s, 0.64f * s}, 0.05f * s));
}

Mask closeGlyph(Vec2 c, float s) {
    float d = 0.25f * s, r = 0.085f * s;
    return capsule(c + Vec2{-d, -d}, c + Vec2{d, d}, r).unite(capsule(c + Vec2{-d, d}, c + Vec2{d, -d}, r));
}

// Builds the outline point by point around the circle, softens it with a closed stroke and then
// cuts the hub. The hole comes last so that nothing painted afterwards can close it.
Mask gearGlyph(Vec2 c, float s) {
    std::vector<Vec2> pts;
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        float a = 360.f * static_cast<float>(i) / teeth;
        // Each tooth adds a foot, two tip corners and a foot, as angle and radius. Teeth are 45
        // degrees apart, so the offsets must stay within 22.5 degrees to keep the points in order;
        // at 13 degrees a valley of 19 degrees remains between teeth.
        for (auto [da, r] : {std::pair{-13.f, 0.3f}, {-8.f, 0.41f}, {8.f, 0.41f}, {13.f, 0.3f}}) {
            float t = (a + da) * engine::kDegToRad;
            pts.push_back({c.x + r * s * std::cos(t), c.y + r * s * std::sin(t)});
        }
    }
    return polygon(pts).unite(stroke(pts, 0.04f * s, true)).subtract(circle(c, 0.13f * s));
}

Mask noteGlyph(Vec2 c, float s) {
    Vec2 h1 = c + Vec2{-0.2f, 0.24f} * s, h2 = c + Vec2{0.22f, 0.16f} * s;
    Mask m = ellipse(h1, 0.14f * s, 0.1f * s, -22).unite(ellipse(h2, 0.14f * s, 0.1f * s, -22));
    float stemW = 0.07f * s;
    // The height is worked out from the note head, so the stem ends at the head's centre: 0.24 s +
    // 0.28 s = 0.52 s. The right stem starts higher, but its head is higher too, and it comes out
    // equally long.
    m.unite(roundRect({h1.x + 0.06f * s, c.y - 0.28f * s, stemW, h1.y - c.y + 0.28f * s}, 0.02f * s));
    m.unite(roundRect({h2.x + 0.06f * s, c.y - 0.36f * s, stemW, h2.y - c.y + 0.36f * s}, 0.02f * s));
    // The beam runs from the left side of the left stem to the right side of the right one, so it
    // covers both stems across their full width.
    float x0 = h1.x + 0.06f * s, x1 = h2.x + 0.06f * s + stemW;
    m.unite(polygon(std::vector<Vec2>{{x0, c.y - 0.26f * s}, {x1, c.y - 0.38f * s}, {x1, c.y - 0.24f * s}, {x0, c.y - 0.12f * s}}));
    return m;
}

Mask speakerGlyph(Vec2 c, float s, bool waves) {
    // The speaker moves left to balance what stands on its right. Without waves it moves further,
    // which leaves room for the cross that soundOffGlyph adds around +0.24 s.
    Vec2 o = c + Vec2{waves ? -0.08f * s : -0.14f * s, 0};
    Mask m = roundRect({o.x - 0.3f * s, o.y - 0.12f * s, 0.17f * s, 0.24f * s}, 0.03f * s);
    std::vector<Vec2> cone = {{o.x - 0.17f * s, o.y - 0.12f * s}, {o.x + 0.04f * s, o.y - 0.31f * s},
                              {o.x + 0.04f * s, o.y + 0.31f * s}, {o.x - 0.17f * s, o.y + 0.12f * s}};
    // The cone starts 0.04 s inside the box behind it, so the two merge into one shape.
    m.unite(polygon(cone).unite(stroke(cone, 0.06f * s, true)));
    if (waves) {
        // Both waves share a centre slightly in front of the cone and differ in radius. The outer
        // one reaches about 0.315 s right of c, so the shape stays inside its s wide square.
        m.unite(polygon(arcBand(o + Vec2{0.06f * s, 0}, 0.15f * s, 0.07f * s, -48, 48)));
        m.unite(polygon(arcBand(o + Vec2{0.06f * s, 0}, 0.3f * s, 0.07f * s, -50, 50)));
    }
    return m;
}

// A struck-through version of any glyph: a gap around the bar keeps both readable.
Mask crossedOut(Mask m, Vec2 c, float s) {
    Vec2 a = c + Vec2{-0.32f, -0.32f} * s, b = c + Vec2{0.32f, 0.32f} * s;
    // The cut must come before the bar is added. It follows the same line and is twice as thick,
    // so in the other order it would wipe out the bar.
    m.subtract(capsule(a, b, 0.11f * s));
    return m.unite(capsule(a, b, 0.055f * s));
}

Mask soundOffGlyph(Vec2 c, float s) {
    Mask m = speakerGlyph(c, s, false);
    Vec2 x = c + Vec2{0.24f * s, 0};
    float d = 0.11f * s;
    return m.unite(capsule(x + Vec2{-d, -d}, x + Vec2{d, d}, 0.05f * s)).unite(capsule(x + Vec2{-d, d}, x + Vec2{d, -d}, 0.05f * s));
}

Mask cartGlyph(Vec2 c, float s) {
    std::vector<Vec2> basket = {{c.x - 0.26f * s, c.y - 0.2f * s}, {c.x + 0.38f * s, c.y - 0.2f * s},
                                {c.x + 0.28f * s, c.y + 0.1f * s}, {c.x - 0.18f * s, c.y + 0.1f * s}};
    Mask m = polygon(basket).unite(stroke(basket, 0.05f * s, true));
    // The slots run from -0.14 s to 0.04 s, inside the basket's -0.2 s to 0.1 s, so a solid rim
    // stays above and below them.
    for (float x : {-0.06f, 0.1f}) m.subtract(roundRect({c.x + x * s, c.y - 0.14f * s, 0.05f * s, 0.18f * s}, 0.02f * s));
    // Handle and frame are one open line, from the grip at the upper left, down the back and along
    // under the basket. It is stroked without the closing flag, since closing it would draw a line
    // from the far end back to the grip.
    const Vec2 handle[] = {{c.x - 0.42f * s, c.y - 0.32f * s}, {c.x - 0.3f * s, c.y - 0.32f * s}, {c.x - 0.2f * s, c.y + 0.12f * s},
                           {c.x - 0.24f * s, c.y + 0.2f * s}, {c.x + 0.3f * s, c.y + 0.2f * s}};
    m.unite(stroke(handle, 0.07f * s));
    m.unite(circle(c + Vec2{-0.16f, 0.32f} * s, 0.075f * s)).unite(circle(c + Vec2{0.24f, 0.32f} * s, 0.075f * s));
    return m;
}

Mask trophyGlyph(Vec2 c, float s) {
    // The outline goes round once: along the rim to the right, down the right side to the stem,
    // then up the left side. Adding the curves in another order or direction would make the
    // outline cross itself.
    std::vector<Vec2> cup = {{c.x - 0.24f * s, c.y - 0.34f * s}, {c.x + 0.24f * s, c.y - 0.34f * s}};
    engine::appendPoints(cup, engine::cubicCurve({c.x + 0.24f * s, c.y - 0.34f * s}, {c.x + 0.24f * s, c.y}, {c.x + 0.1f * s, c.y + 0.06f * s},
                                         {c.x + 0.04f * s, c.y + 0.08f * s}));
    engine::appendPoints(cup, engine::cubicCurve({c.x - 0.04f * s, c.y + 0.08f * s}, {c.x - 0.1f * s, c.y + 0.06f * s}, {c.x - 0.24f * s, c.y},
                                         {c.x - 0.24f * s, c.y - 0.34f * s}));
    Mask m = polygon(cup);
    for (int side : {-1, 1}) {
        float sd = static_cast<float>(side);
        // The handles are half rings centred on the ends of the rim. The right one takes -90 to 90
        // degrees and the left one 90 to 270, so both bulge away from the cup.
        m.unite(polygon(arcBand(c + Vec2{0.24f * sd * s, -0.2f * s}, 0.1f * s, 0.06f * s, side > 0 ? -90.f : 90.f, side > 0 ? 90.f : 270.f, 16)));
    }
    m.unite(roundRect({c.x - 0.05f * s, c.y + 0.06f * s, 0.1f * s, 0.18f * s}, 0.02f * s));
    m.unite(roundRect({c.x - 0.2f * s, c.y + 0.22f * s, 0.4f * s, 0.12f * s}, 0.04f * s));
    return m.subtract(polygon(engine::starPoints(c + Vec2{0, -0.16f * s}, 0.1f * s, 0.045f * s, 5)));
}

Mask medalGlyph(Vec2 c, float s) {
    Mask m = polygon(std::vector<Vec2>{{c.x - 0.24f * s, c.y - 0.38f * s}, {c.x - 0.08f * s, c.y - 0.38f * s}, {c.x + 0.06f * s, c.y - 0.04f * s}, {c.x - 0.08f * s, c.y}});
    m.unite(polygon(std::vector<Vec2>{{c.x + 0.24f * s, c.y - 0.38f * s}, {c.x + 0.08f * s, c.y - 0.38f * s}, {c.x - 0.06f * s, c.y - 0.04f * s}, {c.x + 0.08f * s, c.y}}));
    Vec2 disc = c + Vec2{0, 0.16f * s};
    // Clearing a circle of 0.27 s and then filling one of 0.23 s leaves a gap of 0.04 s between
    // ribbons and disc, about 2.6 px at s = 64. Swapping the two steps would erase the disc.
    m.subtract(circle(disc, 0.27f * s));
    m.unite(circle(disc, 0.23f * s));
    return m.subtract(polygon(engine::starPoints(disc, 0.14f * s, 0.06f * s, 5)));
}

Mask shieldGlyph(Vec2 c, float s) {
    // The outline starts at the left shoulder, rises to the top point, falls to the right shoulder
    // and goes by the bottom point back to the start. Each curve begins where the last one ended,
    // so moving a shared point means editing both curves.
    std::vector<Vec2> shield = engine::quadCurve({c.x - 0.32f * s, c.y - 0.26f * s}, {c.x, c.y - 0.36f * s}, {c.x, c.y - 0.42f * s}, 8);
    engine::appendPoints(shield, engine::quadCurve({c.x, c.y - 0.42f * s}, {c.x, c.y - 0.36f * s}, {c.x + 0.32f * s, c.y - 0.26f * s}, 8));
    engine::appendPoints(shield, engine::cubicCurve({c.x + 0.32f * s, c.y - 0.26f * s}, {c.x + 0.34f * s, c.y + 0.1f * s}, {c.x + 0.18f * s, c.y + 0.3f * s},
                                            {c.x, c.y + 0.42f * s}));
    engine::appendPoints(shield, engine::cubicCurve({c.x, c.y + 0.42f * s}, {c.x - 0.18f * s, c.y + 0.3f * s}, {c.x - 0.34f * s, c.y + 0.1f * s},
                                            {c.x - 0.32f * s, c.y - 0.26f * s}));
    const Vec2 tick[] = {{c.x - 0.13f * s, c.y}, {c.x - 0.03f * s, c.y + 0.1f * s}, {c.x + 0.15f * s, c.y - 0.12f * s}};
    // The tick is a hole, so whatever was painted under the glyph shows through it.
    return polygon(shield).subtract(stroke(tick, 0.09f * s));
}

Mask chevronGlyph(Vec2 c, float s, int dir) {
    // Only the x offsets are multiplied, so dir = 1 puts the tip at +0.16 s and dir = -1 at -0.16
    // s. dir should be 1 or -1: 0 flattens the chevron into an upright line, and larger values
    // stretch it.
    float d = static_cast<float>(dir);
    const Vec2 v[] = {{c.x - 0.1f * s * d, c.y - 0.28f * s}, {c.x + 0.16f * s * d, c.y}, {c.x - 0.1f * s * d, c.y + 0.28f * s}};
    return stroke(v, 0.17f * s);
}

// One entry feeds two sprites, a round button and a bare icon, and name is the ending of both
// sprite names. name is a plain pointer, so it must outlive the entry, as string literals do.
// glyph must be set, because calling an empty std::function throws.
struct Icon {
    const char* name;
    Glyph glyph;
    Color button;
};

// The first five also colour the rectangular buttons, so changing one of them recolours both
// kinds.
const Color kGreen = hex(0x4cc94a), kBlue = hex(0x3d9bff), kOrange = hex(0xff9f1c), kRed = hex(0xff4b4b),
            kGrey = hex(0x9aa3b5), kPurple = hex(0xa25cff), kYellow = hex(0xffc21c), kTeal = hex(0x1fc2ad);

// Builds a new list on each call. Its order is the order in which the sprites are added, and
// lambdas adapt the glyphs that take an extra argument or need the strike-through.
std::vector<Icon> icons() {
    return {
        {"play", playGlyph, kGreen},
        {"pause", pauseGlyph, kBlue},
        {"retry", retryGlyph, kOrange},
        {"home", homeGlyph, kBlue},
        {"next", nextGlyph, kGreen},
        {"close", closeGlyph, kRed},
        {"settings", gearGlyph, kGrey},
        {"music_on", noteGlyph, kPurple},
        {"music_off", [](Vec2 c, float s) { return crossedOut(noteGlyph(c, s), c, s); }, kGrey},
        {"sound_on", [](Vec2 c, float s) { return speakerGlyph(c, s, true); }, kPurple},
        {"sound_off", soundOffGlyph, kGrey},
        {"store", cartGlyph, kOrange},
        {"leaderboard", trophyGlyph, kYellow},
        {"achievements", medalGlyph, kTeal},
        {"privacy", shieldGlyph, kBlue},
        {"left", [](Vec2 c, float s) { return chevronGlyph(c, s, -1); }, kBlue},
        {"right", [](Vec2 c, float s) { return chevronGlyph(c, s, 1); }, kBlue},
    };
}

// A white glyph with a soft dark drop, as it sits on every button.
void paintGlyph(Painter& p, const Mask& glyph, Color shadow) {
    p.fill(glyph.shifted(0, 3).blurred(1.2f), shadow);
    // The gradient spans the glyph's own top and bottom rather than the button's, so a low glyph
    // such as the chevron gets the full change of tone as well.
    p.fill(glyph, Paint::linear({0, float(glyph.y0())}, {0, float(glyph.y0() + glyph.height())}, Color::white(), hex(0xeef3ff)));
}

ArtSprite iconSprite(const Icon& icon) {
    Painter p(96, 96);
    Mask g = icon.glyph({48, 46}, 80);
    // The shadow starts from a mask slightly wider than the outline, 3.5 px against 3, and lies 2
    // px lower, so that it still shows around it.
    p.fill(g.dilated(3.5f).shifted(0, 2).blurred(1.5f), Color{0.05f, 0.05f, 0.15f, 0.45f});
    p.fill(g.dilated(3), outlineOf(icon.button));
    // The glyph's own shadow is passed as fully transparent. It would fall on top of the outline
    // just painted, and the icon already has its shadow beneath.
    paintGlyph(p, g, Color{0, 0, 0, 0});
    return uiSprite(std::string("ui/icon_") + icon.name, p);
}

ArtSprite roundButton(const Icon& icon) {
    constexpr int S = 128;
    Painter p(S, S);
    const Color base = icon.button, edge = outlineOf(base);
    Vec2 c{64, 60};
    // The face spans y = 6 to 114 and the lip lies 6 px lower. With the 3.2 px outline the button
    // ends at 123.2, inside the 128 px canvas.
    Mask face = circle(c, 54), lip = circle(c + Vec2{0, 6}, 54);
    p.fill(Mask(face).unite(lip).dilated(3.2f), edge);
    p.fill(lip, engine::shade(base, 0.62f));
    p.fill(face, Paint::linear({0, 6}, {0, 114}, engine::shade(base, 1.35f), engine::shade(base, 0.92f)));
    p.fill(ring(c, 49, 3, 1.5f), Color::white(0.22f));
    Mask gloss = ellipse(c + Vec2{0, -24}, 40, 22).intersect(face);
    p.fill(gloss, Paint::linear({0, 14}, {0, 58}, Color::white(0.55f), Color::white(0.04f)));
    p.fill(circle(c + Vec2{-30, -22}, 4, 1.5f), Color::white(0.7f));
    // The glyph is drawn at 64 px here against 80 in iconSprite, which is why glyphs are written
    // in fractions of s. Its shadow is a dark shade of the button's own colour.
    paintGlyph(p, icon.glyph(c + Vec2{0, 1}, 64), withAlpha(engine::shade(base, 0.45f), 0.6f));
    return uiSprite(std::string("ui/btn_") + icon.name, p);
}

// --- Rectangular buttons.

ArtSprite rectButton(const std::string& colourName, Color base, bool pressed) {
    constexpr int W = 256, H = 96;
    Painter p(W, H);
    const Color edge = outlineOf(base);
    // A pressed button moves only its face, 3 px down. The lip stays put, so the part showing
    // below the face shrinks from 7 px to 4 px, and the foot of the button stays where it was.
    float drop = pressed ? 3.f : 0.f;
    Rect faceRect{6, 5 + drop, W - 12.f, 78};
    Mask face = roundRect(faceRect, 28), lip = roundRect({6, 12, W - 12.f, 78}, 28);
    p.fill(Mask(face).unite(lip).dilated(3.2f), edge);
    p.fill(lip, engine::shade(base, 0.62f));
    p.fill(face, Paint::linear({0, faceRect.y}, {0, faceRect.y + faceRect.h}, engine::shade(base, pressed ? 1.15f : 1.35f),
                               engine::shade(base, pressed ? 0.85f : 0.95f)));
    // The inset of 4 and the radius of 28 - 4 = 24 keep this line parallel to the face's edge
    // round the corners.
    p.fill(engine::roundRectOutline({faceRect.x + 4, faceRect.y + 4, faceRect.w - 8, faceRect.h - 8}, 24, 2.5f, 1.5f), Color::white(0.2f));
    Mask gloss = roundRect({faceRect.x + 12, faceRect.y + 5, faceRect.w - 24, 30}, 15);
    p.fill(gloss, Paint::linear({0, faceRect.y + 5}, {0, faceRect.y + 35}, Color::white(0.55f), Color::white(0.06f)));
    p.fill(circle({faceRect.x + faceRect.w - 30, faceRect.y + 15}, 4, 1.5f), Color::white(0.75f));
    p.fill(circle({faceRect.x + faceRect.w - 42, faceRect.y + 14}, 2.2f, 1.2f), Color::white(0.6f));
    ArtSprite s = uiSprite("ui/button_" + colourName + (pressed ? "_pressed" : ""), p);
    // The corners curve until x = 6 + 28 = 34, so 40 keeps them whole in the end slices.
    s.sliceX = 40;
    s.sliceY = 40;
    return s;
}

// --- Panels.

ArtSprite panel(bool header) {
    constexpr int W = 640, H = 480;
    Painter p(W, H);
    // The space below the body is for the shadow: the body ends at y = 454 and the shadow's offset
    // takes it to 464, which leaves 16 px for its blur.
    Rect body{10, 6, W - 20.f, 448};
    Mask shape = roundRect(body, 36);
    p.dropShadow(shape, {0, 10}, 6, Color{0.08f, 0.06f, 0.2f, 0.35f});
    p.fill(shape.dilated(4), hex(0x2d3a6b));
    p.fill(shape, Paint::linear({0, body.y}, {0, body.y + body.h}, hex(0xfffaf0), hex(0xffe6bd)));
    p.fill(engine::roundRectOutline({body.x + 12, body.y + 12, body.w - 24, body.h - 24}, 26, 3, 1.5f), hex(0xeac48a, 0.8f));
    if (header) {
        // The band is as wide as the canvas and clipped to the panel, which gives it the panel's
        // rounded upper corners. It is painted after the inner border line and hides the top part
        // of it.
        Mask band = roundRect({0, 0, float(W), 96}, 0).intersect(shape);
        p.fill(band, Paint::linear({0, body.y}, {0, 96}, hex(0x6cc8ff), hex(0x2b82e6)));
        p.fill(roundRect({body.x + 18, body.y + 8, body.w - 36, 34}, 17), Paint::linear({0, body.y + 8}, {0, body.y + 42}, Color::white(0.5f), Color::white(0.05f)));
        // Needs no clipping, because the panel's corners end at y = 6 + 36 = 42 and its sides are
        // straight here.
        p.fill(roundRect({body.x, 93, body.w, 5}, 0), hex(0x1d5cb0));
        p.fill(roundRect({body.x, 98, body.w, 6}, 0).intersect(shape), Color{0.3f, 0.2f, 0, 0.12f});
    } else {
        p.fill(roundRect({body.x + 22, body.y + 8, body.w - 44, 26}, 13), Color::white(0.45f));
    }
    ArtSprite s = uiSprite(header ? "ui/panel" : "ui/panel_plain", p);
    // The header, with its dark line and the shade beneath it, ends at y = 98 + 6 = 104. A taller
    // header needs a larger sliceY, or part of it would fall into the middle slice.
    s.sliceX = 104;
    s.sliceY = 104;
    return s;
}

ArtSprite ribbon() {
    constexpr int W = 512, H = 128;
    Painter p(W, H);
    const Color red = hex(0xff4b5c), dark = hex(0xb3122a), edge = hex(0x5a0a1a);
    for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        // The tails mirror each other about x = 256. The right one reaches 452 + 56 = 508 and its
        // outline 511, so there is almost no room left on the 512 px canvas.
        float x = 256 + s * 196;
        std::vector<Vec2> tail = {{x - s * 30, 40}, {x + s * 56, 40}, {x + s * 36, 70}, {x + s * 56, 100}, {x - s * 30, 100}};
        Mask m = polygon(tail);
        p.fill(m.dilated(3), edge);
        p.fill(m, engine::shade(red, 0.8f));
        // A dark triangle at the tail's inner end suggests cloth folded behind the band. The band
        // is painted later and covers its upper part, leaving the lower edge in view.
        std::vector<Vec2> fold = {{x - s * 30, 88}, {x - s * 2, 100}, {x - s * 30, 100}};
        p.fill(polygon(fold), dark);
    }
    Rect front{52, 18, W - 104.f, 70};
    // A quadratic curve passes halfway between its ends and its control point: ends at y = 28 and
    // control at y = 8 give 18 in the middle. The lower curve runs from right to left to close the
    // outline, and its middle is at 88, so the band is 70 px high there as at its ends.
    std::vector<Vec2> arch = engine::quadCurve({front.x, front.y + 10}, {256, front.y - 10}, {front.x + front.w, front.y + 10}, 24);
    engine::appendPoints(arch, engine::quadCurve({front.x + front.w, front.y + front.h + 10}, {256, front.y + front.h - 10},
                                         {front.x, front.y + front.h + 10}, 24));
    Mask band = polygon(arch);
    p.fill(band.dilated(3.2f), edge);
    p.fill(band, Paint::linear({0, front.y}, {0, front.y + front.h + 10}, engine::shade(red, 1.25f), dark));
    // Closing this curve with a straight line gives a flat bow shape, 9 px high in the middle. The
    // stroke thickens it, so the light does not taper to nothing at the ends.
    p.fill(polygon(engine::quadCurve({front.x + 10, front.y + 16}, {256, front.y - 2}, {front.x + front.w - 10, front.y + 16}, 24))
               .unite(stroke(engine::quadCurve({front.x + 14, front.y + 16}, {256, front.y}, {front.x + front.w - 14, front.y + 16}, 24), 8)),
           Color::white(0.35f));
    return uiSprite("ui/ribbon", p);
}

}  // namespace

void paintPanels(std::vector<ArtSprite>& out) {
    out.push_back(panel(true));
    out.push_back(panel(false));
    out.push_back(ribbon());
}

// Adds two sprites for each of the five colours, then the round buttons and after them the bare
// icons. Like paintPanels, it appends to out and leaves what is already there.
void paintButtons(std::vector<ArtSprite>& out) {
    const std::pair<const char*, Color> colours[] = {{"green", kGreen}, {"blue", kBlue}, {"orange", kOrange}, {"red", kRed}, {"grey", kGrey}};
    for (auto& [name, colour] : colours) {
        out.push_back(rectButton(name, colour, false));
        out.push_back(rectButton(name, colour, true));
    }
    for (const Icon& icon : icons()) out.push_back(roundButton(icon));
    for (const Icon& icon : icons()) out.push_back(iconSprite(icon));
}

}  // namespace game::artparts
