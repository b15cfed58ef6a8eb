/*
 * Recomputes the totals from the stored preferences on every call, with a missing entry read as 0.
 */
#include "game/common/player_totals.h"

#include "engine/platform/prefs.h"
#include "game/common/pref_keys.h"

namespace game {

using engine::Prefs;

PlayerTotals playerTotals() {
    PlayerTotals t;
    for (int n = 1; n <= kLevels; ++n) {
        const int stars = Prefs::GetInt(keys::star(n), 0);
        // A negative stored value adds nothing instead of lowering the sum.
        t.stars += stars > 0 ? stars : 0;
        t.threeStarLevels += stars >= 3;
    }
    t.shots = Prefs::GetInt(keys::kShotsFired, 0);
    return t;
}

bool gameCompleted() { return Prefs::GetInt(keys::star(kLevels), 0) > 0; }

}  // namespace game
