#include "game/sling/skull.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "game/audio/sound_m.h"
#include "game/common/level_play.h"
#include "game/common/pref_keys.h"
#include "game/sling/game_controller.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

SoundM* soundPlayer() { return engine::ActiveScene().findObjectOfType<SoundM>(); }

// How far the ball may drift from the rest point before the stretch sound plays.
constexpr float kStretchSoundDistance = 0.8f;
// Speed at which a flying ball counts as come to rest.
constexpr float kRestSpeed = 0.1f;
constexpr float kFadeStep = 0.08f;

}  // namespace

Skull::Skull() {
    registerRoutine("WaitBeforeReset", [this] { return WaitBeforeReset(); });
}

void Skull::awake() {
    rigid2D = gameObject().getComponent<engine::Rigidbody2D>();
    circleCol2D = gameObject().getComponent<engine::CircleCollider2D>();
}

void Skull::start() {
    // The trail, hidden until the launch.
    if (const engine::ObjectTemplate* follow = engine::Resources::Load("follow")) {
        followParti = scene().instantiate(*follow, transform().position());
        followParti->transform().setParent(&gameObject(), /*keepWorld=*/true);
        followParti->transform().setLocalPosition({0, 0, 0});
        followParti->setActive(false);
    }
    // Where the ball sits in the sling, the fork's lift trigger, a shootable ball and the
    // level's counters: everything the frame's input and the first reset read.
    slingpos = transform().position();
    insideCol = scene().find("insideCol");
    LevelPlay::iscanshoot = false;
    gameController = scene().findObjectOfType<GameController>();
    // The chosen look; a number the list has no entry for keeps the look as built.
    if (SoundM* player = soundPlayer()) {
        const int look = engine::Prefs::GetInt(keys::kBallNo, 1);
        if (look >= 0 && look < static_cast<int>(player->imgball.size()) && player->imgball[look])
            if (engine::SpriteRenderer* s = sprite()) s->setSprite(player->imgball[look]);
    }
    // The rest point and the mass for the aim, then the first reset, which counts no
    // ball off (gameJustStart), and the bands.
    center = transform().position();
    if (rigid2D) mass = rigid2D->mass();
    gameJustStart = true;
    ResetPosition();
    LineRendererSetup();
}

void Skull::update() {
    stretchSound();
    if (isalpha) {
        alphavalue -= kFadeStep;
        setAlpha(alphavalue);
    }
    if (isBallThrown) {
        flight();
        return;
    }
    input();
    if (isPressed) pull();
}

// Once per stretch beyond 0.8 m; coming back within it arms the sound again.
void Skull::stretchSound() {
    if (isBallThrown) return;
    if (engine::distance(transform().position(), slingpos) > kStretchSoundDistance) {
        if (!looponce) {
            looponce = true;
            if (SoundM* player = soundPlayer()) player->onSlingShoot();
        }
    } else {
        looponce = false;
    }
}

void Skull::flight() {
    if (transform().localPosition().y >= 0 && circleCol2D) circleCol2D->setTrigger(false);
    const Vec3 ball = transform().position();
    if (ball.x > 0)
        if (engine::Camera* camera = engine::Camera::main()) {
            GameController* gc = controller();
            const float limit = gc ? gc->GetMaxPositionOfCamera() : 0;
            Vec3 eye = camera->transform().position();
            eye.x = ball.x < limit ? ball.x : limit;
            camera->transform().setPosition(eye);
        }
    if (isResetting) return;
    if (rigid2D && rigid2D->speed() <= kRestSpeed) {
        isResetting = true;
        StartCoroutine("WaitBeforeReset");
    } else if (spent()) {
        isResetting = true;
        StartCoroutine(FadeSpent(throws_));
    }
}

void Skull::input() {
    GameController* gc = controller();
    if ((gc && gc->GameOver) || engine::GameTime().timeScale == 0) return;
    if (LevelPlay::isLevelComplate || LevelPlay::iscanshoot) return;
    const engine::InputState& in = engine::Engine::current().input();
    // The system took the touch away (a cancelled touch, focus lost): no release, no shot.
    if (isPressed && !in.pointerHeld && !in.pointerUp) {
        dropAim();
        return;
    }
    if (in.pointerDown) {
        CheckRangeRubber();
    } else if (in.pointerUp && isPressed) {
        isPressed = false;
        if (!isBallThrown) {
            if (SoundM* player = soundPlayer()) player->onBallShoot();
            throwBall();
        }
    }
}

void Skull::dropAim() {
    if (!isPressed || isBallThrown) return;
    isPressed = false;
    transform().setPosition(center);
    transform().setRotation(0);
    ResetLineRenderer();
    if (GameController* gc = controller()) gc->HideDots();
}

void Skull::pull() {
    GameController* gc = controller();
    const float radius = gc ? gc->RadiusPull() : 0;
    // Follow the finger within the pull radius.
    const Vec3 w = pointerInWorld();
    Vec2 d{w.x - center.x, w.y - center.y};
    if (d.length() > radius) d = d * (radius / d.length());
    transform().setPosition({center.x + d.x, center.y + d.y, center.z});
    // Dragged down into the fork: lifted to cpoint.
    if (insideCol) {
        const Vec3 ball = transform().position();
        const Vec3 fork = insideCol->transform().position();
        maxDif = minDif = ball.x - fork.x;
        yDif = fork.y + 0.9f;
        if (maxDif > -0.4f && minDif < 0.44f && ball.y < yDif) transform().setPosition({ball.x, cpoint, 0});
    }
    // Aim.
    if (gc && gc->CurrentMode() == 0) {
        const Vec3 ball = transform().position();
        const Vec2 f = GetForceFrom(ball, center);
        transform().setRotation(std::atan2(f.y, f.x) * engine::kRadToDeg);
        gc->SetTrajectoryPoints(ball, Vec3{f.x, f.y, 0} / mass);
    }
    // The bands follow the ball.
    LineRendererUpdate();
}

void Skull::CheckRangeRubber() {
    GameController* gc = controller();
    const float r = gc ? gc->RadiusPull() : 0;
    const Vec3 w = pointerInWorld();
    if (center.x - r <= w.x && w.x <= center.x + r && center.y - r <= w.y && w.y <= center.y + r) isPressed = true;
}

void Skull::throwBall() {
    if (followParti) followParti->setActive(true);
    if (rigid2D) {
        rigid2D->setBodyType(engine::BodyType::Dynamic);
        rigid2D->addForce(GetForceFrom(transform().position(), center), engine::ForceMode::Impulse);
    }
    isBallThrown = true;
    engine::Prefs::SetInt(keys::kShotsFired, engine::Prefs::GetInt(keys::kShotsFired, 0) + 1);
    ++throws_;
    findPassable();
    if (catapultLineFront) catapultLineFront->setEnabled(false);
    if (catapultLineBack) catapultLineBack->setEnabled(false);
    if (GameController* gc = controller()) gc->HideDots();
}

Vec2 Skull::GetForceFrom(Vec3 from, Vec3 to) const { return Vec2{to.x - from.x, to.y - from.y} * magMultiplier; }

void Skull::ResetPosition() {
    GameController* counters = controller();
    if (!counters || counters->GameOver || LevelPlay::isLevelComplate || LevelPlay::iscanshoot ||
        counters->lifeTotal == 0)
        return;
    // Fully visible again, the camera back at the sling, the ball at its rest point.
    alphavalue = 1;
    setAlpha(1);
    if (engine::Camera* camera = engine::Camera::main()) {
        Vec3 eye = camera->transform().position();
        camera->transform().setPosition({0, eye.y, eye.z});
    }
    transform().setPosition(center);
    // Upright and still, held by the sling, passing through everything.
    if (rigid2D) {
        rigid2D->setFreezeRotation(true);
        transform().setRotation(0);
        rigid2D->setFreezeRotation(false);
        rigid2D->setVelocity({0, 0});
        rigid2D->setBodyType(engine::BodyType::Kinematic);
    } else {
        transform().setRotation(0);
    }
    if (circleCol2D) circleCol2D->setTrigger(true);
    // Ready for the next pull; every reset after the first counts the ball off.
    isResetting = isPressed = isBallThrown = false;
    // Back by another way (the border) while the ball faded: the fade ends here.
    spentFade_ = isalpha = false;
    if (gameJustStart)
        gameJustStart = false;
    else
        counters->UpdateLifeTotal();
}

void Skull::LineRendererSetup() {
    if (catapultLineFront) {
        catapultLineFront->setSortingLayer("Default");
        catapultLineFront->setSortingOrder(5);
        originalPosOfLineFront = catapultLineFront->position(0);
    }
    if (catapultLineBack) {
        catapultLineBack->setSortingLayer("Default");
        catapultLineBack->setSortingOrder(2);
        originalPosOfLineBack = catapultLineBack->position(0);
    }
}

// The bands tie on at the ball's last child: the trail, which sits at its centre.
void Skull::LineRendererUpdate() {
    const int children = transform().childCount();
    const Vec3 knot =
        children > 0 ? transform().child(children - 1)->transform().position() : transform().position();
    if (catapultLineFront) catapultLineFront->setPosition(1, knot);
    if (catapultLineBack) catapultLineBack->setPosition(1, knot);
}

// Each band shrinks to its anchor point.
void Skull::ResetLineRenderer() {
    if (catapultLineFront) {
        catapultLineFront->setPosition(1, originalPosOfLineFront);
        catapultLineFront->setEnabled(true);
    }
    if (catapultLineBack) {
        catapultLineBack->setPosition(1, originalPosOfLineBack);
        catapultLineBack->setEnabled(true);
    }
}

// A settle belongs to the throw it started in. When the ball came back another way
// meanwhile (the border sends it straight to the sling), that throw's ball has been
// counted already: the settle ends without fading the ball in the sling and without a
// second reset, which would count a second ball for one throw.
engine::Routine Skull::WaitBeforeReset() {
    const int throwNumber = throws_;
    co_await engine::WaitForSeconds{1};
    if (!isBallThrown || throws_ != throwNumber) co_return;
    StartCoroutine(Waitvalue(throwNumber));
}

engine::Routine Skull::Waitvalue(int throwNumber) {
    isalpha = true;
    co_await engine::WaitForSeconds{0.3f};
    if (!isBallThrown || throws_ != throwNumber) co_return;
    isalpha = false;
    ResetPosition();
    ResetLineRenderer();
}

// The same fade and reset as Waitvalue, for a ball with nothing left to do; it ends
// without a second reset when the ball came back meanwhile (through the border).
engine::Routine Skull::FadeSpent(int throwNumber) {
    spentFade_ = isalpha = true;
    co_await engine::WaitForSeconds{0.3f};
    if (!spentFade_ || throws_ != throwNumber) co_return;
    spentFade_ = isalpha = false;
    ResetPosition();
    ResetLineRenderer();
}

Vec3 Skull::pointerInWorld() const {
    const Vec2 px = engine::Engine::current().input().pointerPosition;
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->screenToWorld(px, 0) : Vec3{px.x, px.y, 0};
}

// Found at the start; looked for again only while the scene has none (a controller
// added after the ball).
GameController* Skull::controller() {
    if (!gameController) gameController = scene().findObjectOfType<GameController>();
    return gameController.get();
}

engine::SpriteRenderer* Skull::sprite() const { return gameObject().getComponent<engine::SpriteRenderer>(); }

void Skull::setAlpha(float alpha) {
    if (engine::SpriteRenderer* s = sprite()) s->setColor(engine::Color::white(alpha));
}

}  // namespace game
