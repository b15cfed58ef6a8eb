#pragma once
// The ball in the slingshot, the scene object "Skull" (tagged "Skull") with a rigid
// body, a circle collider and a sprite.
//
// Resting -> Pulled: a press inside the grab square (side 2 × RadiusPull around the
//            rest point, edges included); the ball follows the finger within
//            RadiusPull, the bands stretch to it and, in play mode 0, it turns to the
//            aim and the trajectory dots show the path.
// Pulled -> Resting: the pointer taken away without a release (a cancelled touch, the
//            window's focus lost, the app going to the background): dropAim, no shot,
//            no ball used.
// Pulled -> Flying: the release; an impulse of (rest point − ball) × magMultiplier.
//            Until its local y reaches 0 the ball is a trigger and passes through all.
// Flying -> Settling: the first frame at speed <= 0.1; 1 s later it fades for 0.3 s
//            (0.08 of alpha a frame) and jumps back, one ball counted off.
// Flying -> Fading: the first frame the ball has nothing left to do (spent(), in
//            skull_spent.cpp): wholly off screen beside or below it and moving away,
//            or rolling on the ground past every piece and moving away. It fades at
//            once (no 1 s wait) and is back 0.3 s later, the same reset as above;
//            a ball that the border sent back meanwhile stops fading and counts once.
// The first reset (at start-up) counts no ball. A reset is refused while the level is
// over, complete, shooting is blocked or no ball is left; a ball refused at the end of
// its fade stays where it lies, faded out.
#include <array>
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class GameController;

class Skull : public engine::Component {
public:
    Skull();

    // Fields in the game's order; the public ones a level sets are filled by the builder.
    engine::Handle<GameController> gameController;
    engine::Rigidbody2D* rigid2D = nullptr;
    engine::CircleCollider2D* circleCol2D = nullptr;
    engine::Vec3 slingpos;                // reference point of the stretch sound
    float cpoint = 1.85f;                 // height a ball dragged into the fork is lifted to
    engine::Vec3 center;                  // rest point
    engine::Vec3 originalPosOfLineFront;
    engine::Vec3 originalPosOfLineBack;
    float mass = 1;
    bool gameJustStart = false;
    bool isPressed = false;
    bool isBallThrown = false;
    bool isResetting = false;
    float magMultiplier = 1;              // impulse per metre of pull
    engine::LineRenderer* catapultLineFront = nullptr;
    engine::LineRenderer* catapultLineBack = nullptr;
    engine::GameObject* insideCol = nullptr;
    engine::GameObject* followParti = nullptr;  // the trail
    float alphavalue = 1;
    bool looponce = false;                // the stretch sound has played for this stretch
    float maxDif = 0;
    float minDif = 0;
    float yDif = 0;
    bool isalpha = false;                 // fading out

    void awake() override;
    void start() override;
    void update() override;
    // The ball's contacts (skull_contacts.cpp).
    void onContactBegin(const engine::Contact2D& contact) override;

    void ResetPosition();
    void LineRendererSetup();
    void LineRendererUpdate();
    void ResetLineRenderer();
    void CheckRangeRubber();
    // Lets go of a pulled ball without a shot: back to the rest point, bands and dots
    // as at rest. Nothing when the ball is not pulled or already flying.
    void dropAim();
    void throwBall();
    // (to − from) × magMultiplier: the pull from the ball back to the rest point.
    engine::Vec2 GetForceFrom(engine::Vec3 from, engine::Vec3 to) const;
    engine::Routine WaitBeforeReset();
    engine::Routine Waitvalue(int throwNumber);
    engine::Routine FadeSpent(int throwNumber);

    // The ball has nothing left to do: nothing it can still reach lies ahead of it.
    bool spent() const;

private:
    void stretchSound();
    // The colliders the ball may meet without it mattering: its own, the ground and the
    // border (found at each launch), and the top of the ground (when the level has one).
    void findPassable();
    std::array<const engine::Collider2D*, 8> passable_{};
    size_t passableCount_ = 0;
    bool hasGround_ = false;
    float groundTop_ = 0;
    int throws_ = 0;          // launches so far
    bool spentFade_ = false;  // a spent ball is fading (FadeSpent)
    void flight();
    void input();
    void pull();
    engine::Vec3 pointerInWorld() const;
    GameController* controller();
    engine::SpriteRenderer* sprite() const;
    void setAlpha(float alpha);
};

}  // namespace game
