#pragma once
// The ball's trail, the look of the named resource "follow": a fading band through the
// last places of its object, which the ball carries at its centre and shows while it
// flies. A fixed ring of points, so a flight allocates nothing.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace engine {
class LineRenderer;
}

namespace game {

class BallTrail : public engine::Component {
public:
    static constexpr int kPoints = 14;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void write();

    engine::LineRenderer* line_ = nullptr;
    std::array<engine::Vec3, kPoints> points_{};
    int head_ = 0;  // the newest point
};

// The "follow" resource.
engine::ObjectTemplate followTemplate();

}  // namespace game
