#include "engine/render/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "png_read.h"
#include "render_test_util.h"

namespace engine {
namespace {

using Rgba = Image::Rgba8;

class HeadlessRenderer : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = Renderer::create({.headless = true});
        ASSERT_NE(renderer, nullptr);
        GameObject* camObject = engine.scene().createObject("Main Camera");
        camObject->setTag("MainCamera");
        camObject->transform().setPosition({0, 0, -10});
        camera = camObject->addComponent<Camera>();
        camera->setBackgroundColor(Color::rgb(10, 20, 30));
        test::solidSprite("test/red", 100, 100, {255, 0, 0, 255});
        test::solidSprite("test/blue", 100, 100, {0, 0, 255, 255});
    }

    SpriteRenderer* sprite(const std::string& name, const std::string& art, Vec3 at,
                           int order = 0) {
        GameObject* o = engine.scene().createObject(name);
        o->transform().setPosition(at);
        auto* sr = o->addComponent<SpriteRenderer>(art);
        sr->setSortingOrder(order);
        return sr;
    }

    Rgba pixelAt(Vec3 world) {
        Vec2 p = camera->worldToScreen(world);
        renderer->drawFrame(engine.scene());
        return renderer->readPixels().pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    Engine engine;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

// A sprite with a source reads its pixels when first drawn, not before, lets them go once
// its texture holds them, and reads them again for whoever asks later. One without a
// source keeps its pixels; a source that fails leaves nothing drawn and says so.
TEST_F(HeadlessRenderer, SpritesWithASourceReadTheirPixelsWhenFirstDrawnAndLetThemGo) {
    int reads = 0;
    SpritePtr green = SpriteLibrary::addWithSource("test/green", 100, 100, [&reads](Image& into) {
        ++reads;
        into = test::solidImage(into.w, into.h, {0, 255, 0, 255});
        return true;
    });
    ASSERT_NE(green, nullptr);
    EXPECT_FALSE(green->pixelsInMemory());
    EXPECT_EQ(green->worldSize().x, 1.f);
    sprite("Green", "test/green", {0, 0, 0});
    EXPECT_EQ(reads, 0) << "made, not drawn";
    EXPECT_EQ(pixelAt({0, 0, 0}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(green->pixelsInMemory()) << "the texture holds them";
    EXPECT_EQ(pixelAt({0, 0, 0}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(reads, 1) << "drawn from the texture";
    EXPECT_EQ(green->image().pixel(5, 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(reads, 2);

    SpritePtr red = SpriteLibrary::get("test/red");
    red->releasePixels();
    EXPECT_TRUE(red->pixelsInMemory()) << "no source to read them again from";

    test::QuietLog quiet;
    SpritePtr broken = SpriteLibrary::addWithSource("test/broken", 10, 10, [](Image&) { return false; });
    EXPECT_TRUE(broken->image().rgba.empty());
    EXPECT_TRUE(test::loggedError("sprite 'test/broken': its pixels could not be read"));
    // Drawn, it shows nothing (the background), says so once and is not read again.
    LogBook::clear();
    sprite("Broken", "test/broken", {3, 0, 0});
    EXPECT_EQ(pixelAt({3, 0, 0}), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt({3, 0, 0}), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(test::errorsMentioning("test/broken"), 1);
    EXPECT_EQ(SpriteLibrary::addWithSource("test/none", 10, 10, nullptr), nullptr);
    EXPECT_EQ(SpriteLibrary::addWithSource("test/flat", 10, 0, [](Image&) { return true; }), nullptr);
}

// A scaled sprite's soft edge blends its own colour into what is behind it: the
// transparent texels next to visible ones carry the visible colour (alpha 0), so linear
// filtering never mixes in the black that transparent pixels hold. Over pure blue, a
// white square's edge goes from blue to white with blue at full strength all the way
// (within the blender's rounding); a black fringe would dim the blue.
TEST_F(HeadlessRenderer, ScaledSpritesBlendTheirOwnColourAtTheirEdges) {
    camera->setBackgroundColor(Color::rgb(0, 0, 255));
    Image img = test::solidImage(8, 8, {0, 0, 0, 0});
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            for (int k = 0; k < 4; ++k) img.rgba[(static_cast<size_t>(y) * 8 + x) * 4 + k] = 255;
    ASSERT_NE(SpriteLibrary::add("test/square", img, /*pixelsPerUnit=*/4), nullptr);
    sprite("Square", "test/square", {0, 0, 0});
    const Vec2 centre = camera->worldToScreen({0, 0, 0}), edge = camera->worldToScreen({-1, 0, 0});
    renderer->drawFrame(engine.scene());
    const Image shot = renderer->readPixels();
    int blended = 0;
    for (int x = static_cast<int>(edge.x) - 4; x <= static_cast<int>(centre.x); ++x) {
        const Rgba p = shot.pixel(x, static_cast<int>(centre.y));
        EXPECT_GE(p.b, 250) << "x " << x;
        EXPECT_EQ(p.r, p.g) << "x " << x;
        if (p.r > 20 && p.r < 235) ++blended;
    }
    EXPECT_GT(blended, 2) << "the edge is a gradient, not a step";
}

TEST_F(HeadlessRenderer, IsTheSoftwareRendererOnAFixedCanvas) {
    EXPECT_TRUE(renderer->headless());
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(renderer->sdlRenderer(), &info), 0);
    EXPECT_STREQ(info.name, "software");
    Image img = renderer->readPixels();
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.h, 720);
    EXPECT_EQ(img.pixel(5, 5), (Rgba{10, 20, 30, 255}));
}

TEST_F(HeadlessRenderer, SpritesLandWhereTheCameraPutsThem) {
    sprite("red", "test/red", {2, 1, 0});
    EXPECT_EQ(pixelAt({2, 1, 0}), (Rgba{255, 0, 0, 255}));
    // 1 x 1 unit is 72 x 72 pixels: a little beyond half a unit is background.
    EXPECT_EQ(pixelAt({2.6f, 1, 0}), (Rgba{10, 20, 30, 255}));
    camera->transform().setPosition({2, 1, -10});
    renderer->drawFrame(engine.scene());
    EXPECT_EQ(renderer->readPixels().pixel(640, 360), (Rgba{255, 0, 0, 255}));
}

TEST_F(HeadlessRenderer, LaterInTheOrderIsOnTop) {
    SpriteRenderer* red = sprite("red", "test/red", {0, 0, 0}, 1);
    SpriteRenderer* blue = sprite("blue", "test/blue", {0.3f, 0, 0}, 0);
    EXPECT_EQ(pixelAt({0.1f, 0, 0}), (Rgba{255, 0, 0, 255}));
    blue->setSortingOrder(2);
    EXPECT_EQ(pixelAt({0.1f, 0, 0}), (Rgba{0, 0, 255, 255}));
    // Hidden ways: a disabled renderer, an inactive object, a clear colour.
    blue->setEnabled(false);
    EXPECT_EQ(pixelAt({0.1f, 0, 0}), (Rgba{255, 0, 0, 255}));
    red->gameObject().setActive(false);
    EXPECT_EQ(pixelAt({0.1f, 0, 0}), (Rgba{10, 20, 30, 255}));
    red->gameObject().setActive(true);
    red->setColor(Color::white(0));
    EXPECT_EQ(pixelAt({0.1f, 0, 0}), (Rgba{10, 20, 30, 255}));
}

TEST_F(HeadlessRenderer, TintAndHalfAlphaBlend) {
    SpriteRenderer* red = sprite("red", "test/red", {0, 0, 0});
    red->setColor({1, 1, 1, 0.5f});
    Rgba half = pixelAt({0, 0, 0});
    EXPECT_NEAR(half.r, (255 + 10) / 2, 2);
    EXPECT_NEAR(half.g, 10, 2);
    EXPECT_NEAR(half.b, 15, 2);
}

TEST_F(HeadlessRenderer, LinesAreDrawnThickInWorldUnits) {
    auto* line = engine.scene().createObject("band")->addComponent<LineRenderer>();
    line->setPositions({{-3, -2, 0}, {3, -2, 0}});
    line->setWidth(0.2f);  // 14.4 pixels
    line->setColor(Color::rgb(0, 255, 0));
    EXPECT_EQ(pixelAt({0, -2, 0}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt({0, -2.05f, 0}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt({0, -2.2f, 0}), (Rgba{10, 20, 30, 255}));
    // Round caps reach beyond the end points by half the width.
    EXPECT_EQ(pixelAt({3.05f, -2, 0}), (Rgba{0, 255, 0, 255}));
    line->setEnabled(false);
    EXPECT_EQ(pixelAt({0, -2, 0}), (Rgba{10, 20, 30, 255}));
}

TEST_F(HeadlessRenderer, SlicedSpritesKeepTheirBorderAtAnyLength) {
    // 40 x 20 pixels: an 8-pixel red border around a blue middle.
    Image img = test::solidImage(40, 20, {255, 0, 0, 255});
    for (int y = 8; y < 12; ++y)
        for (int x = 8; x < 32; ++x) {
            size_t i = (static_cast<size_t>(y) * 40 + x) * 4;
            img.rgba[i] = 0;
            img.rgba[i + 2] = 255;
        }
    SpriteLibrary::add("test/plank9", img, 40, {0.5f, 0.5f}, 8);
    SpriteRenderer* plank = sprite("shelf", "test/plank9", {0, 0, 0});
    plank->setDrawMode(SpriteDrawMode::Sliced);
    plank->setSlicedSize({4, 1});  // 288 x 72 pixels; the border stays 0.2 units, 14.4 pixels
    EXPECT_EQ(plank->size(), (Vec2{4, 1}));
    EXPECT_EQ(plank->bounds().min, (Vec3{-2, -0.5f, 0}));
    EXPECT_EQ(pixelAt({-1.9f, 0, 0}), (Rgba{255, 0, 0, 255})) << "left end";
    EXPECT_EQ(pixelAt({-1.5f, 0, 0}), (Rgba{0, 0, 255, 255})) << "stretched middle";
    EXPECT_EQ(pixelAt({1.9f, 0, 0}), (Rgba{255, 0, 0, 255})) << "right end";
    EXPECT_EQ(pixelAt({0, 0.45f, 0}), (Rgba{255, 0, 0, 255})) << "top edge";
}

TEST_F(HeadlessRenderer, ScreenshotIsAPngOfTheCanvas) {
    sprite("red", "test/red", {0, 0, 0});
    renderer->drawFrame(engine.scene());
    auto path = std::filesystem::temp_directory_path() /
                ("velmora_renderer_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->screenshot(path.string()));
    test::PngRead shot = test::readPng(path.string());
    ASSERT_TRUE(shot.error.empty()) << shot.error;
    EXPECT_EQ(shot.image.w, 1280);
    EXPECT_EQ(shot.image.h, 720);
    EXPECT_EQ(shot.image.pixel(640, 360), (Image::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(shot.image.rgba, renderer->readPixels().rgba) << "the file holds the canvas exactly";
    std::filesystem::remove(path);
}

TEST_F(HeadlessRenderer, ScreenshotToAFolderThatIsNotThereFails) {
    test::QuietLog quiet;
    EXPECT_FALSE(renderer->screenshot("/no/such/folder/shot.png"));
    EXPECT_TRUE(test::loggedError("/no/such/folder/shot.png"));
}

TEST_F(HeadlessRenderer, TextCacheKeepsTheMostRecentlyUsed) {
    TextCache cache(renderer->sdlRenderer(), uiFont().string(), 3);
    ASSERT_TRUE(cache.hasFont());
    for (const char* s : {"a", "b", "c"}) EXPECT_NE(cache.get(s, 20).texture, nullptr) << s;
    cache.get("a", 20);
    cache.get("d", 20);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(cache.contains("a", 20));
    EXPECT_FALSE(cache.contains("b", 20));
    EXPECT_TRUE(cache.contains("c", 20));
    EXPECT_TRUE(cache.contains("d", 20));
    // Size and outline are part of the key.
    auto small = cache.get("a", 20), big = cache.get("a", 40), ring = cache.get("a", 40, 3);
    EXPECT_GT(big.h, small.h);
    EXPECT_EQ(ring.w, big.w + 6);
    EXPECT_EQ(cache.get("", 20).texture, nullptr);
}

TEST_F(HeadlessRenderer, AMissingFontDrawsNoTextAndSaysSoOnce) {
    test::QuietLog quiet;
    TextCache cache(renderer->sdlRenderer(), "/no/such/font.ttf");
    EXPECT_EQ(cache.get("LEVEL 1", 30).texture, nullptr);
    EXPECT_EQ(cache.get("LEVEL 2", 30).texture, nullptr);
    EXPECT_EQ(test::errorsMentioning("/no/such/font.ttf"), 1);
    EXPECT_FALSE(cache.hasFont());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The window path under the offscreen driver: the same canvas, shown letterboxed.
TEST(WindowRenderer, DrawsTheSameCanvasAndMapsWindowPixelsBack) {
    Engine engine;
    auto renderer = Renderer::create({.headless = false,
                                      .windowWidth = 1600,
                                      .windowHeight = 720,
                                      .vsync = false,
                                      .softwareRenderer = true});
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->headless());
    GameObject* cam = engine.scene().createObject("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::rgb(1, 2, 3));
    renderer->render(engine);
    Image img = renderer->readPixels();
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.pixel(0, 0), (Image::Rgba8{1, 2, 3, 255}));
    // 1600 x 720: the canvas sits in the middle with 160-pixel bars left and right.
    Vec2 mid = renderer->windowToLogical({800, 360});
    Vec2 corner = renderer->windowToLogical({160, 0});
    EXPECT_NEAR(mid.x, 640, 1e-3f);
    EXPECT_NEAR(mid.y, 360, 1e-3f);
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
    EXPECT_EQ(renderer->canvasScale(), 1.f);

    // Twice the canvas: drawn at twice the resolution, read back at the logical size.
    SDL_SetWindowSize(renderer->window(), 2560, 1440);
    renderer->render(engine);
    EXPECT_EQ(renderer->canvasScale(), 2.f);
    img = renderer->readPixels();
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.h, 720);
    EXPECT_EQ(img.pixel(640, 360), (Image::Rgba8{1, 2, 3, 255}));
}

}  // namespace
}  // namespace engine
