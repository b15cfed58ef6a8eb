#pragma once
// The home scene (build index 0): the home panel, the settings pop-up, the ball store
// with its two pages, the daily gift's offer and coin pop-up, and the loading overlay,
// with HomeManager, StoreManager, one ballSelection per ball, DailyRewardController
// and forSwipe wired to them. Prices and page layout come from content/store.json, the
// privacy address and the gift interval from content/menus.json; a file that does not
// pass is logged and the screen is built without what it would have given (a store
// with no balls, no privacy page, the 6-hour gift).
//
// Object names are the ones the components' fields and operations have: panels and
// texts by field ("HomeUI", "Settinpop", "AllcoinsTxt", "Notcoins", ...), buttons by the
// operation they call ("OnPlayLast", "Onstore", "onmusic", "CollectReward", ...), ball
// entries by ball number ("1", "2", ...).
#include "engine/core/scene.h"
#include "game/menus/menu_content.h"

namespace game {

// Reads content/store.json and content/menus.json of contentFolder().
void buildHomeScene(engine::Scene& scene);
// With the content given (tests and tools).
void buildHomeScene(engine::Scene& scene, const StoreContent& store, const MenusContent& menus);

}  // namespace game
