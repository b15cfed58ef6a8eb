#pragma once
// Builds a level scene from a checked LevelDef.
//
// The builder's own stages run first, in this order:
//   world    camera "Main Camera" (10 m tall, x = 0), the scenery of the level's
//            world (backdrop, ground tiles, props on the floor: level_scenery.h),
//            the ground and the "OutOfMap" border: solid walls left and right just
//            off the screen, a floor below the ground and a ceiling high above
//   sound    the "SoundM" player
//   sling    the slingshot (back and front), the rubber bands, "insideCol", the
//            touch area "areTouchSpr", "dotsParent", the "GameController" with the
//            level's counters and the ball "Skull"
//   objects  every object of the file, as physical shapes with their tags and names
// then every stage added with addStage, in the order added. Stages are how the level
// UI and the objects' behaviours join in without touching this file:
//
//   builder.addStage([](engine::Scene& scene, const LevelDef& level) {
//       auto breakers = levelPieces(scene, "breaker");
//       for (size_t k = 0; k < breakers.size(); ++k) breakers[k]->addComponent<Bottle>();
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
// made from the k-th Def of that type (level.bottles[k], level.shelves[k], ...).
std::vector<engine::GameObject*> levelPieces(const engine::Scene& scene, std::string_view type);

class LevelBuilder {
public:
    using Stage = std::function<void(engine::Scene&, const LevelDef&)>;

    void addStage(Stage stage);
    int stageCount() const { return static_cast<int>(stages_.size()); }
    void build(engine::Scene& scene, const LevelDef& level) const;

private:
    std::vector<Stage> stages_;
};

// Sizes the builder gives the pieces the file does not size; level designers place
// objects with them in mind.
inline constexpr float kBallRadius = 0.29f;
inline constexpr float kShelfThickness = 0.24f;
inline constexpr float kBreakerHeight = 0.3f;
inline constexpr float kBalloonRadius = 0.38f;
inline constexpr float kHoleRadius = 0.45f;
inline constexpr float kCrateSize = 0.7f;
inline constexpr float kEnemyHeight = 0.9f;

}  // namespace game
