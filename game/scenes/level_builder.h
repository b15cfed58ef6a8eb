#pragma once
// Builds a level scene from a checked LevelDef.
//
// The builder's own stages run first, in this order:
//   world    camera "Main Camera" (10 m tall, x = 0), the scenery of the level's
//            world (backdrop, ground tiles, props on the floor: level_scenery.h),
//            the ground and the "OutOfMap" border: solid walls left and right at
//            the screen's edges, a floor below the ground and a ceiling high above;
//            a target bottle of either kind that touches it breaks (BorderBreaker)
//   sound    the "SoundM" player
//   sling    the slingshot (back and front), the rubber bands, "insideCol", the
//            touch area "areTouchSpr", "dotsParent", the "GameController" with the
//            level's counters and the ball "Skull"
//   objects  every object of the file, as physical shapes with their tags and names,
//            kind after kind of the table (piece_kinds.h) in build order
// then every stage added with addStage, in the order added. Stages are how the level
// UI and the objects' behaviours join in without touching this file; a stage is given
// the objects the builder made from the file, by kind:
//
//   builder.addStage([](engine::Scene& scene, const LevelDef& level, const BuiltPieces& built) {
//       for (engine::GameObject* o : built.of(breakerKind())) o->addComponent<Bottle>();
//   });
//
// The whole build runs inside the scene load's build scope, so no creation hook runs
// before every stage has finished: components added by a stage see the complete level.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "game/scenes/level_def.h"
#include "game/scenes/piece_kinds.h"

namespace game {

// Marks an object made from the file's "objects" list: its type as written in the file
// ("bottle", "shelf", ...) and its place in that list.
class LevelPiece : public engine::Component {
public:
    LevelPiece(std::string type, int index) : type(std::move(type)), index(index) {}
    std::string type;
    int index;
};

// The objects made from the file's objects of one type, in file order: entry k was
// made from the k-th Def of that type (level.of<BottleDef>()[k], ...). A search over the
// scene, for tests and tools; the stages are given the objects (BuiltPieces).
std::vector<engine::GameObject*> levelPieces(const engine::Scene& scene, std::string_view type);

class LevelBuilder {
public:
    using Stage = std::function<void(engine::Scene&, const LevelDef&, const BuiltPieces&)>;
    using LevelStage = std::function<void(engine::Scene&, const LevelDef&)>;

    void addStage(Stage stage);
    // A stage that needs only the level.
    void addStage(LevelStage stage);
    int stageCount() const { return static_cast<int>(stages_.size()); }
    void build(engine::Scene& scene, const LevelDef& level) const;

private:
    std::vector<Stage> stages_;
};

// The ball's size; the pieces' sizes are their kinds' (game/scenes/pieces/).
inline constexpr float kBallRadius = 0.29f;

}  // namespace game
