#pragma once
// A bare scene for the level objects: the sound-effect player with long silent clips
// (so every effect can be counted), the level counters, the named resources of the
// objects, and whatever a case adds, built between frames. Physics runs with the
// engine's default gravity; sound is on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/objects/cracked_bottles.h"
#include "game/sling/game_controller.h"
#include "tests/game/game_rig.h"

namespace game::testing {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class ObjectsRig : public ::testing::Test {
public:
    void SetUp() override {
        resetGameStatics();
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        if (withPhysics()) world_ = &engine_.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        addSilentAudio(engine_, silentClip(10));
        registerObjectResources(engine_.resources());
        engine_.scenes().add("objects", [this](engine::Scene& s) {
            createSoundM(s);
            counters = s.createObject("GameController")->addComponent<GameController>();
            counters->lifeTotal = 3;
            counters->BottleTotal = bottleTotal;
            counters->numOfTrajectoryPoints = 0;
        });
        soundOn();
        engine_.loadSceneNow(0);
        engine_.runFrames(1);
    }
    void TearDown() override { engine::LogBook::setEcho(true); }

    virtual bool withPhysics() const { return true; }

    engine::Scene& scene() { return engine_.scene(); }

    GameObject* object(const std::string& name, Vec3 at, const std::string& tag = {}) {
        GameObject* o = scene().createObject(name);
        o->transform().setPosition(at);
        if (!tag.empty()) o->setTag(tag);
        return o;
    }
    engine::BoxCollider2D* box(GameObject& o, Vec2 size) {
        auto* c = o.addComponent<engine::BoxCollider2D>();
        c->setSize(size);
        return c;
    }
    engine::Rigidbody2D* body(GameObject& o, engine::BodyType type) {
        auto* rb = o.addComponent<engine::Rigidbody2D>();
        rb->setBodyType(type);
        return rb;
    }
    // A standing bottle as the level builder makes one: dynamic, a box, a name and a tag.
    GameObject* bottle(const std::string& name, Vec3 at, const std::string& tag = "Bottle") {
        GameObject* o = object(name, at, tag);
        body(*o, engine::BodyType::Dynamic);
        box(*o, {0.3f, 0.8f});
        return o;
    }

    // Effects played since the start, by clip name: the effect source plus one overflow
    // source per effect that came while it was busy (the clips last 10 s).
    int plays(const std::string& clip) { return effectPlays(scene(), clip); }

    static engine::Contact2D touching(GameObject* other) {
        engine::Contact2D c;
        c.other = other;
        if (other) c.otherCollider = other->getComponent<engine::Collider2D>();
        return c;
    }

    int bottleTotal = 3;
    engine::Engine engine_;
    engine::PhysicsWorld* world_ = nullptr;
    GameController* counters = nullptr;
};

}  // namespace game::testing
