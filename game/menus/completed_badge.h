#pragma once
// The home screen's word that the game is completed: once level 80 has been cleared, the
// badge takes the tagline's place with the stars earned out of 240. Decided on the home
// screen's first frame from the preferences (game/common/player_totals.h).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class CompletedBadge : public engine::Component {
public:
    engine::Handle<engine::GameObject> Badge;    // hidden until the game is completed
    engine::Handle<engine::GameObject> Tagline;  // shown until then
    engine::Handle<engine::ui::Text> StarsTxt;

    void start() override;
};

}  // namespace game
