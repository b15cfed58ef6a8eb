// A small level-like scene drawn headless end to end: world sprites and a line under the
// camera, then a HUD and a pop-up on the canvas. Set VELMORA_KEEP_SHOTS to a folder to
// keep the pictures for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "../render/png_read.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/loading_overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_builder.h"

namespace engine::ui {
namespace {

namespace fs = std::filesystem;
using Rgba = engine::Image::Rgba8;

// The crate's face is this one flat colour, so the test below can compare a pixel of the drawn
// crate exactly, as 200, 130, 60.
constexpr Color kCrate = Color::rgb(200, 130, 60);

// Registers the sprites under the names buildScene() asks for, so it has to run before a scene
// that uses them is drawn. SetUp() calls it for each test, adding the same names again.
void paintArt() {
    Painter crate(96, 96);
    crate.fill(roundRect({2, 2, 92, 92}, 12), Color::rgb(90, 50, 20));
    // The face covers pixels 8 to 88 of the 96 pixel image. The middle of the crate is thus plain
    // kCrate, well away from the dark rim and its blended edges.
    crate.fill(roundRect({8, 8, 80, 80}, 8), kCrate);
    SpriteLibrary::add("test/crate", crate.image(), 96);

    Painter ball(128, 128);
    ball.fill(circle({64, 64}, 60), Color::rgb(40, 20, 30));
    ball.fill(circle({64, 64}, 55),
              Paint::radial({48, 44}, 80, Color::rgb(255, 120, 110), Color::rgb(170, 20, 40)));
    ball.highlight({46, 40}, 18, 11, -30, 0.7f);
    SpriteLibrary::add("test/ball", ball.image(), 160);

    Painter ground(64, 64);
    ground.fill(roundRect({0, 0, 64, 64}, 0),
                Paint::linear({0, 0}, {0, 64}, Color::rgb(120, 200, 60), Color::rgb(70, 140, 40)));
    ground.fill(roundRect({0, 0, 64, 8}, 0), Color::rgb(160, 230, 90));
    SpriteLibrary::add("test/ground", ground.image(), 64, {0.5f, 1});
}

// Plain pointers to components that live in the scene. They own nothing and are good only as long
// as the scene keeps those objects.
struct Level {
    Panel* info = nullptr;
    Text* title = nullptr;
    Image* bar = nullptr;
    Button* play = nullptr;
    Button* home = nullptr;
};

GameObject* worldSprite(Scene& s, const std::string& name, const std::string& art, Vec3 at,
                        Vec3 scale = {1, 1, 1}, float rot = 0, int order = 0) {
    GameObject* o = s.createObject(name);
    o->transform().setPosition(at);
    o->transform().setLocalScale(scale);
    o->transform().setRotation(rot);
    o->addComponent<SpriteRenderer>(art)->setSortingOrder(order);
    return o;
}

Level buildScene(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->setBackgroundGradient(Color::rgb(90, 170, 240),
                                                       Color::rgb(200, 236, 255));

    worldSprite(s, "ground", "test/ground", {0, -5, 0}, {18, 1.6f, 1});
    worldSprite(s, "crate", "test/crate", {5, -3, 0});
    worldSprite(s, "crate2", "test/crate", {5.2f, -2, 0}, {0.9f, 0.9f, 1}, 12);
    worldSprite(s, "Skull", "test/ball", {-5, -1.2f, 0}, {1, 1, 1}, 0, 3);
    // Two lines from different starts meet at one point on the ball. The ball has sorting order 3,
    // so the first band (order 2, from x -5.5) passes behind it and the second (order 5, from x
    // -4.6) in front.
    for (int i = 0; i < 2; ++i) {
        auto* band = s.createObject(i ? "bandFront" : "bandBack")->addComponent<LineRenderer>();
        band->setPositions({{-5.5f + i * 0.9f, -0.6f, 0}, {-5.2f, -1.3f, 0}});
        band->setWidth(0.14f, 0.1f);
        band->setColor(Color{0.45f, 0.17f, 0.12f, 1});
        band->setSortingOrder(i ? 5 : 2);
    }

    GameObject* canvas = createCanvas(s, "Canvas");
    // HUD: pause at the top left, counters in a well at the top middle.
    Button* pause = addButton(*canvas, "OnLevelPause", "II", Layout::at({0, 0}, {24, 20}, {92, 84}),
                              ButtonColor::Orange, 40);
    pause->setStyle(theme::roundButton(ButtonColor::Orange));
    Image* well =
        addBox(*canvas, "counters", Layout::at({0.5f, 0}, {0, 20}, {420, 76}), theme::inset());
    // The two counters share the 420 wide well through their insets: this one keeps 420 - 16 - 210
    // = 194, the next one 420 - 200 - 16 = 204, starting at 200.
    addText(well->gameObject(), "BallTxt", "BALLS  3", Layout::fill(16, 0, 210, 0),
            theme::title(32));
    addText(well->gameObject(), "BottleTxt", "BOTTLES  5", Layout::fill(200, 0, 16, 0),
            theme::title(32));

    Level out;
    // Everything from here on hangs below this panel's object, so switching that one object on or
    // off shows or hides the whole pop-up.
    out.info = addPanel(*canvas, "Levelinfopop");
    Image* card =
        addBox(out.info->gameObject(), "card", Layout::centred({0, 20}, {640, 430}), theme::card());
    // The negative offset lifts the ribbon 36 above the card's top edge. Being 96 high, it reaches
    // 60 into the card, which leaves the target text at 100 clear of it.
    Image* ribbon = addBox(card->gameObject(), "ribbon", Layout::at({0.5f, 0}, {0, -36}, {420, 96}),
                           theme::banner());
    out.title = addText(ribbon->gameObject(), "LevelNo", "LEVEL 1", Layout::fill(0, 0, 0, 6),
                        theme::title(54));
    addText(card->gameObject(), "targetText", "Break all 5 bottles",
            Layout::at({0.5f, 0}, {0, 100}, {560, 50}), theme::body(34));
    addBox(card->gameObject(), "barTrack", Layout::at({0.5f, 0}, {0, 170}, {480, 46}),
           theme::inset());
    BoxStyle fill = theme::barFill();
    // Sits inside the track with an even margin of 6: (480 - 468) / 2 at the sides, 176 - 170 at
    // the top and 216 - 210 at the bottom. Change the track and the bar together.
    out.bar = addBox(card->gameObject(), "loadingPanal", Layout::at({0.5f, 0}, {0, 176}, {468, 34}),
                     fill);
    out.bar->setType(ImageType::Filled);
    // Bar and label are set separately here; nothing links this 0.65 to the "65 %" below, so a
    // change to one needs the same change to the other.
    out.bar->setFillAmount(0.65f);
    addText(card->gameObject(), "progressText", "65 %", Layout::at({0.5f, 0}, {0, 172}, {200, 42}),
            theme::title(30));
    // Offsets of -140 and 140 from the middle of the card's bottom edge, with a width of 240, put
    // the buttons at -260 to -20 and 20 to 260, a gap of 40 between them.
    out.home = addButton(card->gameObject(), "OnHome", "HOME",
                         Layout::at({0.5f, 1}, {-140, -50}, {240, 96}), ButtonColor::Orange);
    out.play = addButton(card->gameObject(), "Levelplay", "PLAY",
                         Layout::at({0.5f, 1}, {140, -50}, {240, 96}), ButtonColor::Green);
    return out;
}

// The casts cut the fraction off, so a point at 812.9 reads column 812. The point has to lie
// inside the image.
Rgba pixelOf(const engine::Image& img, Vec2 p) {
    return img.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

Vec2 centreOf(const GameObject& o) {
    Rect r = screenRectOf(o);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Does nothing unless the variable is set. The named folder must exist already: copy_file throws
// when it cannot copy, which fails the test. Call it within the test, as TearDown() deletes the
// original.
void keep(const fs::path& shot) {
    if (const char* dir = std::getenv("VELMORA_KEEP_SHOTS"))
        fs::copy_file(shot, fs::path(dir) / shot.filename(), fs::copy_options::overwrite_existing);
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = Renderer::create({.headless = true});
        // A fatal failure in SetUp() makes gtest skip the test body, so the tests can use the
        // renderer without checking it again.
        ASSERT_NE(renderer, nullptr);
        paintArt();
        // The process id keeps test processes running side by side out of each other's pictures.
        folder = fs::temp_directory_path() / ("velmora-shots-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Members are destroyed in reverse order, so the renderer goes before the engine whose scene
    // it drew.
    Engine engine;
    std::unique_ptr<Renderer> renderer;
    fs::path folder;
};

TEST_F(Screenshot, ALevelWithItsInfoPopup) {
    Level level = buildScene(engine.scene());
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The same world position as "crate" in buildScene(); move both together. The one screen point
    // serves both pictures, so only the pop-up can account for a difference.
    Vec2 crate = cam->worldToScreen({5, -3, 0});

    // In play: the world shows as painted.
    level.info->gameObject().setActive(false);
    renderer->drawFrame(engine.scene());
    engine::Image play = renderer->readPixels();
    Rgba crateInPlay = pixelOf(play, crate);
    EXPECT_EQ(crateInPlay, (Rgba{200, 130, 60, 255}));
    ASSERT_TRUE(renderer->screenshot((folder / "level_play.png").string()));
    keep(folder / "level_play.png");

    // The pop-up dims the world and puts its buttons on top.
    level.info->gameObject().setActive(true);
    renderer->drawFrame(engine.scene());
    fs::path shot = folder / "level_info.png";
    ASSERT_TRUE(renderer->screenshot(shot.string()));
    keep(shot);

    // From here the checks use the picture decoded from the PNG file, so they cover the writing of
    // the file as well as the drawing.
    test::PngRead loaded = test::readPng(shot.string());
    ASSERT_TRUE(loaded.error.empty()) << loaded.error;
    EXPECT_EQ(loaded.image.w, 1280);
    EXPECT_EQ(loaded.image.h, 720);
    auto at = [&](Vec2 p) { return loaded.image.pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    Rgba dimmed = at(crate);
    // Half of the crate's red of 200 is 100, so the dimmed pixel has to come out darker than that.
    EXPECT_LT(dimmed.r, crateInPlay.r / 2) << "the dimmer covers the world";
    // The button is 240 wide, so 90 left of its centre is 30 inside its left edge: on the face,
    // not in the middle of the label.
    Rgba play_ = at(centreOf(level.play->gameObject()) + Vec2{-90, 0});
    EXPECT_GT(play_.g, play_.r) << "the PLAY button's green face";
    EXPECT_GT(play_.g, play_.b);
}

TEST_F(Screenshot, TheFilledBarShowsOnlyItsFilledPart) {
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    BoxStyle solid;
    // Equal top and bottom colours leave no gradient, so a filled pixel can be compared exactly.
    solid.top = solid.bottom = Color::rgb(0, 255, 0);
    Image* bar = addBox(*canvas, "bar", Layout::at({0, 0}, {100, 100}, {400, 40}), solid);
    bar->setType(ImageType::Filled);
    struct Case {
        const char* name;
        float fill;
        Rgba at25, at75;
    };
    const Rgba green{0, 255, 0, 255}, none{20, 26, 41, 255};  // the no-camera backdrop
    // The bar covers x 100 to 500, so the samples at x 200 and 400 lie at 25 % and 75 % of it. A
    // fill of 0.5 ends at x 300, between the two. The last case holds that an amount above 1 looks
    // like a full bar.
    const Case cases[] = {{"empty", 0, none, none},
                          {"half", 0.5f, green, none},
                          {"full", 1, green, green},
                          {"over", 3, green, green}};
    for (const Case& c : cases) {
        bar->setFillAmount(c.fill);
        renderer->drawFrame(engine.scene());
        engine::Image img = renderer->readPixels();
        EXPECT_EQ(img.pixel(200, 120), c.at25) << c.name;
        EXPECT_EQ(img.pixel(400, 120), c.at75) << c.name;
    }
}

TEST_F(Screenshot, TextIsDrawnInItsColourWhereItsAlignmentPutsIt) {
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    TextStyle style;
    style.size = 60;
    style.color = Color::rgb(255, 0, 0);
    Text* text =
        addText(*canvas, "LevelNo", "LEVEL", Layout::at({0, 0}, {100, 100}, {800, 100}), style);
    // Draws a new frame on each call, so it sees the latest text and alignment. It counts only
    // pure red in columns x0 up to but not including x1; letter edges blended with the backdrop do
    // not count.
    auto redIn = [&](int x0, int x1) {
        renderer->drawFrame(engine.scene());
        engine::Image img = renderer->readPixels();
        int n = 0;
        for (int y = 100; y < 200; ++y)
            for (int x = x0; x < x1; ++x)
                if (img.pixel(x, y) == Rgba{255, 0, 0, 255}) ++n;
        return n;
    };
    struct Case {
        const char* name;
        HAlign align;
        bool left, middle, right;  // red found in the left, middle and right thirds
    };
    const Case cases[] = {{"left", HAlign::Left, true, false, false},
                          {"centre", HAlign::Center, false, true, false},
                          {"right", HAlign::Right, false, false, true}};
    // The box runs from x 100 to 900, so its thirds meet near 366 and 633. The word has to stay
    // narrower than one third, about 266 pixels, or it would spill into a neighbouring one and
    // fail the false columns.
    for (const Case& c : cases) {
        text->setAlignment(c.align, VAlign::Middle);
        EXPECT_EQ(redIn(100, 366) > 0, c.left) << c.name;
        EXPECT_EQ(redIn(366, 633) > 0, c.middle) << c.name;
        EXPECT_EQ(redIn(633, 900) > 0, c.right) << c.name;
    }
    text->setText("");
    EXPECT_EQ(redIn(100, 900), 0);
}

TEST_F(Screenshot, TheLoadingOverlay) {
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    LoadingOverlay overlay = buildLoadingOverlay(*canvas);
    // Stops the test here if a part is absent, since the lines below follow these pointers.
    ASSERT_TRUE(overlay.root && overlay.panel && overlay.bar && overlay.percent && overlay.title);
    EXPECT_EQ(overlay.root->name(), "LoadingCanvas");
    EXPECT_EQ(overlay.bar->type(), ImageType::Filled);
    EXPECT_EQ(overlay.bar->fillAmount(), 0.f);
    EXPECT_EQ(overlay.percent->text(), "0 %");
    overlay.bar->setFillAmount(0.45f);
    overlay.percent->setText("50 %");
    ASSERT_TRUE(renderer->screenshot((folder / "loading.png").string()));
    keep(folder / "loading.png");
    overlay.root->setActive(false);
    renderer->drawFrame(engine.scene());
    // With the root switched off, the middle of the 1280 by 720 picture has to be the bare
    // backdrop again, with nothing of the overlay left.
    EXPECT_EQ(renderer->readPixels().pixel(640, 360), (Rgba{20, 26, 41, 255}));
}

}  // namespace
}  // namespace engine::ui
