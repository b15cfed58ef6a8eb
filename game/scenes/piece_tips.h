#pragma once
// Which tips a level shows (game/objects/piece_tip.h): the tip of every kind of the table
// (piece_kinds.h) that has one (PieceParts::tip) and that this level is the first of the
// content to use (levels unlock in order, so that is where the player meets the kind).
// Level 1 shows none: its first-time help (game/objects/once_s.h) is what a new player
// reads there, and stays as it is; a kind it uses is taught on the next level with it.
//
// A new kind gets its tip by its `.tip` (and, when only some of its pieces need it,
// `.tipAbout`) in its row.
#include <vector>

#include "game/scenes/level_def.h"
#include "game/scenes/piece_kind.h"

namespace game {

inline constexpr int kHelpLevel = 1;

// In the order of the table; nothing when `level` is the first to use none.
std::vector<const PieceKind*> firstTipsOf(const LevelDef& level, const std::vector<LevelDef>& levels);

}  // namespace game
