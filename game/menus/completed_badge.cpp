/*
 * Swaps the tagline for the badge once the game is completed; unset handles are skipped, and stars
 * are written only then.
 */
#include "game/menus/completed_badge.h"

#include <string>

#include "game/common/player_totals.h"

namespace game {

void CompletedBadge::start() {
    const bool done = gameCompleted();
    if (Badge) Badge->setActive(done);
    if (Tagline) Tagline->setActive(!done);
    if (done && StarsTxt) StarsTxt->setText(std::to_string(playerTotals().stars) + " / " + std::to_string(kMostStars));
}

}  // namespace game
