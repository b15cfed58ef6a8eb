/*
 * Picks the kinds whose tip a level should show by checking that no earlier level already uses
 * them.
 */
#include "game/scenes/piece_tips.h"

#include <algorithm>

#include "game/scenes/piece_kinds.h"

namespace game {

std::vector<const PieceKind*> firstTipsOf(const LevelDef& level, const std::vector<LevelDef>& levels) {
    std::vector<const PieceKind*> out;
    if (level.number <= kHelpLevel) return out;
    for (const PieceKind* kind : pieceKinds()) {
        if (!kind->tip.given() || kind->tipCount(level) == 0) continue;
        const bool earlier = std::any_of(levels.begin(), levels.end(), [&](const LevelDef& other) {
            // The help level does not count as earlier: a kind used in levels 1 and 4 gets its tip
            // in 4.
            return other.number > kHelpLevel && other.number < level.number && kind->tipCount(other) > 0;
        });
        if (!earlier) out.push_back(kind);
    }
    return out;
}

}  // namespace game
