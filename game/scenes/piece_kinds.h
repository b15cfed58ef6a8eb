#pragma once
// The table of piece kinds (piece_kind.h): every kind a level file may hold, and what
// the game and its tools ask of a level's pieces as a whole, each a loop over the table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/piece_kind.h"

namespace game {

// Every kind, in the order the format lists them (content/levels/README.md).
std::span<const PieceKind* const> pieceKinds();
// The same kinds in the order the builder makes their objects, and in the order it adds
// their behaviours.
std::span<const PieceKind* const> kindsInBuildOrder();
std::span<const PieceKind* const> kindsInBehaviourOrder();
// The kind of that type as written in the files; nothing for an unknown one.
const PieceKind* pieceKindOf(std::string_view type);

// Every piece of the level.
size_t pieceCount(const LevelDef& level);
// The first thing a piece asks of the named resources or its rules and does not get
// ("objects[3].name: ..."), nothing when the level is fine.
std::optional<std::string> pieceProblem(const LevelDef& level);
// The room the pieces occupy on screen.
std::vector<PieceRoom> pieceRooms(const LevelDef& level);
// The marks of the pieces the similarity of levels looks at, kind after kind.
std::vector<PieceMark> pieceMarks(const LevelDef& level);
// Every letter a mark may carry, kind after kind: the checker's column of kinds used.
std::string pieceLetters();
// What the level's breaks can make at most.
BreakFigures breakFigures(const LevelDef& level);
// The frames after which every piece of the level stands as it did (1 when nothing
// moves; above kLongestCycle it says only "longer").
uint64_t pieceCycle(const LevelDef& level);

// The objects the level builder made from the file's pieces, by kind, entry k made from
// the kind's k-th Def.
class BuiltPieces {
public:
    std::span<engine::GameObject* const> of(const PieceKind& kind) const;
    std::vector<engine::GameObject*>& listOf(const PieceKind& kind);

private:
    std::vector<std::pair<const PieceKind*, std::vector<engine::GameObject*>>> lists_;
};

}  // namespace game
