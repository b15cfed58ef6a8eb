/*
 * Drives the demo while it runs: the buttons' operations act on scene objects through handles,
 * contact callbacks raise counters, and update copies the counters and the tally of sleeping
 * bodies to the HUD. ContactNotes finds the director by searching its scene, so a body needs no
 * link to it. Launching and ignoring work once, judged from the physics state and not from a flag
 * of their own.
 */
#include "engine/demo/demo_director.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/demo/demo_scene.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::demo {
namespace {

void note(const Component& self, const char* what, const Contact2D& c) {
    Log("demo: " + self.gameObject().name() + " " + what + " " + c.other->name());
}

}  // namespace

void ContactNotes::onContactBegin(const Contact2D& c) {
    note(*this, "begin", c);
    if (DemoDirector* d = DemoDirector::in(gameObject().scene())) ++d->contacts_;
}

void ContactNotes::onContactEnd(const Contact2D& c) {
    note(*this, "end", c);
}

void ContactNotes::onTriggerEnter(const Contact2D& c) {
    note(*this, "enters", c);
    // Whichever body carries this component counts as a goal, not just the puck; the trigger is
    // recognised by its object's name.
    if (DemoDirector* d = DemoDirector::in(gameObject().scene()); d && c.other->name() == "Goal")
        ++d->goals_;
}

DemoDirector* DemoDirector::in(const Scene& scene) {
    return scene.findObjectOfType<DemoDirector>();
}

void DemoDirector::launch() {
    Rigidbody2D* rb = puck.get();
    // Still being kinematic is what marks the puck as not yet launched, so a second call returns
    // here.
    if (!rb || !rb->isKinematic()) return;
    rb->setKinematic(false);
    // An impulse changes velocity by impulse / mass, so multiplying by the mass gives
    // kLaunchVelocity whatever the puck weighs. The body is made dynamic first so that it can
    // respond.
    rb->addForce(kLaunchVelocity * rb->mass(), ForceMode::Impulse);
    if (launchButton) launchButton->setInteractable(false);
    Log("demo: Puck launched");
}

void DemoDirector::ignoreShelf() {
    if (!crate || !shelf || Physics2D::GetIgnoreCollision(crate.get(), shelf.get())) return;
    Physics2D::IgnoreCollision(crate.get(), shelf.get());
    if (ignoreButton) ignoreButton->setInteractable(false);
    Log("demo: Crate ignores Shelf");
}

// Each drop falls a little further right, so they do not land on one another, and all
// between the puck's start and the goal.
void DemoDirector::drop() {
    ++drops_;
    const std::string name = "Drop" + std::to_string(drops_);
    GameObject* o = gameObject().scene().createObject(name);
    // Drop 1 starts at x = -0.4 and drop 6 at 2.6; drop 7 wraps back to -1 and the row repeats.
    o->transform().setPosition({-1 + 0.6f * static_cast<float>(drops_ % 7), 4.2f, 0});
    o->addComponent<SpriteRenderer>("demo/drop")->setSortingOrder(3);
    auto* round = o->addComponent<CircleCollider2D>();
    round->setRadius(0.5f);
    round->setBounciness(0.4f);
    o->addComponent<Rigidbody2D>();
    o->addComponent<ContactNotes>();
    Log("demo: dropped " + name);
}

void DemoDirector::showInfo(bool on) {
    if (GameObject* popup = infoPopup.get()) popup->setActive(on);
}

DemoDirector::Rest DemoDirector::rest() const {
    Rest r;
    for (const auto& o : gameObject().scene().objects()) {
        auto* rb = o->getComponent<Rigidbody2D>();
        // The puck is left out until launch makes it dynamic, so the total then rises by one.
        if (!rb || o->isBeingDestroyed() || rb->bodyType() != BodyType::Dynamic) continue;
        ++r.bodies;
        r.resting += !rb->isAwake();
    }
    return r;
}

float DemoDirector::restShare() const {
    Rest r = rest();
    // Two resting of five gives 0.4; with no bodies the share is 0, which avoids dividing by zero.
    return r.bodies ? static_cast<float>(r.resting) / static_cast<float>(r.bodies) : 0;
}

void DemoDirector::update() {
    if (contactsText) contactsText->setText("CONTACTS " + std::to_string(contacts_));
    if (goalsText) goalsText->setText("GOALS " + std::to_string(goals_));
    Rest r = rest();
    if (restText) restText->setText(std::to_string(r.resting) + " / " + std::to_string(r.bodies));
    if (restBar) restBar->setFillAmount(restShare());
}

}  // namespace engine::demo
