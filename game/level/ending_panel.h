#pragma once
// The ending: clearing level 80 for the first time opens this panel over the clear panel
// (the level's GameManager opens it on its first clear entry when level 80 had no stars
// stored before). A celebration in the game's own art — stars pulsing, bottles and coins
// raining down as confetti — with the player's totals (stars out of 240, balls shot,
// levels with three stars) and a way back home. Replays of level 80 show the ordinary
// clear panel; the home screen shows the game completed from then on.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class EndingPanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> Panel;  // the panel, hidden until opened
    engine::Handle<engine::ui::Text> StarsTxt, ShotsTxt, ThreeStarsTxt;
    // The celebration: pictures that pulse where they stand, and confetti that falls
    // from the top of the canvas to its foot and starts over.
    std::vector<engine::Handle<engine::ui::RectTransform>> pulsing;
    std::vector<engine::Handle<engine::ui::RectTransform>> confetti;
    float canvasHeight = 720;

    // Fills the totals from the preferences and shows the panel.
    void open();
    bool isOpen() const { return Panel && Panel->activeSelf(); }
    void update() override;

private:
    float age_ = 0;
};

}  // namespace game
