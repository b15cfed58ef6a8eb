#pragma once
// The first-time help of level 1. On the level's first frame it decides whether the help
// panel shows: only in level 1's scene, only for a player who has not cleared level 1,
// and only once per install ("help5" remembers that it has been shown). In every other
// case the panel keeps the state the scene gave it. Paging through the panel and closing
// it are the level's help button (GameManager::OnHelp).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class OnceS : public engine::Component {
public:
    // The help panel; its first child holds the pages the help button reveals one by one.
    engine::Handle<engine::GameObject> Help;

    void start() override;

    // Build index of level 1's scene, the only one that may show the help.
    static constexpr int kHelpScene = 2;
};

}  // namespace game
