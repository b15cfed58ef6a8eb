/*
 * Keeps one fixed list of kind records and answers questions about a whole level by looping over
 * it and calling each record's functions, so no loop here needs to know a Def type. The list's
 * order decides which problem is reported first and how rooms, marks and letters are laid out;
 * building and behaviours use copies sorted by their turns. BuiltPieces holds the made objects per
 * kind, looked up by the address of the kind's record, so a copied record would find nothing.
 */
#include "game/scenes/piece_kinds.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/scenes/pieces/balloon.h"
#include "game/scenes/pieces/bottle.h"
#include "game/scenes/pieces/breaker.h"
#include "game/scenes/pieces/enemy.h"
#include "game/scenes/pieces/hole.h"
#include "game/scenes/pieces/map.h"
#include "game/scenes/pieces/mover.h"
#include "game/scenes/pieces/rolling_stone.h"
#include "game/scenes/pieces/shelf.h"
#include "game/scenes/pieces/stone.h"
#include "game/scenes/pieces/tnt.h"
#include "game/scenes/pieces/windmill.h"

namespace game {
namespace {

// The table, in the order the format lists the types (and an unknown type's refusal
// names them). A new kind is a row at its end, and its file in pieces/.
const std::vector<const PieceKind*>& table() {
    // Filled on the first call and kept for the rest of the run, so spans and pointers into it
    // stay valid.
    static const std::vector<const PieceKind*> kinds = {
        &bottleKind(),
        &shelfKind(),
        &breakerKind(),
        &stoneKind(),
        &rollingStoneKind(),
        &balloonKind(),
        &holeKind(),
        &windmillKind(),
        &moverKind(),
        &enemyKind(),
        &tntKind(),
        &mapKind(),
    };
    return kinds;
}

// The member pointer picks which turn to sort by. The sort is stable, so kinds with equal turns
// keep their table order.
std::vector<const PieceKind*> sortedBy(int PieceKind::*turn) {
    std::vector<const PieceKind*> kinds = table();
    std::stable_sort(kinds.begin(), kinds.end(),
                     [turn](const PieceKind* a, const PieceKind* b) { return a->*turn < b->*turn; });
    return kinds;
}

}  // namespace

std::span<const PieceKind* const> pieceKinds() { return table(); }

std::span<const PieceKind* const> kindsInBuildOrder() {
    // Static because the span returned only views the vector; a plain local would be destroyed on
    // return.
    static const std::vector<const PieceKind*> kinds = sortedBy(&PieceKind::buildTurn);
    return kinds;
}

std::span<const PieceKind* const> kindsInBehaviourOrder() {
    static const std::vector<const PieceKind*> kinds = sortedBy(&PieceKind::behaviourTurn);
    return kinds;
}

const PieceKind* pieceKindOf(std::string_view type) {
    for (const PieceKind* k : table())
        if (k->type == type) return k;
    return nullptr;
}

size_t pieceCount(const LevelDef& level) {
    size_t n = 0;
    for (const PieceKind* k : table()) n += k->count(level);
    return n;
}

std::optional<std::string> pieceProblem(const LevelDef& level) {
    // Kinds are asked in table order, not file order: a bottle's problem at objects[5] is reported
    // before a shelf's at objects[1].
    for (const PieceKind* k : table())
        if (auto p = k->problem(level)) return p;
    return std::nullopt;
}

std::vector<PieceRoom> pieceRooms(const LevelDef& level) {
    std::vector<PieceRoom> rooms;
    for (const PieceKind* k : table()) k->room(level, rooms);
    return rooms;
}

std::vector<PieceMark> pieceMarks(const LevelDef& level) {
    std::vector<PieceMark> marks;
    for (const PieceKind* k : table()) k->mark(level, marks);
    return marks;
}

std::string pieceLetters() {
    std::string letters;
    for (const PieceKind* k : table()) letters += k->letters;
    return letters;
}

BreakFigures breakFigures(const LevelDef& level) {
    BreakFigures sum;
    for (const PieceKind* k : table()) sum += k->breaks(level);
    return sum;
}

uint64_t pieceCycle(const LevelDef& level) {
    uint64_t frames = 1;
    // Kinds with cycles of 120 and 90 frames give 360, the first count both divide. Once the
    // result passes kLongestCycle the remaining kinds are skipped, so it then means only "longer"
    // and is no real cycle.
    for (const PieceKind* k : table())
        if (frames <= kLongestCycle) frames = std::lcm(frames, k->cycle(level));
    return frames;
}

std::span<engine::GameObject* const> BuiltPieces::of(const PieceKind& kind) const {
    for (const auto& [k, objects] : lists_)
        if (k == &kind) return objects;
    // A kind whose list was never asked for through listOf gives an empty span, so its behave step
    // simply gets no objects.
    return {};
}

std::vector<engine::GameObject*>& BuiltPieces::listOf(const PieceKind& kind) {
    for (auto& [k, objects] : lists_)
        if (k == &kind) return objects;
    // Adding a list may move the outer vector, so a reference returned earlier for another kind
    // must not be used after this.
    return lists_.emplace_back(&kind, std::vector<engine::GameObject*>{}).second;
}

// --- the record's own helpers ----------------------------------------------------

std::vector<std::string> PieceKind::missingParts() const {
    std::vector<std::string> missing;
    const auto need = [&](bool given, const char* part) {
        if (!given) missing.emplace_back(part);
    };
    need(!type.empty(), "type");
    need(!what.empty(), "what");
    // The emptiness test must come first, as front() on an empty vector is undefined.
    need(!fields.empty() && fields.front() == "type", "fields (\"type\" first)");
    need(buildTurn >= 0, "buildTurn");
    need(behaviourTurn >= 0, "behaviourTurn");
    need(!sample.empty(), "sample");
    // A part left null in PieceParts arrives here as an empty std::function, which converts to
    // false.
    need(bool(read), "read");
    need(bool(check), "check");
    need(bool(build), "build");
    need(bool(behave), "behave");
    need(bool(problem), "problem");
    need(bool(room), "room");
    need(bool(mark), "mark");
    need(bool(breaks), "breaks");
    need(bool(cycle), "cycle");
    return missing;
}

PieceRoom roomAround(engine::Vec2 centre, engine::Vec2 half) {
    return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

PieceRoom roomTurned(engine::Vec2 centre, engine::Vec2 size, float degrees) {
    // Absolute values make the box right for any angle: a 4 by 2 piece turned 90 degrees has c
    // near 0 and s near 1, so its half size is about 1 by 2.
    const float r = degrees * engine::kDegToRad, c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    return roomAround(centre, {(c * size.x + s * size.y) * 0.5f, (s * size.x + c * size.y) * 0.5f});
}

PieceRoom roomJoined(PieceRoom a, const PieceRoom& b) {
    // The joined box keeps the flat flag of the first argument and ignores that of the second, so
    // the order of arguments matters.
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1), a.flat};
}

}  // namespace game
