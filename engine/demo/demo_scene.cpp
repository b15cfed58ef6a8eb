/*
 * Builds the demo from code: the art first, then the director, the world, and a canvas with the
 * HUD and the info pop-up. The director is made before the rest because the builders store handles
 * in it to the objects it will operate on. Button listeners lead back to the director, which
 * closes the loop between the UI and the physics.
 */
#include "engine/demo/demo_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/demo/demo_director.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_builder.h"

namespace engine::demo {
namespace {

namespace theme = ui::theme;
using ui::Layout;

GameObject* sprite(Scene& s, const std::string& name, const std::string& art, Vec2 at,
                   int order = 0) {
    GameObject* o = s.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    o->addComponent<SpriteRenderer>(art)->setSortingOrder(order);
    return o;
}

// Returns the collider so the caller can make it a trigger or keep a handle to it.
BoxCollider2D* box(GameObject& o, Vec2 size) {
    auto* c = o.addComponent<BoxCollider2D>();
    c->setSize(size);
    return c;
}

// Adds ContactNotes along with the body, so what is built here with a body reports its contacts,
// while the ground, wall, shelf and goal do not.
Rigidbody2D* body(GameObject& o, BodyType type) {
    auto* rb = o.addComponent<Rigidbody2D>();
    rb->setBodyType(type);
    o.addComponent<ContactNotes>();
    return rb;
}

void buildWorld(Scene& s, DemoDirector& d) {
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->setBackgroundGradient(Color::rgb(86, 160, 232),
                                                       Color::rgb(206, 236, 255));

    // Centred at y = -4.5 and 1 high, so the floor's top is at -4.
    box(*sprite(s, "Ground", "demo/ground", {0, -4.5f}, 1), {18, 1});
    // 5 high around y = -1.5, so it spans -4 to 1 and stands exactly on the floor.
    box(*sprite(s, "Wall", "demo/wall", {8.65f, -1.5f}, 1), {0.4f, 5});
    // The goal covers x from 3.2 to 8.4 and y from -4 to -0.5, ending just before the wall's face
    // at 8.45. Order -1 draws it behind the bodies.
    GameObject* goal = sprite(s, "Goal", "demo/goal", {5.8f, -2.25f}, -1);
    box(*goal, {5.2f, 3.5f})->setTrigger(true);

    GameObject* shelf = sprite(s, "Shelf", "demo/shelf", {-4.5f, 0}, 1);
    d.shelf = box(*shelf, {3, 0.3f});
    // The shelf's top is at 0.15 and the crate's half height is 0.5, so a centre at 0.65 puts the
    // two in touch without overlap. Moving or resizing either means working this out again.
    GameObject* crate = sprite(s, "Crate", "demo/crate", {-4.5f, 0.65f}, 2);
    d.crate = box(*crate, {1, 1});
    body(*crate, BodyType::Dynamic);

    GameObject* ball = sprite(s, "Ball", "demo/ball", {-7.5f, 1.5f}, 3);
    auto* round = ball->addComponent<CircleCollider2D>();
    round->setRadius(0.5f);
    round->setBounciness(0.6f);
    body(*ball, BodyType::Dynamic);

    // With radius 0.4 the puck's lowest point is -3.9, which leaves 0.1 above the floor.
    GameObject* puck = sprite(s, "Puck", "demo/puck", {-2, -3.5f}, 3);
    auto* disc = puck->addComponent<CircleCollider2D>();
    disc->setRadius(0.4f);
    disc->setFriction(0.8f);
    d.puck = body(*puck, BodyType::Kinematic);
}

// The returned text is kept by the director, which replaces the starting string in its update.
ui::Text* hudLine(GameObject& parent, const std::string& name, const std::string& text, float y) {
    return ui::addText(parent, name, text, Layout::at({0, 0}, {28, y}, {300, 40}, {0, 0}),
                       theme::body(30));
}

void buildHud(GameObject& canvas, DemoDirector& d) {
    ui::Image* hud =
        ui::addBox(canvas, "DemoHud", Layout::at({0, 0}, {20, 20}, {340, 176}), theme::card());
    ui::addText(hud->gameObject(), "DemoTitle", "ENGINE DEMO",
                Layout::at({0.5f, 0}, {0, 18}, {300, 52}), theme::title(40));
    d.contactsText = hudLine(hud->gameObject(), "DemoContacts", "CONTACTS 0", 80);
    d.goalsText = hudLine(hud->gameObject(), "DemoGoals", "GOALS 0", 120);

    // The buttons hang from the canvas's right edge, not from the HUD card. At 84 high, offsets of
    // 20, 114 and 208 leave 10 pixels between them.
    auto button = [&](const std::string& name, const std::string& label, float y,
                      ui::ButtonColor colour) {
        return ui::addButton(canvas, name, label, Layout::at({1, 0}, {-20, y}, {230, 84}), colour,
                             34);
    };
    d.launchButton = button("DemoLaunch", "LAUNCH", 20, ui::ButtonColor::Green);
    d.ignoreButton = button("DemoIgnore", "IGNORE", 114, ui::ButtonColor::Orange);
    ui::Button* info = button("DemoInfo", "INFO", 208, ui::ButtonColor::Blue);
    // The listeners run long after this function returns, so each one holds its own copy of the
    // handle.
    Handle<DemoDirector> self(&d);
    d.launchButton->addListener([self] { self->launch(); });
    d.ignoreButton->addListener([self] { self->ignoreShelf(); });
    info->addListener([self] { self->showInfo(true); });
}

void buildInfoPopup(GameObject& canvas, DemoDirector& d) {
    ui::Panel* popup = ui::addPanel(canvas, "DemoInfoPopup");
    // Handles to the pop-up, its bar and its text go to the director, which sits on another object
    // and so is not switched off with the pop-up.
    d.infoPopup = &popup->gameObject();
    ui::Image* card = ui::addBox(popup->gameObject(), "DemoInfoCard",
                                 Layout::centred({0, 20}, {640, 420}), theme::card());
    GameObject& c = card->gameObject();
    ui::Image* ribbon = ui::addBox(c, "DemoInfoRibbon", Layout::at({0.5f, 0}, {0, -36}, {480, 96}),
                                   theme::banner());
    ui::addText(ribbon->gameObject(), "DemoInfoTitle", "PHYSICS DEMO", Layout::fill(0, 0, 0, 6),
                theme::title(46));
    ui::addText(c, "DemoInfoText", "Bodies at rest", Layout::at({0.5f, 0}, {0, 96}, {560, 50}),
                theme::body(34));
    ui::addBox(c, "DemoRestTrack", Layout::at({0.5f, 0}, {0, 160}, {480, 46}), theme::inset());
    // The bar is 12 pixels smaller than the track each way and starts 6 lower, so a 6 pixel rim of
    // the track stays visible around it. Change the two layouts together.
    ui::Image* bar =
        ui::addBox(c, "DemoRestBar", Layout::at({0.5f, 0}, {0, 166}, {468, 34}), theme::barFill());
    // A filled image shows the part given by its fill amount, which the director sets to the share
    // of resting bodies.
    bar->setType(ui::ImageType::Filled);
    bar->setFillAmount(0);
    d.restBar = bar;
    // 42 high from 162 has its middle at 183, the same as the track and the bar, so the figures
    // sit centred on them.
    d.restText = ui::addText(c, "DemoRest", "0 / 0", Layout::at({0.5f, 0}, {0, 162}, {200, 42}),
                             theme::title(30));

    Handle<DemoDirector> self(&d);
    ui::Button* drop =
        ui::addButton(c, "DemoDrop", "DROP", Layout::at({0.5f, 1}, {-140, -50}, {240, 96}),
                      ui::ButtonColor::Green);
    drop->addListener([self] { self->drop(); });
    ui::Button* close =
        ui::addButton(c, "DemoClose", "CLOSE", Layout::at({0.5f, 1}, {140, -50}, {240, 96}),
                      ui::ButtonColor::Orange);
    close->addListener([self] { self->showInfo(false); });
    close->gameObject().addComponent<ui::BackKey>();
    // Hidden once everything is in place; the info button's listener shows it.
    popup->gameObject().setActive(false);
}

}  // namespace

void buildDemoScene(Scene& scene) {
    // Comes first because the sprite renderers made below refer to this art by name.
    paintDemoArt();
    auto* director = scene.createObject("Demo")->addComponent<DemoDirector>();
    buildWorld(scene, *director);
    GameObject* canvas = ui::createCanvas(scene, "DemoCanvas");
    buildHud(*canvas, *director);
    buildInfoPopup(*canvas, *director);
}

}  // namespace engine::demo
