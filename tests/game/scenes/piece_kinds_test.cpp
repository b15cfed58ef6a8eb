// The table of piece kinds: every kind has every part, and every part does its job for
// the kind's own sample level, read, checked, built, given its behaviours and played. A
// kind added with a part forgotten, or a part that does nothing for it, fails here.
#include "game/scenes/piece_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "game/common/pref_keys.h"
#include "game/objects/break_figures.h"
#include "game/objects/cracked_bottles.h"
#include "game/scenes/game_content.h"
#include "game/scenes/level_builder.h"
#include "game/scenes/level_file.h"
#include "game/scenes/object_stages.h"
#include "game/scenes/pieces/stone.h"
#include "tests/game/game_rig.h"

namespace game {
namespace {

using nlohmann::json;

// A level holding nothing but the kind's sample.
json sampleLevel(const PieceKind& kind) {
    return {{"lifeTotal", 3}, {"BottleTotal", 0}, {"objects", json::parse(kind.sample)}};
}

std::string sourceFile(const std::string& relative) {
    const char* root = std::getenv("VELMORA_SOURCE");
    if (!root) return {};
    std::ifstream in(std::filesystem::path(root) / relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PieceKinds, EveryKindHasEveryPartAndItsOwnNameLettersAndTurns) {
    std::set<std::string_view> types;
    std::set<char> letters;
    std::set<int> buildTurns, behaviourTurns;
    for (const PieceKind* k : pieceKinds()) {
        SCOPED_TRACE(std::string(k->type));
        EXPECT_EQ(k->missingParts(), std::vector<std::string>{});
        EXPECT_TRUE(types.insert(k->type).second) << "a second kind of this type";
        EXPECT_TRUE(buildTurns.insert(k->buildTurn).second) << "build turn " << k->buildTurn << " taken";
        EXPECT_TRUE(behaviourTurns.insert(k->behaviourTurn).second) << "behaviour turn " << k->behaviourTurn << " taken";
        for (char c : k->letters) EXPECT_TRUE(letters.insert(c).second) << c << " taken";
        EXPECT_EQ(std::set<std::string_view>(k->fields.begin(), k->fields.end()).size(), k->fields.size())
            << "a field listed twice";
        EXPECT_EQ(pieceKindOf(k->type), k);
    }
    EXPECT_EQ(pieceKindOf("no such kind"), nullptr);
    // The shipped kinds keep their places: the level format's refusal of an unknown type
    // lists them in this order, and new kinds come after them.
    const std::vector<std::string_view> shipped = {"bottle", "shelf",    "breaker", "stone", "rollingStone", "balloon",
                                                   "hole",   "windmill", "mover",   "enemy", "tnt",          "map"};
    const std::span<const std::string_view> listed = levelObjectTypes();
    ASSERT_GE(listed.size(), shipped.size());
    EXPECT_EQ(std::vector<std::string_view>(listed.begin(), listed.begin() + shipped.size()), shipped);
    EXPECT_EQ(kindsInBuildOrder().size(), pieceKinds().size());
    EXPECT_EQ(kindsInBehaviourOrder().size(), pieceKinds().size());
}

// The check the table test makes is one that a forgotten part fails.
TEST(PieceKinds, AKindWithAPartForgottenIsMissingIt) {
    PieceParts<StoneDef> parts{.type = "slab", .what = "a slab", .fields = {"type", "position"},
                               .letters = "", .buildTurn = 20, .behaviourTurn = 20, .sample = "[]",
                               .read = [](const LevelFields& f, int i, const LevelDef&) {
                                   return StoneDef{.index = i, .position = placed(f, "position")};
                               },
                               .check = none::check,
                               .build = nullptr,  // forgotten
                               .behave = none::behave,
                               .problem = none::problem,
                               .room = none::room,
                               .mark = nullptr,  // forgotten
                               .breaks = none::breaks,
                               .cycle = none::cycle};
    EXPECT_EQ(pieceKind(parts).missingParts(), (std::vector<std::string>{"build", "mark"}));
    parts.behaviourTurn = -1;
    parts.fields = {"position"};
    EXPECT_EQ(pieceKind(parts).missingParts(),
              (std::vector<std::string>{"fields (\"type\" first)", "behaviourTurn", "build", "mark"}));
}

// Reading and bounds: the sample reads into the kind's own list, entry by entry in file
// order, and an unknown field is refused naming the kind.
TEST(PieceKinds, EachKindReadsItsSampleAndRefusesAnUnknownField) {
    for (const PieceKind* k : pieceKinds()) {
        SCOPED_TRACE(std::string(k->type));
        json level = sampleLevel(*k);
        const size_t n = level["objects"].size();
        ASSERT_GT(n, 0u);
        const LevelDef def = parseLevel(level.dump(), "sample.json");
        EXPECT_EQ(k->count(def), n);
        EXPECT_EQ(pieceCount(def), n) << "only this kind's list holds them";
        EXPECT_EQ(objectDataProblem(def).value_or(""), "") << "the sample is a level the game plays";

        level["objects"][0]["colourful"] = true;
        try {
            parseLevel(level.dump(), "sample.json");
            ADD_FAILURE() << "an unknown field let through";
        } catch (const LevelFileError& e) {
            EXPECT_EQ(std::string(e.what()), "sample.json: objects[0].colourful: unknown field of " +
                                                 std::string(k->what) + " (its fields: " +
                                                 joinedNames(k->fields) + ")");
        }
    }
}

// The words a kind adds to the format are in its description and in the level fuzzer's
// dictionary, so the fuzzer reaches the kind's reader.
TEST(PieceKinds, EachKindIsInTheFormatAndTheFuzzDictionary) {
    const std::string readme = sourceFile("content/levels/README.md");
    const std::string dict = sourceFile("fuzz/dict/level.dict");
    if (readme.empty() || dict.empty()) GTEST_SKIP() << "no source tree (VELMORA_SOURCE)";
    for (const PieceKind* k : pieceKinds()) {
        SCOPED_TRACE(std::string(k->type));
        EXPECT_NE(readme.find("`" + std::string(k->type) + "`"), std::string::npos) << "content/levels/README.md";
        EXPECT_NE(dict.find("\"\\\"" + std::string(k->type) + "\\\"\""), std::string::npos) << "fuzz/dict/level.dict";
        for (std::string_view field : k->fields)
            EXPECT_NE(dict.find("\"\\\"" + std::string(field) + "\\\"\""), std::string::npos)
                << "fuzz/dict/level.dict lacks " << field;
    }
}

class PieceKindsPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::resetGameStatics();
        engine::LogBook::setEcho(false);
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        engine_.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        installAssets(engine_);
        engine::Prefs::SetString(keys::kFirstRun, keys::kFirstRunMarker);
    }
    void TearDown() override { engine::LogBook::setEcho(true); }

    engine::Engine engine_;
};

// Shapes, behaviours, room, marks: built as the game builds a level, each Def makes one
// object marked with its kind, the kind's behaviour stage is given exactly those, and the
// level plays a second without an error.
TEST_F(PieceKindsPlay, EachKindBuildsItsSampleAndPlaysIt) {
    for (const PieceKind* k : pieceKinds()) {
        SCOPED_TRACE(std::string(k->type));
        const LevelDef def = parseLevel(sampleLevel(*k).dump(), "sample.json", 2);
        const size_t n = k->count(def);

        std::vector<engine::GameObject*> seen;
        LevelBuilder builder;
        addObjectStages(builder);
        builder.addStage([&](engine::Scene&, const LevelDef&, const BuiltPieces& built) {
            seen.assign(built.of(*k).begin(), built.of(*k).end());
        });
        engine_.scenes().set(0, "sample", [&](engine::Scene& s) { builder.build(s, def); });
        engine::LogBook::clear();
        engine_.loadSceneNow(0);
        ASSERT_EQ(seen.size(), n) << "one object a piece";
        const std::vector<engine::GameObject*> pieces = levelPieces(engine_.scene(), k->type);
        EXPECT_EQ(seen, pieces) << "the stages get the objects in file order";
        for (engine::GameObject* o : seen) EXPECT_EQ(o->getComponent<LevelPiece>()->type, k->type);

        std::vector<PieceRoom> rooms;
        k->room(def, rooms);
        const bool placed = std::find(k->fields.begin(), k->fields.end(), "position") != k->fields.end();
        EXPECT_EQ(rooms.size(), placed ? n : 0) << "a piece with a place takes room";
        std::vector<PieceMark> marks;
        k->mark(def, marks);
        for (const PieceMark& m : marks) EXPECT_NE(k->letters.find(m.letter), std::string_view::npos) << m.letter;
        EXPECT_EQ(marks.size(), k->letters.empty() ? 0 : n) << "a kind with letters marks every piece";
        EXPECT_GE(k->cycle(def), 1u);

        engine_.runFrames(60);
        for (const engine::LogLine& l : engine::LogBook::lines())
            EXPECT_NE(l.level, engine::LogLine::Level::Error) << l.text;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A level keeps room for what its pieces break into, summed over the table: a cracked
// bottle per bottle, a burst per balloon, the stones the shards ignore.
TEST_F(PieceKindsPlay, TheLevelKeepsRoomForWhatThePiecesBreakInto) {
    const LevelDef def = parseLevel(R"({"lifeTotal": 3, "BottleTotal": 1, "objects": [
        {"type": "bottle", "name": "B2", "position": [2, 0]},
        {"type": "bottle", "name": "NB4", "tag": "NBottle", "look": "B4", "position": [3, 0]},
        {"type": "balloon", "name": "bl1", "tag": "BurstRed", "position": [0, 5]},
        {"type": "balloon", "name": "bl2", "tag": "NoBurst", "position": [1, 5]},
        {"type": "rollingStone", "position": [-2, 0]},
        {"type": "shelf", "position": [0, 2]}
    ]})",
                                    "breaks.json", 2);
    const size_t b2 = crackedBottleShardCount("B2"), b4 = crackedBottleShardCount("B4");
    ASSERT_GT(b2, 0u);
    const BreakFigures f = breakFigures(def);
    EXPECT_EQ(f.shards, b2 + b4);
    EXPECT_EQ(f.objects, 2 + b2 + 2 + b4 + 1) << "two cracked bottles, one burst (the other balloon has none)";
    EXPECT_EQ(f.components, 4 * (b2 + b4) + 1);
    EXPECT_EQ(f.bodies, b2 + b4);
    EXPECT_EQ(f.partners, 3u) << "two bottles and the rolling stone";

    // The scene keeps that room (and a margin) once the level's first frame has run.
    engine_.scenes().set(0, "breaks", [&](engine::Scene& s) { levelBuilder().build(s, def); });
    engine_.loadSceneNow(0);
    engine_.runFrames(1);
    const auto& objects = engine_.scene().objects();
    EXPECT_GE(objects.capacity(), objects.size() + f.objects);
}

}  // namespace
}  // namespace game
