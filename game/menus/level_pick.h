#pragma once
// One level button of the map, named by its level number ("1" ... "80"). On its first
// frame it decides once, from "levelReached", whether the level is open: an open level
// shows its number and its stars, a locked one keeps its lock and hides the stars and
// stops for good. While open, every physics step lights the star slots from the level's
// best ("star" + number): 1 to 3 fill that many slots, any other count leaves them as
// they are. A tap loads the level's scene (build index number + 1) behind the map's
// loading overlay, or plays the locked effect.
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}

namespace game {

class LevelPick : public engine::Component {
public:
    engine::Handle<engine::ui::Text> levelText;
    engine::Handle<engine::GameObject> levelLocked;
    engine::Handle<engine::GameObject> Stars;  // three slots; child 0 of each is its filled star
    bool available = false;
    int levelNumber = 1;

    void start() override;
    void fixedUpdate() override;

    void LoadLevel();
    void Setup();
    void Reached();
};

}  // namespace game
