#pragma once
// Where the last shot went: faint dots dropped along the ball's flight, left on screen
// until the next release, so the player can aim the next shot against the last one.
// It sits on the ball beside its Skull and reads the ball's own state each frame: a
// release (Skull::isBallThrown turning true) clears the old path and starts a new one,
// the reset into the sling ends it.
//
// The dots are made once at the first frame and from then on only moved, shown and
// hidden: a flight allocates nothing. A flight longer than kDots dots keeps its first
// kDots; a ball passed on by a hole leaves no dots between the two holes, since a dot is
// only ever put where the ball is.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Skull;

class LastShotPath : public engine::Component {
public:
    static constexpr int kDots = 48;
    // Metres of flight between two dots: about 29 px on a 720 px screen.
    static constexpr float kSpacing = 0.4f;

    engine::ObjectTemplate dotTemplate;  // must carry a SpriteRenderer

    void start() override;
    void update() override;

    // Dots of the last path now shown (tests and tools).
    int shown() const { return shown_; }
    engine::Vec3 dotPosition(int i) const;

private:
    void clear();
    void drop(engine::Vec3 at);

    Skull* ball_ = nullptr;  // on this object, so it lives as long as this component
    std::vector<engine::SpriteRenderer*> dots_;
    bool flying_ = false;
    int shown_ = 0;
    engine::Vec3 last_{};
};

}  // namespace game
