#pragma once
// The smallest level the ball plays in, built by hand with round numbers so that
// screen pixels and world units convert exactly: the camera at (0, 0) shows 72 px per
// metre, the ball rests at (-6, 1) with a pull radius of 1.5 m (touch area 3.6 m wide),
// the fork marker "insideCol" 0.9 m below the rest point.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/sling/game_controller.h"
#include "game/sling/skull.h"
#include "tests/game/game_rig.h"

namespace game::testing {

using engine::Vec2;
using engine::Vec3;

class SlingRig : public ::testing::Test {
public:
    static constexpr Vec3 kRest{-6, 1, 0};
    static constexpr float kRadius = 1.5f;
    static constexpr float kPxPerMetre = 72;

    void SetUp() override {
        resetGameStatics();
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        input_ = &engine_.addSubsystem(std::make_unique<engine::ScriptedInput>());
        world_ = &engine_.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        // Long clips: every effect after the first while one plays shows as an overflow.
        addSilentAudio(engine_, silentClip(10));
        addTestSprite("test/dot", 10, 10);
        addTestSprite("test/touch", 360, 36);
        addTestSprite("test/ball", 60, 60);
        engine_.resources().add({"follow", [](engine::GameObject&) {}});
        engine_.scenes().add("sling", [this](engine::Scene& s) { build(s); });
    }
    void TearDown() override { engine::LogBook::setEcho(true); }

    // Tests may change these before start().
    int lifeTotal = 3;
    int bottleTotal = 2;
    int dots = 30;

    void start(int frames = 1) {
        engine_.loadSceneNow(0);
        engine_.runFrames(frames);
    }

    void build(engine::Scene& s) {
        engine::GameObject* cam = s.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        camera = cam->addComponent<engine::Camera>();

        createSoundM(s);

        engine::GameObject* dotsParent = s.createObject("dotsParent");
        engine::GameObject* touch = s.createObject("areTouchSpr");
        touch->transform().setPosition(kRest);
        auto* touchSprite = touch->addComponent<engine::SpriteRenderer>("test/touch");

        engine::GameObject* gcObject = s.createObject("GameController");
        gc = gcObject->addComponent<GameController>();
        gc->lifeTotal = lifeTotal;
        gc->BottleTotal = bottleTotal;
        gc->dotsParent = &dotsParent->transform();
        gc->numOfTrajectoryPoints = dots;
        gc->areTouchSpr = touchSprite;
        gc->trajectoryPointTemplate = {"dot", [](engine::GameObject& o) {
                                           o.addComponent<engine::SpriteRenderer>("test/dot");
                                           o.transform().setLocalScale({0.2f, 0.2f, 0});
                                       }};

        engine::GameObject* fork = s.createObject("insideCol");
        fork->transform().setPosition({kRest.x, kRest.y - 0.9f, 0});

        front = s.createObject("bandFront")->addComponent<engine::LineRenderer>();
        back = s.createObject("bandBack")->addComponent<engine::LineRenderer>();
        front->setPositions({{-6.3f, 1, 0}, {-6.3f, 1, 0}});
        back->setPositions({{-5.7f, 1, 0}, {-5.7f, 1, 0}});

        engine::GameObject* ball = s.createObject("Skull");
        ball->setTag("Skull");
        ball->transform().setPosition(kRest);
        body = ball->addComponent<engine::Rigidbody2D>();
        body->setMass(1);
        ball->addComponent<engine::CircleCollider2D>()->setRadius(0.3f);
        ballSprite = ball->addComponent<engine::SpriteRenderer>("test/ball");
        skull = ball->addComponent<Skull>();
        skull->cpoint = kRest.y;
        skull->magMultiplier = 9;
        skull->catapultLineFront = front;
        skull->catapultLineBack = back;
    }

    // World metres to the logical pixels the pointer uses (camera at the origin).
    static Vec2 px(Vec2 world) { return {640 + world.x * kPxPerMetre, 360 - world.y * kPxPerMetre}; }
    static Vec2 px(Vec3 world) { return px(world.xy()); }

    void press(Vec2 world) {
        input_->pointerDown(px(world));
        engine_.runFrames(1);
    }
    void drag(Vec2 world) {
        input_->pointerMove(px(world));
        engine_.runFrames(1);
    }
    void release() {
        input_->pointerUp();
        engine_.runFrames(1);
    }

    // Effects played since start, by clip: the effect source plus one overflow per
    // effect that came while it was busy (the clips last 10 s).
    int plays(const std::string& clip) { return effectPlays(engine_.scene(), clip); }

    engine::Engine engine_;
    engine::ScriptedInput* input_ = nullptr;
    engine::PhysicsWorld* world_ = nullptr;
    engine::Camera* camera = nullptr;
    GameController* gc = nullptr;
    Skull* skull = nullptr;
    engine::Rigidbody2D* body = nullptr;
    engine::SpriteRenderer* ballSprite = nullptr;
    engine::LineRenderer* front = nullptr;
    engine::LineRenderer* back = nullptr;
};

}  // namespace game::testing
