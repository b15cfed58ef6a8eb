#include "game/objects/once_s.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"

namespace game {

using engine::Prefs;

void OnceS::start() {
    // The map and the home screen read "levelReached" with 1 as the default; so does this.
    if (engine::Engine::current().activeSceneIndex() != kHelpScene ||
        Prefs::GetInt(GlobalValue::levelReached, 1) > 1)
        return;
    const bool show = Prefs::GetString(keys::kHelpShown, "").empty();
    if (show) Prefs::SetString(keys::kHelpShown, keys::kFirstRunMarker);
    OnceS* once = scene().findObjectOfType<OnceS>();
    if (once && once->Help) once->Help->setActive(show);
}

}  // namespace game
