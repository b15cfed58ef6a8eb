#pragma once
// The ball's trail, the look of the named resource "follow": a fading band through the
// last places of its object, which the ball carries at its centre and shows while it
// flies. A fixed ring of points, so a flight allocates nothing.
//
// A ball that is put somewhere rather than flown there (a hole passing it on to its exit,
// the reset into the sling) must not drag a band across the level from where it was: a
// step longer than the ball could have flown in the frame starts the trail afresh.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {
class LineRenderer;
class Rigidbody2D;
}

namespace game {

class BallTrail : public engine::Component {
public:
    static constexpr int kPoints = 14;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void restart(engine::Vec3 at);
    void write();
    bool jumped(engine::Vec3 to, float speed) const;

    engine::LineRenderer* line_ = nullptr;
    engine::Handle<engine::Rigidbody2D> body_;  // the ball's, when it has one
    float lastSpeed_ = 0;
    std::array<engine::Vec3, kPoints> points_{};
    int head_ = 0;  // the newest point
};

// The "follow" resource.
engine::ObjectTemplate followTemplate();

}  // namespace game
