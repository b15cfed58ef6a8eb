#pragma once
// A kind of level piece (a bottle, a shelf, a windmill ...): one record that says all
// the game and its tools do with it, and one file of its own, game/scenes/pieces/KIND.h
// and .cpp, with its Def (the fields of the file) and the functions named here. The table
// of kinds is piece_kinds.h; reading, building, behaviours, the level check, the scenery,
// the similarity of levels, the checker's table and the break room loop over it.
//
// Adding a kind: its file pair, written like game/scenes/pieces/shelf.cpp, and its row in
// piece_kinds.cpp (+ the art and sound it needs, the format's line in
// content/levels/README.md and its words in fuzz/dict/level.dict). The table test
// (tests/game/scenes/piece_kinds_test.cpp) fails when a kind misses a part: each part is
// a function or says explicitly that the kind has none (the none:: functions below).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/objects/break_figures.h"
#include "game/scenes/level_def.h"
#include "game/scenes/level_fields.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The box a piece covers on screen, in metres, for the scenery props (level_scenery.h).
// A flat piece lies on the floor in front of everything: a tall prop may stand behind it.
struct PieceRoom {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool flat = false;
    bool overlaps(const PieceRoom& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
PieceRoom roomAround(engine::Vec2 centre, engine::Vec2 half);
// The box a rectangle of `size` turned by `degrees` covers.
PieceRoom roomTurned(engine::Vec2 centre, engine::Vec2 size, float degrees);
PieceRoom roomJoined(PieceRoom a, const PieceRoom& b);

// A piece as the similarity of levels and the checker's table see it: a letter of its
// kind (kinds that look alike at a glance may use two, as bottles do) and its place.
struct PieceMark {
    char letter = '?';
    engine::Vec2 at;
};

// The tip the first level to use a kind shows (game/objects/piece_tip.h): the card's
// title, a picture of the piece and one line on what it does. `key` names the tip's
// preference, keys::pieceTip(key). An empty title: the kind needs no tip.
struct PieceTipText {
    std::string_view key;
    std::string_view title;
    std::string_view line;
    std::string_view picture;
    bool given() const { return !title.empty(); }
};

// How a kind is written, typed by its Def. Every function part must be given; one the
// kind has no use for is given as the matching none:: function, so a forgotten part is
// an empty slot the table test finds.
template <class Def>
struct PieceParts {
    std::string_view type;                 // as written in the files: "shelf"
    std::string_view what;                 // in messages: "a shelf"
    std::vector<std::string_view> fields;  // of its objects in the file, "type" first
    // The letters its marks use, in the order of the checker's column; "" for a kind the
    // similarity leaves out.
    std::string_view letters;
    // When the builder makes its objects, and when it adds their behaviours, among the
    // kinds' (both orders are the order replays were made in: a new kind takes the next
    // free turns, so every stored level builds as before).
    int buildTurn = -1;
    int behaviourTurn = -1;
    // The "objects" of a small level that holds this kind, as JSON: the table test reads,
    // checks, builds and plays it.
    std::string_view sample;

    // Reading and bounds: one object of the file (its fields already known to be among
    // `fields`), refused by failField with the field's place; `sofar` is the level read
    // up to this object.
    Def (*read)(const LevelFields& f, int index, const LevelDef& sofar) = nullptr;
    // Checks over the level's pieces of the kind once the whole file is read (a name
    // used twice, a count the pieces cannot meet); refused by failField.
    void (*check)(const LevelDef& level, std::span<const Def> pieces) = nullptr;
    // Shapes: the object made from one Def, with its colliders, bodies and looks.
    engine::GameObject* (*build)(engine::Scene& scene, const Def& def) = nullptr;
    // Behaviours: the components the kind's objects play with, given the objects `build`
    // made, entry k from pieces[k].
    void (*behave)(std::span<const Def> pieces, std::span<engine::GameObject* const> made) = nullptr;
    // What one piece asks of the named resources and of its rules beyond the format
    // ("objects[3].name: ..."), or nothing when it is fine.
    std::optional<std::string> (*problem)(const Def& def) = nullptr;
    // The room it occupies on screen (nothing for a piece that has no place).
    std::optional<PieceRoom> (*room)(const Def& def) = nullptr;
    // Its letter and place for the similarity of levels (nothing: left out).
    std::optional<PieceMark> (*mark)(const Def& def) = nullptr;
    // What its breaks can make.
    BreakFigures (*breaks)(const Def& def) = nullptr;
    // The frames after which it stands as it did (1 for a piece that does not move by
    // itself): a noisy player waits for the level's cycle.
    uint64_t (*cycle)(const Def& def) = nullptr;
    // Its tip, and which of its pieces the tip is about (null: every one); a kind with
    // nothing to teach leaves both out.
    PieceTipText tip{};
    bool (*tipAbout)(const Def& def) = nullptr;
};

// The parts a kind has no use for.
namespace none {
template <class Def>
void check(const LevelDef&, std::span<const Def>) {}
template <class Def>
void behave(std::span<const Def>, std::span<engine::GameObject* const>) {}
template <class Def>
std::optional<std::string> problem(const Def&) {
    return std::nullopt;
}
template <class Def>
std::optional<PieceRoom> room(const Def&) {
    return std::nullopt;
}
template <class Def>
std::optional<PieceMark> mark(const Def&) {
    return std::nullopt;
}
template <class Def>
BreakFigures breaks(const Def&) {
    return {};
}
template <class Def>
uint64_t cycle(const Def&) {
    return 1;
}
}  // namespace none

// Cycles longer than this many frames are only said to be longer.
inline constexpr uint64_t kLongestCycle = uint64_t{1} << 30;

// The record of the table: a kind's parts over a whole level, whatever its Def.
struct PieceKind {
    std::string_view type;
    std::string_view what;
    std::vector<std::string_view> fields;
    std::string_view letters;
    int buildTurn = -1;
    int behaviourTurn = -1;
    std::string_view sample;

    std::function<void(const LevelFields&, int index, LevelDef&)> read;
    std::function<void(const LevelDef&)> check;
    std::function<void(engine::Scene&, const LevelDef&, std::vector<engine::GameObject*>& made)> build;
    std::function<void(const LevelDef&, std::span<engine::GameObject* const> made)> behave;
    std::function<std::optional<std::string>(const LevelDef&)> problem;
    std::function<void(const LevelDef&, std::vector<PieceRoom>&)> room;
    std::function<void(const LevelDef&, std::vector<PieceMark>&)> mark;
    std::function<BreakFigures(const LevelDef&)> breaks;
    std::function<uint64_t(const LevelDef&)> cycle;
    std::function<size_t(const LevelDef&)> count;
    PieceTipText tip;
    // The level's pieces the tip is about.
    std::function<size_t(const LevelDef&)> tipCount;

    // The parts this kind lacks, by name: empty for a complete kind.
    std::vector<std::string> missingParts() const;
};

// Lifts a kind's typed parts to the record; a part not given stays empty.
template <class Def>
PieceKind pieceKind(const PieceParts<Def>& p) {
    PieceKind k;
    k.type = p.type;
    k.what = p.what;
    k.fields = p.fields;
    k.letters = p.letters;
    k.buildTurn = p.buildTurn;
    k.behaviourTurn = p.behaviourTurn;
    k.sample = p.sample;
    if (auto* read = p.read)
        k.read = [read](const LevelFields& f, int index, LevelDef& level) {
            Def d = read(f, index, level);
            level.of<Def>().push_back(std::move(d));
        };
    if (auto* check = p.check) k.check = [check](const LevelDef& level) { check(level, level.of<Def>()); };
    if (auto* build = p.build)
        k.build = [build](engine::Scene& s, const LevelDef& level, std::vector<engine::GameObject*>& made) {
            for (const Def& d : level.of<Def>()) made.push_back(build(s, d));
        };
    if (auto* behave = p.behave)
        k.behave = [behave](const LevelDef& level, std::span<engine::GameObject* const> made) {
            // One object a Def; a scene made by hand may hold fewer.
            std::span<const Def> pieces = level.of<Def>();
            const size_t n = std::min(pieces.size(), made.size());
            behave(pieces.first(n), made.first(n));
        };
    if (auto* problem = p.problem)
        k.problem = [problem](const LevelDef& level) -> std::optional<std::string> {
            for (const Def& d : level.of<Def>())
                if (auto found = problem(d)) return found;
            return std::nullopt;
        };
    if (auto* room = p.room)
        k.room = [room](const LevelDef& level, std::vector<PieceRoom>& out) {
            for (const Def& d : level.of<Def>())
                if (auto r = room(d)) out.push_back(*r);
        };
    if (auto* mark = p.mark)
        k.mark = [mark](const LevelDef& level, std::vector<PieceMark>& out) {
            for (const Def& d : level.of<Def>())
                if (auto m = mark(d)) out.push_back(*m);
        };
    if (auto* breaks = p.breaks)
        k.breaks = [breaks](const LevelDef& level) {
            BreakFigures sum;
            for (const Def& d : level.of<Def>()) sum += breaks(d);
            return sum;
        };
    if (auto* cycle = p.cycle)
        k.cycle = [cycle](const LevelDef& level) {
            // Past kLongestCycle no player waits; stopping there keeps the product of many
            // pieces' cycles from overflowing.
            uint64_t frames = 1;
            for (const Def& d : level.of<Def>())
                if (frames <= kLongestCycle) frames = std::lcm(frames, std::clamp<uint64_t>(cycle(d), 1, kLongestCycle + 1));
            return frames;
        };
    k.count = [](const LevelDef& level) { return level.of<Def>().size(); };
    k.tip = p.tip;
    k.tipCount = [about = p.tipAbout](const LevelDef& level) {
        const auto& pieces = level.of<Def>();
        return about ? static_cast<size_t>(std::count_if(pieces.begin(), pieces.end(), about)) : pieces.size();
    };
    return k;
}

}  // namespace game
