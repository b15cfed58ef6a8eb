/*
 * Checks the software painter from shapes to finished pixels. Shape functions build a Mask of
 * coverage from 0 to 1, masks can be combined, blurred or grown, and Painter::fill blends a colour
 * or gradient through a mask into an image read back as 8-bit RGBA. Pixel (x, y) has its centre at
 * (x + 0.5, y + 0.5), which explains the many half-pixel coordinates. Colours read back are not
 * multiplied by alpha, so a half-transparent red still has r = 255.
 */
#include "engine/render/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

using Px = Image::Rgba8;

// Total coverage, which equals the shape's area in pixels. A mask has its own origin, so the loops
// start at x0 and y0 rather than at zero.
float sum(const Mask& m) {
    float s = 0;
    for (int y = m.y0(); y < m.y0() + m.height(); ++y)
        for (int x = m.x0(); x < m.x0() + m.width(); ++x) s += m.at(x, y);
    return s;
}

// A rectangle with corner radius 0 on whole pixels covers each pixel fully, so the canvas holds
// exactly this colour.
Painter solidCanvas(int w, int h, Color c) {
    Painter p(w, h);
    p.fill(roundRect({0, 0, float(w), float(h)}, 0), c);
    return p;
}

TEST(PainterCircle, CoverageInsideEdgeAndOutside) {
    // Centre on a pixel centre, so the pixel one radius to the right sits exactly on the edge.
    Mask m = circle({10.5f, 10.5f}, 4);
    struct Case {
        const char* name;
        int x, y;
        float want;
    } cases[] = {
        {"centre", 10, 10, 1.f},      {"just inside", 13, 10, 1.f}, {"on the edge", 14, 10, 0.5f},
        {"just outside", 15, 10, 0.f}, {"far outside", 40, 40, 0.f}, {"box corner", 6, 6, 0.f},
    };
    // Distances from the centre along the row are 3, 4 and 5 px for x = 13, 14 and 15 against a
    // radius of 4, giving 1, 0.5 and 0. Pixel (6, 6) is about 5.7 px away, inside the bounding box
    // but outside the circle.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(m.at(c.x, c.y), c.want) << c.name;
}

TEST(PainterCircle, AreaMatchesPiRSquared) {
    for (float r : {3.f, 10.f, 31.5f}) {
        Mask m = circle({50.3f, 40.7f}, r);
        // The tolerance grows with the area: for r = 10 it is 1.5 px out of about 314.
        EXPECT_NEAR(sum(m), 3.14159265f * r * r, 0.01f * r * r + 0.5f) << "radius " << r;
    }
}

TEST(PainterRing, HollowCentreAndBand) {
    // The radius runs to the middle of the band, so a width of 4 covers distances 8 to 12; the
    // probes at 13 and 7 fall just outside on either side.
    Mask m = ring({20.5f, 20.5f}, 10, 4);
    EXPECT_EQ(m.at(20, 20), 0.f);
    EXPECT_EQ(m.at(30, 20), 1.f);  // on the band's centre line
    EXPECT_EQ(m.at(33, 20), 0.f);
    EXPECT_EQ(m.at(27, 20), 0.f);
}

TEST(PainterRoundRect, CornersClearEdgesFull) {
    Mask m = roundRect({0, 0, 64, 32}, 12);
    struct Case {
        const char* name;
        int x, y;
        float want;
    } cases[] = {
        {"top-left corner", 0, 0, 0.f},      {"top-right corner", 63, 0, 0.f}, {"bottom-left corner", 0, 31, 0.f},
        {"bottom-right corner", 63, 31, 0.f}, {"top edge middle", 32, 0, 1.f}, {"left edge middle", 0, 16, 1.f},
        {"centre", 32, 16, 1.f},              {"outside", 64, 16, 0.f},
    };
    // The last column and row inside are 63 and 31; x = 64 is already outside and must read as 0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(m.at(c.x, c.y), c.want) << c.name;
}

TEST(PainterRoundRect, OutlineIsOnlyTheBand) {
    // The band lies wholly inside the rectangle: 3 px deep from the top edge means rows 0 to 2.
    Mask m = roundRectOutline({0, 0, 40, 40}, 8, 3);
    EXPECT_EQ(m.at(20, 0), 1.f);
    EXPECT_EQ(m.at(20, 2), 1.f);
    EXPECT_EQ(m.at(20, 4), 0.f);
    EXPECT_EQ(m.at(20, 20), 0.f);
    EXPECT_EQ(m.at(0, 0), 0.f);
}

TEST(PainterPolygon, AxisAlignedSquareIsExact) {
    const Vec2 square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    const Vec2 halfOff[] = {{2.5f, 2}, {6.5f, 2}, {6.5f, 6}, {2.5f, 6}};
    Mask a = polygon(square), b = polygon(halfOff);
    EXPECT_EQ(a.at(2, 2), 1.f);
    EXPECT_EQ(a.at(5, 5), 1.f);
    EXPECT_EQ(a.at(6, 3), 0.f);
    EXPECT_EQ(a.at(1, 3), 0.f);
    EXPECT_FLOAT_EQ(b.at(2, 3), 0.5f);
    EXPECT_FLOAT_EQ(b.at(6, 3), 0.5f);
    // Shifting by half a pixel leaves columns 2 and 6 half covered, so each of the 4 rows still
    // adds up to 0.5 + 3 + 0.5 = 4.
    EXPECT_FLOAT_EQ(sum(b), 16.f);
}

TEST(PainterPolygon, TriangleAreaAndDiagonalEdge) {
    const Vec2 tri[] = {{0, 0}, {40, 0}, {0, 40}};
    Mask m = polygon(tri);
    // Half of 40 x 40.
    EXPECT_NEAR(sum(m), 800.f, 0.5f);
    // A pixel that the diagonal cuts in half.
    EXPECT_NEAR(m.at(20, 19), 0.5f, 0.04f);
    EXPECT_EQ(m.at(30, 30), 0.f);
}

TEST(PainterPolygon, WindingRules) {
    // A pentagram drawn as one self-crossing path winds twice around its centre.
    std::vector<Vec2> pentagram;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees visit every second corner of a pentagon, which makes the path cross
        // itself. It starts at -90 degrees, the top tip, since y points down.
        float a = (-90.f + 144.f * static_cast<float>(i)) * kDegToRad;
        pentagram.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    const std::vector<Vec2> outer = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const std::vector<Vec2> innerSame = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    // Same square walked the other way, so inside it the windings cancel: 1 - 1 = 0. With
    // innerSame they add up to 2, which is filled under nonzero and empty under even-odd.
    const std::vector<Vec2> innerReversed = {{10, 10}, {10, 30}, {30, 30}, {30, 10}};
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> contours;
        FillRule rule;
        Vec2 probe;
        float want;
    } cases[] = {
        {"pentagram centre, nonzero", {pentagram}, FillRule::NonZero, {50, 50}, 1.f},
        {"pentagram centre, even-odd", {pentagram}, FillRule::EvenOdd, {50, 50}, 0.f},
        {"pentagram tip, even-odd", {pentagram}, FillRule::EvenOdd, {50, 16}, 1.f},
        {"same-way inner square, nonzero", {outer, innerSame}, FillRule::NonZero, {20, 20}, 1.f},
        {"same-way inner square, even-odd", {outer, innerSame}, FillRule::EvenOdd, {20, 20}, 0.f},
        {"reversed inner square, nonzero", {outer, innerReversed}, FillRule::NonZero, {20, 20}, 0.f},
        {"ring of two squares, nonzero", {outer, innerReversed}, FillRule::NonZero, {5, 20}, 1.f},
    };
    for (const Case& c : cases) {
        Mask m = polygons(c.contours, c.rule);
        EXPECT_EQ(m.at(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y)), c.want) << c.name;
    }
}

TEST(PainterPolygon, ConcaveNotchStaysEmpty) {
    const Vec2 ell[] = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    Mask m = polygon(ell);
    EXPECT_EQ(m.at(2, 8), 1.f);
    EXPECT_EQ(m.at(8, 2), 1.f);
    EXPECT_EQ(m.at(8, 8), 0.f);
    // An L of 10 x 4 plus 4 x 6; the notch is inside the bounding box but adds nothing.
    EXPECT_FLOAT_EQ(sum(m), 64.f);
}

TEST(PainterStroke, ThickLineCoversItsWidthWithRoundCaps) {
    const Vec2 line[] = {{10, 10.5f}, {30, 10.5f}};
    // The stroke takes the full width, 4, while the capsule below takes the radius, 2, for the
    // same shape. It spans y from 8.5 to 12.5.
    Mask m = stroke(line, 4);
    EXPECT_EQ(m.at(20, 10), 1.f);
    EXPECT_EQ(m.at(20, 11), 1.f);
    EXPECT_EQ(m.at(20, 13), 0.f);
    EXPECT_EQ(m.at(8, 10), 1.f);   // round cap reaches 2 px past the end
    EXPECT_EQ(m.at(6, 10), 0.f);
    Mask c = capsule({10, 10.5f}, {30, 10.5f}, 2);
    EXPECT_NEAR(sum(c), sum(m), 0.5f);
}

TEST(PainterCompositing, BlendModesOverKnownColours) {
    const Color blue{0, 0, 1, 1};
    const Color halfRed{1, 0, 0, 0.5f};
    struct Case {
        const char* name;
        bool blueUnder;
        Blend blend;
        Px want;
    } cases[] = {
        {"over opaque blue", true, Blend::Over, {128, 0, 128, 255}},
        {"over nothing", false, Blend::Over, {255, 0, 0, 128}},
        {"behind opaque blue", true, Blend::Behind, {0, 0, 255, 255}},
        {"behind nothing", false, Blend::Behind, {255, 0, 0, 128}},
        {"erase half of blue", true, Blend::Erase, {0, 0, 255, 128}},
        {"add onto blue", true, Blend::Add, {128, 0, 255, 255}},
    };
    // Half red at alpha 0.5 adds 0.5 * 255, rounded to 128. Over mixes it with the blue, Behind
    // shows only where the canvas is not opaque, Erase lowers alpha and keeps the colour, and Add
    // leaves the blue at 255 with alpha capped.
    for (const Case& c : cases) {
        Painter p = c.blueUnder ? solidCanvas(4, 4, blue) : Painter(4, 4);
        p.fill(roundRect({0, 0, 4, 4}, 0), halfRed, 1, c.blend);
        EXPECT_EQ(p.image().pixel(1, 1), c.want) << c.name;
    }
}

TEST(PainterCompositing, OpacityScalesCoverage) {
    Painter p(2, 2);
    p.fill(roundRect({0, 0, 2, 2}, 0), Color{0, 1, 0, 1}, 0.25f);
    // Only alpha takes the opacity: 0.25 * 255 rounds to 64.
    EXPECT_EQ(p.image().pixel(0, 0), (Px{0, 255, 0, 64}));
}

TEST(PainterCompositing, TransparentPixelsAreZeroAndImagesRoundTrip) {
    Painter p(16, 16);
    p.fill(circle({8, 8}, 5), Color{0.2f, 0.6f, 0.9f, 0.7f});
    Image img = p.image();
    EXPECT_EQ(img.pixel(0, 0), Px{});
    // Reading outside the image gives a zero pixel.
    EXPECT_EQ(img.pixel(99, 0), Px{});
    EXPECT_EQ(Painter(img).image().rgba, img.rgba);
    // A 4x4 image needs 64 bytes; one with 3 must still give a painter that can be read.
    Image bad{4, 4, std::vector<uint8_t>(3, 255)};
    EXPECT_EQ(Painter(bad).image().pixel(0, 0), Px{});
}

TEST(PainterGradient, EndColoursAndClamping) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Painter lin(100, 1);
    // The gradient runs from x = 10 to 90 only, so pixels 9 and 99, with centres at 9.5 and 99.5,
    // take the plain end colours.
    lin.fill(roundRect({0, 0, 100, 1}, 0), Paint::linear({10, 0}, {90, 0}, red, blue));
    Image a = lin.image();
    EXPECT_EQ(a.pixel(0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(a.pixel(9, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(a.pixel(99, 0), (Px{0, 0, 255, 255}));
    EXPECT_EQ(a.pixel(49, 0).r, a.pixel(50, 0).b);  // symmetric about the middle

    Painter rad(41, 41);
    rad.fill(roundRect({0, 0, 41, 41}, 0), Paint::radial({20.5f, 20.5f}, 15, red, blue));
    Image b = rad.image();
    EXPECT_EQ(b.pixel(20, 20), (Px{255, 0, 0, 255}));
    // The corner is about 28 px from the centre, beyond the radius of 15, so it clamps to the last
    // colour.
    EXPECT_EQ(b.pixel(0, 0), (Px{0, 0, 255, 255}));
}

TEST(PainterGradient, FadeToTransparentKeepsItsColour) {
    Painter p(101, 1);
    p.fill(roundRect({0, 0, 101, 1}, 0), Paint::linear({0.5f, 0}, {100.5f, 0}, Color{1, 1, 1, 1}, Color{0, 0, 0, 0}));
    Px mid = p.image().pixel(50, 0);
    // The end colour is transparent black. Mixing the raw channels would turn the middle grey;
    // weighting them by alpha keeps it white at half alpha.
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.a, 128);
}

TEST(PainterGradient, StopsInAnyOrder) {
    // The stops are given as 1, 0, 0.5 and must be put in order before sampling: x = 5 hits the
    // middle stop and x = -3 clamps to the stop at 0.
    Paint g = Paint::linear({0, 0}, {10, 0}, {{1, Color{0, 0, 1, 1}}, {0, Color{1, 0, 0, 1}}, {0.5f, Color{0, 1, 0, 1}}});
    EXPECT_EQ(g.at({5, 0}), (Color{0, 1, 0, 1}));
    EXPECT_EQ(g.at({-3, 0}), (Color{1, 0, 0, 1}));
}

TEST(PainterGradient, CustomPaintIsSampledAtPixelCentres) {
    Painter p(4, 1);
    p.fill(roundRect({0, 0, 4, 1}, 0), Paint::custom([](Vec2 q) { return Color{q.x / 4, 0, 0, 1}; }));
    Image img = p.image();
    EXPECT_EQ(img.pixel(0, 0).r, 32);   // centre 0.5 -> 0.125
    EXPECT_EQ(img.pixel(3, 0).r, 223);  // centre 3.5 -> 0.875
}

TEST(PainterShadow, FallsBesideTheShapeAndNotOverIt) {
    Painter p(40, 40);
    Mask square = roundRect({10, 10, 12, 12}, 0);
    p.fill(square, Color{1, 0, 0, 1});
    p.dropShadow(square, {5, 5}, 1.5f, Color{0, 0, 0, 0.6f}, Blend::Behind);
    Image img = p.image();
    // The moved copy spans 15 to 27 and overlaps the square here, but Behind keeps it under the
    // opaque red.
    EXPECT_EQ(img.pixel(15, 15), (Px{255, 0, 0, 255}));
    EXPECT_EQ(img.pixel(23, 23), (Px{0, 0, 0, 153}));  // inside the moved copy, past the blur's reach
    EXPECT_EQ(img.pixel(6, 6).a, 0);
    EXPECT_GT(img.pixel(14, 24).a, 0);         // below the square
}

TEST(PainterShadow, GlowSurroundsTheShape) {
    Painter p(40, 40);
    Mask dot = circle({20, 20}, 6);
    p.glow(dot, 3, Color{1, 1, 0, 1});
    Image img = p.image();
    EXPECT_GT(img.pixel(28, 20).a, 0);
    // Pixel 28 is about 8.5 px from the centre, past the radius of 6, and pixel 24 is inside it,
    // so the glow must fade outwards. The dot itself is never filled, so all alpha here comes from
    // the glow.
    EXPECT_LT(img.pixel(28, 20).a, img.pixel(24, 20).a);
    EXPECT_EQ(img.pixel(0, 0).a, 0);
}

TEST(PainterMask, CombinationsAtAPixel) {
    Mask a = roundRect({0, 0, 10, 10}, 0), b = roundRect({5, 0, 10, 10}, 0);
    // Each check works on a copy, so a stays the same for the next one. Columns 0 to 9 belong to a
    // and 5 to 14 to b, so x = 7 is in both.
    EXPECT_EQ(Mask(a).intersect(b).at(2, 2), 0.f);
    EXPECT_EQ(Mask(a).intersect(b).at(7, 2), 1.f);
    EXPECT_EQ(Mask(a).subtract(b).at(2, 2), 1.f);
    EXPECT_EQ(Mask(a).subtract(b).at(7, 2), 0.f);
    // The union has to reach past the right edge of a's own box.
    EXPECT_EQ(Mask(a).unite(b).at(12, 2), 1.f);
    EXPECT_EQ(Mask(a).unite(b).at(15, 2), 0.f);
    EXPECT_TRUE(Mask(a).intersect(roundRect({50, 50, 4, 4}, 0)).empty());
}

TEST(PainterMask, BlurKeepsTotalCoverageAndSoftensTheEdge) {
    Mask m = roundRect({20, 20, 20, 20}, 0);
    Mask b = m.blurred(3);
    // Blurring moves coverage outwards without losing it, so the result needs room beyond the
    // original square.
    EXPECT_NEAR(sum(b), sum(m), 0.01f * sum(m));
    EXPECT_GT(b.at(18, 30), 0.f);
    EXPECT_LT(b.at(20, 30), 1.f);
    // The middle is 10 px from each edge, too far for this blur to reach.
    EXPECT_NEAR(b.at(30, 30), 1.f, 1e-4f);
}

TEST(PainterMask, DilateGrowsACircleByTheRadius) {
    Mask d = circle({30.5f, 30.5f}, 5).dilated(3);
    EXPECT_EQ(d.at(37, 30), 1.f);
    EXPECT_EQ(d.at(40, 30), 0.f);
    // The radius becomes 5 + 3 = 8, hence pi * 64.
    EXPECT_NEAR(sum(d), 3.14159265f * 64, 8.f);
}

TEST(PainterImage, DrawImageOneToOneIsACopy) {
    Painter src(8, 8);
    src.fill(circle({4, 4}, 3), Color{0.9f, 0.3f, 0.1f, 1});
    Image img = src.image();
    Painter dst(12, 12);
    // Same size as the source, so no scaling takes place; soft edge pixels must come through
    // unchanged too.
    dst.drawImage(img, {2, 3, 8, 8});
    Image out = dst.image();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(out.pixel(x + 2, y + 3), img.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(out.pixel(0, 0), Px{});
}

TEST(PainterGrain, ChangesColourNotAlpha) {
    Painter p(64, 8);
    p.fill(roundRect({0, 0, 64, 8}, 0), Color{0.6f, 0.4f, 0.2f, 1});
    p.grain(p.alpha(), 0.3f, 4, 7, {8, 1});
    Image img = p.image();
    int differing = 0;
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(img.pixel(x, 3).a, 255);
        // The fill's red is 0.6 * 255 = 153, so this counts pixels the grain changed; more than
        // half of the row must differ.
        differing += img.pixel(x, 3).r != 153;
    }
    EXPECT_GT(differing, 32);
}

TEST(PainterNoise, DeterministicAndInRange) {
    for (float x = -5; x < 5; x += 0.37f) {
        float n = fractalNoise(x, x * 0.5f, 4, 3);
        EXPECT_GE(n, 0.f);
        EXPECT_LT(n, 1.f);
        // The same arguments must give the same value again, while a different last argument,
        // below, gives other noise.
        EXPECT_EQ(n, fractalNoise(x, x * 0.5f, 4, 3));
    }
    EXPECT_NE(valueNoise(1.5f, 2.5f, 1), valueNoise(1.5f, 2.5f, 2));
}

TEST(PainterPoints, StarAndRoundRectOutlines) {
    auto star = starPoints({0, 0}, 10, 4, 5);
    // Five tips at radius 10 alternate with five inner points at radius 4.
    ASSERT_EQ(star.size(), 10u);
    EXPECT_NEAR(star[0].x, 0.f, 1e-5f);
    EXPECT_NEAR(star[0].y, -10.f, 1e-5f);  // first tip points up on screen
    EXPECT_NEAR(star[1].length(), 4.f, 1e-5f);
    Mask rr = polygon(roundRectPoints({0, 0, 64, 32}, 12, 12));
    // Rounding cuts (4 - pi) * r * r off the four corners together: 2048 - 123.6 is about 1924.4.
    const float exactArea = 64 * 32 - (4 - 3.14159265f) * 144;
    EXPECT_NEAR(sum(rr), exactArea, 2.f);
}

}  // namespace
}  // namespace engine
